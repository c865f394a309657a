#include "statplot/scatter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/failure.h"
#include "statplot/whole_numbers.h"
#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"

namespace statplot {

using toolkit::int_part;
using toolkit::single_divide;
using toolkit::single_sqrt;

namespace {

std::string blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

}  // namespace

AxisScales axis_scales(const AxisLimits& limits, Where where) {
  auto single = [&](float v) { return toolkit::to_single(v, where); };
  AxisScales s;
  s.y_range = single(std::fabs(limits.y_max - limits.y_min));
  s.x_range = single(std::fabs(limits.x_max - limits.x_min));
  // Eight steps separate the nine Y labels, one for every four of the 32 rows; six steps separate
  // the seven X labels, one for every ten of the 60 columns.
  s.y_step = s.y_range / 8.0f;
  s.x_step = s.x_range / 6.0f;
  s.y_label[1] = limits.y_max;
  // Each label is taken from the rounded one before it, so rounding adds up and the last label can
  // differ slightly from the minimum.
  for (int k = 2; k <= 9; ++k) s.y_label[k] = single(s.y_label[k - 1] - s.y_step);
  s.x_label[1] = limits.x_min;
  for (int k = 2; k <= 7; ++k) s.x_label[k] = single(s.x_label[k - 1] + s.x_step);
  return s;
}

GridCell grid_cell(const Scatter& plot, float y, float x, Where where) {
  const AxisLimits& l = plot.limits;
  // The distances are rounded to single as the ranges were, so that a value
  // at its maximum lands exactly on the edge of the grid.
  const float down = toolkit::to_single(std::fabs(l.y_min - y), where);
  const float across = toolkit::to_single(std::fabs(l.x_min - x), where);
  // 33 - INT(...) is a whole number already: INT of it is the number.
  int16_t row = int_part_of(
      33.0 - floor_of(toolkit::checked_divide(32.0 * down, plot.scales.y_range, where)), where);
  int16_t column =
      int_part_of(toolkit::checked_divide(60.0 * across, plot.scales.x_range, where), where);
  if (row > kPlotRows) row = kPlotRows;
  if (row < 1) row = 1;
  if (column > kPlotColumns) column = kPlotColumns;
  if (column < 1) column = 1;
  return {row, column};
}

namespace {

bool within_single(float v) {
  return std::fabs(v) <= std::numeric_limits<float>::max();
}

// pair_step for the usual pair, with the same results: the sums and
// products are single-precision operations already, checked here without
// a conversion each; the grid's quotients are those of grid_cell, whose
// whole parts are taken directly while they are far inside 16 bits. Any
// other pair (a sum beyond the single range, a zero range, a quotient too
// large, a count at its end) is left untouched for the checked way, which
// fails as it does. False when it was left.
bool usual_pair_step(Scatter& plot, float y, float x) {
  PairSums& s = plot.sums;
  const float sum_x = s.sum_x + x;
  const float sum_y = s.sum_y + y;
  const float sum_xy = s.sum_xy + y * x;
  const float sum_xx = s.sum_xx + x * x;
  const float sum_yy = s.sum_yy + y * y;
  if (!(within_single(sum_x) && within_single(sum_y) && within_single(y * x) &&
        within_single(x * x) && within_single(y * y) && within_single(sum_xy) &&
        within_single(sum_xx) && within_single(sum_yy)))
    return false;
  const AxisLimits& l = plot.limits;
  const float down = std::fabs(l.y_min - y);
  const float across = std::fabs(l.x_min - x);
  if (!(within_single(down) && within_single(across))) return false;
  if (plot.scales.y_range == 0 || plot.scales.x_range == 0) return false;
  const double rows_down = 32.0 * down / plot.scales.y_range;
  const double columns_across = 60.0 * across / plot.scales.x_range;
  // Both are at least 0 (or not numbers, which these tests refuse).
  if (!(rows_down < 30000 && columns_across < 30000)) return false;
  if (s.n >= 32767) return false;
  int row = 33 - static_cast<int>(rows_down);
  int column = static_cast<int>(columns_across);
  row = std::clamp(row, 1, kPlotRows);
  column = std::clamp(column, 1, kPlotColumns);
  int16_t& count = plot.grid[static_cast<size_t>(row)][static_cast<size_t>(column)];
  if (count >= 32767) return false;
  ++count;
  s.n = static_cast<int16_t>(s.n + 1);
  s.sum_x = sum_x;
  s.sum_y = sum_y;
  s.sum_xy = sum_xy;
  s.sum_xx = sum_xx;
  s.sum_yy = sum_yy;
  return true;
}

}  // namespace

void pair_step(Scatter& plot, float y, float x, Where where) {
  if (usual_pair_step(plot, y, x)) return;
  auto single = [&](float v) { return toolkit::to_single(v, where); };
  PairSums& s = plot.sums;
  s.n = next_count(s.n, where);
  s.sum_x = single(s.sum_x + x);
  s.sum_y = single(s.sum_y + y);
  s.sum_xy = single(s.sum_xy + single(y * x));
  s.sum_xx = single(s.sum_xx + single(x * x));
  s.sum_yy = single(s.sum_yy + single(y * y));
  const GridCell cell = grid_cell(plot, y, x, where);
  int16_t& count = plot.grid[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)];
  count = next_count(count, where);
}

std::string_view axis_mask(float maximum, float minimum) {
  const float high = maximum == 0 ? 0.001f : maximum;
  const float low = minimum == 0 ? 0.001f : minimum;
  return std::fabs(high) > 9999 || std::fabs(low) < 0.001f ? "#.##^^^^^" : "#####.###";
}

char cell_character(int16_t count) {
  // Code 255 is a blank on the PC and codes past it do not exist, so the
  // busiest cells share the last visible character: a large data set still
  // gets its plot instead of losing the report.
  constexpr int kLastVisible = 254;
  if (count == 0) return ' ';
  if (count == 1) return '*';
  if (count <= 9) return static_cast<char>('0' + count);
  // The sum is made in int, so even a count of 32767 reaches the cap without overflowing.
  return static_cast<char>(std::min(count + 64, kLastVisible));
}

Regression regression(const PairSums& s, Where where) {
  auto single = [&](float v) { return toolkit::to_single(v, where); };
  auto over = [&](float a, float b) { return single_divide(a, b, where); };
  auto root = [&](float v) { return single_sqrt(v, where); };
  const auto n = static_cast<float>(s.n);
  // Sums of squares and products about the means, from the raw sums. For the (x, y) pairs (1,2),
  // (2,4), (3,6): sxy = 28 - 72 / 3 = 4, sxx = 14 - 12 = 2, syy = 56 - 48 = 8. That gives b = 2, a
  // = 4 - 2 x 2 = 0 and corr = 4 / 4 = 1.
  const float sxy = single(s.sum_xy - over(single(s.sum_y * s.sum_x), n));
  const float sxx = single(s.sum_xx - over(single(s.sum_x * s.sum_x), n));
  const float syy = single(s.sum_yy - over(single(s.sum_y * s.sum_y), n));
  Regression r;
  r.mean_x = over(s.sum_x, n);
  r.mean_y = over(s.sum_y, n);
  r.b = over(sxy, sxx);
  r.a = single(r.mean_y - single(r.mean_x * r.b));
  r.corr = over(sxy, root(single(sxx * syy)));
  // The divisor n - 1 makes these sample deviations; a single pair has already failed at b, where
  // sxx is 0.
  r.sd_y = root(over(syy, n - 1.0f));
  r.sd_x = root(over(sxx, n - 1.0f));
  return r;
}

std::vector<std::string> regression_lines(const Regression& r) {
  const std::pair<const char*, float> rows[] = {
      {"MEAN Y =", r.mean_y}, {"S.D. Y =", r.sd_y}, {"MEAN X =", r.mean_x}, {"S.D. X =", r.sd_x},
      {"CORR   =", r.corr},   {"A      =", r.a},    {"B      =", r.b},
  };
  std::vector<std::string> lines;
  for (const auto& [label, value] : rows)
    lines.push_back(label + toolkit::masked_value(value) + " ");
  return lines;
}

void scatter_report(const Scatter& plot, const ScatterNames& names, const LineSink& emit,
                    Where where) {
  const AxisScales& s = plot.scales;
  emit(" ");
  emit(blanks(24) + "TITLE IS: " + names.data_set_name);
  emit(" ");
  // One mask serves the whole axis. Both masks are nine characters wide, so a label with " +"
  // fills the same eleven columns as ten blanks with ":".
  const std::string_view y_mask = axis_mask(plot.limits.y_max, plot.limits.y_min);
  emit("Y-AXIS: " + names.y_name);
  emit(" ");
  for (int row = 1; row <= kPlotRows; ++row) {
    // Rows 1, 5, ..., 29 carry Y labels 1 to 8.
    std::string line = (row - 1) % 4 == 0
                           ? toolkit::format_mask(y_mask, s.y_label[(row - 1) / 4 + 1]) + " +"
                           : blanks(10) + ":";
    for (int column = 1; column <= kPlotColumns; ++column)
      line += cell_character(plot.grid[static_cast<size_t>(row)][static_cast<size_t>(column)]);
    emit(line);
  }
  std::string axis = toolkit::format_mask(y_mask, s.y_label[9]) + " +";
  for (int k = 0; k < 6; ++k) axis += "---------+";
  emit(axis + " ");
  emit(" ");
  const std::string_view x_mask = axis_mask(plot.limits.x_max, plot.limits.x_min);
  std::string labels = "  ";
  // Nine characters and a blank make ten columns, the spacing of the "+" marks; the two leading
  // blanks put the last character of each label under its mark.
  for (int k = 1; k <= 7; ++k) labels += toolkit::format_mask(x_mask, s.x_label[k]) + " ";
  emit(labels + " ");
  emit(" ");
  emit(blanks(10) + "X-AXIS: " + names.x_name);
  emit(" ");
  for (const std::string& line : regression_lines(regression(plot.sums, where))) emit(line);
}

}  // namespace statplot
