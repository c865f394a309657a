#include "permap/coordinates.h"

#include <array>
#include <cmath>
#include <string>

#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"

namespace permap {

using toolkit::checked_divide;
using toolkit::checked_sqrt;
using toolkit::to_single;

namespace {

// What in the data makes the deviation of `column` zero: its variable has
// one value, or (a 2-D map, `axis` named) no variable was chosen for it.
std::string zero_deviation_cause(const DataMatrix& working, int column, const char* axis = "") {
  const std::string& name = working.variable_names[column];
  if (!name.empty()) return "variable " + name + " has the same value for every object";
  return *axis == '\0' ? "" : std::string("no variable was chosen for the ") + axis + " axis";
}

}  // namespace

void build_two_d_coordinates(DataMatrix& working, int object_count) {
  const int n = object_count;
  float sum_y = 0, sum_x = 0;
  for (int j = 1; j <= n; ++j) {
    sum_y = to_single(double{sum_y} + working.at(j, kYValue));
    sum_x = to_single(double{sum_x} + working.at(j, kXValue));
  }
  const float mean_y = to_single(checked_divide(sum_y, n));
  const float mean_x = to_single(checked_divide(sum_x, n));

  for (int j = 1; j <= n; ++j) {
    working.at(j, kNormY) = to_single(double{working.at(j, kYValue)} - mean_y);
    working.at(j, kNormX) = to_single(double{working.at(j, kXValue)} - mean_x);
  }

  float squares_y = 0, squares_x = 0;
  for (int j = 1; j <= n; ++j) {
    const double y = working.at(j, kNormY), x = working.at(j, kNormX);
    squares_y = to_single(squares_y + y * y);
    squares_x = to_single(squares_x + x * x);
  }
  const float length_y = to_single(checked_sqrt(squares_y));
  const float length_x = to_single(checked_sqrt(squares_x));

  try {
    for (int j = 1; j <= n; ++j) {
      working.at(j, kNormY) = to_single(checked_divide(working.at(j, kNormY), length_y));
      working.at(j, kNormX) = to_single(checked_divide(working.at(j, kNormX), length_x));
    }
  } catch (const platform::Failure& failure) {
    toolkit::rethrow_naming_the_cause(failure, [&] {
      if (n == 1) return std::string("a map needs two objects or more; the data have one");
      return length_y == 0 ? zero_deviation_cause(working, kYValue, "Y")
                           : zero_deviation_cause(working, kXValue, "X");
    });
  }
}

namespace {

// The map program's plus and minus infinity.
constexpr float kPlusInfinity = 9.9e30f;
constexpr float kMinusInfinity = -9.9e30f;

// One per axis. The fields change meaning as the computation goes on, as
// they always have: sum becomes the mean, squares the deviation, largest
// and smallest their standardised forms, largest_z the scale factor.
struct AxisStatistics {
  float sum = 0;
  float squares = 0;
  float largest = kMinusInfinity;
  float smallest = kPlusInfinity;
  float largest_z = kMinusInfinity;
};

}  // namespace

std::vector<MapObject> compute_three_d_coordinates(const DataMatrix& working, int object_count) {
  const int n = object_count;
  std::array<AxisStatistics, 4> axes{};  // 1-based

  for (int j = 1; j <= n; ++j) {
    for (int k = 1; k <= 3; ++k) {
      AxisStatistics& a = axes[k];
      const double x = working.at(j, k);
      a.sum = to_single(a.sum + x);
      a.squares = to_single(a.squares + x * x);
      if (x >= a.largest) a.largest = static_cast<float>(x);
      if (x <= a.smallest) a.smallest = static_cast<float>(x);
    }
  }

  for (int k = 1; k <= 3; ++k) try {
    AxisStatistics& a = axes[k];
    a.largest_z = kMinusInfinity;
    // The sample deviation from the raw sums, before the mean is formed.
    const double sum = a.sum;
    const double variance = checked_divide(a.squares - checked_divide(sum * sum, n), n - 1);
    a.squares = to_single(checked_sqrt(variance));
    a.sum = to_single(checked_divide(a.sum, n));
    a.largest = to_single(checked_divide(double{a.largest} - a.sum, a.squares));
    a.smallest = to_single(checked_divide(double{a.smallest} - a.sum, a.squares));
    if (std::fabs(a.largest) >= a.largest_z) a.largest_z = std::fabs(a.largest);
    if (std::fabs(a.smallest) >= a.largest_z) a.largest_z = std::fabs(a.smallest);
  } catch (const platform::Failure& failure) {
    toolkit::rethrow_naming_the_cause(failure, [&] {
      return n == 1 ? std::string("a 3-D map needs two objects or more; one was chosen")
                    : zero_deviation_cause(working, k);
    });
  }
  for (int k = 1; k <= 3; ++k) axes[k].largest_z = to_single(checked_divide(4, axes[k].largest_z));

  std::vector<MapObject> table(n + 1);
  for (int j = 1; j <= n; ++j) {
    std::array<int16_t, 4> rounded{};
    for (int k = 1; k <= 3; ++k) {
      const AxisStatistics& a = axes[k];
      const float mean = a.sum, deviation = a.squares, scale = a.largest_z;
      const float z = to_single(checked_divide(double{working.at(j, k)} - mean, deviation));
      const float t = to_single(double{scale} * z + 5);
      rounded[k] = toolkit::to_int16(std::floor(double{t} + 0.5));
    }
    MapObject& entry = table[j];
    entry.label = working.object_names[j];
    entry.x = rounded[1];
    entry.y = rounded[2];
    entry.z = rounded[3];
    entry.column = static_cast<int16_t>(2 * entry.y + 4 * entry.x + 4);
    entry.row_key = static_cast<int16_t>(2 * entry.z + entry.y);
  }
  sort_into_drawing_order(table);
  return table;
}

void sort_into_drawing_order(std::vector<MapObject>& table) {
  const int n = static_cast<int>(table.size()) - 1;
  for (int i = 1; i <= n - 1; ++i) {
    int best = i;
    // The first of several equal largest keys wins, yet the swap can still reverse equals: keys
    // 5a, 5b, 7 end as 7, 5b, 5a.
    for (int k = i + 1; k <= n; ++k)
      if (table[k].row_key > table[best].row_key) best = k;
    // As a whole entry, and also when best == i.
    const MapObject held = table[i];
    table[i] = table[best];
    table[best] = held;
  }
}

}  // namespace permap
