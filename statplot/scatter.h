#pragma once
// The two-field report: a 32 x 60 character scatterplot of Y against X with
// labelled axes, then the means, standard deviations, correlation and the
// least-squares line Y = A + B X.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/where.h"
#include "statplot/stem_leaf.h"

namespace statplot {

using platform::Where;

constexpr int kPlotRows = 32;
constexpr int kPlotColumns = 60;

struct AxisLimits {
  float y_max = 0, y_min = 0, x_max = 0, x_min = 0;
};

struct AxisScales {
  float y_range = 0, x_range = 0, y_step = 0, x_step = 0;
  std::array<float, 10> y_label{};  // 1 .. 9, from Y max down
  std::array<float, 8> x_label{};   // 1 .. 7, from X min up
};

// Ranges |max - min|, steps range / 8 and range / 6, labels from the limits
// as they are (a maximum below its minimum gives labels running down from it).
// A range or label beyond the single-precision range overflows (6).
AxisScales axis_scales(const AxisLimits& limits, Where where = Where::current());

struct PairSums {
  int16_t n = 0;
  float sum_x = 0, sum_y = 0, sum_xy = 0, sum_xx = 0, sum_yy = 0;
};

// Points per character cell, rows 1 .. 32 from the top, columns 1 .. 60.
using PlotGrid = std::array<std::array<int16_t, kPlotColumns + 1>, kPlotRows + 1>;

struct Scatter {
  AxisLimits limits;
  AxisScales scales;
  PairSums sums;
  PlotGrid grid{};
};

struct GridCell {
  int16_t row = 0, column = 0;
  bool operator==(const GridCell&) const = default;
};

// The cell of a pair: row 33 - INT(32 |Y min - y| / Y range), column
// INT(60 |X min - x| / X range), then pinned to the grid. The absolute
// values put a value below its minimum as far inside as it lies outside.
// A zero range divides by zero (11).
GridCell grid_cell(const Scatter& plot, float y, float x, Where where = Where::current());

// Adds the pair to the sums and counts it in its cell.
void pair_step(Scatter& plot, float y, float x, Where where = Where::current());

// The mask of an axis: a limit of exactly 0 is judged as 0.001; the exponent
// mask when |max| > 9999 or |min| < 0.001, otherwise "#####.###".
std::string_view axis_mask(float maximum, float minimum);

// Blank, "*", the digits 2 to 9, then the character of code count + 64
// (J for 10), up to code 254 (190 points); more points also show 254.
char cell_character(int16_t count);

struct Regression {
  float mean_y = 0, sd_y = 0, mean_x = 0, sd_x = 0, corr = 0, a = 0, b = 0;
};

// From the sums; N = 0 or 1, all x equal or all y equal divide by zero (11).
Regression regression(const PairSums& sums, Where where = Where::current());

// "MEAN Y =" to "B      =", each value in the mask its own value chooses.
std::vector<std::string> regression_lines(const Regression& r);

struct ScatterNames {
  std::string data_set_name;
  std::string y_name;
  std::string x_name;
};

// The whole report of one output pass. Lines go to `emit` as they are made,
// so a failure in a plot row or in the statistics leaves the lines before it.
void scatter_report(const Scatter& plot, const ScatterNames& names, const LineSink& emit,
                    Where where = Where::current());

}  // namespace statplot
