// VIZO's table and profile chart as pictures.
#include "vizo/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vizo/vizo.h"

namespace vizo {
namespace {

// Covers both ends, rounding, equal bounds and a negative range. 2.9 has share 0.95, which gives
// 9.5 and rounds up to 10; -5 is halfway from -10 to 0, so level 5.
TEST(Profile, ScalesEachVariableFromItsLowestToItsHighestValue) {
  const struct {
    float value, lowest, highest;
    int level;
  } cases[] = {{1, 1, 3, 0},     {3, 1, 3, 10}, {2, 1, 3, 5},   {1.5f, 1, 3, 3},
               {2.9f, 1, 3, 10}, {7, 7, 7, 5},  {-5, -10, 0, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(profile_level(c.value, c.lowest, c.highest), c.level) << c.value;
}

TEST(Profile, DrawsEachObjectAsItsLetterOnEveryVariable) {
  // FIESTA and POLO share the lowest PRICE and so meet as '*' at level 0. On COMFORT, FIESTA is
  // 0.3 above the lowest in a range of 1.6, which gives 1.875 and rounds to level 2.
  const Matrix m{"T",
                 {"FIESTA", "GOLF", "POLO"},
                 {"PRICE", "COMFORT"},
                 {{6.1f, 6.8f}, {8.2f, 8.1f}, {6.1f, 6.5f}}};
  // Chart lines have no trailing spaces, so levels without marks end at the bar.
  const std::vector<std::string> expected = {
      "PROFILES: each variable from its lowest value (0) to its highest (10)",
      "",
      "  10 |    B       B",
      "   9 |",
      "   8 |",
      "   7 |",
      "   6 |",
      "   5 |",
      "   4 |",
      "   3 |",
      "   2 |            A",
      "   1 |",
      "   0 |    *       C",
      "     +----+-------+---",
      "        PRICE  COMFORT",
      "",
      "  A FIESTA   B GOLF   C POLO",
      "  * two or more objects at the same place",
  };
  EXPECT_EQ(profile_lines(m), expected);
}

// Both values end under the last letter of their headings; the large one fills all 9 characters in
// exponent form.
TEST(Profile, ListsTheValuesInTheReportsMask) {
  const Matrix m{"T", {"A"}, {"P", "Q"}, {{0.5f, 12345.6f}}};
  EXPECT_EQ(table_lines(m), (std::vector<std::string>{
                                "OBJECT                 P         Q",
                                "A                  0.500 1.23E+004",
                            }));
}

TEST(Profile, ReadsTheExportLineByLineSoCommasStayInTheirNames) {
  const Matrix m = matrix_from_file_text(
      "Cars, 1990\r\n 2             1 \r\nGolf, GTI\r\nPOLO\r\nPRICE, EUR\r\n 8.2 \r\n 6.1 \r\n");
  EXPECT_EQ(m.title, "Cars, 1990");
  EXPECT_EQ(m.objects, (std::vector<std::string>{"Golf, GTI", "POLO"}));
  EXPECT_EQ(m.variables, (std::vector<std::string>{"PRICE, EUR"}));
  EXPECT_EQ(m.values, (std::vector<std::vector<float>>{{8.2f}, {6.1f}}));
}

// Names in UTF-8 are cut and padded by characters: the columns of the
// values and of the chart stay where they are for ASCII names.
TEST(Profile, CountsTheCharactersOfUtf8Names) {
  const Matrix m{"T",
                 {"Citro\xC3\xABn DS", "\xC5\xA0koda Felicia Combi"},
                 {"Qualit\xC3\xA4t", "Ger\xC3\xA4umigkeit"},
                 {{6.1f, 7}, {8.2f, 9}}};
  EXPECT_EQ(table_lines(m), (std::vector<std::string>{
                                "OBJECT          Qualit\xC3\xA4t Ger\xC3\xA4umigk",
                                "Citro\xC3\xABn DS         6.100     7.000",
                                "\xC5\xA0koda Felicia      8.200     9.000",
                            }));
  const std::vector<std::string> chart = profile_lines(m);
  ASSERT_EQ(chart.size(), 18u);
  EXPECT_EQ(chart[2], "  10 |    B       B");
  EXPECT_EQ(chart[12], "   0 |    A       A");
  EXPECT_EQ(chart[13], "     +----+-------+---");
  EXPECT_EQ(chart[14], "       Qualit\xC3\xA4 Ger\xC3\xA4umi");
  EXPECT_EQ(chart[16], "  A Citro\xC3\xABn DS   B \xC5\xA0koda Felicia Combi");
}

TEST(Profile, CodePage437NamesAreCutAndPaddedByTheirBytes) {
  // ä is 132 in code page 437; the second name alone would start like UTF-8.
  const Matrix m{"T", {"Citro\x89n"}, {"Qualit\x84t", "\xCA\x89TATWIDE\xFF"}, {{6.1f, 7}}};
  EXPECT_EQ(table_lines(m), (std::vector<std::string>{
                                "OBJECT          Qualit\x84t \xCA\x89TATWIDE",
                                "Citro\x89n            6.100     7.000",
                            }));
  EXPECT_EQ(profile_lines(m)[14], "       Qualit\x84 \xCA\x89TATWI");
}

// The counts line gives objects, then variables; names follow in that order, then one line of
// values per object.
TEST(Profile, ReadsTheExportWithPermapsReader) {
  const Matrix m =
      matrix_from_file_text("Shops\r\n 2             1 \r\nO1\r\nO3\r\nV2\r\n 12 \r\n 32 \r\n");
  EXPECT_EQ(m.title, "Shops");
  EXPECT_EQ(m.objects, (std::vector<std::string>{"O1", "O3"}));
  EXPECT_EQ(m.variables, (std::vector<std::string>{"V2"}));
  EXPECT_EQ(m.values, (std::vector<std::vector<float>>{{12}, {32}}));
}

}  // namespace
}  // namespace vizo
