#pragma once
// A key as the PC keyboard gives it: one character, or code 0 and a scan code.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;  // meaningful only when ch == 0

  static constexpr Key character(uint8_t c) { return Key{c, 0}; }
  static constexpr Key extended(uint8_t scan_code) { return Key{0, scan_code}; }
  constexpr bool is_extended() const { return ch == 0; }
  bool operator==(const Key&) const = default;
};

namespace scan {
constexpr uint8_t kShiftTab = 15, kF1 = 59, kF2 = 60, kF3 = 61, kF10 = 68, kHome = 71, kUp = 72,
                  kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82,
                  kDel = 83, kShiftF10 = 93, kCtrlEnd = 117, kCtrlHome = 119;
}  // namespace scan

namespace keycode {
constexpr uint8_t kCtrlC = 3, kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27;
}  // namespace keycode

// Key names used by test scripts and diagnostics: "Enter", "Esc", "Up",
// "F1" ... "F10", "ShiftF10", "CtrlHome", a single character, and so on.
std::optional<Key> key_from_name(std::string_view name);
// The name of a key as key_from_name takes it; a key without a name as its
// codes ("char 200", "scan 99").
std::string key_name(Key key);
// Prints the name, so that a failing comparison of keys reads.
std::ostream& operator<<(std::ostream& out, Key key);

}  // namespace platform
