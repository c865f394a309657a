#pragma once
// The formats every saved map is written in, each under the map's one
// number. A new format is its encoder (a MapFormat) and one entry here.
#include <string>

#include "platform/graphics_png.h"
#include "platform/graphics_svg.h"
#include "platform/saved_maps.h"

namespace platform {

inline constexpr MapFormat kMapFormats[] = {kPngMaps, kSvgMaps};

// The map in every format ("permap-NNN.png", "permap-NNN.svg") in `folder`,
// all with the first number that none of them has yet (save_maps).
inline SavedMap save_map_in_every_format(const Framebuffer& picture, const std::string& folder) {
  return save_maps(picture, folder, kMapFormats);
}

}  // namespace platform
