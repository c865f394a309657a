/*
 * Checks the box-and-whisker plot in the order it is made: quartiles become three character
 * positions, and the positions become the box line and the middle line. Separate tests cover the
 * numeric codes of failures, the outright refusal and the heading. Positions count from 1, while
 * the string indexes in the checks count from 0.
 */
#include "statplot/box_plot.h"

#include <gtest/gtest.h>

#include <string>

#include "statplot/tests/test_support.h"

namespace statplot {
namespace {

using statplot_test::failure_code;
using statplot_test::repeat;

std::string blanks(int n) {
  return repeat(" ", n);
}
std::string dashes(int n) {
  return repeat("-", n);
}

TEST(StatplotBoxPlot, PositionsFollowTheQuartiles) {
  struct Case {
    Quartiles q;
    float minimum, range;
    BoxPositions expected;
  };
  // The expected positions agree with 1 + INT(60 (q - minimum) / range). For 125 with minimum 100
  // and range 120 that is 1 + INT(12.5) = 13, and -1 with minimum 0 and range 60 gives position 0.
  const Case cases[] = {
      {{10, 20, 30}, 0, 60, {11, 21, 31}},       {{0, 20, 30}, 0, 60, {1, 21, 31}},
      {{1, 20, 30}, 0, 60, {2, 21, 31}},         {{10, 10, 30}, 0, 60, {11, 11, 31}},
      {{125, 150, 175}, 100, 120, {13, 26, 38}}, {{-1, 20, 30}, 0, 60, {0, 21, 31}},
  };
  for (const Case& c : cases) {
    const BoxPositions p = box_positions(c.q, c.minimum, c.range);
    EXPECT_EQ(p.p1, c.expected.p1);
    EXPECT_EQ(p.p2, c.expected.p2);
    EXPECT_EQ(p.p3, c.expected.p3);
  }
}

TEST(StatplotBoxPlot, DrawsTheLinesAtThePositions) {
  struct Case {
    const char* what;
    BoxPositions p;
    std::string box, middle;
  };
  // The box lines are 60 characters long. The middle lines are 61, for example 1 + 9 + 1 + 10 + 1
  // + 9 + 1 + 28 + 1 in the first case, except for P1 = 2, where the missing side makes it 60.
  const Case cases[] = {
      {"the worked example",
       {11, 21, 31},
       blanks(10) + "|" + dashes(20) + "|" + blanks(28),
       "(" + dashes(9) + "|" + blanks(10) + "*" + blanks(9) + "|" + dashes(28) + ")"},
      {"P1 = 1: the minimum end stands where the Q1 side would be",
       {1, 21, 31},
       "|" + dashes(30) + "|" + blanks(28),
       "(" + blanks(20) + "*" + blanks(9) + "|" + dashes(28) + ")"},
      {"P1 = 2: no Q1 side, the rest one position left",
       {2, 21, 31},
       " |" + dashes(29) + "|" + blanks(28),
       "(" + blanks(19) + "*" + blanks(9) + "|" + dashes(28) + ")"},
      {"P2 = P1: the median right of the Q1 side",
       {11, 11, 31},
       blanks(10) + "|" + dashes(20) + "|" + blanks(28),
       "(" + dashes(9) + "|" + "*" + blanks(19) + "|" + dashes(28) + ")"},
      {"P3 = 59: the box reaches position 60",
       {3, 30, 59},
       blanks(2) + "|" + dashes(56) + "|",
       "(-|" + blanks(27) + "*" + blanks(28) + "|" + ")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box_line(c.p), c.box) << c.what;
    EXPECT_EQ(middle_line(c.p), c.middle) << c.what;
  }
}

TEST(StatplotBoxPlot, LinesLineUpForTheUsualPositions) {
  const BoxPositions p{11, 21, 31};
  const std::string box = box_line(p), middle = middle_line(p);
  // An assertion that stops the test, because the checks below index up to 60.
  ASSERT_EQ(middle.size(), 61u);
  EXPECT_EQ(middle[0], '(');
  // The Q1 side stands at position P1 itself, but the median and the Q3 side stand one further
  // right, so their indexes carry no - 1.
  EXPECT_EQ(middle[p.p1 - 1], '|');
  EXPECT_EQ(box[p.p1 - 1], '|');
  EXPECT_EQ(middle[p.p2], '*');  // at P2 + 1
  EXPECT_EQ(middle[p.p3], '|');  // at P3 + 1, under the box corner
  EXPECT_EQ(box[p.p3], '|');
  EXPECT_EQ(middle[60], ')');
}

TEST(StatplotBoxPlot, FailuresThatEndInTheRefusal) {
  struct Case {
    const char* what;
    Quartiles q;
    float range;
    int positions_code, box_code, middle_code;
  };
  // A code of -1 means no failure at that stage. The middle line has P3 - P2 - 1 blanks after the
  // median and 59 - P3 dashes after the box, as the drawn cases show; P3 = P2 and P3 = 60 each
  // turn one of these into -1.
  const Case cases[] = {
      {"range 0", {10, 20, 30}, 0, 11, -1, -1},
      {"P3 = P2", {10, 20, 20.5f}, 60, -1, -1, 5},
      {"P3 = 60", {10, 20, 59.5f}, 60, -1, -1, 5},
      {"Q3 at the maximum", {10, 20, 60}, 60, -1, -1, 5},
      {"P1 = 0", {-0.5f, 20, 30}, 60, -1, 5, -1},
      {"P1 = 61", {60, 60, 60}, 60, -1, 5, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure_code([&] { box_positions(c.q, 0, c.range); }), c.positions_code) << c.what;
    // A stage that fails leaves nothing for the next one to work on, so the later codes of such a
    // case are not checked.
    if (c.positions_code != -1) continue;
    const BoxPositions p = box_positions(c.q, 0, c.range);
    EXPECT_EQ(failure_code([&] { box_line(p); }), c.box_code) << c.what;
    if (c.box_code != -1) continue;
    EXPECT_EQ(failure_code([&] { middle_line(p); }), c.middle_code) << c.what;
  }
}

TEST(StatplotBoxPlot, RefusedOutrightOnlyWhenAllThreeQuartilesAreOne) {
  EXPECT_TRUE(box_plot_refused_outright({1, 1, 1}));
  EXPECT_FALSE(box_plot_refused_outright({1, 1, 2}));
  EXPECT_FALSE(box_plot_refused_outright({0, 1, 1}));
  // The parentheses around the expected vector keep the commas of its braced list from splitting
  // the macro's arguments.
  EXPECT_EQ(box_plot_heading(),
            (std::vector<std::string>{" ", blanks(29) + "BOX AND WHISKER PLOT", " "}));
}

}  // namespace
}  // namespace statplot
