#pragma once
// A rectangle of character cells with a print cursor: what the 80 x 25
// screen is made of, and what each text window keeps of its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // background in the high four bits, foreground low
  bool operator==(const Cell&) const = default;
};

constexpr uint8_t make_attribute(int foreground, int background) {
  return static_cast<uint8_t>(((background & 0x0F) << 4) | (foreground & 0x0F));
}

// How a line feed moves the cursor: down a row in its column (the PC
// screen, where a line end is CR LF), or to the start of the next row (the
// advisor's windows, where LF alone ends a line).
enum class LineFeed { kDownOnly, kToRowStart };

class CellGrid {
 public:
  // `rows` and `cols` at least 1. Printing scrolls rows 0 to
  // `scroll_bottom` (the last row unless given).
  CellGrid(int rows, int cols, Cell blank, LineFeed line_feed = LineFeed::kDownOnly,
           int scroll_bottom = -1);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool contains(int row, int col) const {
    return row >= 0 && row < rows_ && col >= 0 && col < cols_;
  }
  // A blank cell for a position outside the grid.
  const Cell& at(int row, int col) const;
  // Writes outside the grid are dropped.
  void set(int row, int col, Cell cell);
  // The part of the rectangle that lies on the grid; the cursor stays.
  void fill(int top, int left, int height, int width, Cell value);
  // The whole grid, and the cursor to the top left.
  void clear(Cell blank);
  // The cells of `from` with its top left at (top, left), the part that
  // lies on this grid; the cursor stays.
  void paste(int top, int left, const CellGrid& from);
  // The characters of `length` cells of row `row` from `col` on: `text`,
  // blank-filled to `length`, cut at the grid's edge. The attributes and the
  // cursor stay.
  void put_chars(int row, int col, int length, std::string_view text);
  // The attribute of `length` cells of row `row` from `col` on, cut at the
  // grid's edge; the characters and the cursor stay.
  void put_attrs(int row, int col, int length, uint8_t attr);
  // `text` from (row, col) on in `attr`, cut at the grid's edge; the cursor
  // stays.
  void put_text(int row, int col, std::string_view text, uint8_t attr);
  // Row `row` as text, one byte per cell.
  std::string row_text(int row) const;

  int row() const { return row_; }
  int col() const { return col_; }
  // True after a glyph landed in the last column: the cursor stays on it
  // until the next glyph wraps.
  bool wrap_pending() const { return wrap_pending_; }
  // Moves the cursor, kept on the grid, with the wrap not pending unless
  // asked for.
  void set_cursor(int row, int col, bool wrap_pending = false);

  // Prints at the cursor in `attr`. CR returns to column 0, LF moves as the
  // grid's LineFeed says; every other byte is a glyph. Text wraps at the
  // last column with the wrap pending until the next glyph, and a line
  // feed at the bottom of the scroll area (or below it) scrolls the area up
  // one row, blank in `attr`, with the cursor on its last row.
  void print(std::string_view text, uint8_t attr);
  // Rows top+1..bottom move up one; row `bottom` becomes `blank`.
  void scroll_up(int top, int bottom, Cell blank);

  // The `cols()` cells of row `row` (on the grid), for a caller that goes
  // through whole rows.
  const Cell* row_cells(int row) const { return cells_.data() + static_cast<size_t>(row * cols_); }
  Cell* row_cells(int row) { return cells_.data() + static_cast<size_t>(row * cols_); }

  bool operator==(const CellGrid&) const = default;

 private:
  void line_feed(uint8_t attr);
  Cell& cell(int row, int col) { return cells_[static_cast<size_t>(row * cols_ + col)]; }

  int rows_;
  int cols_;
  LineFeed line_feed_;
  int scroll_bottom_;
  std::vector<Cell> cells_;
  int row_ = 0;
  int col_ = 0;
  bool wrap_pending_ = false;
};

}  // namespace platform
