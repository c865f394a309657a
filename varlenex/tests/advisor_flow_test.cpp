// Whole runs of the advisor on the headless machine: the main menu, the
// exit prompt, loading, consultations with explanations, and the browsers.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/key_script.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"
#include "testing/test_text.h"
#include "varlenex/advisor.h"
#include "varlenex/advisor_windows.h"
#include "varlenex/knowledge_base.h"
#include "varlenex/palette.h"
#include "varlenex/windows.h"

namespace varlenex {
namespace {

using platform::Headless;
using testkit::crlf;
using testkit::rows_are;
// Frames are compared as +, - and |, the characters used in the pictures below.
constexpr auto kAscii = testkit::Glyphs::kAscii;

// Screen row 0 when no menu covers it. Where the answer menu does, a test keeps the first 73
// characters and adds the menu's 7 to get 80 again.
const std::string kMainTopEdge =
    "+-------------------------------- VARLENEX 91 ---------------------------------+";
// The interior of the main window is 78 wide: 80 columns less one frame column on each side.
const std::string kHyphens(78, '-');

// The main window under the main menu, as the program starts.
constexpr std::string_view kMainMenu = R"(
+-------------------------------- VARLENEX 91 --------+------------------------+
|                                                     |LOAD Knowledge Base     |
|                                                     |CONSULT Knowledge Base  |
|                                                     |Browse HELP file        |
|                                                     |Browse DOC files        |
|                                                     |Browse SAMPLE output    |
|                                                     |Exit from VARLENEX      |
|                                                     +------------------------+
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
+------------------------------------------------------------------------------+
  Select option with arrow key
)";

// A small tree of categories. The root "Varlen-Stat (c)" leads to GROUPS if condition 10 holds and
// to ONE VARIABLE if 11 holds. GROUPS splits on 20 and its negation 21, and rule 5 has no
// conditions, so ONE VARIABLE goes on to the histogram without another question. The key scripts
// below count on this order of rules, since it sets the order of the questions.
const std::string kKnowledgeBase = crlf({
    R"~(rule(1,"Varlen-Stat (c)","GROUPS",[10]))~",
    R"~(rule(2,"Varlen-Stat (c)","ONE VARIABLE",[11]))~",
    R"~(rule(3,"GROUPS","PAIRED T-TEST",[20]))~",
    R"~(rule(4,"GROUPS","UNPAIRED T-TEST",[21]))~",
    R"~(rule(5,"ONE VARIABLE","HISTOGRAM report",[]))~",
    R"~(cond(10,"you compare groups"))~",
    R"~(cond(11,"you describe one variable"))~",
    R"~(cond(20,"the data are paired"))~",
    R"~(cond(21,"not the data are paired"))~",
});

class VarlenexAdvisor : public ::testing::Test {
 protected:
  testkit::InTempDir directory;
  std::unique_ptr<Headless> machine_ = std::make_unique<Headless>();
  // Bound to the object owned by the line above, so it must stay declared after it.
  Headless& machine = *machine_;

  // Runs before each test body, so a test can overwrite or remove one of these files before it
  // starts the program.
  void SetUp() override {
    directory.dir().write("VARLEN.DBA", kKnowledgeBase);
    directory.dir().write("AA-TERMS.ASC", crlf({"GLOSSARY", "paired: measured twice"}));
    // UNPAIRED T-TEST has to stand before PAIRED T-TEST: the search test looks for the shorter
    // name and expects to meet it first inside the longer one.
    directory.dir().write("AA-INDEX.ASC",
                          crlf({"SUMMARIES", "", "UNPAIRED T-TEST", "  two independent means", "",
                                "PAIRED T-TEST", "  two related means"}));
    directory.dir().write("AA-HELP.ASC",
                          crlf({"HOW TO USE THE ADVISOR", "Pick an item with the arrows."}));
    directory.dir().write("TTEST.ASC", crlf({"T-TESTS IN DETAIL"}));
    directory.dir().write("TTEST.OTP", crlf({"SAMPLE T-TEST OUTPUT"}));
  }

  // Runs the program on the machine until the script runs out: the screen
  // is then what the user sees while the program waits for the next key.
  void run_with(std::initializer_list<std::string_view> keys) {
    // Each call starts the program afresh at the main menu, on the same machine and directory. A
    // second script in one test must therefore repeat the keys that lead to the place it wants to
    // look at.
    machine.console.push(platform::keys(keys));
    testkit::run_until_keys_run_out([&] { run(machine.platform); });
  }
  // For scripts that make the program end by itself. The check for an empty script catches a
  // program that stops early and leaves keys unread; the status is handed back for the test to
  // compare.
  int run_to_end(std::initializer_list<std::string_view> keys) {
    machine.console.push(platform::keys(keys));
    const int status = run(machine.platform);
    EXPECT_TRUE(machine.console.script_empty());
    return status;
  }
  // Takes a new picture of the screen on each call, so the result is current. Rows count from 0 to
  // 24, with the status line at 24.
  std::string row(int screen_row) {
    return testkit::rows_of(machine, kAscii)[static_cast<size_t>(screen_row)];
  }
  // One row of the main window's interior, as a picture row with its frame.
  std::string main_row(int interior_row) { return row(interior_row + 1); }
  // Interior rows `first` to `last` of the main window, with their frame.
  testkit::Rows main_rows(int first, int last) {
    // Interior row r is screen row r + 1, and the end iterator points one past the last row. For 0
    // to 8 this takes screen rows 1 to 9, nine rows in all.
    const testkit::Rows all = testkit::rows_of(machine, kAscii);
    return testkit::Rows(all.begin() + first + 1, all.begin() + last + 2);
  }
  // Pads to 79 characters with the left bar included, then adds the right bar for a full row of
  // 80. Text longer than 78 characters would be cut by the resize.
  std::string framed(const std::string& text) {
    std::string line = "|" + text;
    line.resize(79, ' ');
    return line + "|";
  }
};

// LOAD, CONSULT, yes to "you compare groups", why at "the data are paired".
#define TO_THE_WHY "Enter", "Down", "Enter", "Enter", "Down", "Down", "Enter"

TEST_F(VarlenexAdvisor, StartsWithTheMainMenuOverTheMainWindow) {
  run_with({});
  EXPECT_TRUE(testkit::screen_is(machine, kMainMenu, kAscii));
  EXPECT_EQ(machine.attribute_at(0, 0), kPalette.main_frame);
  EXPECT_EQ(machine.attribute_at(0, 40), kPalette.main_frame);
  EXPECT_EQ(machine.attribute_at(10, 79), kPalette.main_frame);
  EXPECT_EQ(machine.attribute_at(23, 20), kPalette.main_frame);
  EXPECT_EQ(machine.attribute_at(5, 20), kPalette.main_window);
  EXPECT_EQ(machine.attribute_at(24, 0), kPalette.status_line);
  EXPECT_EQ(machine.attribute_at(24, 79), kPalette.status_line);
  EXPECT_EQ(machine.attribute_at(0, 54), kPalette.menu);
  for (int c = 55; c <= 78; ++c) {
    EXPECT_EQ(machine.attribute_at(1, c), kPalette.menu_bar) << c;
    EXPECT_EQ(machine.attribute_at(2, c), kPalette.menu) << c;
  }
}

TEST_F(VarlenexAdvisor, MakesItsWindowsInOrder) {
  Windows windows(machine.platform);
  make_start_windows(windows);
  EXPECT_EQ(windows.window_count(), 6);
  EXPECT_EQ(windows.active_number(), 9);
  EXPECT_TRUE(rows_are(machine, {}, kAscii)) << "the backdrop, made last, covers everything";
  const struct {
    int number, row, column, height, width;
    uint8_t attribute;
    bool framed;
  } cases[] = {{1, 0, 0, 24, 80, kPalette.main_window, true},
               {2, 14, 0, 10, 80, kPalette.answer_window, true},
               {3, 14, 0, 10, 80, kPalette.answer_window, true},
               {5, 0, 0, 4, 80, kPalette.top_window, false},
               {8, 24, 0, 1, 80, kPalette.status_line, false},
               {9, 0, 0, 25, 80, kPalette.backdrop, false}};
  for (const auto& c : cases) {
    windows.select_window(c.number);
    EXPECT_EQ(windows.outer_row(), c.row) << c.number;
    EXPECT_EQ(windows.outer_column(), c.column) << c.number;
    EXPECT_EQ(windows.outer_height(), c.height) << c.number;
    EXPECT_EQ(windows.outer_width(), c.width) << c.number;
    EXPECT_EQ(windows.screen_attribute(), c.attribute) << c.number;
    EXPECT_EQ(windows.framed(), c.framed) << c.number;
  }
  windows.select_window(2);
  EXPECT_EQ(row(14),
            "+------------------------------------ WHY -------------------------------------+");
  EXPECT_EQ(machine.attribute_at(14, 0), kPalette.answer_frame);
  windows.select_window(3);
  EXPECT_EQ(row(14),
            "+------------------------------------ WHAT ------------------------------------+");
}

// Down comes first to show that Esc gives the same result from any item, since the menu's escape
// value does not depend on the highlighted row. The menu is taken away, but the main window is
// still on the screen, unlike after a confirmed exit.
TEST_F(VarlenexAdvisor, EscInTheMainMenuEndsAtOnce) {
  EXPECT_EQ(run_to_end({"Down", "Esc"}), 0);
  EXPECT_EQ(main_row(0), framed(""));
}

TEST_F(VarlenexAdvisor, ExitEndsOnlyOnALowerCaseY) {
  run_with({"Down", "Down", "Down", "Down", "Down", "Enter", "Y"});
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+-------------------------------- VARLENEX 91 --------+------------------------+
|Are you sure? (y or n) Y                             |LOAD Knowledge Base     |
|                                                     |CONSULT Knowledge Base  |
|                                                     |Browse HELP file        |
|                                                     |Browse DOC files        |
|                                                     |Browse SAMPLE output    |
|                                                     |Exit from VARLENEX      |
|                                                     +------------------------+
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
+------------------------------------------------------------------------------+
  Select option with arrow key
)",
                                 kAscii));
  EXPECT_EQ(machine.attribute_at(1, 1), kPalette.main_window);

  EXPECT_EQ(run_to_end({"Down", "Down", "Down", "Down", "Down", "Enter", "n", "End", "Down", "Down",
                        "Down", "Down", "Down", "Enter", "y"}),
            0);
  // The main window is gone; the status line and the blank backdrop stay.
  EXPECT_TRUE(testkit::screen_is(machine, R"(
























  Select option with arrow key
)",
                                 kAscii));
}

// The first message is on interior row 1 and the second on row 4, so a load writes on from where
// the last one stopped. The main window is not cleared between two loads, and the menu stays over
// its right side.
TEST_F(VarlenexAdvisor, LoadConfirmsAndTextAccumulates) {
  run_with({"Enter", "Enter"});
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+-------------------------------- VARLENEX 91 --------+------------------------+
|                                                     |LOAD Knowledge Base     |
| Knowledge Base [VARLEN.DBA] is now in memory.       |CONSULT Knowledge Base  |
|                                                     |Browse HELP file        |
|                                                     |Browse DOC files        |
| Knowledge Base [VARLEN.DBA] is now in memory.       |Browse SAMPLE output    |
|                                                     |Exit from VARLENEX      |
|                                                     +------------------------+
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
+------------------------------------------------------------------------------+
  Select option with arrow key
)",
                                 kAscii));
}

TEST_F(VarlenexAdvisor, FailedLoadWritesNothing) {
  // One extra line end after the last fact is enough to make the load fail. The screen must then
  // equal the start screen, with neither a confirmation nor an error text in the main window.
  directory.dir().write("VARLEN.DBA", kKnowledgeBase + "\r\n");
  run_with({"Enter"});
  EXPECT_TRUE(testkit::screen_is(machine, kMainMenu, kAscii));
}

// CONSULT is chosen without a LOAD, so there are no rules to lead down from the root and no
// question to ask. The root itself is recommended at once, and the script ends at the prompt that
// follows.
TEST_F(VarlenexAdvisor, ConsultationOnAnEmptyKnowledgeBaseRecommendsTheRoot) {
  run_with({"Down", "Enter"});
  EXPECT_TRUE(rows_are(main_rows(0, 8), testkit::picture_rows(R"(
|                                                                              |
|        Welcome to a VARLENEX CONSULTATION to help you select a               |
|   Varlen-Stat procedure. Use menu at right to answer each question. ->       |
|------------------------------------------------------------------------------|
|                                                                              |
|                                                                              |
|I think you may want to run: Varlen-Stat (c)                                  |
|                                                                              |
|Was this helpful ? (enter y or n)                                             |
)")));
}

TEST_F(VarlenexAdvisor, QuestionShowsTheAnswerMenuAtTheTopRight) {
  run_with({"Enter", "Down", "Enter", "Down"});
  EXPECT_EQ(row(0), kMainTopEdge.substr(0, 73) + "+-----+");
  EXPECT_EQ(row(1), framed("").substr(0, 73) + "|yes  |");
  EXPECT_EQ(
      row(2),
      framed("        Welcome to a VARLENEX CONSULTATION to help you select a").substr(0, 73) +
          "|no   |");
  EXPECT_EQ(row(3),
            framed("   Varlen-Stat procedure. Use menu at right to answer each question. ->")
                    .substr(0, 73) +
                "|why  |");
  EXPECT_EQ(row(4), "|" + kHyphens.substr(0, 72) + "+-----+");
  EXPECT_EQ(main_row(5), framed("Is it true that you compare groups?"));
  EXPECT_EQ(machine.attribute_at(2, 74), kPalette.menu_bar);
  EXPECT_EQ(row(24), "  Select option with arrow key");
}

TEST_F(VarlenexAdvisor, WhyShowsTheRuleAndTheHistoryInTheWhyWindow) {
  run_with({TO_THE_WHY});
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+-------------------------------- VARLENEX 91 ---------------------------------+
|                                                                              |
|        Welcome to a VARLENEX CONSULTATION to help you select a               |
|   Varlen-Stat procedure. Use menu at right to answer each question. ->       |
|------------------------------------------------------------------------------|
|                                                                              |
|Is it true that you compare groups? yes                                       |
|Is it true that the data are paired?                                          |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
|                                                                              |
+------------------------------------ WHY -------------------------------------+
|I try to show that: GROUPS is a PAIRED T-TEST                                 |
|By using rule number 3                                                        |
| Rule 3: GROUPS is a PAIRED T-TEST                                            |
|     if the data are paired                                                   |
|I have shown that: Varlen-Stat (c) is a GROUPS                                |
|By using rule number 1:                                                       |
|                                                                              |
| Rule 1: Varlen-Stat (c) is a GROUPS                                          |
+------------------------------------------------------------------------------+
F2:Goto line    F3:Search    S-F10:Resize window    F10:End
)",
                                 kAscii));
  EXPECT_EQ(machine.attribute_at(15, 1), kPalette.answer_window);
  EXPECT_EQ(machine.attribute_at(14, 0), kPalette.answer_frame);

  run_with({TO_THE_WHY, "PgDn"});
  EXPECT_EQ(row(22), framed("     if you compare groups")) << "the rest scrolls into view";
}

TEST_F(VarlenexAdvisor, GlossaryFollowsInTheWhatWindowThenTheAnswerMenu) {
  run_with({TO_THE_WHY, "Esc"});
  EXPECT_EQ(row(14),
            "+------------------------------------ WHAT ------------------------------------+");
  EXPECT_EQ(row(15), framed("GLOSSARY"));
  EXPECT_EQ(row(16), framed("paired: measured twice"));
  EXPECT_EQ(row(24), "F2:Goto line    F3:Search    S-F10:Resize window    F10:End");

  run_with({TO_THE_WHY, "Esc", "F10"});
  EXPECT_EQ(row(24), "   Use Arrow Keys To Select Option");
  EXPECT_EQ(machine.attribute_at(24, 3), kPalette.status_line);
  EXPECT_EQ(row(1), framed("").substr(0, 73) + "|yes  |");
  EXPECT_EQ(main_row(6), framed("Is it true that the data are paired?"))
      << "the main window is in front again";
  EXPECT_EQ(row(15), framed(""));

  // A second why shows the same explanation.
  run_with({TO_THE_WHY, "Esc", "Esc", "Down", "Down", "Enter"});
  EXPECT_EQ(row(15), framed("I try to show that: GROUPS is a PAIRED T-TEST"));
  EXPECT_EQ(row(22), framed(" Rule 1: Varlen-Stat (c) is a GROUPS"));
}

// Two windows were opened and left between the question and its answer, yet the yes must land on
// the question's own row, 6, and not where the cursor was last. PAIRED T-TEST heads no other rule,
// so the chain ends there and it is recommended.
TEST_F(VarlenexAdvisor, AnswerAfterAnExplanationIsWrittenAfterTheQuestion) {
  run_with({TO_THE_WHY, "Esc", "Esc", "Enter"});
  EXPECT_TRUE(rows_are(main_rows(6, 10), testkit::picture_rows(R"(
|Is it true that the data are paired? yes                                      |
|                                                                              |
|I think you may want to run: PAIRED T-TEST                                    |
|                                                                              |
|Was this helpful ? (enter y or n)                                             |
)")));
  EXPECT_EQ(row(24), "   Use Arrow Keys To Select Option") << "kept until the main menu comes back";
}

TEST_F(VarlenexAdvisor, HelpfulThenTheSummaryInTheIndex) {
  run_with({TO_THE_WHY, "Esc", "Esc", "Enter", "y", "y"});
  EXPECT_TRUE(rows_are(main_rows(10, 18), testkit::picture_rows(R"(
|Was this helpful ? (enter y or n) y                                           |
|       Glad to be of help!                                                    |
|                                                                              |
|Want to look up summary of PAIRED T-TEST ? (enter y or n) y                   |
|                                                                              |
|     When NEW screen appears, press F3 and type CAPITALIZED                   |
|          KEY WORD or WORDS from recommended procedure.                       |
|           Then press F3 again. NOW press ANY key!!                           |
|                                                                              |
)")));

  run_with({TO_THE_WHY, "Esc", "Esc", "Enter", "y", "y", "Down"});
  EXPECT_EQ(main_row(0), framed("SUMMARIES"));
  EXPECT_EQ(main_row(2), framed("UNPAIRED T-TEST"));
  EXPECT_EQ(main_row(7), framed(""));
  EXPECT_EQ(row(24), "F2:Goto line    F3:Search    S-F10:Resize window    F10:End");

  run_with({TO_THE_WHY, "Esc", "Esc", "Enter", "y", "y", "Down", "F3", "PAIRED T-TEST", "F3", "F3",
            "F3"});
  // UNPAIRED T-TEST holds the text first; F3 again goes on to the next place.
  EXPECT_EQ(main_row(0), framed("SUMMARIES")) << "both places are on the screen: the view stays";
  EXPECT_EQ(machine.platform.screen().row(), 6);
  EXPECT_EQ(machine.platform.screen().col(), 1);
  EXPECT_EQ(machine.attribute_at(6, 1), reversed(kPalette.main_window));
  EXPECT_EQ(machine.attribute_at(3, 3), kPalette.main_window);

  // Leaving the index ends the consultation; the transcript is back.
  run_with({TO_THE_WHY, "Esc", "Esc", "Enter", "y", "y", "Down", "F10"});
  EXPECT_EQ(main_row(17), framed("           Then press F3 again. NOW press ANY key!!"));
  EXPECT_EQ(row(24), "  Select option with arrow key");
  EXPECT_EQ(row(1), framed("").substr(0, 54) + "|LOAD Knowledge Base     |");
}

TEST_F(VarlenexAdvisor, SummaryDeclinedOrMissing) {
  // A no skips the instructions and the wait, so the closing message comes right under the
  // question and the main menu follows without another key.
  run_with({TO_THE_WHY, "Esc", "Esc", "Enter", "y", "n"});
  EXPECT_EQ(main_row(13), framed("Want to look up summary of PAIRED T-TEST ? (enter y or n) n"));
  EXPECT_EQ(main_row(14), framed("    That's OK. Try another Consultation!"));
  EXPECT_EQ(row(1), framed("").substr(0, 54) + "|LOAD Knowledge Base     |");

  // With the index gone the user still sees the instructions and presses a key, here Space. Then
  // the message for a declined summary is written instead of opening a browser.
  std::filesystem::remove("AA-INDEX.ASC");
  run_with({TO_THE_WHY, "Esc", "Esc", "Enter", "y", "y", "Space"});
  EXPECT_TRUE(rows_are(main_rows(17, 19), testkit::picture_rows(R"(
|           Then press F3 again. NOW press ANY key!!                           |
|                                                                              |
|    That's OK. Try another Consultation!                                      |
)")));
}

TEST_F(VarlenexAdvisor, UpperCaseYAtHelpfulCountsAsNoAndReloads) {
  // After the load, the two last Enters answer yes to both questions, which gives a
  // recommendation. The capital Y is then echoed but handled like a no.
  run_with({"Enter", "Down", "Enter", "Enter", "Enter", "Y"});
  // The knowledge base is loaded again and confirms it here. Rows 10 to 13 lie below the main
  // menu, which reaches down to interior row 6, so full rows can be compared.
  EXPECT_TRUE(rows_are(main_rows(10, 13), testkit::picture_rows(R"(
|Was this helpful ? (enter y or n) Y                                           |
|       Try another Consultation!                                              |
| Knowledge Base [VARLEN.DBA] is now in memory.                                |
|                                                                              |
)")));
  EXPECT_EQ(main_row(14), framed("")) << "no summary offer";
  EXPECT_EQ(row(24), "  Select option with arrow key");
}

// A no to both conditions under the root leaves no branch to follow. The questions about paired
// data are not asked, because GROUPS has already failed. No helpful prompt appears, and the reload
// happens without any key from the user.
TEST_F(VarlenexAdvisor, NoChainGivesTheSorryEndingAndAReload) {
  run_with({"Enter", "Down", "Enter", "Down", "Enter", "Down", "Enter"});
  // The main menu is back over the right of these two rows.
  EXPECT_EQ(main_row(5).substr(0, 54),
            framed("Is it true that you compare groups? no").substr(0, 54));
  EXPECT_EQ(main_row(6).substr(0, 54),
            framed("Is it true that you describe one variable? no").substr(0, 54));
  // From interior row 7 on nothing is hidden, as the menu's bottom edge is on screen row 7, which
  // is interior row 6.
  EXPECT_TRUE(rows_are(main_rows(7, 10), testkit::picture_rows(R"(
|                                                                              |
|Sorry, can't recognize these specs. Try again.                                |
|                                                                              |
| Knowledge Base [VARLEN.DBA] is now in memory.                                |
)")));
}

// Esc is not taken as a no or as a way back to the main menu: the whole program ends with status
// 0. The open question stays on the screen without an answer.
TEST_F(VarlenexAdvisor, EscInTheAnswerMenuEndsTheProgram) {
  EXPECT_EQ(run_to_end({"Enter", "Down", "Enter", "Enter", "Esc"}), 0);
  EXPECT_EQ(main_row(6), framed("Is it true that the data are paired?"));
}

TEST_F(VarlenexAdvisor, AnswersAreClearedWhenTheNextConsultationBegins) {
  // Helpful, summary declined: the answers stay until the next CONSULT.
  run_with({"Enter", "Down", "Enter", "Down", "Enter", "Enter", "y", "n", "Down", "Enter"});
  EXPECT_EQ(main_row(5), framed("Is it true that you compare groups?"));
}

TEST_F(VarlenexAdvisor, AnswersInTheFileAreClearedBeforeTheFirstQuestion) {
  // The file itself carries answers to conditions 10 and 20. The script answers condition 10 with
  // no through the menu; had the stored no(10) counted, that question would not be on row 5 at
  // all.
  directory.dir().write("VARLEN.DBA", kKnowledgeBase + crlf({"no(10)", "yes(20)"}));
  run_with({"Enter", "Down", "Enter", "Down", "Enter"});
  EXPECT_EQ(main_row(5), framed("Is it true that you compare groups? no"));
  EXPECT_EQ(main_row(6), framed("Is it true that you describe one variable?"));
}

// Help is the third item, two Downs from the top. The file takes over the main window and the
// status line.
TEST_F(VarlenexAdvisor, HelpBrowserShowsTheHelpFileInTheMainWindow) {
  run_with({"Down", "Down", "Enter"});
  EXPECT_EQ(main_row(0), framed("HOW TO USE THE ADVISOR"));
  EXPECT_EQ(main_row(1), framed("Pick an item with the arrows."));
  EXPECT_EQ(row(24), "F2:Goto line    F3:Search    S-F10:Resize window    F10:End");
  // Leaving the browser must give back the start screen exactly, with the menu, the blank main
  // window and the old status line.
  run_with({"Down", "Down", "Enter", "Esc"});
  EXPECT_TRUE(testkit::screen_is(machine, kMainMenu, kAscii));
}

TEST_F(VarlenexAdvisor, DocumentChooserListsEveryAscFileAndEscLeavesNoWindow) {
  // The chooser lists names with the ending .ASC in alphabetical order, so the knowledge base and
  // the .OTP file of the same directory do not appear. Its box covers rows 10 to 19, below the
  // main menu.
  run_with({"Down", "Down", "Down", "Enter"});
  EXPECT_EQ(row(10),
            "|         +---- SELECT DETAILED DOC (.ASC) FILE or <Esc> to EXIT ----+         |");
  EXPECT_EQ(row(11),
            "|         | AA-HELP.ASC   AA-INDEX.ASC  AA-TERMS.ASC  TTEST.ASC      |         |");
  EXPECT_EQ(row(19),
            "|         +----------------------------------------------------------+         |");
  EXPECT_EQ(row(24),
            "Return:Accept name   Cursor keys:Select name   S-F10:Resize window   Esc:Abort");

  // Opens and leaves the chooser three times in one run, so a window left behind by any round
  // would show in the picture. Each round needs three Downs, because the menu starts on its first
  // item again.
  run_with({"Down", "Down", "Down", "Enter", "Esc", "Down", "Down", "Down", "Enter", "Esc", "Down",
            "Down", "Down", "Enter", "Esc"});
  EXPECT_TRUE(testkit::screen_is(machine, kMainMenu, kAscii));

  // Unlike the menu, the chooser acts on End: it goes to the last name, TTEST.ASC, which Enter
  // then opens in the main window.
  run_with({"Down", "Down", "Down", "Enter", "End", "Enter"});
  EXPECT_EQ(main_row(0), framed("T-TESTS IN DETAIL"));
}

TEST_F(VarlenexAdvisor, SampleChooserShowsOutputFiles) {
  run_with({"Down", "Down", "Down", "Down", "Enter"});
  EXPECT_EQ(row(10),
            "|         +--- SELECT SAMPLE OUTPUT (.OTP) FILE or <Esc> to EXIT ----+         |");
  EXPECT_EQ(row(11),
            "|         | TTEST.OTP                                                |         |");
  // There is just one name, so Enter takes it without any movement.
  run_with({"Down", "Down", "Down", "Down", "Enter", "Enter"});
  EXPECT_EQ(main_row(0), framed("SAMPLE T-TEST OUTPUT"));

  // With no match the chooser does not wait for a key: the script ends with Enter and the main
  // menu is already back.
  std::filesystem::remove("TTEST.OTP");
  run_with({"Down", "Down", "Down", "Down", "Enter"});
  EXPECT_TRUE(testkit::screen_is(machine, kMainMenu, kAscii))
      << "no file: the chooser comes and goes";
}

TEST_F(VarlenexAdvisor, FatalErrorIsReportedAndEndsTheProgram) {
  // The two rules point at each other and have no conditions, so the search goes round without
  // asking anything until the depth limit stops it.
  directory.dir().write("VARLEN.DBA", crlf({R"~(rule(1,"Varlen-Stat (c)","A",[]))~",
                                            R"~(rule(2,"A","Varlen-Stat (c)",[]))~"}));
  run_with({"Enter", "Down", "Enter", "Enter"});
  // Looks for part of the row, so the test does not depend on how the message is framed or where
  // in the row it starts.
  EXPECT_NE(row(11).find("2002 Category tree too deep"), std::string::npos) << row(11);
  // The report takes the Space as its key, since run_to_end requires the whole script to be read.
  // The status is 1 here, while the other endings tested above give 0.
  EXPECT_EQ(run_to_end({"Enter", "Down", "Enter", "Space"}), 1);
}

}  // namespace
}  // namespace varlenex
