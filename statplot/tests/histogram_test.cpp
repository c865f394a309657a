#include "statplot/histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "statplot/data_set.h"
#include "statplot/tests/test_support.h"
#include "statplot/whole_numbers.h"
#include "testing/table_cases.h"

namespace statplot {
namespace {

using statplot_test::dots;
using statplot_test::failure_code;

// The capacity is narrowed to 16 bits, so it must not exceed 32767. Callers ask for at least as
// many slots as they will store.
Tally tally_for(float mean, float sd, int capacity = 100) {
  Tally t;
  t.classes = build_class_table(mean, sd);
  t.values = make_value_list(static_cast<int16_t>(capacity));
  return t;
}

// Where one value lands: the class 1 .. 31, or -1 below, +99 above.
int landing(Tally t, float v) {
  // The tally is a copy, so one empty tally can serve many probes. It must arrive with zero
  // counts, or an earlier value could be reported in place of this one.
  value_step(t, v);
  if (t.below == 1) return -1;
  if (t.above == 1) return 99;
  for (int k = 1; k <= kClasses; ++k)
    if (t.classes.count[k] == 1) return k;
  // A value counted nowhere gives 0, which matches none of the expected places.
  return 0;
}

TEST(StatplotClassTable, StepsZInSinglePrecisionFromMinusThree) {
  const ClassTable c = build_class_table(100, 10);
  EXPECT_EQ(c.z[1], -3.0f);
  // Adding 0.2f fifteen times is not the same as multiplying once: rounding errors build up and
  // leave z(16) slightly above 0. The exact comparison pins that running sum.
  float z = -3.0f;
  for (int k = 1; k <= 15; ++k) z += 0.2f;
  EXPECT_EQ(c.z[16], z);
  EXPECT_GT(c.z[16], 0.0f);  // a hair above 0
  EXPECT_LT(c.z[16], 1e-5f);
  // A class reaches 0.1 s.d. below its z but slightly less than 0.1 above it, which leaves a thin
  // gap before the next class. Here lower(1) = 100 + 10 * -3.1 = 69 and lower(31) = 100 + 10 * 2.9
  // = 129.
  EXPECT_FLOAT_EQ(c.lower[1], 69);
  EXPECT_FLOAT_EQ(c.upper[1], 100 + 10 * (-3 + 0.09998999f));
  EXPECT_FLOAT_EQ(c.lower[31], 129);
  EXPECT_EQ(c.lower[32], 9.9E+30f);
}

TEST(StatplotClassTable, ALimitBeyondSinglePrecisionOverflows) {
  // The outer limits are mean -/+ 3.1 s.d.
  const std::pair<float, int> cases[] = {{1e38f, -1}, {2e38f, 6}, {-2e38f, 6}};
  // The largest float is about 3.4e38. An s.d. of 1e38 puts the outer limits at 3.1e38, which
  // fits, while 2e38 would need 6.2e38.
  for (const auto& [sd, code] : cases)
    EXPECT_EQ(failure_code([&] { build_class_table(0, sd); }), code) << sd;
  // Mean and spread each fit here, but the outer limit 3.3e38 + 3.1e37 = 3.61e38 does not.
  EXPECT_EQ(failure_code([] { build_class_table(3.3e38f, 1e37f); }), 6);
}

TEST(StatplotValueStep, CountsAtTheClassLimits) {
  const Tally t = tally_for(100, 10);
  const ClassTable& c = t.classes;
  struct Case {
    const char* what;
    float value;
    int where;
  };
  // All limits lie between 69 and 131, so nextafter towards 0 gives the float just below. A value
  // in the gap between two classes belongs to the lower one: a class effectively runs up to the
  // next lower limit, except class 31, which ends at its own upper limit.
  const Case cases[] = {
      {"lower(1)", c.lower[1], 1},
      {"just below lower(1)", std::nextafter(c.lower[1], 0.0f), -1},
      {"lower(7)", c.lower[7], 7},
      {"upper(7)", c.upper[7], 7},
      {"between upper(7) and lower(8)", (c.upper[7] + c.lower[8]) / 2, 7},
      {"just below lower(8)", std::nextafter(c.lower[8], 0.0f), 7},
      {"lower(16)", c.lower[16], 16},
      {"the mean", 100, 16},
      {"upper(31)", c.upper[31], 31},
      {"just above upper(31)", std::nextafter(c.upper[31], 1e9f), 99},
      {"far below", -1e6f, -1},
  };
  for (const Case& k : cases) EXPECT_EQ(landing(t, k.value), k.where) << k.what;
}

// With no spread, all class limits collapse onto the mean, so 5 meets the lower limit of each
// class and the highest one takes it.
TEST(StatplotValueStep, AZeroStandardDeviationPutsTheMeanInTheLastClass) {
  const Tally t = tally_for(5, 0);
  EXPECT_EQ(landing(t, 5), 31);
  EXPECT_EQ(landing(t, 4.9f), -1);
  EXPECT_EQ(landing(t, 5.1f), 99);
}

TEST(StatplotValueStep, KeepsEveryValueInReadingOrderAndCountsN) {
  // Capacity 4 is exactly the number of values stepped in. The limits are about -3.1 and 3.1, so
  // -9 and 9 fall outside the classes, yet they are still stored and counted in n.
  Tally t = tally_for(0, 1, 4);
  for (float v : {3.0f, -9.0f, 0.5f, 9.0f}) value_step(t, v);
  EXPECT_EQ(t.n, 4);
  EXPECT_EQ(t.values[1], 3.0f);
  EXPECT_EQ(t.values[2], -9.0f);
  EXPECT_EQ(t.values[4], 9.0f);
  EXPECT_EQ(t.below, 1);
  EXPECT_EQ(t.above, 1);
}

TEST(StatplotShellSort, SortsAscendingInPlaceFromIndexOne) {
  const std::vector<std::vector<float>> inputs = {
      {},
      {5},
      {2, 1},
      {3, 1, 2},
      {9, 8, 7, 6, 5, 4, 3, 2, 1},
      {1, 1, 0, 1, 0},
      {-2.5f, 7, 0, -100, 3.25f, 3.25f, 12, -1},
  };
  for (const auto& input : inputs) {
    // Index 0 is not part of the list, so a marker there shows whether the sort strays below index
    // 1.
    std::vector<float> values = {-777};
    values.insert(values.end(), input.begin(), input.end());
    values.push_back(-555);  // past n: not touched
    shell_sort(values, static_cast<int>(input.size()));
    std::vector<float> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(std::vector<float>(values.begin() + 1, values.end() - 1), expected);
    EXPECT_EQ(values.front(), -777);
    EXPECT_EQ(values.back(), -555);
  }
}

// Reproducible values for the sort and class tests.
std::vector<float> spread_values(int n, uint32_t seed, float scale, float offset) {
  std::vector<float> values;
  uint32_t state = seed;
  for (int i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    values.push_back(offset + scale * static_cast<float>(state >> 8) / 16777216.0f);
  }
  return values;
}

TEST(StatplotSort, SortValuesLeavesTheBitsShellSortLeaves) {
  struct Case {
    const char* what;
    std::vector<float> input;
  };
  std::vector<float> with_ties = spread_values(5000, 7, 3, 0);
  for (float& v : with_ties) v = std::floor(v * 4) / 4;
  std::vector<float> signed_zeros = spread_values(300, 9, 2, -1);
  signed_zeros[10] = -0.0f;
  signed_zeros[20] = 0.0f;
  signed_zeros[30] = -0.0f;
  std::vector<float> with_nan = spread_values(300, 11, 2, -1);
  with_nan[5] = std::nanf("");
  const Case cases[] = {
      {"few", {3, 1, 2}},
      {"bell-shaped, both signs", spread_values(32767, 1, 200, -100)},
      {"positive only", spread_values(1000, 3, 1e6f, 0)},
      {"tiny and huge", {1e-30f, -1e30f, 3e38f, -3e38f, 1e-45f, -1e-45f, 5, -5, 0, 0, 0, 0, 0,
                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                         0, 0, 0, 0, 0, 1, 2, 3}},
      {"many ties", with_ties},
      {"zeros of both signs", signed_zeros},
      {"not a number", with_nan},
  };
  const auto bits = [](const std::vector<float>& values) {
    std::vector<uint32_t> out;
    for (const float v : values) out.push_back(std::bit_cast<uint32_t>(v));
    return out;
  };
  testkit::for_each_case(cases, [](const Case& c) { return c.what; }, [&](const Case& c) {
    std::vector<float> values = {-777};
    values.insert(values.end(), c.input.begin(), c.input.end());
    values.push_back(-555);  // past n: not touched
    std::vector<float> expected = values;
    const int n = static_cast<int>(c.input.size());
    shell_sort(expected, n);
    sort_values(values, n);
    EXPECT_EQ(bits(values), bits(expected));
  });
}

TEST(StatplotClassLookup, FindsTheClassTheSearchOfValueStepFinds) {
  struct Case {
    const char* what;
    float mean, sd;
  };
  const Case cases[] = {
      {"usual", 60, 12},
      {"small spread", 0.001f, 1e-6f},
      {"zero spread", 5, 0},
      {"negative spread", 50, -10},
      {"large values", 3e30f, 1e30f},
  };
  testkit::for_each_case(cases, [](const Case& c) { return c.what; }, [](const Case& c) {
    Tally searched = tally_for(c.mean, c.sd, 30000);
    Tally looked_up = searched;
    const ClassLookup lookup(looked_up.classes);
    // Every limit itself and its neighbours, then values on both sides.
    std::vector<float> values;
    for (int k = 1; k <= kClasses + 1; ++k) {
      for (const float limit : {searched.classes.lower[k], searched.classes.upper[k]}) {
        values.push_back(limit);
        values.push_back(std::nextafter(limit, -INFINITY));
        values.push_back(std::nextafter(limit, INFINITY));
      }
    }
    for (const float v : spread_values(14000, 5, 10 * std::fabs(c.sd) + 1, c.mean)) {
      values.push_back(v);
      values.push_back(2 * c.mean - v);
    }
    for (const float v : values) {
      value_step(searched, v);
      value_step(looked_up, v, lookup);
    }
    EXPECT_EQ(looked_up.n, searched.n);
    EXPECT_EQ(looked_up.below, searched.below);
    EXPECT_EQ(looked_up.above, searched.above);
    EXPECT_EQ(looked_up.classes.count, searched.classes.count);
    EXPECT_EQ(looked_up.values, searched.values);
  });
}

TEST(StatplotWholeNumbers, QuickFormsGiveTheResultsAndFailuresOfTheToolkits) {
  const double values[] = {0.0,      -0.0,     0.5,       -0.5,      0.9999999, -0.0000001,
                           1.0,      -1.0,     2.5,       -2.5,      32767.0,   32767.9,
                           32768.0,  -32768.0, -32768.1,  -32769.0,  1e15,      -1e15,
                           4.5e15,   -4.5e15,  1e300,     -1e300,    INFINITY,  -INFINITY,
                           std::nan("")};
  for (const double v : values) {
    const int16_t expected_code = failure_code([&] { toolkit::int_part(v); });
    EXPECT_EQ(failure_code([&] { int_part_of(v, std::source_location::current()); }),
              expected_code)
        << v;
    if (expected_code == 0) {
      EXPECT_EQ(int_part_of(v, std::source_location::current()), toolkit::int_part(v)) << v;
      EXPECT_EQ(floor_of(v), std::floor(v)) << v;
    }
  }
  const int16_t counts[] = {-32768, -1, 0, 32766, 32767};
  for (const int16_t n : counts) {
    const int16_t expected_code = failure_code([&] { toolkit::to_int16(n + 1); });
    EXPECT_EQ(failure_code([&] { next_count(n, std::source_location::current()); }),
              expected_code)
        << n;
    if (expected_code == 0) {
      EXPECT_EQ(next_count(n, std::source_location::current()), toolkit::to_int16(n + 1)) << n;
    }
  }
}

// With n = 8 the shares are exact: 1/8 = 12.5 % and 6/8 = 75 %, so the running total is 12.5 up to
// class 15, 87.5 at class 16 and 100 at class 31. The return value is the largest count, not a
// percentage.
TEST(StatplotPercentages, CumulateAndFindTheLargestCount) {
  ClassTable c = build_class_table(0, 1);
  c.count[1] = 1;
  c.count[16] = 6;
  c.count[31] = 1;
  EXPECT_EQ(compute_percentages(c, 8), 6);
  EXPECT_FLOAT_EQ(c.percent[1], 12.5f);
  EXPECT_FLOAT_EQ(c.percent[16], 75);
  EXPECT_FLOAT_EQ(c.cumulative[15], 12.5f);
  EXPECT_FLOAT_EQ(c.cumulative[16], 87.5f);
  EXPECT_FLOAT_EQ(c.cumulative[31], 100);
  EXPECT_EQ(failure_code([&] { compute_percentages(c, 0); }), 11);
}

TEST(StatplotQuartiles, UseTheLoHiFormula) {
  struct Case {
    std::vector<float> sorted;
    Quartiles expected;
  };
  // Eight values put Q1 midway between the second and third, (2 + 3) / 2 = 2.5, while five values
  // give the second one itself, 20.
  const Case cases[] = {
      {{4}, {4, 4, 4}},
      {{2, 6}, {2, 4, 6}},
      {{1, 2, 3, 4, 5, 6, 7}, {2, 4, 6}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {2.5f, 4.5f, 6.5f}},
      {{10, 20, 30, 40, 50}, {20, 30, 40}},
  };
  for (const Case& c : cases) {
    std::vector<float> values = {0};
    values.insert(values.end(), c.sorted.begin(), c.sorted.end());
    const Quartiles q = quartiles(values, static_cast<int16_t>(c.sorted.size()));
    EXPECT_EQ(q.q1, c.expected.q1) << c.sorted.size();
    EXPECT_EQ(q.median, c.expected.median) << c.sorted.size();
    EXPECT_EQ(q.q3, c.expected.q3) << c.sorted.size();
  }
}

TEST(StatplotQuartiles, ASumBeyondSinglePrecisionOverflows) {
  // Q1 of two values is (value(1) + value(1)) / 2: the sum itself must fit.
  const std::vector<float> huge = {0, 2e38f, 3e38f};
  // 2e38 + 2e38 = 4e38 exceeds the float range although the quartile would fit. In the next case
  // the sums are -3e38, 0 and 3e38, which all fit.
  EXPECT_EQ(failure_code([&] { quartiles(huge, 2); }), 6);
  const std::vector<float> wide = {0, -1.5e38f, 1.5e38f};
  const Quartiles q = quartiles(wide, 2);
  EXPECT_EQ(q.q1, -1.5e38f);
  EXPECT_EQ(q.median, 0);
  EXPECT_EQ(q.q3, 1.5e38f);
}

TEST(StatplotPerX, OneXStandsForMoreFromThirtyEight) {
  // The results equal the whole part of largest / 38, plus one: 75 gives 1 + 1 = 2 and 380 gives
  // 10 + 1 = 11. A count of 38 already moves to two per X.
  const std::pair<float, int> cases[] = {{0, 1},  {1, 1},  {37, 1},  {38, 2},
                                         {75, 2}, {76, 3}, {380, 11}};
  for (const auto& [largest, expected] : cases) EXPECT_EQ(per_x(largest), expected) << largest;
}

// The bar part of a class line: columns 7 to 44.
std::string bar_of(const std::string& line) {
  return line.substr(6, 38);
}

TEST(StatplotClassLine, DrawsTheBarOverTheCurve) {
  ClassTable c = build_class_table(50, 10);
  c.count[16] = 38;
  c.count[1] = 1;
  c.count[10] = 2;
  // The total 41 is 38 + 1 + 2, the sum of the counts set above.
  compute_percentages(c, 41);
  struct Case {
    int k;
    int16_t per_x;
    std::string bar;
  };
  // The number of X's is rounded to the nearest whole: at three per X, a count of 2 still draws
  // one X and a count of 1 draws none.
  const Case cases[] = {
      {16, 2, "XXXXXXXXXXXXXXXXXXX                  *"},  // a class of 38 at two per X
      {16, 1, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},  // the bar hides the curve
      {1, 1, "X                                     "},   // the curve at 1 is hidden too
      {1, 3, "*                                     "},   // a count of 1 at three per X: no X
      {10, 3, "X                *                    "},
      {2, 1, "*                                     "},
  };
  for (const Case& k : cases)
    EXPECT_EQ(bar_of(class_line(c, k.k, k.per_x)), k.bar) << k.k << " " << k.per_x;
}

TEST(StatplotClassLine, IsSeventyNineColumnsWithTheUsualMasks) {
  ClassTable c = build_class_table(50, 10);
  c.count[16] = 3;
  // Three of four observations are in class 16 and the fourth is in no class, so both percentages
  // show 75.
  compute_percentages(c, 4);
  EXPECT_EQ(
      class_line(c, 16, 1),
      dots("·0.0·+XXX··································*···49.000···51.000····3·75.0··75.00"));
  EXPECT_EQ(
      class_line(c, 1, 1),
      dots("-3.0·+*········································19.000···21.000····0··0.0···0.00"));
  EXPECT_EQ(class_line(c, 16, 1).size(), 79u);
}

TEST(StatplotClassLine, TakesTheExponentMaskForLargeLimits) {
  // The limits of class 1 are 96900 and about 97100. Each fills its nine columns in exponent form,
  // so the two numbers touch.
  ClassTable c = build_class_table(100000, 1000);
  compute_percentages(c, 1);
  EXPECT_EQ(class_line(c, 1, 1).substr(44, 18), "9.69E+0049.71E+004");
}

TEST(StatplotHistogramLines, WritesTheSectionWithOneMaskForTheStatistics) {
  Tally t = tally_for(20000, 1000, 3);
  for (float v : {19000.0f, 20000.0f, 26000.0f}) value_step(t, v);
  shell_sort(t.values, t.n);
  HistogramReport r;
  r.field_name = "INCOME";
  r.data_set_name = "SURVEY";
  // These figures are supplied, not derived from the three values, which average about 21667
  // rather than 20000. The order is maximum, minimum, range, average, standard deviation, skew.
  r.summary = {26000, 19000, 7000, 20000, 1000, 0.5f};
  // The report keeps a pointer, so the tally must outlive it.
  r.tally = &t;
  r.largest = compute_percentages(t.classes, t.n);
  r.quartiles = quartiles(t.values, t.n);
  const std::vector<std::string> lines = histogram_lines(r);
  // Four heading lines, 31 classes, three lines around the X legend and five lines of statistics.
  ASSERT_EQ(lines.size(), 4u + 31u + 3u + 5u);
  EXPECT_EQ(lines[0], "                        FREQUENCY HISTOGRAM: INCOME [SURVEY]");
  EXPECT_EQ(lines[1], " ");
  EXPECT_EQ(lines[2],
            "SIGMA                                           LOWER    UPPER    #    %   CUM%");
  EXPECT_EQ(lines[3], " ");
  EXPECT_EQ(lines[36], "EACH 'X'=  1  OBSERVATION(S)");
  // lower(31) = 22900 takes the exponent mask, and so does every number of the block.
  EXPECT_EQ(lines[38], "MAXIMUM= 2.60E+004 MINIMUM= 1.90E+004 RANGE  = 7.00E+003");
  EXPECT_EQ(lines[39], "AVERAGE= 2.00E+004 STD-DEV= 1.00E+003 SKEW   = 5.00E-001");
  EXPECT_EQ(lines[40], "25th % = 1.90E+004 MEDIAN = 2.00E+004 75th % = 2.60E+004");
  EXPECT_EQ(lines[41], "OBSERVATIONS LESS THAN 3 SIGMA = 0.00E+000");
  EXPECT_EQ(lines[42], "OBSERVATIONS MORE THAN 3 SIGMA = 1.00E+000");
}

}  // namespace
}  // namespace statplot
