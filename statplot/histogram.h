#pragma once
// The frequency histogram of the one-field report: 31 classes of 0.2
// standard deviations around the mean, the value step of the record pass,
// the sort, the percentages and quartiles, and the section's report lines.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/where.h"

namespace statplot {

using platform::Where;

constexpr int kClasses = 31;

// Rows 1 .. 31 are classes; row 32 holds only the sentinel lower limit.
// Index 0 is unused.
struct ClassTable {
  std::array<float, kClasses + 2> z{};  // the class centre in standard deviations
  std::array<float, kClasses + 2> count{};
  std::array<float, kClasses + 2> lower{};
  std::array<float, kClasses + 2> upper{};
  std::array<float, kClasses + 2> percent{};
  std::array<float, kClasses + 2> cumulative{};
};

// z runs from -3 in steps of 0.2, added in single precision, so the 16th
// class sits a hair above 0. lower = mean + s.d. (z - 0.1), upper = mean +
// s.d. (z + 0.09998999), lower(32) = 9.9E+30. A limit beyond the
// single-precision range overflows (6).
ClassTable build_class_table(float mean, float standard_deviation, Where where = Where::current());

// What the record pass gathers for the one-field report.
struct Tally {
  ClassTable classes;
  std::vector<float> values;  // 1-based, sized by make_value_list
  int16_t n = 0;
  int16_t below = 0;  // below lower(1)
  int16_t above = 0;  // above upper(31)
};

// Keeps v in the value list and counts it in its class, or below, or above.
void value_step(Tally& tally, float v, Where where = Where::current());

// The class of a value found without trying the classes one by one, for a
// table whose lower limits rise (the usual case); a table that does not
// (a negative or undefined standard deviation) is searched class by class.
// Either way the class is the one value_step's search finds.
class ClassLookup {
 public:
  explicit ClassLookup(const ClassTable& classes);
  // The class 1 .. 31 of a value within lower(1) .. upper(31), or 0 for one
  // in no class.
  int class_of(const ClassTable& classes, float v) const;

 private:
  bool rising_ = false;
  double origin_ = 0;
  double per_class_ = 0;  // classes per unit of value
};

// value_step with the class found through `lookup`, made from tally.classes.
void value_step(Tally& tally, float v, const ClassLookup& lookup, Where where = Where::current());

// Ascending Shell sort with halving gaps over values[1 .. n], in place.
void shell_sort(std::vector<float>& values, int n);

// values[1 .. n] in the order shell_sort leaves them, bit for bit, in time
// proportional to n (a radix sort on the values' bits); values among which
// the sort's order is not one order (zeros of both signs, not-a-number) are
// left to shell_sort.
void sort_values(std::vector<float>& values, int n);

// Percentages and cumulative percentages of the classes; returns the largest
// class count. n = 0 divides by zero (11).
float compute_percentages(ClassTable& classes, int16_t n, Where where = Where::current());

struct Quartiles {
  float q1 = 0, median = 0, q3 = 0;
};

// Quartile m is (value(hi) + value(lo)) / 2 with lo = 1 + INT(q m),
// hi = n - INT(q (4 - m)), q = n / 4; values sorted, 1-based. A sum
// beyond the single-precision range overflows (6).
Quartiles quartiles(const std::vector<float>& values, int16_t n, Where where = Where::current());

// Observations that one "X" stands for: 1 + INT(largest / 38).
int16_t per_x(float largest, Where where = Where::current());

// The numbers of the field statistics file that the section shows.
struct FieldSummary {
  float maximum = 0, minimum = 0, range = 0, mean = 0, standard_deviation = 0, skew = 0;
};

struct HistogramReport {
  std::string field_name;
  std::string data_set_name;
  FieldSummary summary;
  const Tally* tally = nullptr;
  float largest = 0;
  Quartiles quartiles;
};

// Class k's line: z, the bar of "X" over the curve's "*", limits, count,
// percent and cumulative percent; 79 characters with the usual masks.
std::string class_line(const ClassTable& classes, int k, int16_t observations_per_x,
                       Where where = Where::current());

// The whole histogram section, heading to "OBSERVATIONS MORE THAN 3 SIGMA".
std::vector<std::string> histogram_lines(const HistogramReport& report,
                                         Where where = Where::current());

}  // namespace statplot
