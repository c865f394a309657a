// The cell grid under the screen and the windows, and the frame drawn on it.
#include "platform/cell_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frame.h"

namespace {

using platform::Cell;
using platform::CellGrid;
using platform::LineFeed;

// The rows as text with frame glyphs shown as + - |.
std::vector<std::string> picture_of(const CellGrid& grid) {
  std::vector<std::string> rows;
  for (int r = 0; r < grid.rows(); ++r) {
    std::string row = grid.row_text(r);
    for (char& c : row) {
      // Frame glyph bytes lie above 127 and would be negative in a signed char; the cast lets them
      // match the glyph constants.
      switch (static_cast<uint8_t>(c)) {
        case platform::glyph::kTopLeft:
        case platform::glyph::kTopRight:
        case platform::glyph::kBottomLeft:
        case platform::glyph::kBottomRight: c = '+'; break;
        case platform::glyph::kHorizontal: c = '-'; break;
        case platform::glyph::kVertical: c = '|'; break;
        default: break;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(PlatformCellGrid, PrintsWithTheLineFeedOfItsKind) {
  const struct {
    LineFeed line_feed;
    std::string text;
    std::vector<std::string> expected;
    int row, col;
  } cases[] = {
      {LineFeed::kDownOnly, "ab\ncd", {"ab    ", "  cd  ", "      "}, 1, 4},
      {LineFeed::kToRowStart, "ab\ncd", {"ab    ", "cd    ", "      "}, 1, 2},
      {LineFeed::kToRowStart, "abcdefgh", {"abcdef", "gh    ", "      "}, 1, 2},
      // A full row and then a line feed: no empty row between.
      {LineFeed::kToRowStart, "abcdef\ngh", {"abcdef", "gh    ", "      "}, 1, 2},
      {LineFeed::kDownOnly, "abcdef\r\ngh", {"abcdef", "gh    ", "      "}, 1, 2},
      {LineFeed::kToRowStart, "xyz\r1", {"1yz   ", "      ", "      "}, 0, 1},
      // Past the last row the rows move up.
      {LineFeed::kToRowStart, "1\n2\n3\n4", {"2     ", "3     ", "4     "}, 2, 1},
      {LineFeed::kToRowStart, std::string(19, 'q'), {"qqqqqq", "qqqqqq", "q     "}, 2, 1},
  };
  for (const auto& c : cases) {
    // Each case starts on a fresh grid of 3 rows by 6 columns. With kDownOnly the column survives
    // a line feed, so "cd" starts at column 2 and leaves the cursor at column 4. The 19 letters
    // fill all 18 cells, and the last one moves the rows up and lands at row 2, column 0, leaving
    // the cursor at column 1.
    CellGrid grid(3, 6, Cell{' ', 0x07}, c.line_feed);
    grid.print(c.text, 0x1E);
    EXPECT_EQ(picture_of(grid), c.expected) << c.text;
    EXPECT_EQ(grid.row(), c.row) << c.text;
    EXPECT_EQ(grid.col(), c.col) << c.text;
  }
}

TEST(PlatformCellGrid, WrapStaysPendingOnTheLastColumn) {
  CellGrid grid(2, 4, Cell{' ', 0x07});
  grid.print("abcd", 0x07);
  EXPECT_TRUE(grid.wrap_pending());
  // Four characters fill the row, but the cursor waits on column 3 and does not move down yet.
  // Only the next printed character performs the wrap, which is why a line feed after a full row
  // leaves no empty row.
  EXPECT_EQ(grid.row(), 0);
  EXPECT_EQ(grid.col(), 3);
  grid.print("e", 0x07);
  EXPECT_FALSE(grid.wrap_pending());
  EXPECT_EQ(picture_of(grid), (std::vector<std::string>{"abcd", "e   "}));
}

TEST(PlatformCellGrid, ScrollsOnlyItsScrollAreaAndBlanksInThePrintAttribute) {
  // The last argument is the bottom row of the scroll area: rows 0 to 2 move and row 3 stays
  // fixed.
  CellGrid grid(4, 3, Cell{' ', 0x07}, LineFeed::kToRowStart, 2);
  grid.put_text(3, 0, "end", 0x70);
  // The third line feed comes on row 2, so "a" scrolls out and "d" is printed on the freed row.
  // The blanks there carry 0x1E from the print call, not the grid's 0x07.
  grid.print("a\nb\nc\nd", 0x1E);
  EXPECT_EQ(picture_of(grid), (std::vector<std::string>{"b  ", "c  ", "d  ", "end"}));
  EXPECT_EQ(grid.at(2, 1), (Cell{' ', 0x1E})) << "the row scrolled in";
  EXPECT_EQ(grid.at(3, 0), (Cell{'e', 0x70}));
  // Below the area printing goes on at its last row as the area moves up.
  grid.set_cursor(3, 0);
  // The line feed starts on row 3, outside the area, yet it scrolls rows 0 to 2 and puts "z" on
  // row 2, so "end" survives.
  grid.print("\nz", 0x07);
  EXPECT_EQ(picture_of(grid), (std::vector<std::string>{"c  ", "d  ", "z  ", "end"}));
}

TEST(PlatformCellGrid, WritesOffTheGridAreDroppedAndReadsGiveABlank) {
  CellGrid grid(2, 3, Cell{'.', 0x07});
  grid.set(-1, 0, Cell{'x', 0x07});
  grid.set(0, 3, Cell{'x', 0x07});
  grid.put_text(1, 1, "long text", 0x07);
  // Text starting left of the grid loses its head but keeps its place: "a" and "b" fall at columns
  // -2 and -1, and "c" lands at column 0.
  grid.put_text(0, -2, "abc", 0x07);
  // The rectangle is clipped to column 2 of both rows, where it also covers the "o" left by the
  // text above.
  grid.fill(-5, 2, 10, 10, Cell{'#', 0x4F});
  EXPECT_EQ(picture_of(grid), (std::vector<std::string>{"c.#", ".l#"}));
  // A read off the grid gives a default Cell, not the '.' this grid was filled with.
  EXPECT_EQ(grid.at(5, 5), Cell{});
  EXPECT_EQ(grid.at(0, 2), (Cell{'#', 0x4F}));
  // Unlike a write, a cursor position off the grid is clamped to the nearest cell, here row 1,
  // column 0.
  grid.set_cursor(9, -3);
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.col(), 0);
}

TEST(PlatformCellGrid, PastesTheCellsOfAnotherGridThatLieOnIt) {
  CellGrid from(2, 3, Cell{'.', 0x07});
  from.put_text(0, 0, "abc", 0x1E);
  from.put_text(1, 0, "def", 0x07);
  const struct {
    int top, left;
    std::vector<std::string> picture;
  } cases[] = {
      {0, 0, {"abc--", "def--", "-----"}},  {1, 2, {"-----", "--abc", "--def"}},
      {2, 3, {"-----", "-----", "---ab"}},  {-1, -1, {"ef---", "-----", "-----"}},
      {0, 4, {"----a", "----d", "-----"}},  {0, -3, {"-----", "-----", "-----"}},
      {3, 0, {"-----", "-----", "-----"}},  {-2, 0, {"-----", "-----", "-----"}},
  };
  for (const auto& c : cases) {
    CellGrid grid(3, 5, Cell{'-', 0x07});
    grid.set_cursor(2, 4);
    grid.paste(c.top, c.left, from);
    EXPECT_EQ(picture_of(grid), c.picture) << c.top << ", " << c.left;
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 4);
    if (c.top == 0 && c.left == 0) {
      EXPECT_EQ(grid.at(0, 1), (Cell{'b', 0x1E}));
    }
  }
}

TEST(PlatformCellGrid, PutsCharactersAndAttributesOfARowLeavingTheOther) {
  const struct {
    int row, col, length;
    std::string text;
    std::string picture;  // row 1
  } cases[] = {
      {1, 0, 5, "abcde", "abcde"}, {1, 1, 3, "ab", "-ab -"},     {1, 3, 4, "wxyz", "---wx"},
      {1, -2, 4, "wxyz", "yz---"}, {1, 2, 0, "abc", "-----"},    {0, 0, 5, "abcde", "-----"},
      {3, 0, 5, "abcde", "-----"}, {-1, 0, 5, "abcde", "-----"},
  };
  for (const auto& c : cases) {
    CellGrid grid(3, 5, Cell{'-', 0x07});
    grid.set_cursor(2, 1);
    grid.put_chars(c.row, c.col, c.length, c.text);
    grid.put_attrs(c.row, c.col, c.length, 0x4E);
    EXPECT_EQ(picture_of(grid).at(1), c.picture) << c.row << ", " << c.col << ", " << c.length;
    for (int col = 0; col < 5; ++col) {
      const bool inside = c.row == 1 && col >= c.col && col < c.col + c.length;
      EXPECT_EQ(grid.at(1, col).attr, inside ? 0x4E : 0x07) << col;
    }
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 1);
  }
}

TEST(PlatformFrame, TopEdgeCentresTheTitleAsWrittenAndCutsIt) {
  const struct {
    std::string title;
    int width;
    std::string expected;
  } cases[] = {
      {" VARLENEX 91 ", 80,
       "+-------------------------------- VARLENEX 91 ---------------------------------+"},
      {" WHY ", 80,
       "+------------------------------------ WHY -------------------------------------+"},
      {"AB", 10, "+---AB---+"},
      {"ABC", 10, "+--ABC---+"},
      {"", 6, "+----+"},
      {"ABCDEFG", 6, "+ABCD+"},
      {"ABCD", 6, "+ABCD+"},
  };
  // The corners take two columns, and an odd dash left over goes to the right: "ABC" in width 10
  // leaves 5 dashes, 2 before and 3 after. A title longer than the inside is cut at its end.
  for (const auto& c : cases) {
    CellGrid grid(1, c.width, Cell{});
    grid.put_text(0, 0, platform::frame_top_edge(c.title, c.width), 0x07);
    EXPECT_EQ(picture_of(grid).front(), c.expected) << c.title;
  }
}

TEST(PlatformFrame, DrawsAroundAnInsideItLeavesAloneAndClipsAtTheEdge) {
  CellGrid grid(5, 9, Cell{'.', 0x07});
  platform::draw_frame(grid, 0, 1, 4, 6, 0x48, "T");
  // This frame starts on the first one's bottom right corner and runs past the grid in both
  // directions, so only its top edge and left side show.
  platform::draw_frame(grid, 3, 6, 4, 5, 0x07);
  EXPECT_EQ(picture_of(grid), (std::vector<std::string>{".+-T--+..", ".|....|..", ".|....|..",
                                                        ".+----+--", "......|.."}));
  EXPECT_EQ(grid.at(0, 3), (Cell{'T', 0x48}));
  EXPECT_EQ(grid.at(1, 1).attr, 0x48);
  EXPECT_EQ(grid.at(1, 2), (Cell{'.', 0x07})) << "the inside";
}

}  // namespace
