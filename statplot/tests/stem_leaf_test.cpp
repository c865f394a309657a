/*
 * Checks the stem and leaf plot, both the scale chosen for it and the lines it writes. stem_scale
 * picks its settings from the lowest value, the highest value and the count; stem_and_leaf takes
 * sorted values from index 1 and passes each line to a callback, three heading lines first.
 * Because lines go out one by one, a failure part way leaves the earlier ones in place. Each plot
 * line ends with a blank except the last one and a line whose leaves overflow.
 */
#include "statplot/stem_leaf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statplot/tests/test_support.h"

namespace statplot {
namespace {

using statplot_test::dots;
using statplot_test::failure_code;

// The plot's lines without the three heading lines.
std::vector<std::string> plot(std::vector<float> sorted) {
  // Index 0 is a filler, and the count passed on leaves it out. The caller must supply the values
  // in ascending order.
  std::vector<float> values = {0};
  values.insert(values.end(), sorted.begin(), sorted.end());
  std::vector<std::string> lines;
  stem_and_leaf(values, static_cast<int16_t>(sorted.size()),
                [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(
      std::vector<std::string>(lines.begin(), lines.begin() + 3),
      (std::vector<std::string>{" ", "                             STEM AND LEAF PLOT", " "}));
  // The heading must be there, since this skips three lines without checking how many arrived.
  return std::vector<std::string>(lines.begin() + 3, lines.end());
}

std::vector<std::string> dotted(std::initializer_list<const char*> lines) {
  std::vector<std::string> out;
  for (const char* l : lines) out.push_back(dots(l));
  return out;
}

TEST(StatplotStemScale, ChoosesMultiplierAndLineWidth) {
  struct Case {
    float lowest, highest;
    int16_t n;
    StemScale expected;
  };
  // The count matters as much as the range: 10 to 34 is tried with 10, 30 and 100 values and gives
  // three different scales.
  const Case cases[] = {
      {10, 34, 10, {1, 0, -1, 10}},
      {0.5f, 2.5f, 3, {10, 0, -1, 10}},
      {12, 58, 8, {10, 1, 2, 10}},
      {-23, 12, 5, {10, 1, 2, 10}},
      {10, 25, 71, {1, 0, 0, 5}},
      {10, 70, 10, {10, 2, 5, 20}},
      {10, 34, 30, {1, 0, 0, 5}},
      {10, 55, 30, {1, 1, 3, 10}},
      {10, 80, 30, {1, 2, 6, 20}},
      {10, 34, 100, {10, 0, 1, 20}},
      {10, 55, 100, {1, 1, 4, 5}},
      {10, 80, 100, {1, 2, 7, 10}},
      {0.001f, 0.0034f, 5, {10000, 0, -1, 10}},
  };
  for (const Case& c : cases) {
    const StemScale s = stem_scale(c.lowest, c.highest, c.n);
    EXPECT_FLOAT_EQ(s.m, c.expected.m) << c.lowest << ".." << c.highest << " n " << c.n;
    EXPECT_EQ(s.a, c.expected.a) << c.lowest << ".." << c.highest << " n " << c.n;
    EXPECT_EQ(s.c, c.expected.c) << c.lowest << ".." << c.highest << " n " << c.n;
    EXPECT_EQ(s.b, c.expected.b) << c.lowest << ".." << c.highest << " n " << c.n;
  }
}

TEST(StatplotStemAndLeaf, OneStemALine) {
  // 10, 12, 15 and 18 share stem 01 and leave the leaves 0258. In the second plot the values are
  // scaled by ten first, so 0.5 becomes 5, with stem 00 and leaf 5.
  EXPECT_EQ(plot({10, 12, 15, 18, 21, 22, 22, 27, 30, 34}),
            dotted({"·01|0258·", "·02|1227·", "·03|04"}));
  EXPECT_EQ(plot({0.5f, 1.5f, 2.5f}), dotted({"·00|5·", "·01|5·", "·02|5"}));
}

TEST(StatplotStemAndLeaf, EveryStemBetweenGetsALine) {
  const std::vector<std::string> lines = plot({12, 15, 21, 23, 23, 37, 41, 58});
  // The values are scaled by ten, so 12 becomes 120, with stem 12 and leaf 0. Stems 12 to 58 make
  // 58 - 12 + 1 = 47 lines, empty ones included.
  ASSERT_EQ(lines.size(), 47u);
  for (int stem = 12; stem <= 58; ++stem) {
    const bool one = stem == 12 || stem == 15 || stem == 21 || stem == 37 || stem == 41;
    const char* const leaves = stem == 23 ? "00 " : stem == 58 ? "0" : one ? "0 " : " ";
    EXPECT_EQ(lines[static_cast<size_t>(stem - 12)], " " + std::to_string(stem) + "|" + leaves);
  }
}

TEST(StatplotStemAndLeaf, WritesStemZeroTwiceAtTheSignSwitch) {
  // The plot opens one stem below the lowest value, with an empty line for -24. Stem 0 then closes
  // the negative half as -00 and opens the positive half as 00, so -4 and 3 stay on their own
  // sides.
  std::vector<std::string> expected = {dots("-24|·"), dots("-23|0·")};
  for (int stem = 22; stem >= 0; --stem) {
    const bool leaf = stem == 15 || stem == 4;
    char label[8];
    std::snprintf(label, sizeof label, "-%02d|", stem);
    expected.push_back(std::string(label) + (leaf ? "0 " : " "));
  }
  for (int stem = 0; stem <= 12; ++stem) {
    char label[8];
    std::snprintf(label, sizeof label, " %02d|", stem);
    expected.push_back(std::string(label) + (stem == 3 ? "0 " : stem == 12 ? "0" : " "));
  }
  EXPECT_EQ(plot({-23, -15, -4, 3, 12}), expected);
}

TEST(StatplotStemAndLeaf, HalfStemLinesAndTheCountOfLeavesThatDoNotFit) {
  std::vector<float> values;
  // Seventy values crowd into one half stem: 10.0 to 10.4 round to leaf 0 and 10.5 to 10.9 to leaf
  // 1. The line has room for 57 leaves, and +13 counts the rest.
  for (int tenth = 0; tenth <= 9; ++tenth)
    for (int i = 0; i < 7; ++i) values.push_back(10.0f + static_cast<float>(tenth) / 10.0f);
  values.push_back(25);
  const std::vector<std::string> lines = plot(values);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], " 01|000000000000000000000000000000000001111111111111111111111+13");
  // Each stem has two lines, for leaves 0 to 4 and 5 to 9, so 25 ends up on the second line of
  // stem 02.
  EXPECT_EQ(lines[1], dots("·01|·"));
  EXPECT_EQ(lines[2], dots("·02|·"));
  EXPECT_EQ(lines[3], dots("·02|5"));
}

TEST(StatplotStemAndLeaf, StemsBeyondNinetyNineShowTheirLastTwoDigits) {
  const std::vector<std::string> lines = plot({1000, 1010, 1500});
  // Stems run from 100 to 150 with two to a line, hence 50 / 2 + 1 = 26 lines. 1000 and 1010 have
  // stems 100 and 101 and share the first line.
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines.front(), dots("·00|00·"));
  EXPECT_EQ(lines[1], dots("·02|·"));
  EXPECT_EQ(lines.back(), dots("·50|0"));
}

TEST(StatplotStemAndLeaf, FailsWhereAStemNoLongerFitsSixteenBits) {
  // Stems 32700 .. 32766 are written; stem 32768 is beyond 16 bits.
  std::vector<float> values = {0, 32700, 32780};
  std::vector<std::string> lines;
  const int code = failure_code(
      [&] { stem_and_leaf(values, 2, [&](const std::string& l) { lines.push_back(l); }); });
  EXPECT_EQ(code, 6);
  // From 32700 to 32766 in steps of two there are 34 lines. The labels show the last two digits,
  // 00 and 66.
  ASSERT_EQ(lines.size(), 3u + 34u);
  EXPECT_EQ(lines[3], dots("·00|0·"));
  EXPECT_EQ(lines.back(), dots("·66|·"));

  lines.clear();
  // Here the lowest stem is already beyond 32767, so the failure comes before any plot line.
  values = {0, 100000, 100001, 100002};
  EXPECT_EQ(failure_code([&] {
              stem_and_leaf(values, 3, [&](const std::string& l) { lines.push_back(l); });
            }),
            6);
  EXPECT_EQ(lines.size(), 3u);  // the heading only
}

}  // namespace
}  // namespace statplot
