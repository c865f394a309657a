/*
 * Builds a frame's top edge as a string and draws the whole frame into a cell grid. draw_frame
 * puts that string on the first row, then adds the bottom row and the two sides around an
 * untouched inside.
 */
#include "platform/frame.h"

#include <algorithm>

namespace platform {

std::string frame_top_edge(std::string_view title, int width) {
  // Width 10 with the title "MAP" leaves 8 cells inside: 2 lines before the title and 3 after, the
  // odd one going to the right.
  const int inner = std::max(width - 2, 0);
  const std::string_view shown = title.substr(0, static_cast<size_t>(inner));
  const int before = (inner - static_cast<int>(shown.size())) / 2;
  const int after = inner - before - static_cast<int>(shown.size());
  std::string edge(1, static_cast<char>(glyph::kTopLeft));
  edge.append(static_cast<size_t>(before), static_cast<char>(glyph::kHorizontal));
  edge += shown;
  edge.append(static_cast<size_t>(after), static_cast<char>(glyph::kHorizontal));
  return edge + static_cast<char>(glyph::kTopRight);
}

void draw_frame(CellGrid& grid, int top, int left, int height, int width, uint8_t attr,
                std::string_view title) {
  // A smaller frame has no room for separate corners, and the fill sizes below would turn
  // negative.
  if (height < 2 || width < 2) return;
  const int bottom = top + height - 1, right = left + width - 1;
  grid.put_text(top, left, frame_top_edge(title, width), attr);
  grid.fill(bottom, left + 1, 1, width - 2, Cell{glyph::kHorizontal, attr});
  grid.set(bottom, left, Cell{glyph::kBottomLeft, attr});
  grid.set(bottom, right, Cell{glyph::kBottomRight, attr});
  grid.fill(top + 1, left, height - 2, 1, Cell{glyph::kVertical, attr});
  grid.fill(top + 1, right, height - 2, 1, Cell{glyph::kVertical, attr});
}

}  // namespace platform
