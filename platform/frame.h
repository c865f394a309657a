#pragma once
// The single-line frame of code page 437 and the names of the glyphs the
// programs draw with.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cell_grid.h"

namespace platform {

namespace glyph {
constexpr uint8_t kTopLeft = 218, kTopRight = 191, kBottomLeft = 192, kBottomRight = 217,
                  kHorizontal = 196, kVertical = 179, kLightShade = 176, kDownArrow = 25;
}  // namespace glyph

// The top edge of a frame `width` cells wide: the corners, the title
// centred as written (floor((width - 2 - length) / 2) lines before it) and
// cut to width - 2, horizontal lines around it.
std::string frame_top_edge(std::string_view title, int width);

// A frame of `height` x `width` cells from (top, left), in `attr`, with
// `title` in its top edge; the inside is left alone, and cells off the grid
// are dropped.
void draw_frame(CellGrid& grid, int top, int left, int height, int width, uint8_t attr,
                std::string_view title = {});

}  // namespace platform
