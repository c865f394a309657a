#pragma once
// Pixel graphics on a real terminal: the image a pixel protocol shows, as
// an indexed PNG for the terminals that take one (kitty, inline images),
// as sixels encoded with libchafa.
#include <string>

#include "platform/graphics.h"
#include "platform/graphics_display.h"

namespace platform::terminal {

// The sixel encoder is libchafa (with glib under it), loaded the first
// time a sixel image is made, so that a start-up does without linking
// them. Whether it can be had: `library` loaded for the asking, or, for
// nullptr, libchafa as encode_image loads it. Without it a sixel terminal
// shows maps as braille cells.
bool can_load_sixel_encoder(const char* library = nullptr);

// The escape sequence that shows the framebuffer as one image over 80 x
// `rows` cells of `cell_width` x `cell_height` pixels, in the protocol's
// form: the whole picture, in 24 rows on a terminal one row short.
// Kitty and inline images go at the framebuffer's resolution and the
// terminal scales them to the cells (a PNG of the picture's colours); sixels
// are drawn at the cell size.
// Empty for kNone, and for kSixel when the sixel encoder cannot be loaded.
// `left_cells` black cells go before the picture (a sixel image placed at
// the screen's left edge for a picture further right).
std::string encode_image(const Framebuffer& framebuffer, display::PixelProtocol protocol,
                         int cell_width, int cell_height, int left_cells = 0, int rows = 25);

}  // namespace platform::terminal
