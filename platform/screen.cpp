#include "platform/screen.h"

#include "platform/failure.h"

namespace platform {

TextScreen::TextScreen() {
  clear();
}

void TextScreen::locate(int row, int col, std::source_location where) {
  if (!grid_.contains(row, col)) fail(kIllegalFunctionCall, where);
  grid_.set_cursor(row, col);
}

void TextScreen::set_cell(int row, int col, Cell cell) {
  if (!grid_.contains(row, col)) return;
  grid_.set(row, col, cell);
  if (observer_ != nullptr) observer_->cell_written(row, col, cell);
}

void TextScreen::print(std::string_view text) {
  if (observer_ == nullptr) {
    grid_.print(text, attr_);
    return;
  }
  // One byte at a time, so that the observer hears of each cell written
  // and of each scroll.
  for (const char& c : text) {
    const auto byte = static_cast<uint8_t>(c);
    const bool control = byte == '\r' || byte == '\n';
    const bool feeds = byte == '\n' || (!control && grid_.wrap_pending());
    const int row_before = grid_.row();
    grid_.print(std::string_view(&c, 1), attr_);
    if (feeds && row_before >= kScrollBottom) observer_->scrolled(attr_);
    if (control) continue;
    // The glyph's cell: under the cursor when it filled the last column
    // (the wrap is then pending), otherwise just left of it.
    const int col = grid_.wrap_pending() ? grid_.col() : grid_.col() - 1;
    observer_->cell_written(grid_.row(), col, grid_.at(grid_.row(), col));
  }
}

void TextScreen::clear() {
  grid_.clear(Cell{' ', attr_});
  if (observer_ != nullptr) observer_->cleared(attr_);
}

}  // namespace platform
