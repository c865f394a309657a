/*
 * Checks the map coordinate calculations on small matrices whose results can be worked out by
 * hand. The two-dimensional tests build a working matrix, have its normalized columns filled in
 * and compare them object by object. The three-dimensional tests look at the table returned, both
 * its scores on the three axes and its drawing order, and one test sorts hand-made entries
 * directly. Input that cannot be scaled has to end in a particular error code. Matrices and tables
 * are 1-based while the case vectors are 0-based, so the loops shift the index by one.
 */
#include "permap/coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "map_paths_test_support.h"

namespace {

using map_test::failure_code;
using map_test::working_matrix;
using permap::kNormX;
using permap::kNormY;

// Labels run from OBJ1 to OBJn. The three-dimensional score test reads the number back from behind
// the three letters, so the prefix must keep its length. With n = 0 the list is empty.
std::vector<std::string> names(size_t n) {
  std::vector<std::string> result;
  for (size_t i = 1; i <= n; ++i) result.push_back("OBJ" + std::to_string(i));
  return result;
}

// Rows of (Y value, X value) from two columns.
std::vector<std::vector<float>> pairs(const std::vector<float>& y, const std::vector<float>& x) {
  // The length of y sets the number of rows, so x must be at least as long.
  std::vector<std::vector<float>> rows;
  for (size_t i = 0; i < y.size(); ++i) rows.push_back({y[i], x[i]});
  return rows;
}

// Expected values stand in object order, worked out in double and narrowed to float only for the
// comparison.
struct TwoDCase {
  const char* what;
  std::vector<float> y, x;
  std::vector<double> norm_y, norm_x;
};

// Each value loses the column mean and is divided by the root of the summed squares. For X = 2, 4,
// 9 the mean is 5, the deviations are -3, -1 and 4, and the length is the root of 9 + 1 + 16 = 26.
TEST(PermapCoordinates, TwoDimensionalColumnsAreCentredAndOfUnitLength) {
  // l49 is the root of 2^49, the sum of two squares of 2^48 each, as the float accumulator case
  // needs it.
  const double r2 = std::sqrt(2.0), r26 = std::sqrt(26.0), r5 = std::sqrt(5.0),
               l49 = std::sqrt(std::ldexp(1.0, 49));
  const TwoDCase cases[] = {
      {"two objects", {1, 3}, {20, 10}, {-1 / r2, 1 / r2}, {1 / r2, -1 / r2}},
      {"three objects", {1, 2, 3}, {2, 4, 9}, {-1 / r2, 0, 1 / r2}, {-3 / r26, -1 / r26, 4 / r26}},
      {"Y equal to X", {5, 1, 3}, {5, 1, 3}, {1 / r2, -1 / r2, 0}, {1 / r2, -1 / r2, 0}},
      // The single-precision sum loses both 1s to 2^24 and comes to 0, so the
      // mean is 0 (not 0.5), and the squares lose them too: length 2^24.5.
      {"float accumulators",
       {16777216, 1, 1, -16777216},
       {1, 2, 3, 4},
       {16777216 / l49, 1 / l49, 1 / l49, -16777216 / l49},
       {-1.5 / r5, -0.5 / r5, 0.5 / r5, 1.5 / r5}},
  };
  for (const TwoDCase& c : cases) {
    SCOPED_TRACE(c.what);
    permap::DataMatrix m = working_matrix(names(c.y.size()), {"Y", "X"}, pairs(c.y, c.x));
    permap::build_two_d_coordinates(m, static_cast<int>(c.y.size()));
    for (size_t j = 1; j <= c.y.size(); ++j) {
      EXPECT_FLOAT_EQ(m.at(static_cast<int>(j), kNormY), static_cast<float>(c.norm_y[j - 1]))
          << "object " << j;
      EXPECT_FLOAT_EQ(m.at(static_cast<int>(j), kNormX), static_cast<float>(c.norm_x[j - 1]))
          << "object " << j;
      // The normalized values have columns of their own, so column 1 must still hold the input.
      EXPECT_FLOAT_EQ(m.at(static_cast<int>(j), 1), c.y[j - 1]) << "values as read stay";
    }
  }
}

struct FailureCase {
  const char* what;
  std::vector<float> y, x;
  int code;
};

// Equal values leave only zero deviations and therefore a length of zero to divide by. A single
// object equals its own mean and ends the same way, and with no objects the count is zero.
TEST(PermapCoordinates, TwoDimensionalComputationFailures) {
  const FailureCase cases[] = {
      {"Y the same for every object", {4, 4, 4}, {1, 2, 3}, platform::kDivisionByZero},
      {"X slot never filled", {1, 2, 3}, {0, 0, 0}, platform::kDivisionByZero},
      {"a single object", {1}, {2}, platform::kDivisionByZero},
      {"no objects", {}, {}, platform::kDivisionByZero},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    permap::DataMatrix m = working_matrix(names(c.y.size()), {"Y", "X"}, pairs(c.y, c.x));
    EXPECT_EQ(
        failure_code([&] { permap::build_two_d_coordinates(m, static_cast<int>(c.y.size())); }),
        c.code);
  }
}

// Three objects per case; all three variables get the case's values, so
// every axis must come out the same.
struct AxisCase {
  const char* what;
  std::vector<float> values;
  std::vector<int> coordinate;
};

// The expected scores all fit t = 5 + 4d / D, rounded, where d is the deviation from the mean and
// D the largest absolute deviation. For -8, -4, 2 the deviations are -4.67, -0.67 and 5.33, so t
// is 1.5, 4.5 and 9, giving 2, 5 and 9. Only the value farthest from the mean is sure to reach an
// end of the scale.
TEST(PermapCoordinates, ThreeDimensionalScoresOnOneToNine) {
  const AxisCase cases[] = {
      {"1, 2, 3: mean 2, s 1, z -1 0 1", {1, 2, 3}, {1, 5, 9}},
      {"1, 1, 4: f * z about -2 and 4", {1, 1, 4}, {3, 3, 9}},
      {"t of 1.5 and 4.5 round up", {-8, -4, 2}, {2, 5, 9}},
      {"t of 5.5 and 8.5 round up", {-8, -2, 2}, {1, 6, 9}},
      {"four objects, t 1, 3.67, 6.33, 9", {10, 20, 30, 40}, {1, 4, 6, 9}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<float>> rows;
    for (float v : c.values) rows.push_back({v, v, v});
    const auto objects = names(c.values.size());
    permap::DataMatrix m = working_matrix(objects, {"X", "Y", "Z"}, rows);
    const auto table = permap::compute_three_d_coordinates(m, static_cast<int>(c.values.size()));
    ASSERT_EQ(table.size(), c.values.size() + 1);
    for (size_t i = 1; i < table.size(); ++i) {
      const permap::MapObject& e = table[i];
      // The table comes back in drawing order, not input order, so the number in the label finds
      // the expected score.
      const size_t object = std::stoul(e.label.substr(3));
      const int want = c.coordinate[object - 1];
      EXPECT_EQ(e.x, want) << e.label;
      EXPECT_EQ(e.y, want) << e.label;
      EXPECT_EQ(e.z, want) << e.label;
    }
  }
}

TEST(PermapCoordinates, ThreeDimensionalAxesColumnsAndDrawingOrder) {
  // Variable 1 is X, 2 the depth Y, 3 the height Z.
  permap::DataMatrix m = working_matrix({"FIRST", "SECOND", "THIRD"}, {"PRICE", "DEPTH", "HEIGHT"},
                                        {{1, 3, 1}, {2, 2, 1}, {3, 1, 4}});
  const auto table = permap::compute_three_d_coordinates(m, 3);
  // (X, Y, Z): FIRST (1, 9, 3), SECOND (5, 5, 3), THIRD (9, 1, 9).
  // column 2Y + 4X + 4, row key 2Z + Y; drawn by descending row key.
  struct Want {
    const char* label;
    int x, y, z, column, row_key;
  };
  // THIRD has column 2 * 1 + 4 * 9 + 4 = 42 and row key 2 * 9 + 1 = 19, the highest key, so it is
  // drawn first.
  const Want want[] = {
      {"THIRD", 9, 1, 9, 42, 19}, {"FIRST", 1, 9, 3, 26, 15}, {"SECOND", 5, 5, 3, 34, 11}};
  ASSERT_EQ(table.size(), 4u);
  for (int i = 1; i <= 3; ++i) {
    const Want& w = want[i - 1];
    const permap::MapObject& e = table[i];
    EXPECT_EQ(e.label, w.label);
    EXPECT_EQ(std::vector<int>({e.x, e.y, e.z, e.column, e.row_key}),
              std::vector<int>({w.x, w.y, w.z, w.column, w.row_key}))
        << w.label;
  }
}

struct SortCase {
  std::vector<int> row_keys;  // entries A, B, C, ... in this order
  std::string order;          // labels after the sort
};

// Equal keys are not exchanged, but an exchange for a larger key can carry an entry past its
// equals. The expected strings pin that order.
TEST(PermapCoordinates, SelectionSortOrderOfEqualRowKeys) {
  const SortCase cases[] = {
      {{7, 9, 9}, "BCA"},  // B, A, C after the first pass; B, C, A after the second
      {{5, 5, 9}, "CBA"},  // the first swap moves A behind B; a stable sort would give CAB
      {{3, 1, 2}, "ACB"}, {{4}, "A"}, {{2, 4, 6, 8}, "DCBA"},
  };
  for (const SortCase& c : cases) {
    // Entry 0 is the unused one; the entries to be sorted start at 1.
    std::vector<permap::MapObject> table(1);
    for (size_t i = 0; i < c.row_keys.size(); ++i) {
      permap::MapObject e;
      e.label = std::string(1, static_cast<char>('A' + i));
      e.row_key = static_cast<int16_t>(c.row_keys[i]);
      e.column = static_cast<int16_t>(10 + i);  // moves with its entry
      table.push_back(e);
    }
    permap::sort_into_drawing_order(table);
    std::string order;
    for (size_t i = 1; i < table.size(); ++i) {
      order += table[i].label;
      // The column was set from the letter, so this fails if a swap moves labels and keys but
      // leaves other fields behind.
      EXPECT_EQ(table[i].column, 10 + (table[i].label[0] - 'A'));
    }
    EXPECT_EQ(order, c.order);
  }
}

struct ThreeDFailure {
  const char* what;
  std::vector<std::vector<float>> rows;
  int code;
};

// In the first two cases and the last, only one axis is unusable and the other two vary, so the
// error has to come from that axis. A negative variance has no square root, hence a different code
// from a variance of zero.
TEST(PermapCoordinates, ThreeDimensionalComputationFailures) {
  const ThreeDFailure cases[] = {
      {"X the same for every object", {{2, 1, 1}, {2, 2, 2}, {2, 3, 3}}, platform::kDivisionByZero},
      {"Z slot never filled", {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, platform::kDivisionByZero},
      {"a single object", {{1, 2, 3}}, platform::kDivisionByZero},
      {"no objects", {}, platform::kDivisionByZero},
      // 0.1 three times: the single-precision sums make the variance term
      // slightly negative.
      {"negative variance from rounding",
       {{1, 0.1f, 1}, {2, 0.1f, 2}, {3, 0.1f, 3}},
       platform::kIllegalFunctionCall},
  };
  for (const ThreeDFailure& c : cases) {
    SCOPED_TRACE(c.what);
    permap::DataMatrix m = working_matrix(names(c.rows.size()), {"X", "Y", "Z"}, c.rows);
    EXPECT_EQ(failure_code(
                  [&] { permap::compute_three_d_coordinates(m, static_cast<int>(c.rows.size())); }),
              c.code);
  }
}

}  // namespace
