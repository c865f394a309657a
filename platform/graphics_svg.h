#pragma once
// Maps as SVG drawings: the drawing calls recorded while the picture was
// drawn (Framebuffer::drawing), written as lines, rectangles, ellipses and
// texts at their character cells, in the mode's pixels (user units) and
// shown at 4:3 as the PNG is. Nothing is traced from the pixels.
#include <string>

#include "platform/graphics.h"
#include "platform/saved_maps.h"

namespace platform {

// The SVG file of `picture`, as bytes; a pure function of its recorded
// drawing. Empty for a text-mode picture. Fails with code 5 when the
// drawing is not whole (it was not recorded from the mode set on).
//
// The user units are the mode's pixels (viewBox "0 0 640 200" at 640 x 200)
// and `width` and `height` are those of the PNG (640 x 480), with
// preserveAspectRatio "none". A pixel (x, y) is the unit square from
// (x, y): lines, rectangle outlines and ellipses are drawn 1 unit wide
// through the pixel centres, inside groups translated by (0.5, 0.5), so
// that their coordinates are the call's own; square line caps cover the
// end pixels. A text cell (row, col), 0-based, is the rectangle from
// (col x cell width, row x cell height), filled with its background, its
// character placed at that x on the baseline svg_text_baseline gives, in
// a monospace font as high as the cell. Colours are the EGA palette's.
std::string encode_map_svg(const Framebuffer& picture);

inline constexpr MapFormat kSvgMaps{".svg", encode_map_svg};

// The baseline of text row `row` (0-based) in a mode's user units: three
// quarters down its cell.
double svg_text_baseline(DisplayMode mode, int row);

}  // namespace platform
