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

void TextScreen::clear() {
  grid_.clear(Cell{' ', attr_});
}

}  // namespace platform
