#pragma once
// A framebuffer as 80 x 25 character cells for a terminal without pixel
// graphics: braille dots (2 x 4 a cell, each dot the OR of its block of
// pixels), and the text printed over the graphics in its own cells.
#include <array>
#include <cstdint>

#include "platform/graphics.h"

namespace platform {

struct BrailleCell {
  char32_t glyph = U' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool text = false;  // the cell holds printed text
  bool operator==(const BrailleCell&) const = default;
};
using BraillePicture = std::array<std::array<BrailleCell, 80>, 25>;

enum class DotStyle {
  kMonochrome,  // lit dots in colour 7
  kColour,      // each cell in the colour most of its lit pixels have
  kAscii,       // no braille: ' . : for the cell's lit halves
};

// The dot bit of the dot in column `dx` (0-1) and row `dy` (0-3) of a cell.
constexpr uint8_t braille_dot_bit(int dx, int dy) {
  constexpr uint8_t kBits[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  return kBits[dx][dy];
}

// The picture in `rows` rows of cells (a terminal one row short shows 24):
// the first `rows` rows of the result, the rest blank. Every pixel row
// lands in a dot and every text row in a shown row: for each row short of
// 25 one text row is folded into the row above it (the top row: below),
// the lowest row without text first, so that its pixels share that row's
// dots (4 pixel rows a dot instead of 2 at 640 x 200) and its text, if it
// has any, shows where that row has none. All other rows are as at 25.
BraillePicture braille_picture(const Framebuffer& framebuffer, DotStyle style, int rows = 25);

}  // namespace platform
