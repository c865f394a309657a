/*
 * Checks the scatter plot from axis limits to finished report. axis_scales derives ranges and
 * labels from the limits, pair_step adds each pair to the running sums and to one grid cell, and
 * scatter_report hands out the plot, the axes and then the regression statistics line by line.
 * Limits are given as Y max, Y min, X max, X min, and pairs as y before x. The grid has 32 rows
 * counted from the top and 60 columns counted from the left, both starting at 1.
 */
#include "statplot/scatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statplot/tests/test_support.h"

namespace statplot {
namespace {

using statplot_test::dots;
using statplot_test::failure_code;
using statplot_test::repeat;

// The scales are computed from the same limits, and both must be set before a pair is placed.
Scatter plot_with(AxisLimits limits) {
  Scatter s;
  s.limits = limits;
  s.scales = axis_scales(limits);
  return s;
}

TEST(StatplotAxisScales, LabelsRunDownFromYMaxAndUpFromXMin) {
  // Nine Y labels span eight steps, 80 / 8 = 10, and seven X labels span six, 60 / 6 = 10.
  const AxisScales s = axis_scales({100, 20, 60, 0});
  EXPECT_EQ(s.y_range, 80);
  EXPECT_EQ(s.y_step, 10);
  EXPECT_EQ(s.x_step, 10);
  EXPECT_EQ(std::vector<float>(s.y_label.begin() + 1, s.y_label.end()),
            (std::vector<float>{100, 90, 80, 70, 60, 50, 40, 30, 20}));
  EXPECT_EQ(std::vector<float>(s.x_label.begin() + 1, s.x_label.end()),
            (std::vector<float>{0, 10, 20, 30, 40, 50, 60}));
  // A maximum typed below its minimum: the labels still run down from it.
  const AxisScales upside_down = axis_scales({0, 80, 0, 0});
  // The step comes from the size of the range, |0 - 80| / 8 = 10, so the last label is 0 - 8 * 10
  // = -80 and not the typed minimum.
  EXPECT_EQ(upside_down.y_label[1], 0);
  EXPECT_EQ(upside_down.y_label[9], -80);
}

TEST(StatplotAxisScales, ARangeBeyondSinglePrecisionOverflows) {
  struct Case {
    const char* what;
    AxisLimits limits;
    int code;
  };
  // The largest float is about 3.4e38. 1.7e38 + 1.7e38 = 3.4e38 just fits and 6e38 does not. In
  // the last two cases the range of 2e38 fits, but the labels run on to -4e38 and 4e38.
  const Case cases[] = {
      {"the widest Y range that fits", {1.7e38f, -1.7e38f, 10, 0}, -1},
      {"Y limits typed as 3E38 and -3E38", {3e38f, -3e38f, 10, 0}, 6},
      {"X limits typed as -3E38 and 3E38", {10, 0, -3e38f, 3e38f}, 6},
      {"Y max typed below Y min: the labels run on below it", {-2e38f, 0, 10, 0}, 6},
      {"X min typed above X max: the labels run on above it", {10, 0, 0, 2e38f}, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(failure_code([&] { axis_scales(c.limits); }), c.code) << c.what;
}

TEST(StatplotGridCell, PlacesPairsWithTheAbsoluteValueRuleAndClamps) {
  const Scatter s = plot_with({100, 0, 60, 0});
  struct Case {
    const char* what;
    float y, x;
    GridCell cell;
  };
  // The cells agree with dropping the fraction of distance / range * 32 and counting up from row
  // 33: y = 50 gives 16 and row 17, y = 96.875 gives 31 and row 2. At Y min the result is 33,
  // pinned to 32. Columns use 60 in the same way, so x = 59.5 gives 59 and x = 0 is pinned to 1.
  const Case cases[] = {
      {"bottom left corner (X min, Y min)", 0, 0, {32, 1}},
      {"top right corner (X max, Y max)", 100, 60, {1, 60}},
      {"top left corner", 100, 0, {1, 1}},
      {"bottom right corner", 0, 60, {32, 60}},
      {"y = 50", 50, 30, {17, 30}},
      {"y = -50, as far above the bottom as it is below Y min", -50, 30, {17, 30}},
      {"x = -10, as far right as it is left of X min", 50, -10, {17, 10}},
      {"above the maxima: pinned", 1000, 600, {1, 60}},
      {"far below Y min: pinned to the top", -1000, 1, {1, 1}},
      {"the top row holds only Y max", 96.875f, 59.5f, {2, 59}},
  };
  for (const Case& c : cases) EXPECT_EQ(grid_cell(s, c.y, c.x), c.cell) << c.what;
}

TEST(StatplotGridCell, DefaultRangesPutTheExtremesInTheCorners) {
  // These limits are not exact in binary. The distance of an extreme must still equal the range,
  // since any shortfall would be cut to row 2 or column 59.
  const Scatter s = plot_with({0.3f, 0.1f, 7.7f, -2.9f});
  EXPECT_EQ(grid_cell(s, 0.3f, 7.7f), (GridCell{1, 60}));
  EXPECT_EQ(grid_cell(s, 0.1f, -2.9f), (GridCell{32, 1}));
}

TEST(StatplotPairStep, SumsCountsAndFails) {
  Scatter s = plot_with({10, 0, 10, 0});
  pair_step(s, 2, 3);
  pair_step(s, 4, 5);
  EXPECT_EQ(s.sums.n, 2);
  EXPECT_EQ(s.sums.sum_x, 8);
  EXPECT_EQ(s.sums.sum_y, 6);
  // 2 * 3 + 4 * 5 = 26, while the squares give 9 + 25 = 34 for x and 4 + 16 = 20 for y.
  EXPECT_EQ(s.sums.sum_xy, 26);
  EXPECT_EQ(s.sums.sum_xx, 34);
  EXPECT_EQ(s.sums.sum_yy, 20);
  // For y = 2, 0.2 * 32 = 6.4 is cut to 6, giving row 33 - 6 = 27. For x = 3, 0.3 * 60 = 18.
  EXPECT_EQ(s.grid[27][18], 1);

  // Equal Y limits make the range 0, and placing a pair divides by it.
  Scatter flat = plot_with({5, 5, 10, 0});
  EXPECT_EQ(failure_code([&] { pair_step(flat, 5, 1); }), 11);
  Scatter full = plot_with({10, 0, 10, 0});
  // 32767 is the largest 16-bit count, so one more pair in this cell overflows it.
  full.grid[32][1] = 32767;
  EXPECT_EQ(failure_code([&] { pair_step(full, 0, 0); }), 6);
}

TEST(StatplotCellCharacter, CountsBecomeMarksDigitsAndLetters) {
  // From 10 on, the character code is the count plus 64: 10 gives 74, 'J', and 189 gives 253. The
  // code is held at 254 from 190 on, where 191 would otherwise reach 255.
  const std::pair<int16_t, char> cases[] = {
      {0, ' '},      {1, '*'},      {2, '2'},      {9, '9'},       {10, 'J'},
      {11, 'K'},     {26, 'Z'},     {27, '['},     {189, '\xFD'},  {190, '\xFE'},
      {191, '\xFE'}, {192, '\xFE'}, {250, '\xFE'}, {32767, '\xFE'}};
  for (const auto& [count, ch] : cases) EXPECT_EQ(cell_character(count), ch) << count;
}

TEST(StatplotAxisMask, JudgesZeroAsAThousandth) {
  struct Case {
    float maximum, minimum;
    const char* mask;
  };
  // The exponent mask is taken when the maximum has a size of 10000 or more, or the minimum a size
  // below 0.001. Signs don't matter, so -0.0001 counts as small. The last case shows that a tiny
  // maximum alone does not change the mask.
  const Case cases[] = {
      {0, -5, "#####.###"},          {10, 0.0005f, "#.##^^^^^"}, {10, 0, "#####.###"},
      {9999, 1, "#####.###"},        {10000, 1, "#.##^^^^^"},    {0, 0, "#####.###"},
      {-20000, -30000, "#.##^^^^^"}, {5, -0.0001f, "#.##^^^^^"}, {0.0005f, 1, "#####.###"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(axis_mask(c.maximum, c.minimum), c.mask) << c.maximum << " " << c.minimum;
}

PairSums sums_of(const std::vector<std::pair<float, float>>& pairs) {
  // The sums do not depend on the limits. Wide ones merely keep both ranges away from zero so that
  // pairs can be placed.
  Scatter s = plot_with({1000, -1000, 1000, -1000});
  for (const auto& [y, x] : pairs) pair_step(s, y, x);
  return s.sums;
}

TEST(StatplotRegression, WritesSevenLinesEachWithItsOwnMask) {
  // The pairs lie on y = 1 + 2x, so A is 1, B is 2 and the correlation is 1. The deviations divide
  // by n - 1: sqrt(40 / 4) = 3.162 and sqrt(10 / 4) = 1.581.
  const Regression r = regression(sums_of({{3, 1}, {5, 2}, {7, 3}, {9, 4}, {11, 5}}));
  EXPECT_EQ(regression_lines(r), (std::vector<std::string>{
                                     dots("MEAN Y =····7.000·"),
                                     dots("S.D. Y =····3.162·"),
                                     dots("MEAN X =····3.000·"),
                                     dots("S.D. X =····1.581·"),
                                     dots("CORR   =····1.000·"),
                                     dots("A      =····1.000·"),
                                     dots("B      =····2.000·"),
                                 }));
  Regression small;
  small.mean_y = 0.0005f;
  small.b = 12345.6f;
  const std::vector<std::string> lines = regression_lines(small);
  EXPECT_EQ(lines[0], "MEAN Y =5.00E-004 ");
  EXPECT_EQ(lines[1], "S.D. Y =    0.000 ");
  EXPECT_EQ(lines[6], "B      =1.23E+004 ");
}

TEST(StatplotRegression, FailsWhenTheSumsLeaveNothingToDivideBy) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, float>> pairs;
    int code;
  };
  // With no pair the divisor n is 0, and with one pair n - 1 is. Equal x values leave no spread
  // for the slope, and equal y values none for the correlation.
  const Case cases[] = {
      {"no pair", {}, 11},
      {"one pair", {{1, 2}}, 11},
      {"all x equal", {{1, 2}, {3, 2}, {5, 2}}, 11},
      {"all y equal", {{2, 1}, {2, 3}, {2, 5}}, 11},
  };
  for (const Case& c : cases)
    EXPECT_EQ(failure_code([&] { regression(sums_of(c.pairs)); }), c.code) << c.what;
}

TEST(StatplotScatterReport, WritesThePlotAxesAndStatistics) {
  Scatter s = plot_with({100, 0, 60, 0});
  // 30 and 30.5 fall in the same column, so that cell holds two pairs and prints '2'. The ten
  // pairs added next print 'J'.
  for (const auto& [y, x] :
       std::vector<std::pair<float, float>>{{0, 0}, {100, 60}, {50, 30}, {50, 30.5f}}) {
    pair_step(s, y, x);
  }
  for (int i = 0; i < 10; ++i) pair_step(s, 75, 15);
  std::vector<std::string> lines;
  scatter_report(s, {"SURVEY", "WEIGHT", "HEIGHT"},
                 [&](const std::string& l) { lines.push_back(l); });
  ASSERT_EQ(lines.size(), 5u + 32u + 2u + 4u + 7u);
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], repeat(" ", 24) + "TITLE IS: SURVEY");
  EXPECT_EQ(lines[3], "Y-AXIS: WEIGHT");
  EXPECT_EQ(lines[5], "  100.000 +" + repeat(" ", 59) + "*");
  EXPECT_EQ(lines[6], repeat(" ", 10) + ":" + repeat(" ", 60));
  // Every fourth row carries a label. Row 9 is 75 because 33 - 0.75 * 32 = 9; the ninth label, Y
  // min, stands on the axis line instead.
  EXPECT_EQ(lines[5 + 8], "   75.000 +" + repeat(" ", 14) + "J" + repeat(" ", 45));
  EXPECT_EQ(lines[5 + 16], "   50.000 +" + repeat(" ", 29) + "2" + repeat(" ", 30));
  EXPECT_EQ(lines[5 + 28], "   12.500 +" + repeat(" ", 60));
  EXPECT_EQ(lines[5 + 31], repeat(" ", 10) + ":*" + repeat(" ", 59));
  EXPECT_EQ(lines[37], "    0.000 +" + repeat("---------+", 6) + " ");
  EXPECT_EQ(lines[38], " ");
  EXPECT_EQ(lines[39], "      0.000    10.000    20.000    30.000    40.000    50.000    60.000  ");
  EXPECT_EQ(lines[41], repeat(" ", 10) + "X-AXIS: HEIGHT");
  EXPECT_EQ(lines[43].substr(0, 8), "MEAN Y =");
  // Every label ends under a plus sign of the axis line.
  for (size_t col = 10; col <= 70; col += 10) {
    EXPECT_EQ(lines[37][col], '+');
    EXPECT_EQ(lines[39][col], '0');
  }
}

TEST(StatplotScatterReport, CrowdedCellsKeepTheReportWhole) {
  Scatter s = plot_with({100, 0, 60, 0});
  const int counts[] = {189, 190, 191, 250};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < counts[i]; ++k) pair_step(s, 100, 10.0f * static_cast<float>(i + 1));
  }
  // Without a second y value the regression would divide by zero and the report would end before
  // its statistics.
  pair_step(s, 0, 0);
  std::vector<std::string> lines;
  scatter_report(s, {"D", "Y", "X"}, [&](const std::string& l) { lines.push_back(l); });
  ASSERT_EQ(lines.size(), 5u + 32u + 2u + 4u + 7u);
  std::string top_row = "  100.000 +" + repeat(" ", 60);
  // Ten characters of label and the '+' come first, so column 1 is at index 11. Each crowded cell
  // is a single byte, which keeps the row at its usual length.
  for (int column : {10, 20, 30, 40}) top_row[10 + static_cast<size_t>(column)] = '\xFE';
  top_row[20] = '\xFD';
  EXPECT_EQ(lines[5], top_row);
  EXPECT_EQ(lines[43].substr(0, 8), "MEAN Y =");
}

TEST(StatplotScatterReport, AFailingStatisticLeavesThePlotBefore) {
  Scatter empty = plot_with({100, 0, 60, 0});
  std::vector<std::string> lines;
  EXPECT_EQ(
      failure_code([&] {
        scatter_report(empty, {"D", "Y", "X"}, [&](const std::string& l) { lines.push_back(l); });
      }),
      11);
  // Lines are handed over as they are made, so those before the failing regression have already
  // arrived.
  EXPECT_EQ(lines.size(), 5u + 32u + 2u + 4u);  // the plot and axes, no statistics
}

}  // namespace
}  // namespace statplot
