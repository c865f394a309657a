#pragma once
// Where the high-resolution maps put things: the display mode records, the
// fixed frame, grid and box positions for a screen size, and the pixel and
// label positions of one object. Pure: values in, positions out.
//
// Every fraction is a single-precision constant (0.9f, not 0.9), the product
// with a screen size is formed in double, and a position is the largest
// integer not above it: INT(0.9 x 640) is 575, INT(0.06 x 200) is 11.
#include <array>
#include <cstdint>
#include <source_location>

#include "permap/hires_state.h"
#include "permap/run_state.h"
#include "platform/graphics.h"

namespace permap {

// The record of a graphics mode the probe found (EGA/VGA, Hercules or CGA).
DisplayRecord display_record(platform::DisplayMode mode);
// Back to the EGA/VGA colour numbers, the rest of `record` kept.
void reset_colours(DisplayRecord& record);

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// INT(fraction x size), the fraction taken as the float it is.
int fraction_of(float fraction, int size);

struct Segment {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const Segment&) const = default;
};

// The two-dimensional frame, its dashed grid (k = 0, 1, 3; the middle line
// k = 2 is left to the solid centre cross) and the cross.
struct TwoDFrame {
  int left = 0, right = 0, top = 0, bottom = 0;
  std::array<Segment, 3> grid_verticals{}, grid_horizontals{};
  Segment cross_vertical{}, cross_horizontal{};
};
TwoDFrame two_d_frame(ScreenSize size);

// A normalised coordinate held to 0.05 .. 0.95, so that no point lands on
// the frame or beyond it.
float clamp_to_plot(float v);

// Where an object of the two-dimensional map goes, from its clamped yn
// (0 top .. 1 bottom) and xn (0 left .. 1 right).
struct TwoDPlacement {
  int x = 0, y = 0;          // pixel centre
  int16_t label_row = 0;     // text row of the name
  int16_t label_base = 0;    // text column of the point
  int16_t label_column = 0;  // where the name starts
};
TwoDPlacement place_two_d(ScreenSize size, float yn, float xn);
// Names near the left start three columns right of the point, the others
// eight columns left of it, so that they stay on the screen.
int16_t two_d_label_column(int16_t base);

// The corners of the oblique box: floor front a..h at row b, back wall d..f
// from row e to row g, left wall from a at rows c..b. The letters are the
// map's own names for these positions.
struct ThreeDBox {
  int a = 0;  // pixel column of the front left edge (left wall front, floor front left)
  int b = 0;  // pixel row of the floor's front edge
  int c = 0;  // pixel row of the left wall's front top corner
  int d = 0;  // pixel column of the back wall's left side
  int e = 0;  // pixel row of the back wall's top
  int f = 0;  // pixel column of the back wall's right side
  int g = 0;  // pixel row of the back wall's bottom (the floor's back edge)
  int h = 0;  // pixel column of the floor's front right corner
};
ThreeDBox three_d_box(ScreenSize size);
// The solid edges after the back wall's outline (d, e)-(f, g): top left,
// floor left, front left upright, floor front, floor right.
std::array<Segment, 5> box_edges(const ThreeDBox& box);
// The six dashed mid lines: back wall upright, floor back-to-front, floor
// left-to-right, left wall upright, left wall across, back wall across.
std::array<Segment, 6> box_mid_lines(const ThreeDBox& box);

// Where an object of the three-dimensional map goes, from its clamped xn,
// yn (depth) and zn (height). A screen width or height of 0 fails with 11.
struct ThreeDPlacement {
  int x = 0;        // pixel column of foot, stem and point
  int floor_y = 0;  // pixel row of the foot
  int point_y = 0;  // pixel row of the point
  int16_t label_row = 0, label_column = 0;
};
ThreeDPlacement place_three_d(ScreenSize size, float xn, float yn, float zn,
                              std::source_location where = std::source_location::current());

// The smallest and largest value of one variable over objects 1..n; with no
// objects the start values stay (+9.9E+30 and -9.9E+30).
struct ValueRange {
  float min = 9.9e30f;
  float max = -9.9e30f;
  float span() const { return max - min; }
};
ValueRange value_range(const DataMatrix& matrix, int variable, int object_count);
// The two-dimensional map's margins: max x 1.05 and min x 0.95, multiplied
// also when negative. A result beyond the float range fails with 6.
ValueRange widened(ValueRange range, std::source_location where = std::source_location::current());

// (value - min) / span, as the map stores it; a span of 0 fails with 11.
float normalised(float value, float min, float span,
                 std::source_location where = std::source_location::current());

}  // namespace permap
