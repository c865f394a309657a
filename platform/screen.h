#pragma once
// The 80 x 25 text screen: the one truth about what is shown. Consoles only
// copy it to a terminal. Characters are code page 437 bytes.
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/cell_grid.h"

namespace platform {

// Told of every change to the cells, for a picture kept beside the screen
// (the text printed over pixel graphics).
class CellObserver {
 public:
  virtual ~CellObserver() = default;
  virtual void cell_written(int row, int col, Cell cell) = 0;
  // Rows 0..kScrollBottom moved up one; the bottom one is blank.
  virtual void scrolled(uint8_t attr) = 0;
  virtual void cleared(uint8_t attr) = 0;
};

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  // Printing scrolls rows 0..kScrollBottom; the last row is reached only by
  // direct positioning.
  static constexpr int kScrollBottom = 23;

  TextScreen();

  // A blank cell for a position off the screen.
  const Cell& cell(int row, int col) const { return grid_.at(row, col); }
  // 0-based; writes outside the screen are dropped.
  void set_cell(int row, int col, Cell cell);
  // The cells themselves, for drawing whole frames and windows. Printing
  // and the cursor go through the calls below; writes made here are not
  // told to the observer.
  CellGrid& grid() { return grid_; }
  const CellGrid& grid() const { return grid_; }

  // 0-based cursor. A position off the screen fails with code 5.
  void locate(int row, int col, std::source_location where = std::source_location::current());
  int row() const { return grid_.row(); }
  int col() const { return grid_.col(); }
  // True after a glyph landed in the last column: the cursor stays on it
  // until the next glyph wraps.
  bool wrap_pending() const { return grid_.wrap_pending(); }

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

  // One observer at a time; nullptr for none.
  void set_observer(CellObserver* observer) { observer_ = observer; }

  // The characters of one row as a string of 80 bytes.
  std::string row_text(int row) const { return grid_.row_text(row); }

 private:
  CellGrid grid_{kRows, kCols, Cell{}, LineFeed::kDownOnly, kScrollBottom};
  bool cursor_visible_ = true;
  uint8_t attr_ = 0x07;
  uint8_t border_ = 0;
  CellObserver* observer_ = nullptr;
};

}  // namespace platform
