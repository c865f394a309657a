#pragma once
// The advisor's key reader and pop-up menu, on top of the window facility.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "varlenex/windows.h"

namespace varlenex {

// The seventeen kinds of key press, by the advisor's own names (kFtast a
// function key, kTegn a character). `kTab` is one of them, but the key
// reader gives Tab as the character 9.
enum class KeyKind {
  kCr,
  kEsc,
  kBreak,
  kTab,
  kBtab,
  kDel,
  kBdel,
  kIns,
  kEnd,
  kHome,
  kFtast,  // a function key, F1 .. F10 (and scan code 69): its number in function_number
  kUp,
  kDown,
  kLeft,
  kRight,
  kTegn,  // a character key (Tab included): its code in character
  kOtherspec
};

struct KeyPress {
  KeyKind kind = KeyKind::kOtherspec;
  int function_number = 0;  // kFtast: 1 for F1 ... 10 for F10
  uint8_t character = 0;    // kTegn
  bool operator==(const KeyPress&) const = default;
};
std::ostream& operator<<(std::ostream& out, const KeyPress& key);

// The kind of a key press: a character by its code, an extended key by its
// scan code.
KeyPress classify_key(platform::Key key);

// Waits for one key press and classifies it.
KeyPress read_key(Windows& windows);

struct Position {
  int row;
  int column;
  bool operator==(const Position&) const = default;
};
// Where a box of this outer size is drawn when asked for at (row, column):
// moved up and left just enough to stay on the screen.
Position fit_window(int row, int column, int height, int width);

namespace menu_result {
constexpr int kEscape = 0;
constexpr int kEmptyList = 255;
}  // namespace menu_result

// Pop-up menu in window 3 at (row, column), moved by `fit_window`, in the
// palette's menu colours with its menu bar on the current item. Gives the
// 1-based item chosen with Enter or F10, 0 for Esc, 255 for an empty list.
int menu(Windows& windows, int row, int column, const std::vector<std::string>& items);

}  // namespace varlenex
