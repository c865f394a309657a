// The viewer's position and how keys move it.
#include "textview/text_view.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/keys.h"

namespace textview {
namespace {

namespace scan = platform::scan;

// The last line ends in CR LF too, which adds no empty line, so 30 gives indexes 0 to 29.
std::string numbered_lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(TextView, SplitsLinesAtEveryKindOfLineEndAndExpandsTabs) {
  EXPECT_EQ(platform::split_lines("a\r\nb\nc\rd").size(), 4u);
  EXPECT_EQ(platform::split_lines("a\r\n").size(), 1u);
  // The tab fills up to column 8: seven blanks after one character, but a full eight after eight
  // characters.
  EXPECT_EQ(expand_tabs("a\tb"), "a       b");
  EXPECT_EQ(expand_tabs("12345678\tb"), "12345678        b");
  TextView empty("");
  EXPECT_EQ(empty.line_count(), 1);
}

TEST(TextView, KeysMoveTheCursorAndTheWindowWithinTheText) {
  // Expected values are 0-based. Four PgDn in 30 lines with 10 rows take the cursor to 10, 20, 29,
  // 29 and the top to 10, 20, 20, 20, since the last full window starts at 20.
  const struct {
    std::vector<uint8_t> keys;
    int line, top, column;
  } cases[] = {
      {{scan::kDown, scan::kDown}, 2, 0, 0},
      {{scan::kUp}, 0, 0, 0},
      {{scan::kPgDn}, 10, 10, 0},
      {{scan::kPgDn, scan::kPgDn, scan::kPgDn, scan::kPgDn}, 29, 20, 0},
      {{scan::kPgDn, scan::kPgUp}, 0, 0, 0},
      {{scan::kEnd}, 0, 0, 6},
      {{scan::kEnd, scan::kHome}, 0, 0, 0},
      {{scan::kRight, scan::kRight, scan::kLeft}, 0, 0, 1},
      {{scan::kLeft}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TextView view(numbered_lines(30));
    view.set_size(10, 20);
    // A movement key counts as handled even at a limit where nothing moves, such as Up on the
    // first line.
    for (uint8_t key : c.keys) EXPECT_TRUE(view.move(key));
    // Single steps do not scroll, so the top is settled here before it is compared.
    view.keep_cursor_visible();
    EXPECT_EQ(view.cursor_line(), c.line);
    EXPECT_EQ(view.top(), c.top);
    EXPECT_EQ(view.cursor_column(), c.column);
  }
  TextView view(numbered_lines(3));
  EXPECT_FALSE(view.move(scan::kF3));
}

TEST(TextView, ScrollingDownPastTheWindowKeepsTheCursorOnItsLastRow) {
  TextView view(numbered_lines(30));
  view.set_size(10, 20);
  for (int i = 0; i < 12; ++i) view.move(scan::kDown);
  view.keep_cursor_visible();
  // The cursor is on index 12, and ten rows ending there begin at 12 - 10 + 1 = 3.
  EXPECT_EQ(view.top(), 3);
  EXPECT_EQ(view.visible_line(0), "line 4");
  EXPECT_EQ(view.visible_line(9), "line 13");
  // Row 27 is index 30, the first one past the text.
  EXPECT_EQ(view.visible_line(27), "");
}

TEST(TextView, SearchFindsTheNextPlaceAfterTheCursorGoingRound) {
  TextView view("alpha\r\nbeta gamma\r\nalpha again\r\n");
  view.set_size(2, 40);
  ASSERT_TRUE(view.search("alpha"));  // not the one under the cursor
  EXPECT_EQ(view.cursor_line(), 2);
  // With two rows from the top, index 2 is hidden, so the found line becomes the top one.
  EXPECT_EQ(view.top(), 2);
  ASSERT_TRUE(view.match());
  EXPECT_EQ(view.match()->length, 5);
  ASSERT_TRUE(view.search("alpha"));  // round to the start
  EXPECT_EQ(view.cursor_line(), 0);
  ASSERT_TRUE(view.search("gamma"));
  EXPECT_EQ(view.cursor_line(), 1);
  EXPECT_EQ(view.cursor_column(), 5);
  EXPECT_FALSE(view.search("ALPHA"));  // case as typed
  // A failed search must leave the cursor where the last good one put it.
  EXPECT_EQ(view.cursor_line(), 1);
  EXPECT_FALSE(view.search(""));
}

TEST(TextView, GoToLineClampsAndBringsTheLineToTheTop) {
  const struct {
    long number;
    int line;
  } cases[] = {{5, 4}, {0, 0}, {-3, 0}, {99, 29}};
  for (const auto& c : cases) {
    TextView view(numbered_lines(30));
    view.set_size(10, 20);
    view.go_to_line(c.number);
    EXPECT_EQ(view.cursor_line(), c.line) << c.number;
    // The two checks after this ask only that the cursor is within the ten rows, not on which row.
    view.keep_cursor_visible();
    EXPECT_LE(view.top(), view.cursor_line());
    EXPECT_GT(view.top() + 10, view.cursor_line());
  }
}

TEST(TextView, TheStartAndTheEndOfTheText) {
  TextView view(numbered_lines(30));
  view.set_size(10, 20);
  view.move(scan::kDown);
  view.move(scan::kEnd);
  view.text_end();
  view.keep_cursor_visible();
  EXPECT_EQ(view.cursor_line(), 29);
  EXPECT_EQ(view.cursor_column(), 0);
  EXPECT_EQ(view.top(), 20);  // the last page full
  view.text_start();
  view.keep_cursor_visible();
  EXPECT_EQ(view.cursor_line(), 0);
  EXPECT_EQ(view.top(), 0);
}

TEST(TextView, TheCursorGoesRightAsFarAsTheLongestLineShownOrNot) {
  // The longest line, out of the window, is longest once its tab and its
  // UTF-8 letter are shown.
  const std::string text = numbered_lines(30) + "tail\t" + std::string(40, '-') + "\xC3\xAB\r\n";
  const struct {
    Glyphs glyphs;
    int rights, column;
  } cases[] = {
      {Glyphs::kAsTheyAre, 60, 50}, {Glyphs::kDataText, 60, 49}, {Glyphs::kDataText, 20, 20}};
  for (const auto& c : cases) {
    TextView view(lines_in_memory(text), c.glyphs);
    view.set_size(10, 20);
    for (int i = 0; i < c.rights; ++i) view.move(scan::kRight);
    EXPECT_EQ(view.cursor_column(), c.column) << c.rights;
  }
}

TEST(TextView, SearchInAnyCaseFindsTheTextFarIntoALongLine) {
  // Places before, across and after a run of sixteen bytes, a near miss and
  // letters whose case bit alone differs ('@' and '`' beside 'G' and 'g').
  const std::string line = std::string(20, '.') + "Golx@`" + std::string(9, '.') + "gOl" +
                           std::string(30, '-') + "xGoLfy" + std::string(40, '.');
  const size_t place = line.find("GoLf");
  const struct {
    std::string text;
    bool found;
    size_t column;
  } cases[] = {{"golf", true, place}, {"GOLFY", true, place}, {"gol", true, 20},
               {"golfz", false, 0}, {"@`", true, 24}, {"`", true, 25}, {"lx@", true, 22}};
  for (const auto& c : cases) {
    TextView view("first\r\n" + line + "\r\n");
    view.set_size(5, 40);
    EXPECT_EQ(view.search(c.text, TextView::Case::kAny), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(view.cursor_line(), 1) << c.text;
      EXPECT_EQ(view.cursor_column(), static_cast<int>(c.column)) << c.text;
    }
  }
}

TEST(TextView, SearchInAnyCaseFindsEveryCaseOfTheLetters) {
  const struct {
    std::string text;
    TextView::Case letter_case;
    bool found;
    int line, column;
  } cases[] = {
      {"golf", TextView::Case::kAny, true, 1, 4},
      {"GOLF gti", TextView::Case::kAny, true, 1, 4},
      {"golf", TextView::Case::kAsTyped, true, 2, 0},
      {"GOLF", TextView::Case::kAsTyped, false, 0, 0},
      {"polo", TextView::Case::kAny, false, 0, 0},
      {"\x82T\x90", TextView::Case::kAny, false, 0, 0},  // letters beyond A to Z as typed
  };
  for (const auto& c : cases) {
    TextView view("\x82t\xE9\r\nThe Golf GTI\r\ngolf\r\n");
    view.set_size(5, 40);
    EXPECT_EQ(view.search(c.text, c.letter_case), c.found) << c.text;
    EXPECT_EQ(view.cursor_line(), c.line) << c.text;
    EXPECT_EQ(view.cursor_column(), c.column) << c.text;
    if (c.found) {
      EXPECT_EQ(view.match()->length, static_cast<int>(c.text.size()));
    }
  }
}

}  // namespace
}  // namespace textview
