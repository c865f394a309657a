// VIZO's table and profile chart as pictures.
#include "vizo/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vizo/vizo.h"

namespace vizo {
namespace {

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
  const Matrix m{"T",
                 {"FIESTA", "GOLF", "POLO"},
                 {"PRICE", "COMFORT"},
                 {{6.1f, 6.8f}, {8.2f, 8.1f}, {6.1f, 6.5f}}};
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
