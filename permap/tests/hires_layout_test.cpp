// The positions of the high-resolution maps at both screen sizes, worked out
// by hand from the single-precision fractions, and the clamp, label and
// range rules.
#include "permap/hires_layout.h"

#include <gtest/gtest.h>

#include <ostream>

#include "map_paths_test_support.h"

namespace permap {
// Stands in namespace permap so that argument-dependent lookup finds it for Segment. Google Test
// then prints a failed comparison as "(44, 11)-(44, 172)" and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ")";
}
}  // namespace permap

namespace {

using map_test::failure_code;
using permap::ScreenSize;
using permap::Segment;

constexpr ScreenSize kEga{640, 200};
constexpr ScreenSize kHercules{720, 348};

// of_width selects the side the fraction is taken of, so one row checks a fraction against both
// screen sizes.
struct FractionCase {
  float fraction;
  bool of_width;
  int at_640x200, at_720x348;
};

TEST(HiresLayout, FractionsOfTheScreenRoundDown) {
  // 0.07 of 640 is 44.8 and becomes 44. The product must not be rounded to single precision first:
  // 0.35f lies just below 0.35, so 0.35f of 640 is 223.999996 and gives 223, where a float product
  // would round up to 224. In the same way 0.06f of 200 gives 11, not 12.
  const FractionCase cases[] = {
      {0.07f, true, 44, 50},   {0.35f, true, 223, 251},  {0.62f, true, 396, 446},
      {0.9f, true, 575, 647},  {0.49f, true, 313, 352},  {0.10556f, true, 67, 76},
      {0.102f, false, 20, 35}, {0.06f, false, 11, 20},   {0.31f, false, 62, 107},
      {0.46f, false, 92, 160}, {0.59f, false, 117, 205}, {0.86f, false, 172, 299},
  };
  for (const FractionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fraction << (c.of_width ? " W" : " H"));
    EXPECT_EQ(permap::fraction_of(c.fraction, c.of_width ? kEga.width : kEga.height), c.at_640x200);
    EXPECT_EQ(permap::fraction_of(c.fraction, c.of_width ? kHercules.width : kHercules.height),
              c.at_720x348);
  }
}

struct FrameCase {
  ScreenSize size;
  int left, top, right, bottom;
  std::array<int, 3> grid_x, grid_y;
  int cross_x, cross_y;
};

TEST(HiresLayout, TwoDimensionalFrameGridAndCross) {
  // At 640 x 200 the grid steps 134 across and 40 down from the corner: 44, 44 + 134 = 178, 44 + 3
  // * 134 = 446, and 11, 51, 131. The second step is left out, as the cross stands there, at 313
  // and not at 312. The first grid line of each direction lies on the frame itself.
  const FrameCase cases[] = {
      {kEga, 44, 11, 575, 172, {44, 178, 446}, {11, 51, 131}, 313, 92},
      {kHercules, 50, 20, 647, 299, {50, 202, 506}, {20, 90, 230}, 352, 160},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
    const permap::TwoDFrame f = permap::two_d_frame(c.size);
    EXPECT_EQ(f.left, c.left);
    EXPECT_EQ(f.top, c.top);
    EXPECT_EQ(f.right, c.right);
    EXPECT_EQ(f.bottom, c.bottom);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(f.grid_verticals[k], (Segment{c.grid_x[k], c.top, c.grid_x[k], c.bottom}));
      EXPECT_EQ(f.grid_horizontals[k], (Segment{c.left, c.grid_y[k], c.right, c.grid_y[k]}));
    }
    EXPECT_EQ(f.cross_vertical, (Segment{c.cross_x, c.top, c.cross_x, c.bottom}));
    EXPECT_EQ(f.cross_horizontal, (Segment{c.left, c.cross_y, c.right, c.cross_y}));
  }
}

TEST(HiresLayout, NormalisedCoordinatesStayOffTheFrame) {
  const std::pair<float, float> cases[] = {
      {-3.0f, 0.05f}, {0.0f, 0.05f},   {0.04f, 0.05f}, {0.05f, 0.05f}, {0.5f, 0.5f},
      {0.95f, 0.95f}, {0.951f, 0.95f}, {1.0f, 0.95f},  {7.5f, 0.95f},
  };
  // Exact comparison is right here, since the result is either the input itself or one of the
  // limits 0.05 and 0.95.
  for (const auto& [in, out] : cases) EXPECT_EQ(permap::clamp_to_plot(in), out) << in;
}

TEST(HiresLayout, LabelStartsRightOfPointsOnTheLeftAndLeftOfTheOthers) {
  // Up to base 37 the label starts 3 columns to the right, so 37 gives 40; from 38 on it starts 8
  // to the left, so 38 gives 30 and 72 gives 64.
  const std::pair<int16_t, int16_t> cases[] = {{9, 12}, {36, 39}, {37, 40}, {38, 30}, {72, 64}};
  for (const auto& [base, column] : cases)
    EXPECT_EQ(permap::two_d_label_column(base), column) << base;
}

struct TwoDPointCase {
  ScreenSize size;
  float yn, xn;
  int x, y;
  int16_t row, base, column;
};

TEST(HiresLayout, TwoDimensionalPointsAndTheirLabels) {
  // yn comes before xn and runs downwards: 0.05 is near the top at y 19, 0.95 near the bottom at y
  // 163. The span is not the difference of the rounded frame edges: on the 348-line screen 20 +
  // 0.95 * (299 - 20) would give 285, yet y is 284. Label row and columns depend on the fractions
  // alone and are the same on both screens.
  const TwoDPointCase cases[] = {
      {kEga, 0.05f, 0.05f, 70, 19, 3, 9, 12},
      {kEga, 0.5f, 0.5f, 309, 91, 12, 40, 32},
      {kEga, 0.95f, 0.95f, 548, 163, 21, 71, 63},
      {kEga, 0.05f, 0.95f, 548, 19, 3, 71, 63},
      {kHercules, 0.05f, 0.05f, 79, 33, 3, 9, 12},
      {kHercules, 0.5f, 0.5f, 348, 159, 12, 40, 32},
      {kHercules, 0.95f, 0.95f, 617, 284, 21, 71, 63},
  };
  for (const TwoDPointCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.size.width << " x " << c.size.height << " yn " << c.yn << " xn " << c.xn);
    const permap::TwoDPlacement p = permap::place_two_d(c.size, c.yn, c.xn);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.label_row, c.row);
    EXPECT_EQ(p.label_base, c.base);
    EXPECT_EQ(p.label_column, c.column);
    // Inside the frame, never on it.
    const permap::TwoDFrame f = permap::two_d_frame(c.size);
    EXPECT_GT(p.x, f.left);
    EXPECT_LT(p.x, f.right);
    EXPECT_GT(p.y, f.top);
    EXPECT_LT(p.y, f.bottom);
  }
}

TEST(HiresLayout, ThreeDimensionalBoxAndMidLines) {
  const permap::ThreeDBox box = permap::three_d_box(kEga);
  EXPECT_EQ(box.a, 44);
  EXPECT_EQ(box.b, 172);
  EXPECT_EQ(box.c, 62);
  EXPECT_EQ(box.d, 223);
  EXPECT_EQ(box.e, 11);
  EXPECT_EQ(box.f, 575);
  EXPECT_EQ(box.g, 117);
  EXPECT_EQ(box.h, 396);
  // Only the edges outside the back wall are in this list; the wall's own rectangle, (223, 11) to
  // (575, 117), is not. The arrays are compared element by element, so the order counts.
  const std::array<Segment, 5> edges{{{223, 11, 44, 62},
                                      {223, 117, 44, 172},
                                      {44, 62, 44, 172},
                                      {44, 172, 396, 172},
                                      {396, 172, 575, 117}}};
  EXPECT_EQ(permap::box_edges(box), edges);
  // m = 399, p = 220, q = 133, u = 485, v = 144, w = 36, z = 64, s = 117.
  const std::array<Segment, 6> mids{{
      {399, 11, 399, 117},
      {399, 117, 220, 172},
      {133, 144, 485, 144},
      {133, 36, 133, 144},
      {44, 117, 223, 64},
      {223, 64, 575, 64},
  }};
  // Each mid line joins halfway points, with halves dropped: (223 + 575) / 2 = 399, but (44 + 223)
  // / 2 = 133.5 becomes 133 and (62 + 11) / 2 = 36.5 becomes 36.
  EXPECT_EQ(permap::box_mid_lines(box), mids);

  const permap::ThreeDBox big = permap::three_d_box(kHercules);
  EXPECT_EQ((std::array<int, 8>{big.a, big.b, big.c, big.d, big.e, big.f, big.g, big.h}),
            (std::array<int, 8>{50, 299, 107, 251, 20, 647, 205, 446}));
}

struct ThreeDPointCase {
  ScreenSize size;
  float xn, yn, zn;
  int x, floor_y, point_y;
  int16_t row, column;
};

TEST(HiresLayout, ThreeDimensionalPointsOnStems) {
  // Here xn comes first, unlike in the 2-D cases. yn shifts a point sideways as well as up the
  // floor: with xn at 0.95, x is 388 for yn 0.05 and 549 for yn 0.95. zn alone sets the stem,
  // which is 169 - 66 = 120 - 17 = 103 pixels at 0.95 on the smaller screen.
  const ThreeDPointCase cases[] = {
      {kEga, 0.05f, 0.05f, 0.05f, 71, 169, 163, 21, 11},
      {kEga, 0.5f, 0.5f, 0.5f, 310, 145, 90, 12, 41},
      {kEga, 0.95f, 0.95f, 0.95f, 549, 120, 17, 3, 71},
      {kEga, 0.95f, 0.05f, 0.95f, 388, 169, 66, 9, 51},
      {kHercules, 0.05f, 0.05f, 0.05f, 80, 294, 284, 21, 11},
      {kHercules, 0.5f, 0.5f, 0.5f, 349, 252, 158, 12, 41},
      {kHercules, 0.95f, 0.95f, 0.95f, 618, 210, 31, 3, 71},
  };
  for (const ThreeDPointCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height << " xn " << c.xn
                                    << " yn " << c.yn << " zn " << c.zn);
    const permap::ThreeDPlacement p = permap::place_three_d(c.size, c.xn, c.yn, c.zn);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.floor_y, c.floor_y);
    EXPECT_EQ(p.point_y, c.point_y);
    EXPECT_EQ(p.label_row, c.row);
    EXPECT_EQ(p.label_column, c.column);
  }
  // A screen without size fails with code 11, the code that normalised gives for a span of zero.
  EXPECT_EQ(failure_code([] { permap::place_three_d({0, 0}, 0.5f, 0.5f, 0.5f); }), 11);
}

TEST(HiresLayout, DisplayRecordsOfTheThreeModes) {
  using platform::DisplayMode;
  struct Case {
    DisplayMode mode;
    int width, height, frame, point, label, prompt;
    const char* description;
  };
  // CGA shares its size with the EGA/VGA record and its single colour, 7, with the Hercules one.
  const Case cases[] = {
      {DisplayMode::kEgaVga, 640, 200, 10, 4, 11, 12, "EGA/VGA - 640 x 200 pixel 16 Color"},
      {DisplayMode::kHercules, 720, 348, 7, 7, 7, 7, "Hercules - 720 x 348 pixel Monochrome"},
      {DisplayMode::kCga, 640, 200, 7, 7, 7, 7, "CGA - 640 x 200 pixel Monochrome"},
  };
  for (const Case& c : cases) {
    const permap::DisplayRecord r = permap::display_record(c.mode);
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ((std::array<int, 4>{r.frame_colour, r.point_colour, r.label_colour, r.prompt_colour}),
              (std::array<int, 4>{c.frame, c.point, c.label, c.prompt}));
    EXPECT_EQ(r.description, c.description);
  }
  EXPECT_EQ(permap::DisplayRecord{}.description, "") << "empty before the first probe";
  permap::DisplayRecord hercules = permap::display_record(DisplayMode::kHercules);
  // Works on a record already filled in: the four colours return to 10, 4, 11 and 12 even for a
  // monochrome mode.
  permap::reset_colours(hercules);
  EXPECT_EQ((std::array<int, 4>{hercules.frame_colour, hercules.point_colour, hercules.label_colour,
                                hercules.prompt_colour}),
            (std::array<int, 4>{10, 4, 11, 12}));
  EXPECT_EQ(hercules.width, 720) << "only the colours go back";
}

TEST(HiresLayout, RangesAndTheirMargins) {
  // Rows are objects and columns are variables, numbered from 1, so variable 2 holds -10, -30 and
  // -20.
  const permap::DataMatrix m = map_test::working_matrix(
      {"A", "B", "C"}, {"POS", "NEG", "MIXED"}, {{10, -10, -4}, {20, -30, 0}, {40, -20, 8}});
  struct Case {
    int variable;
    float min, max, widened_min, widened_max;
  };
  // The minimum is multiplied by 0.95 and the maximum by 1.05 whatever their signs: 10 and 40
  // become 9.5 and 42, -4 and 8 become -3.8 and 8.4.
  const Case cases[] = {
      {1, 10, 40, 9.5f, 42.0f},
      {2, -30, -10, -28.5f, -10.5f},  // a negative maximum moves down, a negative minimum up
      {3, -4, 8, -3.8f, 8.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    const permap::ValueRange r = permap::value_range(m, c.variable, 3);
    EXPECT_EQ(r.min, c.min);
    EXPECT_EQ(r.max, c.max);
    const permap::ValueRange w = permap::widened(r);
    EXPECT_FLOAT_EQ(w.min, c.widened_min);
    EXPECT_FLOAT_EQ(w.max, c.widened_max);
  }
  // With no objects nothing replaces the starting bounds, so the minimum comes back larger than
  // the maximum.
  const permap::ValueRange none = permap::value_range(m, 1, 0);
  EXPECT_EQ(none.min, 9.9e30f);
  EXPECT_EQ(none.max, -9.9e30f);
  // 3.3e38 * 1.05 is about 3.47e38, beyond the largest float of about 3.40e38, and fails with code
  // 6.
  EXPECT_EQ(failure_code([] { permap::widened({-3.0e38f, 3.3e38f}); }), 6);
}

TEST(HiresLayout, NormalisingDividesByTheSpan) {
  // The third argument is the span, not the maximum: (15 - 10) / 20 = 0.25.
  EXPECT_FLOAT_EQ(permap::normalised(15, 10, 20), 0.25f);
  EXPECT_FLOAT_EQ(permap::normalised(10, 10, 20), 0.0f);
  EXPECT_FLOAT_EQ(permap::normalised(-5, -10, 10), 0.5f);
  EXPECT_EQ(failure_code([] { permap::normalised(0, 0, 0); }), 11);
}

}  // namespace
