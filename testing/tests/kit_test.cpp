// The test kit itself: a picture comparison that passes only on the same
// screen, a golden comparer that keeps the actual text and updates on
// request, key scripts, and printed names for keys and cells.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "testing/files.h"
#include "testing/golden.h"
#include "testing/key_script.h"
#include "testing/printers.h"
#include "testing/screen_picture.h"
#include "testing/table_cases.h"

namespace {

using platform::Cell;
using platform::Key;
using platform::TextScreen;

TEST(TestKitPicture, RowsAreTheLinesBetweenTheFirstAndLastLineBreak) {
  struct Case {
    std::string picture;
    testkit::Rows rows;
  };
  // One line break is dropped at each end and no more, so the second case keeps an empty row on
  // both sides of x. Spaces at the end of a row go, those at its start stay.
  const std::vector<Case> cases = {
      {"\nab\n  cd  \n", {"ab", "  cd"}},
      {"\n\nx\n\n", {"", "x", ""}},
      {"one", {"one"}},
      {"", {}},
  };
  // The picture serves as the case's name, so a failure shows the input that caused it.
  testkit::for_each_case(
      cases, [](const Case& c) { return c.picture; },
      [](const Case& c) { EXPECT_EQ(testkit::picture_rows(c.picture), c.rows); });
}

TEST(TestKitPicture, MatchesTheScreenAndNamesTheRowAndColumnOfADifference) {
  platform::Headless h;
  auto& screen = h.platform.screen();
  screen.locate(0, 0);
  // The screen holds code page 437 bytes: DA, C4 and BF are the corner, dash and corner that the
  // picture writes in UTF-8.
  screen.print("\xDA\xC4\xBF");
  screen.locate(2, 3);
  screen.print("hello");
  EXPECT_TRUE(testkit::screen_is(screen, R"(
┌─┐

   hello
)"));
  // The same screen passes against plain ASCII when asked for, with + for the corners and - for
  // the line.
  EXPECT_TRUE(testkit::screen_is(h, "\n+-+\n\n   hello\n", testkit::Glyphs::kAscii));

  const auto differs = testkit::screen_is(screen, R"(
┌─┐

   help
)");
  ASSERT_FALSE(differs);
  const std::string message = differs.message();
  // The minus line is the picture and the plus line the screen. "help" and "hello" starting at
  // column 3 first differ at column 6, so the caret stands after 11 characters: five of row label
  // and six of text.
  EXPECT_NE(message.find("-  2|   help\n+  2|   hello\n           ^\n"), std::string::npos)
      << message;
  // Rows that match are printed too, which shows where on the screen the difference lies.
  EXPECT_NE(message.find("   0|┌─┐"), std::string::npos) << message;
  // A row the picture leaves out is blank; text there is a difference.
  EXPECT_FALSE(testkit::screen_is(screen, "\n┌─┐\n"));
  EXPECT_FALSE(testkit::rows_are({"a"}, {"a", "b"}));
  // Blank rows at the end and spaces at the end of a row do not count, so three rows equal one
  // here; the extra "b" above does count.
  EXPECT_TRUE(testkit::rows_are({"a", "", ""}, {"a  "}));
}

TEST(TestKitPicture, AttributesByRoleCheckOnlyTheLetteredCells) {
  TextScreen screen;
  const uint8_t highlight = platform::make_attribute(0, 7);
  const uint8_t item = platform::make_attribute(7, 1);
  screen.set_cell(1, 2, Cell{'A', highlight});
  screen.set_cell(1, 3, Cell{'B', item});
  // Each letter stands for one attribute. The 'n' is 0x07, which the cells never set in this test
  // are expected to have.
  const std::vector<testkit::Role> roles = {{'h', highlight}, {'i', item}, {'n', 0x07}};
  EXPECT_TRUE(testkit::attributes_are(screen, roles, "\nnnnn\nnnhi\n"));
  // A space in the picture means the cell is not checked: only column 2 of row 1 is looked at, and
  // the highlight there passes.
  EXPECT_TRUE(testkit::attributes_are(screen, roles, "\n\n  h\n"));
  const auto wrong = testkit::attributes_are(screen, roles, "\n\n  ii\n");
  ASSERT_FALSE(wrong);
  // The screen's attributes are turned back into letters for the message, with the unchecked cells
  // shown as well: column 2 is h where i was asked for.
  EXPECT_NE(std::string(wrong.message()).find("-  1|  ii\n+  1|nnhinn"), std::string::npos)
      << wrong.message();
  // 0x4E belongs to none of the roles, so the cell has no letter of its own and still must be
  // reported as different. The picture's three empty rows bring the n down to row 3.
  screen.set_cell(3, 0, Cell{'?', 0x4E});
  EXPECT_FALSE(testkit::attributes_are(screen, roles, "\n\n\n\nn\n"));
}

class TestKitGolden : public testkit::InTempDirTest {
 protected:
  // The variable belongs to the whole process. Left set, it would make later golden comparisons
  // write their file instead of checking it.
  void TearDown() override { unsetenv(testkit::kUpdateGolden); }
};

TEST_F(TestKitGolden, PassesOnlyOnTheSameBytes) {
  testkit::write_file("report.txt", "line 1\r\nline 2\r\n");
  EXPECT_TRUE(testkit::matches_golden("line 1\r\nline 2\r\n", "report.txt"));
  EXPECT_FALSE(testkit::file_exists("report.txt.actual"));
  // Line endings are part of the bytes: the same text with bare line feeds must fail. So must a
  // text that is one line shorter or one line longer.
  const auto lf_only = testkit::matches_golden("line 1\nline 2\n", "report.txt");
  ASSERT_FALSE(lf_only);
  EXPECT_NE(std::string(lf_only.message()).find("line 1"), std::string::npos) << lf_only.message();
  EXPECT_FALSE(testkit::matches_golden("line 1\r\n", "report.txt"));
  EXPECT_FALSE(testkit::matches_golden("line 1\r\nline 2\r\nline 3\r\n", "report.txt"));
}

TEST_F(TestKitGolden, KeepsTheActualTextBesideTheGoldenAndRemovesItOnceItPasses) {
  testkit::write_file("report.txt", "a\nb\nc\n");
  const auto result = testkit::matches_golden("a\nB\nc\n", "report.txt");
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("line 2"), std::string::npos) << result.message();
  EXPECT_EQ(testkit::read_file("report.txt.actual"), "a\nB\nc\n");
  // A mismatch writes to the .actual file alone and leaves the golden as it was.
  EXPECT_EQ(testkit::read_file("report.txt"), "a\nb\nc\n");
  // A later match takes the stale .actual away, so one that is still there belongs to a comparison
  // that failed.
  EXPECT_TRUE(testkit::matches_golden("a\nb\nc\n", "report.txt"));
  EXPECT_FALSE(testkit::file_exists("report.txt.actual"));
}

TEST_F(TestKitGolden, TheUpdateSwitchWritesTheGoldenFile) {
  // A golden that does not exist is a failure, not a first recording; the text is kept in the
  // .actual file until an update is asked for.
  EXPECT_FALSE(testkit::matches_golden("new\n", "missing.txt"));
  EXPECT_EQ(testkit::read_file("missing.txt.actual"), "new\n");
  setenv(testkit::kUpdateGolden, "1", 1);
  EXPECT_TRUE(testkit::matches_golden("new\n", "missing.txt"));
  EXPECT_EQ(testkit::read_file("missing.txt"), "new\n");
  EXPECT_FALSE(testkit::file_exists("missing.txt.actual"));
  setenv(testkit::kUpdateGolden, "0", 1);  // only 1 updates
  EXPECT_FALSE(testkit::matches_golden("other\n", "missing.txt"));
  EXPECT_EQ(testkit::read_file("missing.txt"), "new\n");
}

TEST(TestKitKeys, ScriptsPressTypeAndMark) {
  using testkit::KeyScript;
  // Drops the poll counts, so that scripts can be compared by their keys alone.
  auto keys_of = [](const KeyScript& script) {
    std::vector<Key> keys;
    for (const auto& k : script.keys()) keys.push_back(k.key);
    return keys;
  };
  const Key down = Key::extended(platform::scan::kDown), enter = Key::character(13),
            end = Key::extended(platform::scan::kEnd);
  // press takes a key's name and type takes letters, so "End" typed is E, n, d and not the End
  // key.
  EXPECT_EQ(keys_of(KeyScript().press("Down", 2).type("End")),
            (std::vector<Key>{down, down, Key::character('E'), Key::character('n'),
                              Key::character('d')}));
  // In the braced form a string that names a key is that key, and any other is typed: "End" gives
  // one key, "ab" gives two.
  EXPECT_EQ(keys_of(KeyScript{"End", "ab"}),
            (std::vector<Key>{end, Key::character('a'), Key::character('b')}));
  // The marking starts on item 1: Enter marks it, two Downs lead to item 3, Enter marks that, and
  // End finishes. With no items only End is left.
  EXPECT_EQ(keys_of(testkit::mark_items({1, 3})),
            (std::vector<Key>{enter, down, down, enter, end}));
  EXPECT_EQ(keys_of(testkit::mark_items({})), (std::vector<Key>{end}));
  const auto held = KeyScript{"Enter"}.after_polls("F1", 4).at_waits();
  ASSERT_EQ(held.keys().size(), 2u);
  // at_waits replaces the count of every key already in the script, including the 4 given to F1,
  // with one too large for polling to reach.
  EXPECT_GT(held.keys()[0].after_polls, 1000000);
  EXPECT_GT(held.keys()[1].after_polls, 1000000);
  EXPECT_EQ(KeyScript().after_polls("F1", 4).keys()[0].after_polls, 4);
  // A misspelt name throws; typing it as letters would hide the mistake in a script.
  EXPECT_THROW(KeyScript().press("Dwn"), std::invalid_argument);
}

TEST(TestKitKeys, TerminalBytesOfTheKeyNames) {
  EXPECT_EQ(testkit::terminal_keys({"Down", "Down", "Enter"}), "\x1b[B\x1b[B\r");
  // Names and typed text mix in one list. "90" names no key and goes out as it is, between the
  // sequences for F1 and Shift F10.
  EXPECT_EQ(testkit::terminal_keys({"F1", "90", "ShiftF10", "Esc"}), "\x1bOP90\x1b[21;2~\x1b");
  // Unlike press, this lookup does not throw for an unknown name but gives an empty string.
  EXPECT_EQ(testkit::terminal_key("Nothing"), "");
}

TEST(TestKitPrinting, KeysAndCellsPrintTheirNames) {
  struct Case {
    Key key;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {Key::extended(platform::scan::kDown), "Key{Down}"},
      {Key::extended(platform::scan::kF10), "Key{F10}"},
      {Key::character(13), "Key{Enter}"},
      {Key::character(' '), "Key{Space}"},
      {Key::character('y'), "Key{y}"},
      {Key::character(200), "Key{char 200}"},
      {Key::extended(99), "Key{scan 99}"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.printed; },
      [](const Case& c) {
        EXPECT_EQ(::testing::PrintToString(c.key), c.printed);
        const std::string name = platform::key_name(c.key);
        // Names with a space, "char 200" and "scan 99", are for display only and are not read
        // back. The space key is spelled "Space", so it takes part in the round trip like the
        // others.
        if (name.find(' ') == std::string::npos) {
          EXPECT_EQ(platform::key_from_name(name), c.key);
        }
      });
  EXPECT_EQ(::testing::PrintToString(Cell{'A', 0x1F}), "Cell{'A' 0x1F}");
  // A glyph outside ASCII is printed as its number, since the byte alone would not be valid UTF-8
  // in a log.
  EXPECT_EQ(::testing::PrintToString(Cell{0xC4, 0x70}), "Cell{char 0xC4 0x70}");
}

TEST(TestKitCases, AFailingCaseIsNamedWithItsInput) {
  const std::vector<std::string> cases = {"fine", "broken"};
  // The macro catches the failure and needs exactly one that holds this text, so "fine" must pass
  // and "broken" must fail. Cases count from 1, which makes the second one case 2.
  EXPECT_NONFATAL_FAILURE(testkit::for_each_case(
                              cases, [](const std::string& c) { return c; },
                              [](const std::string& c) { EXPECT_EQ(c, "fine"); }),
                          "case 2: \"broken\"");
}

}  // namespace
