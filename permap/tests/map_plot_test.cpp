#include "permap/map_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "permap/coordinates.h"
#include "platform/data_text.h"

namespace {

using map_test::working_matrix;

// For an empty or all-blank string find_last_not_of returns npos, and adding 1 wraps it to 0, so
// erase clears the whole string. Blank map rows thus compare equal to the empty rows of kFrame.
std::string trimmed(std::string s) {
  return s.erase(s.find_last_not_of(' ') + 1);
}

// The column counts from 1. The count is an upper limit on the characters taken from the text, not
// a field width: AB at column 2 with count 6 changes only columns 2 and 3.
struct OverlayCase {
  std::string line;
  int column;
  std::string text;
  int count;
  std::string expected;
};

TEST(PermapMapPlot, OverlayReplacesAndNeverGrowsTheLine) {
  const OverlayCase cases[] = {
      {"........", 2, "AB", 6, ".AB....."},
      {"........", 1, "ABCDEFGH", 6, "ABCDEF.."},  // count 6 shows six characters
      {"........", 3, "ABCDEF", 2, "..AB...."},
      {"........", 6, "ABCDEF", 6, ".....ABC"},  // cut at the line end
      {"........", 8, "XY", 6, ".......X"},
      {"........", 9, "XY", 6, "........"},  // past the end: nothing
      {"........", 4, "", 6, "........"},
  };
  for (const OverlayCase& c : cases) {
    // overlay writes into its argument, so each case works on a copy of the constant table's line.
    std::string line = c.line;
    permap::overlay(line, c.column, c.text, c.count);
    EXPECT_EQ(line, c.expected) << c.text << " at " << c.column;
  }
}

// Names in UTF-8 (a .DPM written by a modern editor) take whole characters,
// so that a cut never splits one and what follows keeps its column.
TEST(PermapMapPlot, OverlayCountsTheCharactersOfUtf8Names) {
  const std::string citroen = "Citro\xC3\xABn", skoda = "\xC5\xA0koda";
  const OverlayCase cases[] = {
      {"..........", 2, citroen, 6, ".Citro\xC3\xAB..."},  // six characters, the ë whole
      {"..........", 2, citroen, 5, ".Citro...."},
      {"..........", 6, citroen, 6, ".....Citro"},              // the line stays 10 characters
      {".Citro\xC3\xAB...", 4, skoda, 6, ".Ci\xC5\xA0koda.."},  // over the ë
      {".Citro\xC3\xAB...", 7, "XY", 6, ".CitroXY.."},
      {".Citro\xC3\xAB...", 8, "XY", 1, ".Citro\xC3\xABX.."},
      {".Citro\x89...", 2, "Citro\x89n", 6, ".Citro\x89..."},  // code page 437: one byte each
      // A name that starts with a combining mark keeps the line's width.
      {"..........", 3, "\xCC\x88XY", 6, "..XY......"},
  };
  for (const OverlayCase& c : cases) {
    std::string line = c.line;
    permap::overlay(line, c.column, c.text, c.count);
    EXPECT_EQ(line, c.expected) << c.text << " at " << c.column << " into " << c.line;
  }
}

struct RowCase {
  float norm_y;
  int rows;
  int row;
};

// The expected rows fit (1 - norm_y) * rows / 2 rounded to the nearest row, but never less than 1:
// with 20 rows, 0.5 gives 0.5 * 10 = 5 and -0.95 gives 19.5, so row 20.
TEST(PermapMapPlot, TwoDimensionalRowOfPlusMinusOneAndZero) {
  const RowCase cases[] = {
      {1, 20, 1},  // the formula gives 0
      {-1, 20, 20},   {0, 20, 10}, {0.5f, 20, 5}, {-0.95f, 20, 20},
      {0.95f, 20, 1}, {1, 58, 1},  {-1, 58, 58},  {0, 58, 29},
  };
  for (const RowCase& c : cases)
    EXPECT_EQ(permap::two_d_map_row(c.norm_y, c.rows), c.row)
        << c.norm_y << " with " << c.rows << " rows";
}

TEST(PermapMapPlot, TwoDimensionalColumnOfPlusMinusOneAndZero) {
  // Zero stands at column 37 and the ends at 1 and 74. Midway between 37 and 74 is 55.5, yet 0.5
  // is expected at 55, so a column drops its fraction where a row rounds.
  const std::pair<float, int> cases[] = {{-1, 1},    {0, 37},     {1, 74},
                                         {0.5f, 55}, {-0.99f, 1}, {-0.4f, 22}};
  for (auto [norm_x, column] : cases) EXPECT_EQ(permap::two_d_map_column(norm_x), column) << norm_x;
}

// Leaves Y and X at zero and stores each pair at variable positions 3 and 4, which the flat map
// reads. The pairs are ordered y, x, so {1, 0} is the top centre.
permap::DataMatrix placed(const std::vector<std::string>& names,
                          const std::vector<std::pair<float, float>>& yx) {
  std::vector<std::vector<float>> rows;
  for (auto [y, x] : yx) rows.push_back({0, 0, y, x});
  return working_matrix(names, {"Y", "X", "Norm-Y", "Norm-X"}, rows);
}

TEST(PermapMapPlot, TwoDimensionalScreenMapPicture) {
  permap::DataMatrix m =
      placed({"NORTH", "SOUTH", "WEST", "EASTERN", "FARAWAY", "CENTRE", "AAAAAA", "BB", "LOW"},
             {{1, 0},
              {-1, 0},
              {0, -1},
              {0, 1},
              {1.8f, 1.8f},
              {0.05f, -0.4f},
              {0.5f, 0.5f},
              {0.5f, 0.5f},
              {-0.95f, -0.5f}});
  // The 20 map rows plus the +1 line above and the -1 line below give 22 lines. A later object
  // covers an earlier one: AAAAAA and BB share a cell, and the picture shows BBAAAA.
  const auto lines = permap::two_d_map_lines(m, 9, 20);
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_TRUE(testkit::screen_is(lines, R"(
                                   +1
                                    NORTH                                FARAWA
                                    .
                                    .
                                    .
                                    .                 BBAAAA
                                    .
                                    .
                                    .
                                    .
WEST.................CENTRE..............................................EAS
                                    .
                                    .
                                    .
                                    .
                                    .
                                    .
                                    .
                                    .
                                    .
                 LOW                SOUTH
                                   -1
)"));
  // This row ends with +1 in columns 75 and 76, so EASTERN, starting at column 74, is cut to EAS.
  // The other map rows are three columns wider, which leaves FARAWAY six letters from the same
  // column.
  EXPECT_EQ(lines[10].size(), 76u) << "the axis row";
  for (size_t i : {1u, 2u, 20u}) EXPECT_EQ(lines[i].size(), 79u) << "map row " << i;
  EXPECT_EQ(lines[0].size(), 37u);
  EXPECT_EQ(lines[21].size(), 37u);
  // The clamp is stored back; values within the frame are left alone.
  EXPECT_EQ(m.at(5, permap::kNormY), 1.0f);
  EXPECT_EQ(m.at(5, permap::kNormX), 1.0f);
  EXPECT_EQ(m.at(9, permap::kNormY), -0.95f);
}

TEST(PermapMapPlot, TwoDimensionalMapKeepsTheColumnsAfterAUtf8Label) {
  permap::DataMatrix m = placed({"Citro\xC3\xABn", "Golf", "\xC5\xA0koda", "Up!"},
                                {{0.5f, -0.15f}, {0.5f, 0.2027f}, {-0.5f, -0.095f}, {0, 0.9f}});
  const auto lines = permap::two_d_map_lines(m, 4, 20);
  ASSERT_EQ(lines.size(), 22u);
  // Citroën from column 31 cut to six characters, the axis still at 37,
  // Golf at 44; Škoda from 33 over the axis; Up! on the axis row.
  EXPECT_EQ(lines[5], std::string(30, ' ') + "Citro\xC3\xAB." + std::string(6, ' ') + "Golf" +
                          std::string(32, ' '));
  EXPECT_EQ(lines[15], std::string(32, ' ') + "\xC5\xA0koda" + std::string(42, ' '));
  EXPECT_EQ(lines[10], "-1" + std::string(67, '.') + "Up!" + std::string(2, '.') + "+1");
  for (size_t i : {5u, 15u}) EXPECT_EQ(platform::data_text::width(lines[i]), 79u) << i;
}

TEST(PermapMapPlot, ClampKeepsTheSignAndPaperMapHasSixtyLines) {
  // 1.0001 lies just past the edge, so the clamp is tried close to its limit as well as far
  // outside it.
  permap::DataMatrix m = placed({"UP", "DOWN", "MID"}, {{-3.5f, 1.0001f}, {2, -7}, {0, 0}});
  const auto lines = permap::two_d_map_lines(m, 3, 58);
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(m.at(1, permap::kNormY), -1.0f);
  EXPECT_EQ(m.at(1, permap::kNormX), 1.0f);
  EXPECT_EQ(m.at(2, permap::kNormY), 1.0f);
  EXPECT_EQ(m.at(2, permap::kNormX), -1.0f);
  // Clamped to (-1, 1), UP belongs at row 58, column 74: 36 blanks, the axis dot and 36 more
  // blanks fill the 73 columns before it.
  EXPECT_EQ(trimmed(lines[58]), std::string(36, ' ') + "." + std::string(36, ' ') + "UP")
      << "map row 58";
  EXPECT_EQ(trimmed(lines[1]), "DOWN" + std::string(32, ' ') + ".") << "map row 1";
  // MID starts where the axes cross, at column 37 after -1 and 34 dots, and replaces the dot
  // there.
  EXPECT_EQ(lines[29], "-1" + std::string(34, '.') + "MID" + std::string(35, '.') + "+1")
      << "axis row 29";
}

// The frame of the oblique map, as a picture: rows 1 to 30 and below.
const std::vector<std::string> kFrame = {
    //        1         2         3         4         5         6         7
    // 234567890123456789012345678901234567890123456789012345678901234567890123456
    "",
    "",
    "",
    "",
    "",
    "HEIGHT",  // 6
    "",
    "",
    "",
    "",
    "10 +",  // 11
    "   :",
    " 9 +",
    "   :",
    " 8 +",
    "   :",
    " 7 +",
    "   :",
    " 6 +",
    "   :",
    " 5 +                   :---------------------------------------: 10",        // 21
    "   :                 :                                       : 9",           // 22
    " 4 +               :                                       : 8",             // 23
    "   :             :                                       : 7",               // 24
    " 3 +           :                                       : 6",                 // 25
    "   :         :                                       : 5            DEPTH",  // 26
    " 2 +       :                                       : 4",                     // 27
    "   :     :                                       : 3",                       // 28
    " 1 +   :                                       : 2",                         // 29
    "   : :                                       : 1",                           // 30
};

TEST(PermapMapPlot, ThreeDimensionalFrameAndScales) {
  // The names are given in the order X, Y, Z. Objects count from 1, so a table with just entry 0
  // draws the frame without labels.
  const auto lines =
      permap::three_d_map_lines("Shops 1990", {"PRICE", "DEPTH", "HEIGHT"}, {permap::MapObject{}});
  ASSERT_EQ(lines.size(), 36u);
  EXPECT_EQ(lines[0], "TITLE IS: Shops 1990");
  for (int r = 1; r <= 30; ++r) {
    EXPECT_EQ(trimmed(lines[r]), kFrame[r - 1]) << "map row " << r;
    // The trimmed comparison cannot see missing or extra blanks at the end, so the full width is
    // checked separately.
    EXPECT_EQ(lines[r].size(), 76u) << "map row " << r;
  }
  // The mark for X = n stands at column 4n + 4, and its number starts in the same column two lines
  // below: 1 at column 8, 10 at column 44.
  EXPECT_EQ(lines[31], "   :---+---+---+---+---+---+---+---+---+---:");
  EXPECT_EQ(lines[32], " ");
  EXPECT_EQ(lines[33], "       1   2   3   4   5   6   7   8   9   10 ");
  EXPECT_EQ(lines[34], " ");
  EXPECT_EQ(lines[35], "                   PRICE");
}

// The column and row key are stored as given, not derived from x, y and z, so a caller must pass
// values that agree: (8, 2, 9) needs column 4 + 32 + 4 = 40 and row key 18 + 2 = 20.
permap::MapObject entry(const char* label, int x, int y, int z, int column, int row_key) {
  permap::MapObject e;
  e.label = label;
  e.x = static_cast<int16_t>(x);
  e.y = static_cast<int16_t>(y);
  e.z = static_cast<int16_t>(z);
  e.column = static_cast<int16_t>(column);
  e.row_key = static_cast<int16_t>(row_key);
  return e;
}

struct CellCase {
  int row, column;
  char ch;
  const char* why;
};

// A larger Y is farther back. A drop line shows over labels farther back, but gives way along a
// whole row that holds a label as near or nearer. On row 25 the line of DROPS (Y = 1) yields to
// GHIDES (Y = 5) at column 26, because BNEAR, also at Y = 1, stands on that row.
TEST(PermapMapPlot, ThreeDimensionalLabelsAndDropLines) {
  // Columns 2Y + 4X + 4 and row keys 2Z + Y worked out by hand; the label
  // row is 32 - row key, the drop line ends above row 32 - Y.
  std::vector<permap::MapObject> table = {
      permap::MapObject{},
      entry("AFAR", 5, 5, 9, 34, 23),     // row 9
      entry("PEAKED", 8, 2, 9, 40, 20),   // row 12
      entry("DROPS", 5, 1, 9, 26, 19),    // row 13
      entry("CBEHIND", 1, 8, 2, 24, 12),  // row 20
      entry("FSAME", 5, 5, 2, 34, 9),     // row 23
      entry("BNEAR", 6, 1, 3, 30, 7),     // row 25
      entry("GHIDES", 2, 5, 1, 22, 7),    // row 25
      entry("LOWEST", 1, 1, 1, 10, 3),    // row 29
  };
  // Where nothing hides it, a drop line has 2Z - 1 colons and ends at row 31 - Y: PEAKED, with Y =
  // 2 and Z = 9, has 17, on rows 13 to 29.
  const auto lines = permap::three_d_map_lines("T", {"X", "Y", "Z"}, table);
  const CellCase cells[] = {
      {12, 40, 'P', "(8, 2, 9) has its label at row 12, column 40"},
      {11, 40, ' ', "nothing above the label"},
      {13, 40, ':', "drop line from row 13"},
      {21, 40, ':', "the drop line replaces the back edge's dash"},
      {21, 41, '-', "the back edge beside it stays"},
      {29, 40, ':', "down to row 29"},
      {30, 40, ' ', "the floor point of Y = 2 is row 29"},
      {29, 10, 'L', "(1, 1, 1) at row 29, column 10"},
      {30, 10, ':', "Z = 1: a drop line of one character"},
      {9, 34, 'A', "AFAR"},
      {10, 34, ':', "AFAR's drop line"},
      {23, 34, 'F', "a label at the same depth hides the drop line"},
      {25, 34, 'R', "a nearer label hides it"},
      {26, 34, ':', "below them it goes on"},
      {27, 34, ' ', "AFAR's floor point is row 26"},
      {20, 26, ':', "DROPS shows over the label of an object farther back"},
      {25, 26, 'E', "any nearer label on the row hides it, wherever that label stands"},
      {30, 26, ':', "DROPS reaches row 30"},
      {21, 24, ':', "the back edge's colon stays a colon"},
      {23, 24, ':', "CBEHIND drops to row 23"},
      {24, 24, ' ', "its floor point is row 23"},
      {26, 22, ':', "GHIDES: one character"},
      {30, 30, ':', "BNEAR drops over the frame's blank"},
  };
  for (const CellCase& c : cells)
    EXPECT_EQ(lines[c.row][c.column - 1], c.ch)
        << "row " << c.row << " column " << c.column << ": " << c.why;
  EXPECT_EQ(lines[25].substr(21, 13), "GHIDES  BNEAR");
  // Columns 24 to 29 hold CBEHIND cut to six letters, its third replaced by the drop line of DROPS
  // at column 26.
  EXPECT_EQ(lines[20].substr(23, 6), "CB:HIN");
  // The largest row key in this table is 23, which puts the top label at row 9. Even Y = 9 with Z
  // = 9 gives key 27, so row 5.
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(trimmed(lines[r]), "") << "rows 1 to 4 never hold a label";
}

TEST(PermapMapPlot, ThreeDimensionalDropLineFindsItsColumnPastAUtf8Label) {
  // Øresund (7, 1, 5) on the back edge's row ends at column 39; PEAKED's
  // drop line in column 40 crosses the dash beside it.
  const std::vector<permap::MapObject> table = {
      permap::MapObject{},
      entry("PEAKED", 8, 2, 9, 40, 20),
      entry("\xC3\x98resund", 7, 1, 5, 34, 11),
  };
  const auto lines = permap::three_d_map_lines("T", {"X", "Y", "Z"}, table);
  EXPECT_EQ(lines[21].substr(23, 18), ":---------\xC3\x98resun:");
  EXPECT_EQ(platform::data_text::width(lines[21]), 76u);
}

}  // namespace
