#include "platform/cell_grid.h"

#include <algorithm>

namespace platform {

CellGrid::CellGrid(int rows, int cols, Cell blank, LineFeed line_feed, int scroll_bottom)
    : rows_(std::max(rows, 1)),
      cols_(std::max(cols, 1)),
      line_feed_(line_feed),
      scroll_bottom_(scroll_bottom < 0 || scroll_bottom >= rows_ ? rows_ - 1 : scroll_bottom),
      cells_(static_cast<size_t>(rows_ * cols_), blank) {}

const Cell& CellGrid::at(int row, int col) const {
  // Static because a reference is returned, which has to outlive the call.
  static const Cell kOutside{};
  if (!contains(row, col)) return kOutside;
  return cells_[static_cast<size_t>(row * cols_ + col)];
}

void CellGrid::set(int row, int col, Cell value) {
  if (contains(row, col)) cell(row, col) = value;
}

void CellGrid::fill(int top, int left, int height, int width, Cell value) {
  // Clipped to half-open ranges: top = -2 with height 5 fills rows 0 to 2, and a height of 0 or
  // less fills nothing.
  const int first_row = std::max(top, 0), last_row = std::min(top + height, rows_);
  const int first_col = std::max(left, 0), last_col = std::min(left + width, cols_);
  for (int r = first_row; r < last_row; ++r)
    for (int c = first_col; c < last_col; ++c) cell(r, c) = value;
}

void CellGrid::paste(int top, int left, const CellGrid& from) {
  const int first_row = std::max(top, 0), last_row = std::min(top + from.rows_, rows_);
  const int first_col = std::max(left, 0), last_col = std::min(left + from.cols_, cols_);
  if (first_col >= last_col) return;
  for (int r = first_row; r < last_row; ++r) {
    const auto source = from.cells_.begin() + (r - top) * from.cols_ + (first_col - left);
    std::copy(source, source + (last_col - first_col), cells_.begin() + r * cols_ + first_col);
  }
}

void CellGrid::put_chars(int row, int col, int length, std::string_view text) {
  if (row < 0 || row >= rows_) return;
  const int first = std::max(col, 0), last = std::min(col + length, cols_);
  Cell* cells = cells_.data() + row * cols_;
  for (int c = first; c < last; ++c) {
    const size_t i = static_cast<size_t>(c - col);
    cells[c].ch = i < text.size() ? static_cast<uint8_t>(text[i]) : ' ';
  }
}

void CellGrid::put_attrs(int row, int col, int length, uint8_t attr) {
  if (row < 0 || row >= rows_) return;
  const int first = std::max(col, 0), last = std::min(col + length, cols_);
  Cell* cells = cells_.data() + row * cols_;
  for (int c = first; c < last; ++c) cells[c].attr = attr;
}

void CellGrid::clear(Cell blank) {
  std::fill(cells_.begin(), cells_.end(), blank);
  set_cursor(0, 0);
}

void CellGrid::put_text(int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i)
    set(row, col + static_cast<int>(i), Cell{static_cast<uint8_t>(text[i]), attr});
}

std::string CellGrid::row_text(int row) const {
  std::string text(static_cast<size_t>(cols_), ' ');
  for (int c = 0; c < cols_; ++c) text[static_cast<size_t>(c)] = static_cast<char>(at(row, c).ch);
  return text;
}

void CellGrid::set_cursor(int row, int col, bool wrap_pending) {
  row_ = std::clamp(row, 0, rows_ - 1);
  col_ = std::clamp(col, 0, cols_ - 1);
  wrap_pending_ = wrap_pending;
}

void CellGrid::scroll_up(int top, int bottom, Cell blank) {
  top = std::max(top, 0);
  bottom = std::min(bottom, rows_ - 1);
  if (top > bottom) return;
  const auto row_start = [this](int r) { return cells_.begin() + r * cols_; };
  // Copying forward suits the overlap, since the target starts before the source. With top equal
  // to bottom nothing is copied and the row is just blanked.
  std::copy(row_start(top + 1), row_start(bottom + 1), row_start(top));
  std::fill(row_start(bottom), row_start(bottom + 1), blank);
}

void CellGrid::line_feed(uint8_t attr) {
  wrap_pending_ = false;
  if (line_feed_ == LineFeed::kToRowStart) col_ = 0;
  if (row_ < scroll_bottom_) {
    ++row_;
    return;
  }
  // Below the scroll area (a row reached only by positioning), printing
  // goes on at the area's last row as the area moves up.
  row_ = scroll_bottom_;
  scroll_up(0, scroll_bottom_, Cell{' ', attr});
}

void CellGrid::print(std::string_view text, uint8_t attr) {
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r') {
      col_ = 0;
      wrap_pending_ = false;
      continue;
    }
    if (byte == '\n') {
      line_feed(attr);
      continue;
    }
    if (wrap_pending_) {
      // Needed for kDownOnly, where line_feed() keeps the column.
      col_ = 0;
      line_feed(attr);
    }
    cell(row_, col_) = Cell{byte, attr};
    // Waiting here lets a full row followed by CR LF move down one row, not two.
    if (col_ == cols_ - 1) {
      wrap_pending_ = true;
    } else {
      ++col_;
    }
  }
}

}  // namespace platform
