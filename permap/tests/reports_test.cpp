/*
 * Checks the lines of the printed reports: the matrix listing, the one-character labels with their
 * legend, and the table of transformed coordinates. Each test builds a small input, calls one
 * report function and compares the returned lines, whose trailing blanks are part of the expected
 * text. Objects count from 1, so the name list and the object table begin with an unused entry 0.
 */
#include "permap/reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_paths_test_support.h"

namespace {

using map_test::working_matrix;

// Sizes from 0.001 to 9999 are shown with three decimals. Those beyond, such as 9999.5 and 0.0009,
// take an exponent form that fills all nine columns and so touches the value before it.
TEST(PermapReports, ValueFormatsAtTheirLimits) {
  // One row: the label, 2 blanks, each value 9 wide, one blank.
  permap::DataMatrix m =
      working_matrix({"LIMITS"}, {"A", "B", "C", "D"}, {{9999, 9999.5f, 0.001f, 0.0009f}});
  const auto lines = permap::matrix_listing_lines(m, 4, 1);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "LIMITS   9999.0001.00E+004    0.0019.00E-004 ");

  // Zero keeps the plain form although it is below 0.001. The sign of -12345 takes up a column, so
  // the digit before the point is left out and -.12E+005 still fits in nine.
  m = working_matrix({"MORE"}, {"A", "B", "C", "D"}, {{0, 0.5f, -12.25f, -12345}});
  EXPECT_EQ(permap::matrix_listing_lines(m, 4, 1)[2],
            "MORE      0.000    0.500  -12.250-.12E+005 ");
}

TEST(PermapReports, MatrixListingOfOneBand) {
  permap::DataMatrix m = working_matrix({"OBJ001", "OBJ002"}, {"PRICE", "SIZE", "Norm-Y", "Norm-X"},
                                        {{1, 2, -0.5f, 0.25f}, {3, 4, 0.5f, -0.25f}});
  // Headings are joined by three blanks without padding, so shorter names drift left of their
  // values: PRICE ends at column 16 over a value ending at 17, and SIZE at 23 over one ending at
  // 26.
  const std::vector<std::string> expected = {
      //        1         2         3         4         5
      // 234567890123456789012345678901234567890123456789
      "           PRICE   SIZE   Norm-Y   Norm-X",
      " ",
      "OBJ001      1.000    2.000   -0.500    0.250 ",
      "OBJ002      3.000    4.000    0.500   -0.250 ",
      " ",
      " ",
  };
  EXPECT_EQ(permap::matrix_listing_lines(m, 4, 2), expected);
}

TEST(PermapReports, MatrixListingInBandsOfSeven) {
  std::vector<std::string> variables;
  std::vector<float> row;
  for (int j = 1; j <= 9; ++j) {
    variables.push_back("VAR00" + std::to_string(j));
    row.push_back(static_cast<float>(j));
  }
  permap::DataMatrix m = working_matrix({"ROW001"}, variables, {row});
  const auto lines = permap::matrix_listing_lines(m, 9, 1);
  // Nine variables make a band of seven and a band of two. Each band has a heading, a blank line,
  // its object rows and two blank lines, so with one object the second heading is at index 5.
  ASSERT_EQ(lines.size(), 10u);
  // Six-character names end in the column of the value below them.
  EXPECT_EQ(lines[0], "           VAR001   VAR002   VAR003   VAR004   VAR005   VAR006   VAR007");
  EXPECT_EQ(lines[2], "ROW001      1.000    2.000    3.000    4.000    5.000    6.000    7.000 ");
  EXPECT_EQ(lines[5], "           VAR008   VAR009");
  EXPECT_EQ(lines[7], "ROW001      8.000    9.000 ");
  EXPECT_EQ(lines[8], " ");
  EXPECT_EQ(lines[9], " ");
}

TEST(PermapReports, OneCharacterLabels) {
  // The label is the character with code 64 plus the object number, so past Z it runs on through
  // punctuation into lower case: 50 gives code 114, r.
  const std::pair<int, char> cases[] = {{1, 'A'},  {25, 'Y'},  {26, 'Z'},
                                        {27, '['}, {28, '\\'}, {50, 'r'}};
  for (auto [object, label] : cases)
    EXPECT_EQ(permap::one_character_label(object), std::string(1, label));
}

TEST(PermapReports, LegendOfTwentyFiveObjectsInLinesOfSeven) {
  std::vector<std::string> names{""};
  for (int j = 1; j <= 25; ++j) names.push_back("N" + std::to_string(j));
  // Twenty-five objects fill three lines of seven and leave four for the last. Two blanks follow
  // each entry and one more ends the line, also on the short line.
  const std::vector<std::string> expected = {
      " ",
      "N1=A  N2=B  N3=C  N4=D  N5=E  N6=F  N7=G   ",
      "N8=H  N9=I  N10=J  N11=K  N12=L  N13=M  N14=N   ",
      "N15=O  N16=P  N17=Q  N18=R  N19=S  N20=T  N21=U   ",
      "N22=V  N23=W  N24=X  N25=Y   ",
  };
  EXPECT_EQ(permap::legend_lines(names, 25), expected);
}

TEST(PermapReports, CoordinateTableHeadersRuleAndRows) {
  std::vector<permap::MapObject> table(1);
  for (int i = 1; i <= 10; ++i) {
    permap::MapObject e;
    e.label = i == 1 ? "LONGNAME" : "OB" + std::to_string(i);
    // The tenth object gets X = 9, so the 10 in its row can only be its code number, which follows
    // from its place in the table.
    e.x = static_cast<int16_t>(i == 10 ? 9 : i);
    e.y = 5;
    e.z = 1;
    table.push_back(e);
  }
  const auto lines = permap::coordinate_table_lines({"PRICE", "QUALITY", "SERVICE"}, table);
  // Seven heading lines, one blank table row, ten objects, the closing rule and two blank lines
  // make 21, which puts the tenth object at index 17.
  ASSERT_EQ(lines.size(), 21u);
  const std::string blank_row =
      "             :        :            :            :                           ";
  const std::vector<std::string> head = {
      " ",
      " ",
      "TRANSFORMED CO-ORDINATES OF OBJECTS ON VARIABLES [MEAN=5]",
      " ",
      //        1         2         3         4         5         6         7
      // 234567890123456789012345678901234567890123456789012345678901234567890123456
      "             : ITEM   :   PRICE    :   QUALIT   :   SERVIC                  ",
      "ITEM         : CODE # :     X      :     Y      :     Z                     ",
      "-------------:--------:------------:------------:-----------",
      blank_row,
      "LONGNA       :   1    :     1      :     5      :     1                     ",
  };
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
  EXPECT_EQ(lines[17],
            "OB10         :   10   :     9      :     5      :     1                     ");
  // Code numbers are aligned on the left: the 1 of 10 stands in the same column as the single
  // digit 1 of the first object, and the 0 takes the place of a blank.
  EXPECT_EQ(lines[17][17], '1');
  EXPECT_EQ(lines[17][18], '0');
  EXPECT_EQ(lines[18], head[6]);
  EXPECT_EQ(lines[19], " ");
  EXPECT_EQ(lines[20], " ");
}

}  // namespace
