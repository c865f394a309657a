#include "testing/key_script.h"

#include <stdexcept>
#include <utility>

namespace testkit {

namespace {

platform::ScriptedKey scripted(std::string_view name) {
  const auto key = platform::key_from_name(name);
  if (!key) throw std::invalid_argument("not a key name: " + std::string(name));
  return {*key, 0};
}

}  // namespace

KeyScript::KeyScript(std::initializer_list<std::string_view> names)
    : keys_(platform::keys(names)) {}

KeyScript::KeyScript(const std::vector<std::string_view>& names) {
  // The braces choose the initializer-list constructor, so each name is treated just as in a
  // literal script.
  for (std::string_view name : names) then(KeyScript{name});
}

KeyScript& KeyScript::press(std::string_view name, int times) {
  for (int i = 0; i < times; ++i) keys_.push_back(scripted(name));
  return *this;
}

KeyScript& KeyScript::type(std::string_view text) {
  // The cast keeps bytes above 127 as 128 to 255 where char is signed.
  for (char c : text) keys_.push_back({platform::Key::character(static_cast<uint8_t>(c)), 0});
  return *this;
}

KeyScript& KeyScript::after_polls(std::string_view name, int polls) {
  keys_.push_back(platform::key_after_polls(name, polls));
  return *this;
}

KeyScript& KeyScript::then(const KeyScript& more) {
  keys_.insert(keys_.end(), more.keys_.begin(), more.keys_.end());
  return *this;
}

KeyScript& KeyScript::at_waits() {
  // A count of about a billion polls, more than a test run gets through.
  for (auto& key : keys_) key.after_polls = 1 << 30;
  return *this;
}

KeyScript at_waits(std::initializer_list<std::string_view> names) {
  return KeyScript(names).at_waits();
}

KeyScript mark_items(const std::vector<int>& items) {
  KeyScript script;
  // Items 2 and 5 give Down, Enter, three times Down, Enter, End. Item 1 in first place needs no
  // Down. An item lower than the one before it would also get no Down, hence the rising order.
  int at = 1;
  for (int item : items) {
    script.press("Down", item - at).press("Enter");
    at = item;
  }
  return script.press("End");
}

std::string_view terminal_key(std::string_view name) {
  using namespace xterm;
  static constexpr std::pair<std::string_view, std::string_view> kBytes[] = {
      {"Enter", kEnter},
      {"Esc", kEsc},
      {"Tab", kTab},
      {"ShiftTab", kShiftTab},
      {"Backspace", kBackspace},
      {"Space", " "},
      {"CtrlC", "\x03"},
      {"Up", kUp},
      {"Down", kDown},
      {"Right", kRight},
      {"Left", kLeft},
      {"Home", kHome},
      {"End", kEnd},
      {"PgUp", kPgUp},
      {"PgDn", kPgDn},
      {"Ins", kIns},
      {"Del", kDel},
      {"F1", kF1},
      {"F2", kF2},
      {"F3", kF3},
      {"F4", kF4},
      {"F5", kF5},
      {"F6", kF6},
      {"F7", kF7},
      {"F8", kF8},
      {"F9", kF9},
      {"F10", kF10},
      {"ShiftF10", kShiftF10},
      {"CtrlHome", kCtrlHome},
      {"CtrlEnd", kCtrlEnd},
  };

  for (const auto& [key, bytes] : kBytes) {
    if (key == name) return bytes;
  }
  return {};
}

std::string terminal_keys(std::initializer_list<std::string_view> names) {
  std::string bytes;
  for (std::string_view name : names) {
    const std::string_view key = terminal_key(name);
    // An empty result marks a name that is not a key, and the name itself is then sent as text.
    bytes += key.empty() ? name : key;
  }
  return bytes;
}

}  // namespace testkit
