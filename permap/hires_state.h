#pragma once
// What the high-resolution stage keeps between its maps: the display mode
// the last probe found and where each object's name goes.
#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace permap {

// What the adapter probe found, and the colour numbers drawing uses.
struct DisplayRecord {
  platform::DisplayMode mode = platform::DisplayMode::kText;
  // Before any mode has been found the positions are those of 640 x 200, so
  // that a text-only map still has its labels on the 80 x 25 grid.
  int width = 640;
  int height = 200;
  int frame_colour = 10;
  int point_colour = 4;
  int label_colour = 11;
  int prompt_colour = 12;
  std::string description;  // empty until the first probe that finds a mode
};

inline constexpr int kLabelTableSize = 50;  // the objects of the backup copy

struct HiresState {
  DisplayRecord display;
  // 1-based by object; filled while the points are drawn.
  std::array<int16_t, kLabelTableSize + 1> label_row{}, label_column{};
};

}  // namespace permap
