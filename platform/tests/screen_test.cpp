// The 80 x 25 screen model: printing, wrapping, scrolling, positioning.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "testing/screen_picture.h"

namespace {

using platform::Cell;
using platform::TextScreen;

using testkit::screen_is;

TEST(PlatformScreen, PrintWrapsAtColumn80) {
  TextScreen screen;
  // The 80 a's fill row 0 and the b triggers the wrap, so "bc" ends at row 1, column 2.
  screen.print(std::string(80, 'a') + "bc");
  EXPECT_TRUE(screen_is(screen, R"(
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bc
)"));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.col(), 2);
}

TEST(PlatformScreen, ALineOfExactly80ThenALineEndGivesNoBlankLine) {
  TextScreen screen;
  // The 80th x leaves the cursor on row 0 with the wrap pending. The carriage return cancels the
  // wrap and the line feed moves down one row; a wrap done at once would make it two and leave a
  // gap.
  screen.print(std::string(80, 'x') + "\r\n" + "next\r\n");
  EXPECT_TRUE(screen_is(screen, R"(
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
next
)"));
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.col(), 0);
}

TEST(PlatformScreen, TheWrapStaysPendingOnTheLastColumnUntilTheNextGlyph) {
  TextScreen screen;
  screen.locate(3, 78);
  // y and z take columns 78 and 79. The column stays a valid 79 and a separate flag remembers the
  // wrap.
  screen.print("yz");
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.col(), 79);
  EXPECT_TRUE(screen.wrap_pending());
  screen.print("\r");
  EXPECT_FALSE(screen.wrap_pending());
  EXPECT_EQ(screen.col(), 0);
  EXPECT_EQ(screen.row(), 3);
}

TEST(PlatformScreen, ScrollsRowsOneTo24AndLeavesTheLastRowAlone) {
  TextScreen screen;
  screen.locate(24, 0);
  screen.print("legend");
  screen.locate(0, 0);
  screen.set_attribute(0x1E);
  for (int i = 1; i <= 26; ++i) screen.print("line " + std::to_string(i) + "\r\n");
  EXPECT_TRUE(screen_is(screen, R"(
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21
line 22
line 23
line 24
line 25
line 26

legend
)"));
  EXPECT_EQ(screen.row(), 23);
  // The row scrolled in is blank in the attribute of the print; the legend
  // keeps its own.
  EXPECT_EQ(screen.cell(23, 0), (Cell{' ', 0x1E}));
  EXPECT_EQ(screen.cell(24, 0), (Cell{'l', 0x07}));
  // Each letter stands for an attribute. Rows 1 to 22 hold text in 0x1E though the picture leaves
  // them empty, so an empty place there claims nothing.
  EXPECT_TRUE(testkit::attributes_are(screen, {{'p', 0x1E}, {'n', 0x07}}, R"(
ppppppnn






















pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
nnnnnnnnnn
)"));
}

TEST(PlatformScreen, WrappingOffTheBottomOfTheScrollAreaScrolls) {
  TextScreen screen;
  screen.locate(23, 0);
  // The r needs a row below 23, but row 24 is outside the scroll area. The q's move up to row 22
  // instead and r starts row 23.
  screen.print(std::string(80, 'q') + "r");
  EXPECT_EQ(screen.row_text(22), std::string(80, 'q'));
  EXPECT_EQ(screen.row_text(23).substr(0, 2), "r ");
  EXPECT_EQ(screen.row(), 23);
}

TEST(PlatformScreen, ClearBlanksEverythingInTheAttributeAndHomesTheCursor) {
  TextScreen screen;
  screen.print("something");
  screen.locate(24, 10);
  screen.print("x");
  screen.set_attribute(0x71);
  screen.clear();
  EXPECT_TRUE(screen_is(screen, ""));
  // Samples both corners and the middle; the bottom row, which scrolling spares, is cleared as
  // well.
  for (auto [r, c] : {std::pair{0, 0}, {12, 40}, {24, 79}}) {
    EXPECT_EQ(screen.cell(r, c), (Cell{' ', 0x71})) << r << "," << c;
  }
  EXPECT_EQ(screen.row(), 0);
  EXPECT_EQ(screen.col(), 0);
}

TEST(PlatformScreen, LocateOffTheScreenFailsWithCode5) {
  const std::pair<int, int> off_screen[] = {{-1, 0}, {0, -1}, {25, 0}, {0, 80}, {100, 100}};
  for (auto [row, col] : off_screen) {
    TextScreen screen;
    // Starting from a known place shows that a refused move leaves the cursor where it was.
    screen.locate(2, 3);
    try {
      screen.locate(row, col);
      ADD_FAILURE() << "no failure for " << row << "," << col;
    } catch (const platform::Failure& failure) {
      EXPECT_EQ(failure.code(), 5) << row << "," << col;
    }
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.col(), 3);
  }
  TextScreen screen;
  screen.locate(24, 79);
  EXPECT_EQ(screen.row(), 24);
  EXPECT_EQ(screen.col(), 79);
}

TEST(PlatformScreen, SetCellOutsideTheScreenIsDropped) {
  TextScreen screen;
  screen.set_cell(-1, 0, Cell{'x', 0x07});
  screen.set_cell(25, 0, Cell{'x', 0x07});
  // With 80 cells to a row, a bare offset of 80 would be row 1, column 0. The picture below would
  // show such a stray x.
  screen.set_cell(0, 80, Cell{'x', 0x07});
  screen.set_cell(24, 79, Cell{'z', 0x4F});
  EXPECT_TRUE(screen_is(screen, R"(
























                                                                               z
)"));
  EXPECT_EQ(screen.cell(24, 79).attr, 0x4F);
}

TEST(PlatformScreen, EveryByteButCrAndLfIsAGlyph) {
  TextScreen screen;
  // The length is given because the first byte is zero and would end the string at once. Bell and
  // escape are stored as glyphs too.
  screen.print(std::string("\x00\x07\x1b\xb3\xff", 5));
  const uint8_t expected[] = {0x00, 0x07, 0x1B, 0xB3, 0xFF};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(screen.cell(0, c).ch, expected[c]) << c;
  EXPECT_EQ(screen.col(), 5);
}

}  // namespace
