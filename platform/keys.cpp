#include "platform/keys.h"

#include <array>
#include <ostream>
#include <utility>

namespace platform {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 30> kNames{{
    {"Enter", Key::character(keycode::kEnter)},
    {"Esc", Key::character(keycode::kEsc)},
    {"Backspace", Key::character(keycode::kBackspace)},
    {"Tab", Key::character(keycode::kTab)},
    {"CtrlC", Key::character(keycode::kCtrlC)},
    {"Space", Key::character(' ')},
    {"ShiftTab", Key::extended(scan::kShiftTab)},
    {"Home", Key::extended(scan::kHome)},
    {"Up", Key::extended(scan::kUp)},
    {"PgUp", Key::extended(scan::kPgUp)},
    {"Left", Key::extended(scan::kLeft)},
    {"Right", Key::extended(scan::kRight)},
    {"End", Key::extended(scan::kEnd)},
    {"Down", Key::extended(scan::kDown)},
    {"PgDn", Key::extended(scan::kPgDn)},
    {"Ins", Key::extended(scan::kIns)},
    {"Del", Key::extended(scan::kDel)},
    {"ShiftF10", Key::extended(scan::kShiftF10)},
    {"CtrlHome", Key::extended(scan::kCtrlHome)},
    {"CtrlEnd", Key::extended(scan::kCtrlEnd)},
    {"F1", Key::extended(59)},
    {"F2", Key::extended(60)},
    {"F3", Key::extended(61)},
    {"F4", Key::extended(62)},
    {"F5", Key::extended(63)},
    {"F6", Key::extended(64)},
    {"F7", Key::extended(65)},
    {"F8", Key::extended(66)},
    {"F9", Key::extended(67)},
    {"F10", Key::extended(scan::kF10)},
}};

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  for (const auto& [key_name, key] : kNames) {
    if (key_name == name) return key;
  }
  // The cast keeps a byte above 127 as 128 to 255 even where char is signed. Longer names must
  // match the table exactly, so "enter" gives nothing.
  if (name.size() == 1) return Key::character(static_cast<uint8_t>(name[0]));
  return std::nullopt;
}

std::string key_name(Key key) {
  for (const auto& [name, named] : kNames) {
    if (named == key) return std::string(name);
  }
  if (key.is_extended()) return "scan " + std::to_string(key.scan);
  // Space was already found in the table, so this covers codes 33 to 126.
  if (key.ch > ' ' && key.ch < 127) return std::string(1, static_cast<char>(key.ch));
  return "char " + std::to_string(key.ch);
}

std::ostream& operator<<(std::ostream& out, Key key) {
  return out << "Key{" << key_name(key) << "}";
}

}  // namespace platform
