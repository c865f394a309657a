#pragma once
// Pixel graphics on a real terminal: the image a pixel protocol shows, as
// an indexed PNG for the terminals that take one (kitty, inline images),
// as sixels encoded with libchafa.
#include <string>

#include "platform/graphics.h"
#include "platform/graphics_display.h"

namespace platform::terminal {

// The escape sequence that shows the framebuffer as one image over 80 x
// `rows` cells of `cell_width` x `cell_height` pixels, in the protocol's
// form: the whole picture, in 24 rows on a terminal one row short.
// Kitty and inline images go at the framebuffer's resolution and the
// terminal scales them to the cells (a PNG of the picture's colours); sixels
// are drawn at the cell size.
// Empty for kNone.
// `left_cells` black cells go before the picture (a sixel image placed at
// the screen's left edge for a picture further right).
std::string encode_image(const Framebuffer& framebuffer, display::PixelProtocol protocol,
                         int cell_width, int cell_height, int left_cells = 0, int rows = 25);

}  // namespace platform::terminal
