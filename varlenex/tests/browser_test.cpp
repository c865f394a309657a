// The text viewer, the file chooser and reading documents.
#include "varlenex/browser.h"

#include <gtest/gtest.h>

#include "testing/key_script.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"
#include "testing/test_text.h"
#include "varlenex/palette.h"
#include "varlenex/windows.h"

namespace varlenex {
namespace {

using platform::Headless;
using testkit::crlf;
constexpr auto kAscii = testkit::Glyphs::kAscii;

std::string twelve_lines() {
  std::string text;
  for (int i = 1; i <= 12; ++i) {
    text += "line " + std::to_string(i) + (i == 4 || i == 10 ? " needle" : "") + "\r\n";
  }
  return text;
}

class VarlenexViewer : public ::testing::Test {
 protected:
  Headless machine;
  // Built from machine.platform, so it must stay declared after machine: members are constructed
  // in declaration order.
  Windows windows{machine.platform};

  void SetUp() override {
    // In the main window's colours; interior 5 x 28.
    windows.make_window(1, kPalette.main_window, kPalette.main_frame, " DOC ", 0, 0, 7, 30);
    windows.write_text("before");
  }
  void view(std::initializer_list<std::string_view> keys,
            const std::string& text = twelve_lines()) {
    machine.console.push(platform::keys(keys));
    testkit::run_until_keys_run_out([&] { view_text(windows, text); });
  }
};

TEST_F(VarlenexViewer, ShowsTheTextFromItsFirstLineWithTheKeySummary) {
  view({});
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+----------- DOC ------------+
|line 1                      |
|line 2                      |
|line 3                      |
|line 4 needle               |
|line 5                      |
+----------------------------+

















F2:Goto line    F3:Search    S-F10:Resize window    F10:End
)",
                                 kAscii));
  EXPECT_EQ(machine.attribute_at(24, 0), kPalette.key_line);
  EXPECT_EQ(machine.attribute_at(1, 1), kPalette.main_window);
}

TEST_F(VarlenexViewer, SearchPromptsAndMovesToTheNextPlaceGoingRound) {
  view({"F3", "nee"});
  EXPECT_EQ(machine.row(24), "F3: Search text, text: nee");
  EXPECT_EQ(machine.platform.screen().row(), 24);
  // The prompt "F3: Search text, text: " takes 23 columns and "nee" three more, so the cursor
  // waits at column 26.
  EXPECT_EQ(machine.platform.screen().col(), 26);

  view({"F3", "needle", "F3"});
  // The first place is on the screen already: the view stays, the cursor
  // and the highlight go there.
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+----------- DOC ------------+
|line 1                      |
|line 2                      |
|line 3                      |
|line 4 needle               |
|line 5                      |
+----------------------------+

















F2:Goto line    F3:Search    S-F10:Resize window    F10:End
)",
                                 kAscii));
  EXPECT_EQ(machine.platform.screen().row(), 4);
  EXPECT_EQ(machine.platform.screen().col(), 8);
  EXPECT_EQ(machine.attribute_at(4, 8), reversed(kPalette.main_window));
  EXPECT_EQ(machine.attribute_at(4, 13), reversed(kPalette.main_window));
  EXPECT_EQ(machine.attribute_at(4, 14), kPalette.main_window);

  view({"F3", "needle", "F3", "F3", "F3"});  // F3 again offers the text typed before
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+----------- DOC ------------+
|line 10 needle              |
|line 11                     |
|line 12                     |
|                            |
|                            |
+----------------------------+

















F2:Goto line    F3:Search    S-F10:Resize window    F10:End
)",
                                 kAscii));
  view({"F3", "needle", "F3", "F3", "F3", "F3", "F3"});
  EXPECT_EQ(testkit::rows_of(machine, kAscii)[1], "|line 4 needle               |")
      << "round to the start";
}

TEST_F(VarlenexViewer, SearchThatFindsNothingBeeps) {
  view({"F3", "haystack", "F3"});
  EXPECT_EQ(machine.console.beeps(), 1);
  EXPECT_EQ(testkit::rows_of(machine, kAscii)[1].substr(1, 6), "line 1");
}

TEST_F(VarlenexViewer, GoesToALineAndPages) {
  const struct {
    std::initializer_list<std::string_view> keys;
    std::string first_row;
  } cases[] = {
      {{"F2", "11", "Enter"}, "line 11"},
      {{"F2", "3", "F2"}, "line 1"},  // line 3 is on the screen: the view stays
      {{"F2", "99", "Enter"}, "line 12"},
      {{"PgDn"}, "line 6"},
      {{"PgDn", "PgDn", "PgDn"}, "line 8"},
      {{"PgDn", "PgDn", "PgUp"}, "line 3"},
      {{"Down", "Down", "Down", "Down", "Down"}, "line 2"},
      {{"Down", "Down", "Down", "Down", "Down", "Up", "Up", "Up", "Up", "Up", "Up"}, "line 1"},
  };
  for (const auto& c : cases) {
    view(c.keys);
    EXPECT_EQ(testkit::rows_of(machine, kAscii)[1].substr(1, c.first_row.size() + 1),
              c.first_row + " ")
        << ::testing::PrintToString(std::vector(c.keys));
  }
}

TEST_F(VarlenexViewer, EndsWithF10OrEscAndGivesTheWindowBack) {
  for (const char* end : {"F10", "Esc"}) {
    // Pushed directly instead of through view(), because view_text has to return by itself on the
    // end key.
    machine.console.push(platform::keys({"PgDn", "F3", "needle", "F3", end}));
    view_text(windows, twelve_lines());
    EXPECT_TRUE(machine.console.script_empty());
    EXPECT_TRUE(testkit::screen_is(machine, R"(
+----------- DOC ------------+
|before                      |
|                            |
|                            |
|                            |
|                            |
+----------------------------+
)",
                                   kAscii))
        << end;
    EXPECT_EQ(windows.cursor_column(), 6);
  }
}

TEST_F(VarlenexViewer, ShiftF10ResizesTheWindowUntilTheViewerEnds) {
  // Up takes away one row and each Left one column, so 7 by 30 becomes 6 by 28 with an interior of
  // 4 by 26.
  view({"ShiftF10", "Up", "Left", "Left", "Enter"});
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+---------- DOC -----------+
|line 1                    |
|line 2                    |
|line 3                    |
|line 4 needle             |
+--------------------------+


















F2:Goto line    F3:Search    S-F10:Resize window    F10:End
)",
                                 kAscii));
}

TEST_F(VarlenexViewer, ResizedWindowGetsItsSizeBackWhenTheViewerEnds) {
  machine.console.push(platform::keys({"ShiftF10", "Up", "Esc", "Esc"}));
  view_text(windows, twelve_lines());
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+----------- DOC ------------+
|before                      |
|                            |
|                            |
|                            |
|                            |
+----------------------------+
)",
                                 kAscii));
  EXPECT_EQ(windows.outer_height(), 7);
  EXPECT_EQ(windows.outer_width(), 30);
}

TEST_F(VarlenexViewer, ExpandsTabsAndScrollsSideways) {
  // The line is wider than the 28 interior columns, so the view shifts right until the place
  // behind the text is visible: 24 x's, END and one blank make 28.
  view({"End", "Right"}, "a\tb" + std::string(40, 'x') + "END\r\n");
  EXPECT_EQ(testkit::rows_of(machine, kAscii)[1], "|xxxxxxxxxxxxxxxxxxxxxxxxEND |");
}

class VarlenexFiles : public VarlenexViewer {
 protected:
  testkit::InTempDir directory;
};

TEST_F(VarlenexFiles, DocumentEndsAtItsEndOfFileMark) {
  directory.dir().write("MARK.ASC", "first\r\nsecond\r\n\x1a\r\nhidden\r\n");
  // The file was written with a name in capitals and is found by the same name in small letters.
  // The text stops before the 0x1a byte.
  EXPECT_EQ(read_file_text("mark.asc"), std::optional<std::string>("first\r\nsecond\r\n"));
  EXPECT_FALSE(read_file_text("NONE.ASC").has_value());
  machine.console.push(platform::keys({"Down", "Down", "Down"}));
  testkit::run_until_keys_run_out([&] { show_document(windows, "MARK.ASC"); });
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+----------- DOC ------------+
|first                       |
|second                      |
|                            |
|                            |
|                            |
+----------------------------+

















F2:Goto line    F3:Search    S-F10:Resize window    F10:End
)",
                                 kAscii));
  EXPECT_FALSE(show_document(windows, "NONE.ASC"));
}

class VarlenexChooser : public VarlenexFiles {
 protected:
  // Replaces the viewer's SetUp without calling it, so no DOC window is made. With its corner at
  // row 10 and column 10, this window has its first interior row on screen row 11 and is 58
  // columns wide inside.
  void SetUp() override {
    windows.make_window(10, 0x07, 0x07, " PICK ", 10, 10, 10, 60);
    for (const char* name : {"b.ASC", "A.asc", "AA-HELP.ASC", "c.OTP", "notes.txt", "ZZ.ASC"})
      directory.dir().write(name, "x");
  }
  std::optional<std::string> choose(std::initializer_list<std::string_view> keys,
                                    const std::string& pattern) {
    machine.console.push(platform::keys(keys));
    return choose_file(windows, pattern);
  }
};

TEST_F(VarlenexChooser, ListsMatchingNamesSortedWithTheKeySummary) {
  machine.console.push(platform::keys({"Right"}));
  testkit::run_until_keys_run_out([&] { choose_file(windows, "*.ASC"); });
  const std::vector<std::string> rows = testkit::rows_of(machine, kAscii);
  EXPECT_EQ(rows[11], "          | A.asc         AA-HELP.ASC   ZZ.ASC        b.ASC          |");
  EXPECT_EQ(rows[12], "          |                                                          |");
  EXPECT_EQ(rows[24],
            "Return:Accept name   Cursor keys:Select name   S-F10:Resize window   Esc:Abort");
  EXPECT_EQ(machine.attribute_at(11, 24), kPalette.browser);
  EXPECT_EQ(machine.attribute_at(11, 25), kPalette.highlight);
  EXPECT_EQ(machine.attribute_at(11, 38), kPalette.highlight);
  EXPECT_EQ(machine.attribute_at(11, 39), kPalette.browser);
}

// The selection does not wrap: four Rights among four names stay on the last one. A pattern that
// matches nothing returns without reading a key.
TEST_F(VarlenexChooser, GivesTheChosenNameOrNothing) {
  const struct {
    std::initializer_list<std::string_view> keys;
    std::string pattern;
    std::optional<std::string> expected;
  } cases[] = {
      {{"Enter"}, "*.ASC", "A.asc"},
      {{"Right", "Enter"}, "*.asc", "AA-HELP.ASC"},
      {{"Right", "Right", "Right", "Right", "Enter"}, "*.ASC", "b.ASC"},
      {{"Right", "Left", "Left", "Enter"}, "*.ASC", "A.asc"},
      {{"End", "Enter"}, "*.ASC", "b.ASC"},
      {{"Enter"}, "*.otp", "c.OTP"},
      {{"Right", "Esc"}, "*.ASC", std::nullopt},
      {{}, "*.XYZ", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose(c.keys, c.pattern), c.expected) << c.pattern;
    EXPECT_TRUE(machine.console.script_empty());
    EXPECT_EQ(testkit::rows_of(machine, kAscii)[11],
              "          |                                                          |");
    EXPECT_EQ(machine.row(24), "");
  }
}

TEST_F(VarlenexChooser, ListsAtMost250Names) {
  for (int i = 0; i < 260; ++i) {
    char name[16];
    // Zero padding makes name order equal number order, and capital F sorts ahead of c.OTP, so the
    // 250th name is F249.OTP.
    std::snprintf(name, sizeof name, "F%03d.OTP", i);
    directory.dir().write(name, "x");
  }
  EXPECT_EQ(choose({"End", "Enter"}, "*.OTP"), std::optional<std::string>("F249.OTP"));
  // Four cells of 14 columns fit the 58-column interior, which has eight rows, so PgDn advances 32
  // names and Down four more: F036.
  EXPECT_EQ(choose({"PgDn", "Down", "Enter"}, "*.OTP"), std::optional<std::string>("F036.OTP"));
}

}  // namespace
}  // namespace varlenex
