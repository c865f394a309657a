#pragma once
// Saving a map as an indexed-colour PNG: the 16 EGA colours as the palette,
// the colour numbers as pixels, at the mode's width by 3/4 of it so that it
// shows as the 4:3 display did.
#include <optional>
#include <string>

#include "platform/graphics.h"

namespace platform {

struct SavedMap {
  bool saved = false;
  std::string path;    // the file written
  std::string notice;  // one screen line (at most 79 characters) when not saved
};

// The folder VARLEN_SAVE_MAPS names; nothing when it is unset or empty.
std::optional<std::string> save_maps_folder();

// Writes the framebuffer to the next free "permap-NNN.png" in `folder`
// (001 first), through a temporary file that is renamed into place without
// ever replacing a file. A text-mode framebuffer is not saved.
SavedMap save_map_png(const Framebuffer& framebuffer, const std::string& folder);

// The output height for a mode width (480 for 640, 540 for 720), and which
// framebuffer row shows in output row `y`.
int saved_height(int width);
int saved_source_row(int y, int framebuffer_height, int output_height);

}  // namespace platform
