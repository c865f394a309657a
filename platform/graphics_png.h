#pragma once
// Maps as indexed-colour PNG files: the 16 EGA colours as the palette, the
// colour numbers as pixels, at the mode's width by 3/4 of it so that it
// shows as the 4:3 display did.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/saved_maps.h"

namespace platform {

// The PNG file of `picture`, as bytes; a pure function. Empty for a
// text-mode picture, or one whose pixels do not fill its size. Fails with
// code 7 (its detail libpng's words) only when libpng cannot go on, or
// cannot be loaded (libpng is loaded the first time a PNG is made).
std::string encode_map_png(const Framebuffer& picture);

// An indexed PNG of `width` x `height` pixels in the EGA palette, from
// their colour numbers (0-15), one a byte, row after row: the picture as
// it is, for a terminal that scales it to its cells. Empty when the sizes
// do not match; fails as encode_map_png does.
std::string encode_colours_png(const std::vector<uint8_t>& colours, int width, int height);

// Whether libpng can be loaded (`library` names another library to try,
// for the tests; nullptr for the one the PNG encoders use).
bool can_load_png_encoder(const char* library = nullptr);

inline constexpr MapFormat kPngMaps{".png", encode_map_png};

// The map in the next free "permap-NNN.png" of `folder` (001 first):
// save_map with the PNG encoder.
SavedMap save_map_png(const Framebuffer& framebuffer, const std::string& folder);

// The output height for a mode width (480 for 640, 540 for 720), and which
// framebuffer row shows in output row `y`.
int saved_height(int width);
int saved_source_row(int y, int framebuffer_height, int output_height);

}  // namespace platform
