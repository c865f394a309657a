#include "permap/hires_layout.h"

#include <algorithm>
#include <cmath>

#include "toolkit/checked_math.h"

namespace permap {

namespace {

// Rounds down even below zero: -0.5 gives -1, where a bare cast would give 0. The result must fit
// an int.
int floor_int(double v) {
  return static_cast<int>(std::floor(v));
}

}  // namespace

DisplayRecord display_record(platform::DisplayMode mode) {
  using platform::DisplayMode;
  // The defaults already hold the EGA/VGA colours, so only the monochrome modes overwrite them;
  // text mode changes just mode and size.
  DisplayRecord r;
  r.mode = mode;
  const platform::ModeSize size = platform::mode_size(mode);
  r.width = size.width;
  r.height = size.height;
  switch (mode) {
    case DisplayMode::kEgaVga: r.description = "EGA/VGA - 640 x 200 pixel 16 Color"; break;
    case DisplayMode::kHercules:
      r.frame_colour = r.point_colour = r.label_colour = r.prompt_colour = 7;
      r.description = "Hercules - 720 x 348 pixel Monochrome";
      break;
    case DisplayMode::kCga:
      r.frame_colour = r.point_colour = r.label_colour = r.prompt_colour = 7;
      r.description = "CGA - 640 x 200 pixel Monochrome";
      break;
    case DisplayMode::kText: break;
  }
  return r;
}

void reset_colours(DisplayRecord& record) {
  const DisplayRecord ega;
  record.frame_colour = ega.frame_colour;
  record.point_colour = ega.point_colour;
  record.label_colour = ega.label_colour;
  record.prompt_colour = ega.prompt_colour;
}

int fraction_of(float fraction, int size) {
  return floor_int(static_cast<double>(fraction) * size);
}

TwoDFrame two_d_frame(ScreenSize size) {
  TwoDFrame f;
  f.left = fraction_of(0.07f, size.width);
  f.right = fraction_of(0.9f, size.width);
  f.top = fraction_of(0.06f, size.height);
  f.bottom = fraction_of(0.86f, size.height);
  // Flooring comes before doubling, so steps are even: width 640 gives 2 x 67 = 134, not 135, and
  // verticals at 44, 178 and 446.
  const int sx = 2 * fraction_of(0.10556f, size.width);
  const int sy = 2 * fraction_of(0.102f, size.height);
  const int ks[3] = {0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    const int x = f.left + ks[i] * sx, y = f.top + ks[i] * sy;
    f.grid_verticals[static_cast<size_t>(i)] = {x, f.top, x, f.bottom};
    f.grid_horizontals[static_cast<size_t>(i)] = {f.left, y, f.right, y};
  }
  // The cross has its own fractions and need not fall on grid step 2: at width 640 it stands at
  // 313, the step at 312.
  const int cx = fraction_of(0.49f, size.width), cy = fraction_of(0.46f, size.height);
  f.cross_vertical = {cx, f.top, cx, f.bottom};
  f.cross_horizontal = {f.left, cy, f.right, cy};
  return f;
}

float clamp_to_plot(float v) {
  return std::clamp(v, 0.05f, 0.95f);
}

int16_t two_d_label_column(int16_t base) {
  return static_cast<int16_t>(base <= 37 ? base + 3 : base - 8);
}

// Label cells ignore the pixel size, assuming a text grid: yn = xn = 0.5 gives row 12, base 40 and
// name column 32.
TwoDPlacement place_two_d(ScreenSize size, float yn, float xn) {
  const TwoDFrame frame = two_d_frame(size);
  TwoDPlacement p;
  p.x = frame.left + floor_int(static_cast<double>(0.83f) * size.width * xn);
  p.y = frame.top + floor_int(static_cast<double>(0.8f) * size.height * yn);
  p.label_row = static_cast<int16_t>(2 + floor_int(20.0 * yn + 0.5));
  p.label_base = static_cast<int16_t>(5 + floor_int(70.0 * xn + 0.5));
  p.label_column = two_d_label_column(p.label_base);
  return p;
}

ThreeDBox three_d_box(ScreenSize size) {
  ThreeDBox box;
  box.a = fraction_of(0.07f, size.width);
  box.b = fraction_of(0.86f, size.height);
  box.c = fraction_of(0.31f, size.height);
  box.d = fraction_of(0.35f, size.width);
  box.e = fraction_of(0.06f, size.height);
  box.f = fraction_of(0.9f, size.width);
  box.g = fraction_of(0.59f, size.height);
  box.h = fraction_of(0.62f, size.width);
  return box;
}

std::array<Segment, 5> box_edges(const ThreeDBox& box) {
  return {{
      {box.d, box.e, box.a, box.c},
      {box.d, box.g, box.a, box.b},
      {box.a, box.c, box.a, box.b},
      {box.a, box.b, box.h, box.b},
      {box.h, box.b, box.f, box.g},
  }};
}

std::array<Segment, 6> box_mid_lines(const ThreeDBox& box) {
  const int m = (box.f + box.d) / 2, p = (box.h + box.a) / 2, q = (box.a + box.d) / 2,
            u = (box.f + box.h) / 2, v = (box.b + box.g) / 2, w = (box.e + box.c) / 2,
            z = (box.g + box.e) / 2, s = (box.b + box.c) / 2;
  return {{
      {m, box.e, m, box.g},
      {m, box.g, p, box.b},
      {q, v, u, v},
      {q, w, q, v},
      {box.a, s, box.d, z},
      {box.d, z, box.f, z},
  }};
}

ThreeDPlacement place_three_d(ScreenSize size, float xn, float yn, float zn,
                              std::source_location where) {
  ThreeDPlacement p;
  const double w = size.width, h = size.height;
  p.x = floor_int((static_cast<double>(0.55f) * xn + static_cast<double>(0.28f) * yn +
                   static_cast<double>(0.07f)) *
                  w);
  p.floor_y = floor_int((static_cast<double>(0.86f) - static_cast<double>(0.27f) * yn) * h);
  // Height is measured up from the already floored foot row. At 640 x 200 with all inputs 0.5, x
  // is 310, the foot 145 and the point 90, as the rise is a hair above 54; the label goes to row
  // 12, column 41.
  p.point_y = floor_int(p.floor_y - 2 * (static_cast<double>(0.27f) * zn * h));
  p.label_column =
      static_cast<int16_t>(2 + floor_int(toolkit::checked_divide(80.0 * p.x, w, where) + 0.5));
  p.label_row = static_cast<int16_t>(
      1 + floor_int(toolkit::checked_divide(24.0 * p.point_y, h, where) + 0.5));
  return p;
}

ValueRange value_range(const DataMatrix& matrix, int variable, int object_count) {
  ValueRange r;
  // Two separate tests, because the first object normally has to set both limits.
  for (int i = 1; i <= object_count; ++i) {
    const float v = matrix.at(i, variable);
    if (v > r.max) r.max = v;
    if (v < r.min) r.min = v;
  }
  return r;
}

// 10..20 becomes 9.5..21. A negative minimum moves up instead, -10 to -9.5, so its object
// normalises below 0 and relies on clamp_to_plot.
ValueRange widened(ValueRange range, std::source_location where) {
  return {toolkit::to_single(static_cast<double>(0.95f) * range.min, where),
          toolkit::to_single(static_cast<double>(1.05f) * range.max, where)};
}

float normalised(float value, float min, float span, std::source_location where) {
  // A zero span throws before anything is returned, so a caller's variable keeps its earlier
  // value.
  return toolkit::to_single(toolkit::checked_divide(static_cast<double>(value) - min, span, where),
                            where);
}

}  // namespace permap
