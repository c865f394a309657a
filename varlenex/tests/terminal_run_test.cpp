// The real varlenex binary in a pseudo-terminal, read back through a
// terminal emulator: a consultation with an explanation, the summary index,
// and the end with the terminal given back.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/pty_screen.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace keys = testkit::keys;

class VarlenexTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(VARLENEX_DATA_DIR)) {
      std::filesystem::copy_file(entry.path(),
                                 std::filesystem::path(dir_.path()) / entry.path().filename());
    }
  }
  // Types `bytes` and waits until `text` shows.
  static void step(PtyScreen& s, std::string_view bytes, std::string_view text) {
    s.send(bytes);
    ASSERT_TRUE(s.shows(text));
  }
  testkit::TempDir dir_;
};

// Screen readers and braille displays follow the terminal's cursor: on the
// highlighted item of the main menu from the first frame, and after a move.
TEST_F(VarlenexTerminal, TheCursorStandsOnTheMenusHighlightedItem) {
  PtyScreen s(VARLENEX_BINARY, dir_.path());
  ASSERT_TRUE(s.shows("Select option with arrow key"));
  ASSERT_TRUE(s.settled());
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 55);
  s.send(keys::kDown);
  EXPECT_TRUE(s.settles([&] { return s.cursor_row() == 2 && s.cursor_col() == 55; },
                        "the cursor on CONSULT Knowledge Base"));
  s.send(keys::kEsc);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(VarlenexTerminal, ConsultsExplainsAndEndsWithTheTerminalRestored) {
  PtyScreen s(VARLENEX_BINARY, dir_.path());
  ASSERT_TRUE(s.shows("Select option with arrow key"));
  // The menu box takes columns 54 to 79 of rows 0 to 7 (24 characters of text and two edges) and
  // lies over the main window's top right corner. The main window ends at row 23, which leaves row
  // 24 for the prompt.
  EXPECT_TRUE(testkit::screen_is(s.rows(), R"(
┌──────────────────────────────── VARLENEX 91 ────────┌────────────────────────┐
│                                                     │LOAD Knowledge Base     │
│                                                     │CONSULT Knowledge Base  │
│                                                     │Browse HELP file        │
│                                                     │Browse DOC files        │
│                                                     │Browse SAMPLE output    │
│                                                     │Exit from VARLENEX      │
│                                                     └────────────────────────┘
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
└──────────────────────────────────────────────────────────────────────────────┘
  Select option with arrow key
)"));
  // Cell (10, 10) is blank main window, clear of the menu. Terminal colours number blue 4 and cyan
  // 6, while screen attributes such as 0x31 number them 1 and 3, so this also covers the
  // conversion between the two orders.
  const auto main_window = s.cell_colors(10, 10);  // blue on cyan
  EXPECT_EQ(main_window.fg.index, 4);
  EXPECT_EQ(main_window.bg.index, 6);
  // Row 1 is the first menu item, whose text starts at column 55, so the menu opens with LOAD
  // highlighted.
  const auto highlight = s.cell_colors(1, 60);  // black on light grey
  EXPECT_EQ(highlight.fg.index, 0);
  EXPECT_EQ(highlight.bg.index, 7);
  // Seen as true here, so that the check for false after the exit shows a real change.
  EXPECT_TRUE(s.alternate_screen());

  // Enter alone takes the highlighted first item, LOAD; one Down before it takes CONSULT.
  step(s, keys::kEnter, "Knowledge Base [VARLEN.DBA] is now in memory.");
  step(s, std::string(keys::kDown) + std::string(keys::kEnter),
       "Welcome to a VARLENEX CONSULTATION");
  // The welcome text and the question are waited for separately, because the picture compared next
  // needs both to be there.
  ASSERT_TRUE(s.shows("describe one variable on its own"));
  EXPECT_TRUE(testkit::screen_is(s.rows(), R"(
┌──────────────────────────────── VARLENEX 91 ───────────────────────────┌─────┐
│                                                                        │yes  │
│        Welcome to a VARLENEX CONSULTATION to help you select a         │no   │
│   Varlen-Stat procedure. Use menu at right to answer each question. -> │why  │
│------------------------------------------------------------------------└─────┘
│                                                                              │
│Is it true that you want to describe one variable on its own?                 │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
└──────────────────────────────────────────────────────────────────────────────┘
  Select option with arrow key
)"));

  // Answers count from the top of the yes, no, why menu for each question: Enter is yes, one Down
  // is no, two Downs are why.
  step(s, std::string(keys::kDown) + std::string(keys::kEnter), "compare groups or conditions");
  step(s, keys::kEnter, "there are exactly two groups");
  step(s, keys::kEnter, "the same or matched cases were measured");
  // Asking why does not answer the question. The pending one, about matched cases, is still open
  // after the two text windows below and gets its answer later.
  step(s, std::string(keys::kDown) + std::string(keys::kDown) + std::string(keys::kEnter),
       "I try to show that: TWO GROUPS is a PAIRED TWO GROUPS");
  EXPECT_EQ(s.row(14),
            "┌──────────────────────────────────── WHY ─────────────────────────────────────┐");
  EXPECT_EQ(s.row(17),
            "│ Rule 40: TWO GROUPS is a PAIRED TWO GROUPS                                   │");
  // This fact follows from the earlier yes to "exactly two groups", so the explanation shows what
  // is already settled as well as what is being tried.
  EXPECT_EQ(s.row(19),
            "│I have shown that: GROUP COMPARISON is a TWO GROUPS                           │");
  EXPECT_EQ(s.row(24), "F2:Goto line    F3:Search    S-F10:Resize window    F10:End");

  // Esc in the WHY text leads on to the WHAT text, whose top edge is on the same row 14; F10 then
  // goes back to the question.
  step(s, keys::kEsc, "GLOSSARY OF THE TERMS IN THE QUESTIONS");
  EXPECT_EQ(s.row(14),
            "┌──────────────────────────────────── WHAT ────────────────────────────────────┐");
  step(s, keys::kF10, "Use Arrow Keys To Select Option");

  // This Enter is the yes to the matched cases question that was interrupted by why, as row 9
  // shows further down.
  step(s, keys::kEnter, "the scores are only ranks");
  step(s, std::string(keys::kDown) + std::string(keys::kEnter),
       "the differences within each case look roughly normal");
  step(s, keys::kEnter, "I think you may want to run: PAIRED T-TEST");
  // Each question and its answer stay within the row; a two-line question
  // goes on after its own line break.
  EXPECT_EQ(s.row(9),
            "│Is it true that the same or matched cases were measured in each condition? yes│");
  EXPECT_EQ(s.row(11),
            "│Is it true that the differences within each case look roughly normal,         │");
  EXPECT_EQ(s.row(12),
            "│        or there are 30 or more cases? yes                                    │");
  step(s, "y", "Glad to be of help!");
  step(s, "y", "NOW press ANY key!!");
  step(s, " ", "SUMMARY INDEX OF THE VARLEN-STAT PROCEDURES");
  // F3 opens the search prompt, the text is typed into it, and a second F3 starts the search.
  step(s, keys::kF3, "F3: Search text, text:");
  step(s, "PAIRED T-TEST", "F3: Search text, text: PAIRED T-TEST");
  s.send(keys::kF3);
  // The prompt already shows the words PAIRED T-TEST, so waiting for them anywhere on the screen
  // would prove nothing. The test waits until they begin the first text row, which means the view
  // has moved to the match.
  ASSERT_TRUE(s.settles([&] { return s.row(1).starts_with("│PAIRED T-TEST"); },
                        "PAIRED T-TEST on the first row"));
  EXPECT_TRUE(s.row(2).starts_with("│   Compares two measurements of the same")) << s.row(2);

  step(s, keys::kF10, "Select option with arrow key");
  // Esc at the main menu ends the program without the "(y or n)" question that the Exit item asks.
  s.send(keys::kEsc);
  // The exit is awaited first, because the terminal's state counts as given back only once the
  // program has ended.
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.line_mode());
}

// Goes through the Exit item twice: the upper-case Y is echoed and leads back to the menu, the
// lower-case y ends the program with status 0.
TEST_F(VarlenexTerminal, ExitPromptTakesOnlyALowerCaseY) {
  PtyScreen s(VARLENEX_BINARY, dir_.path());
  ASSERT_TRUE(s.shows("Select option with arrow key"));
  std::string five_downs;
  // Exit is the sixth item, five steps below the first.
  for (int i = 0; i < 5; ++i) five_downs += keys::kDown;
  step(s, five_downs + std::string(keys::kEnter), "Are you sure? (y or n)");
  // Waiting for the echoed Y as well makes sure the key was taken by the prompt before the menu is
  // looked for.
  step(s, "Y", "Are you sure? (y or n) Y");
  ASSERT_TRUE(s.shows("LOAD Knowledge Base"));
  step(s, five_downs + std::string(keys::kEnter), "Are you sure? (y or n)");
  // Sent without step, since the program ends here and there is no further text to wait for.
  s.send("y");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.line_mode());
}

}  // namespace
