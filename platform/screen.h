#pragma once
// The 80 x 25 text screen: the one truth about what is shown. Consoles only
// copy it to a terminal. Characters are code page 437 bytes.
#include <array>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // background in the high four bits, foreground low
  bool operator==(const Cell&) const = default;
};

constexpr uint8_t make_attribute(int foreground, int background) {
  return static_cast<uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  // Printing scrolls rows 0..kScrollBottom; the last row is reached only by
  // direct positioning.
  static constexpr int kScrollBottom = 23;

  TextScreen();

  const Cell& cell(int row, int col) const { return cells_[row][col]; }
  // 0-based; writes outside the screen are dropped.
  void set_cell(int row, int col, Cell cell);

  // 0-based cursor. A position off the screen fails with code 5.
  void locate(int row, int col, std::source_location where = std::source_location::current());
  int row() const { return row_; }
  int col() const { return col_; }
  // True after a glyph landed in the last column: the cursor stays on it
  // until the next glyph wraps.
  bool wrap_pending() const { return wrap_pending_; }

  void set_attribute(uint8_t attr) { attr_ = attr; }
  uint8_t attribute() const { return attr_; }
  void set_border(uint8_t colour) { border_ = colour; }
  uint8_t border() const { return border_; }

  // Prints at the cursor in the current attribute. CR returns to column 0,
  // LF moves down a row; every other byte is a glyph. Text wraps at the
  // last column with the wrap pending until the next glyph, and printing
  // below the scroll area scrolls it.
  void print(std::string_view text);
  // Blanks the whole screen in the current attribute; cursor to the top left.
  void clear();

  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

  // The characters of one row as a string of 80 bytes.
  std::string row_text(int row) const;

 private:
  void line_feed();

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int row_ = 0;
  int col_ = 0;
  bool wrap_pending_ = false;
  bool cursor_visible_ = true;
  uint8_t attr_ = 0x07;
  uint8_t border_ = 0;
};

}  // namespace platform
