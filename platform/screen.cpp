#include "platform/screen.h"

#include "platform/failure.h"

namespace platform {

TextScreen::TextScreen() {
  clear();
}

void TextScreen::set_cell(int row, int col, Cell cell) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  cells_[row][col] = cell;
}

void TextScreen::locate(int row, int col, std::source_location where) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) fail(kIllegalFunctionCall, where);
  row_ = row;
  col_ = col;
  wrap_pending_ = false;
}

void TextScreen::line_feed() {
  wrap_pending_ = false;
  if (row_ < kScrollBottom) {
    ++row_;
    return;
  }
  if (row_ > kScrollBottom) {
    // The bottom row does not scroll; printing past it continues on the
    // last scrolled row, as the scroll area moves up under it.
    row_ = kScrollBottom;
  }
  for (int r = 0; r < kScrollBottom; ++r) cells_[r] = cells_[r + 1];
  cells_[kScrollBottom].fill(Cell{' ', attr_});
}

void TextScreen::print(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r') {
      col_ = 0;
      wrap_pending_ = false;
      continue;
    }
    if (byte == '\n') {
      line_feed();
      continue;
    }
    if (wrap_pending_) {
      col_ = 0;
      line_feed();
    }
    cells_[row_][col_] = Cell{byte, attr_};
    if (col_ == kCols - 1) {
      wrap_pending_ = true;
    } else {
      ++col_;
    }
  }
}

void TextScreen::clear() {
  for (auto& line : cells_) line.fill(Cell{' ', attr_});
  row_ = 0;
  col_ = 0;
  wrap_pending_ = false;
}

std::string TextScreen::row_text(int row) const {
  std::string text(kCols, ' ');
  for (int c = 0; c < kCols; ++c) text[c] = static_cast<char>(cells_[row][c].ch);
  return text;
}

}  // namespace platform
