#pragma once
// Key scripts for the headless machine, and the same key names as the bytes
// a terminal sends, for the real-terminal tests. Names are those of
// platform::key_from_name ("Enter", "Down", "F1" ...); any other text is
// typed character by character.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"

namespace testkit {

// Bytes an xterm-like terminal sends for the keys.
namespace xterm {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kIns = "\x1b[2~";
inline constexpr std::string_view kDel = "\x1b[3~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF4 = "\x1bOS";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF6 = "\x1b[17~";
inline constexpr std::string_view kF7 = "\x1b[18~";
inline constexpr std::string_view kF8 = "\x1b[19~";
inline constexpr std::string_view kF9 = "\x1b[20~";
inline constexpr std::string_view kF10 = "\x1b[21~";
inline constexpr std::string_view kShiftF10 = "\x1b[21;2~";
inline constexpr std::string_view kCtrlHome = "\x1b[1;5H";
inline constexpr std::string_view kCtrlEnd = "\x1b[1;5F";
}  // namespace xterm

class KeyScript {
 public:
  KeyScript() = default;
  KeyScript(std::initializer_list<std::string_view> names);
  explicit KeyScript(const std::vector<std::string_view>& names);

  // `name` pressed `times` times.
  KeyScript& press(std::string_view name, int times = 1);
  // Each character of `text`, key names included ("End" types E, n, d).
  KeyScript& type(std::string_view text);
  // A key held back from `polls` non-blocking polls (see ScriptedKey).
  KeyScript& after_polls(std::string_view name, int polls);
  KeyScript& then(const KeyScript& more);
  // Every key so far only for a blocking wait: never handed over at the
  // check points of long output, so each key reaches the wait it is for.
  KeyScript& at_waits();

  const std::vector<platform::ScriptedKey>& keys() const { return keys_; }
  operator const std::vector<platform::ScriptedKey>&() const { return keys_; }

 private:
  std::vector<platform::ScriptedKey> keys_;
};

// Keys that only a waiting program takes: never handed over at the check
// points of long output, so each key arrives at the wait it is meant for.
KeyScript at_waits(std::initializer_list<std::string_view> names);

// Runs `work` and expects it to stop at a wait for a key the script does not
// have: the screen is then as the user would see it at that moment.
template <class Work>
void run_until_keys_run_out(Work work) {
  EXPECT_THROW(work(), platform::ScriptExhausted);
}

// Marks the given 1-based items of a pick list, in rising order, from the
// first item down (Down to move, Enter to mark), then End.
KeyScript mark_items(const std::vector<int>& items);

// The bytes an xterm-like terminal sends for the keys; text as typed.
std::string terminal_keys(std::initializer_list<std::string_view> names);
// The bytes of one key name; "" for a name that is not a key.
std::string_view terminal_key(std::string_view name);

}  // namespace testkit
