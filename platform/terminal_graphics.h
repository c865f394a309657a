#pragma once
// Pixel graphics on a real terminal: the image a pixel protocol shows,
// encoded with libchafa.
#include <string>

#include "platform/graphics.h"
#include "platform/graphics_display.h"

namespace platform::terminal {

// The framebuffer in EGA colours, 4 bytes a pixel (red, green, blue, 255).
std::string rgba_of(const Framebuffer& framebuffer);

// The escape sequence that shows the framebuffer as one image over 80 x 25
// cells of `cell_width` x `cell_height` pixels, in the protocol's form.
// Empty for kNone.
std::string encode_image(const Framebuffer& framebuffer, display::PixelProtocol protocol,
                         int cell_width, int cell_height);

}  // namespace platform::terminal
