// The terminal console end to end: console_demo runs in a pseudo-terminal
// and its screen is read back through libvterm.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

using ptytest::picture;
using ptytest::PtyScreen;
namespace keys = ptytest::keys;

// Takes the glyph as a string because a box-drawing character is three bytes in UTF-8, which the
// fill constructor of std::string cannot repeat: 38 of them make 114 bytes but 38 columns. A count
// of zero or less gives an empty string.
std::string repeat(const std::string& glyph, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += glyph;
  return out;
}

const std::string kTop = "┌" + repeat("─", 38) + "┐";
// The box is 40 columns wide. Between the bars stand 22 columns of text and 16 spaces, which
// matches the 38 dashes of the top and bottom; a longer title needs fewer spaces.
const std::string kTitle = "│ Console demo ↓ ░░░ ☺♥" + std::string(16, ' ') + "│";
const std::string kBottom = "└" + repeat("─", 38) + "┘";
// The spacing matters: the labels begin at columns 0, 21, 32, 50 and 64, and the colour test reads
// its cells at just those columns of row 4.
const std::string kColours =
    "Yellow on blue       Reverse    White on red      Light green   Bright bg";
const std::string kPrompt = "Keys (Esc ends):";
// "Esc: end" occurs only here, not in the prompt's "Esc ends", so finding it means that the last
// row has arrived.
const std::string kLegend = " p: long pass  !: fail  Esc: end";

// The demo's first page, with `key_rows` from row 10 on.
std::vector<std::string> first_page(std::vector<std::string> key_rows = {}) {
  // Rows not set below stay empty and stand for blank lines. At most 14 key rows fit: they fill
  // rows 10 to 23, and a fifteenth would land on row 24 and be overwritten by the legend.
  std::vector<std::string> rows(25);
  rows[0] = kTop;
  rows[1] = kTitle;
  rows[2] = kBottom;
  rows[4] = kColours;
  rows[8] = kPrompt;
  for (size_t i = 0; i < key_rows.size(); ++i) rows[10 + i] = key_rows[i];
  rows[24] = kLegend;
  return rows;
}

// Each test starts its own demo process, so key numbers begin at 1 and no terminal state carries
// over. The screens are locals of the test bodies, so they are gone before the fixture destroys
// the directory they were given.
class TerminalConsolePty : public ::testing::Test {
 protected:
  PtyScreen start(const std::vector<std::string>& environment = {}, int rows = 25, int cols = 80) {
    return PtyScreen(CONSOLE_DEMO, dir_.path(), environment, rows, cols);
  }
  // Waits for the first page to be drawn in full.
  static void wait_for_page(PtyScreen& s) {
    // ASSERT_TRUE returns from this helper only: after a timeout the failure is recorded and the
    // calling test still goes on. The settle that follows lets output arrive that comes after the
    // legend, such as the cursor's final place.
    ASSERT_TRUE(s.wait_for_text("Esc: end")) << s.screen_text();
    s.settle();
  }
  // Tests put a NEXTPROG script in here for the demo to find at the hand-off; left empty, the
  // directory gives the case where the program is missing.
  testsupport::TempDir dir_;
};

TEST_F(TerminalConsolePty, DrawsTheBoxAsUtf8BoxDrawingAndPlacesTheCursor) {
  PtyScreen s = start();
  wait_for_page(s);
  EXPECT_EQ(picture(s.rows()), picture(first_page()));
  EXPECT_TRUE(s.alternate_screen());
  // Line mode must be off while the demo runs, or the terminal would hold keys back until Enter.
  EXPECT_FALSE(s.line_mode());
  EXPECT_TRUE(s.cursor_visible());
  // The prompt is on row 8 and takes 16 columns, 0 to 15; the cursor waits one blank further on,
  // at column 17.
  EXPECT_EQ(s.cursor_row(), 8);
  EXPECT_EQ(s.cursor_col(), 17);
}

// Indexes are in the terminal's order, where red and blue change places against the PC's. Yellow
// on blue is PC 14 on 1 and becomes 11 on 4 here.
struct ColourCase {
  int row, col;
  int fg, bg;  // palette index, -1 for the terminal's default
  bool bold, reverse;
};

void expect_colours(const PtyScreen& s, const std::vector<ColourCase>& cases,
                    const std::string& mode) {
  for (const auto& c : cases) {
    const auto colours = s.cell_colors(c.row, c.col);
    SCOPED_TRACE(mode + " cell " + std::to_string(c.row) + "," + std::to_string(c.col) + " '" +
                 s.cell_text(c.row, c.col) + "'");
    // A default colour is turned into -1 before its index is looked at, so that "no colour set"
    // and palette entry 0, black, stay different results.
    EXPECT_EQ(colours.fg.is_default ? -1 : colours.fg.index, c.fg);
    EXPECT_EQ(colours.bg.is_default ? -1 : colours.bg.index, c.bg);
    EXPECT_EQ(colours.bold, c.bold);
    EXPECT_EQ(colours.reverse, c.reverse);
  }
}

// Cells: box corner (0x07), yellow on blue, reverse (0 on 7), white on red,
// light green on black, black on bright white (the last of the 256 pairs).
TEST_F(TerminalConsolePty, ShowsPcColoursInEachColourMode) {
  testsupport::TempDir terminfo;
  // A 16-colour terminal with exactly 256 pairs: 0x07 takes pair 0.
  terminfo.write(
      "xterm-16.src",
      "xterm-16test|xterm with 16 colours,\n\tcolors#16, pairs#256, use=xterm-256color,\n");
  // The entry is compiled into its own directory, and only the mode that sets TERMINFO uses it. If
  // tic fails, the test stops here, since that mode would otherwise fail for a reason that has
  // nothing to do with colours.
  auto tic = ptytest::run_without_terminal(
      {"tic", "-x", "-o", terminfo.path(), terminfo.file("xterm-16.src")}, terminfo.path());
  ASSERT_EQ(tic.status, 0) << tic.output;

  struct Mode {
    std::string name;
    std::vector<std::string> environment;
    std::vector<ColourCase> cells;
  };
  // With 8 colours, bold stands in for the bright half: yellow 11 becomes 3 with bold, light green
  // 10 becomes 2 with bold. A background has no such help, so bright white 15 drops to 7 and looks
  // like the reverse cell. Under NO_COLOR both colours stay at the default and only bold and
  // reverse remain: bright foregrounds turn bold, and black on white or on bright white turns
  // reverse.
  const std::vector<Mode> modes = {
      {"256 colours",
       {},
       {{0, 0, 7, 0, false, false},
        {4, 0, 11, 4, false, false},
        {4, 21, 0, 7, false, false},
        {4, 32, 15, 1, false, false},
        {4, 50, 10, 0, false, false},
        {4, 64, 0, 15, false, false}}},
      {"16 colours, 256 pairs",
       {"TERM=xterm-16test", "TERMINFO=" + terminfo.path()},
       {{0, 0, 7, 0, false, false},
        {4, 0, 11, 4, false, false},
        {4, 21, 0, 7, false, false},
        {4, 32, 15, 1, false, false},
        {4, 50, 10, 0, false, false},
        {4, 64, 0, 15, false, false}}},
      {"8 colours",
       {"TERM=xterm"},
       {{0, 0, 7, 0, false, false},
        {4, 0, 3, 4, true, false},
        {4, 21, 0, 7, false, false},
        {4, 32, 7, 1, true, false},
        {4, 50, 2, 0, true, false},
        {4, 64, 0, 7, false, false}}},
      {"NO_COLOR",
       {"NO_COLOR=1"},
       {{0, 0, -1, -1, false, false},
        {4, 0, -1, -1, true, false},
        {4, 21, -1, -1, false, true},
        {4, 32, -1, -1, true, false},
        {4, 50, -1, -1, true, false},
        {4, 64, -1, -1, false, true}}},
  };
  // The environment is handed over when the process starts, so each mode needs a new one. The text
  // must be the same in every mode; only the colours may differ.
  for (const auto& mode : modes) {
    PtyScreen s = start(mode.environment);
    wait_for_page(s);
    EXPECT_EQ(picture(s.rows()), picture(first_page())) << mode.name;
    expect_colours(s, mode.cells, mode.name);
  }
}

TEST_F(TerminalConsolePty, DrawsAsciiStandInsWithoutAUtf8Locale) {
  // LC_ALL outranks the other locale variables, so a UTF-8 setting inherited from the machine
  // running the test cannot win.
  PtyScreen s = start({"LANG=C", "LC_ALL=C"});
  wait_for_page(s);
  auto expected = first_page();
  expected[0] = "+" + std::string(38, '-') + "+";
  expected[1] = "| Console demo v ### o*" + std::string(16, ' ') + "|";
  expected[2] = "+" + std::string(38, '-') + "+";
  EXPECT_EQ(picture(s.rows()), picture(expected));
}

// Each key as a terminal sends it, and the PC code the program gets; an
// empty code is a key the programs never see.
struct KeyCase {
  // The view does not own its bytes; they must outlive the table, as string literals do.
  std::string_view bytes;
  std::string code;
};

TEST_F(TerminalConsolePty, DecodesTerminalKeysIntoPcCodes) {
  // An extended key reads as 0 and its scan code, any other as one character code. Several entries
  // repeat a key because terminals send it in different forms: Down comes as ESC [ B or ESC O B.
  // The é arrives as two UTF-8 bytes and must become the single code page 437 byte 130, while €
  // has no place in that page and gives nothing. Byte 3 must come through as a key, not as an
  // interrupt. The closing "1" checks the three silent keys before it: it must be key 38, right
  // after é as 37.
  const std::vector<KeyCase> cases = {
      {keys::kDown, "0 80"},
      {keys::kUp, "0 72"},
      {keys::kLeft, "0 75"},
      {keys::kRight, "0 77"},
      {"\x1bOB", "0 80"},
      {"\x1bOA", "0 72"},
      {keys::kHome, "0 71"},
      {"\x1bOH", "0 71"},
      {"\x1b[1~", "0 71"},
      {keys::kEnd, "0 79"},
      {"\x1bOF", "0 79"},
      {"\x1b[4~", "0 79"},
      {keys::kPgUp, "0 73"},
      {keys::kPgDn, "0 81"},
      {keys::kIns, "0 82"},
      {keys::kDel, "0 83"},
      {keys::kF1, "0 59"},
      {keys::kF2, "0 60"},
      {keys::kF3, "0 61"},
      {keys::kF4, "0 62"},
      {keys::kF5, "0 63"},
      {keys::kF6, "0 64"},
      {keys::kF7, "0 65"},
      {keys::kF8, "0 66"},
      {keys::kF9, "0 67"},
      {keys::kF10, "0 68"},
      {keys::kShiftF10, "0 93"},
      {keys::kShiftTab, "0 15"},
      {keys::kEnter, "13"},
      {"\n", "13"},
      {keys::kBackspace, "8"},
      {"\b", "8"},
      {keys::kTab, "9"},
      {"\x03", "3"},
      {"a", "97"},
      {"Z", "90"},
      {"é", "130"},
      {"\x1b[19;2~", ""},
      {"€", ""},
      {"\x1b[24~", ""},
      {"1", "49"},
  };
  PtyScreen s = start();
  wait_for_page(s);
  int count = 0;
  for (const auto& c : cases) {
    s.send(c.bytes);
    if (c.code.empty()) continue;  // the next key must take the next number
    ++count;
    // The number is part of the awaited text, so a line left by an earlier key with the same code
    // cannot satisfy the wait.
    const std::string line = "key " + std::to_string(count) + ": " + c.code;
    EXPECT_TRUE(s.wait_for_text(line))
        << "after " << testing::PrintToString(std::string(c.bytes)) << " expected " << line << "\n"
        << s.screen_text();
  }
  // Esc goes last because it ends the key loop. It is also the first byte of the longer sequences,
  // so the demo must recognise it when nothing follows.
  s.send(keys::kEsc);
  const std::string esc_line = "key " + std::to_string(count + 1) + ": 27";
  ASSERT_TRUE(s.wait_for_text(esc_line)) << s.screen_text();
}

TEST_F(TerminalConsolePty, HandOffWithoutTheProgramRestoresTheTerminalAndExits127) {
  PtyScreen s = start();
  wait_for_page(s);
  s.send(keys::kDown);
  ASSERT_TRUE(s.wait_for_text("key 1: 0 80")) << s.screen_text();
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text("Press a key to start NEXTPROG")) << s.screen_text();
  s.send(keys::kEnter);
  // 127 is the status shells use for a command that was not found.
  EXPECT_EQ(s.wait_exit(), 127);
  EXPECT_FALSE(s.killed_by_signal());
  // The message has to be on the normal screen, which the next check confirms; text written to the
  // alternate screen would disappear with the restore.
  EXPECT_TRUE(s.wait_for_text("console_demo: cannot start NEXTPROG: not found")) << s.screen_text();
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_TRUE(s.line_mode());
}

TEST_F(TerminalConsolePty, HandOffDropsKeysTypedAhead) {
  // The script reads for up to a second and stops after three characters, so a surviving "abc"
  // would show between the brackets. It asks for bash because read -t and -n are not in every sh.
  dir_.write("NEXTPROG",
             "#!/bin/bash\nread -r -t 1 -n 3 typed\necho \"next program read [$typed]\"\n", true);
  PtyScreen s = start();
  wait_for_page(s);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text("Press a key")) << s.screen_text();
  s.send("xabc");  // x starts the hand-off; abc is typed ahead of it
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.wait_for_text("next program read []")) << s.screen_text();
}

TEST_F(TerminalConsolePty, HandOffStartsTheProgramFoundWithoutCase) {
  // Only the lower-case name exists while the demo looks for NEXTPROG. Status 5 is none of the
  // demo's own exit codes in these tests, so seeing it shows that the script's status came
  // through.
  dir_.write("nextprog", "#!/bin/sh\necho \"next program with $# arguments\"\nexit 5\n", true);
  PtyScreen s = start();
  wait_for_page(s);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.wait_for_text("Press a key")) << s.screen_text();
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 5);
  EXPECT_TRUE(s.wait_for_text("next program with 0 arguments")) << s.screen_text();
  EXPECT_FALSE(s.alternate_screen());
}

TEST_F(TerminalConsolePty, EndsOnSignalsWithTheTerminalRestored) {
  struct SignalCase {
    int sig;
    int status;
    bool killed;  // crash signals end the process as the signal does
  };
  // The status is 128 plus the signal number in both groups, SIGTERM 15 giving 143 and SIGSEGV 11
  // giving 139, so only the killed flag tells an orderly exit from a death by signal.
  const std::vector<SignalCase> cases = {
      {SIGHUP, 129, false},  {SIGTERM, 143, false}, {SIGINT, 130, false},
      {SIGQUIT, 131, false}, {SIGSEGV, 139, true},  {SIGABRT, 134, true},
      {SIGBUS, 135, true},   {SIGFPE, 136, true},   {SIGILL, 132, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("signal " + std::to_string(c.sig));
    PtyScreen s = start();
    wait_for_page(s);
    // Without this check, finding line mode on after the exit would prove nothing.
    ASSERT_FALSE(s.line_mode());
    s.signal(c.sig);
    EXPECT_EQ(s.wait_exit(), c.status);
    EXPECT_EQ(s.killed_by_signal(), c.killed);
    EXPECT_TRUE(s.line_mode());
    EXPECT_FALSE(s.alternate_screen());
    EXPECT_TRUE(s.cursor_visible());
  }
}

TEST_F(TerminalConsolePty, AnEscapingExceptionIsReportedAfterTheRestore) {
  PtyScreen s = start();
  wait_for_page(s);
  s.send("!");
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.wait_for_text("console_demo: demo failure")) << s.screen_text();
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.line_mode());
}

TEST_F(TerminalConsolePty, BeepsAndShowsTheCursorAsTheModelSays) {
  PtyScreen s = start();
  wait_for_page(s);
  s.send("b");
  ASSERT_TRUE(s.wait_for_text("key 1: 98")) << s.screen_text();
  // The text may arrive before the bell or the cursor change that belongs to the same key, so each
  // check waits for the output to settle first.
  s.settle();
  EXPECT_EQ(s.bells(), 1);
  s.send("h");
  ASSERT_TRUE(s.wait_for_text("key 2: 104")) << s.screen_text();
  s.settle();
  EXPECT_FALSE(s.cursor_visible());
  s.send("h");
  ASSERT_TRUE(s.wait_for_text("key 3: 104")) << s.screen_text();
  s.settle();
  EXPECT_TRUE(s.cursor_visible());
  // The third key line is on row 12, as they start at row 10, and "key 3: 104" is 10 characters
  // long, which leaves the cursor at column 10.
  EXPECT_EQ(s.cursor_row(), 12);
  EXPECT_EQ(s.cursor_col(), 10);
  // Still one bell: the output for the two later keys must not ring it again.
  EXPECT_EQ(s.bells(), 1);
}

TEST_F(TerminalConsolePty, RefusesTerminalsItCannotDrawOn) {
  // The page is never drawn here, so the tests wait for the exit instead. "dumb" is a known type
  // without cursor addressing, the second has no entry at all, and the bare "TERM" must end in an
  // empty type name.
  const struct {
    std::string setting;
    std::string message;
  } cases[] = {
      {"TERM=dumb", "console_demo: the terminal type \"dumb\" cannot place the cursor"},
      {"TERM=no-such-terminal", "console_demo: cannot use the terminal type \"no-such-terminal\""},
      {"TERM", "console_demo: cannot use the terminal type \"\""},
  };
  for (const auto& c : cases) {
    PtyScreen s = start({c.setting});
    EXPECT_EQ(s.wait_exit(), 1) << c.setting;
    EXPECT_TRUE(s.wait_for_text(c.message)) << s.screen_text();
    EXPECT_TRUE(s.line_mode()) << c.setting;
  }
}

TEST_F(TerminalConsolePty, CentresTheScreenInALargerTerminalWithTheBorderAround) {
  PtyScreen s = start({}, 31, 100);
  wait_for_page(s);
  std::vector<std::string> expected(31);
  // The spare space is split evenly: (100 - 80) / 2 gives 10 columns on the left and (31 - 25) / 2
  // gives 3 rows above.
  const std::string margin(10, ' ');
  auto page = first_page();
  for (int r = 0; r < 25; ++r) expected[3 + r] = page[r].empty() ? "" : margin + page[r];
  EXPECT_EQ(picture(s.rows()), picture(expected));
  // The surround is blank in the border colour, PC 1 blue.
  for (auto [r, c] : {std::pair{0, 0}, {2, 50}, {3, 9}, {3, 90}, {28, 99}, {30, 0}}) {
    // The cells are corners of the terminal and the nearest neighbours of the page, which covers
    // rows 3 to 27 and columns 10 to 89. PC blue 1 is palette index 4.
    EXPECT_EQ(s.cell_colors(r, c).bg.index, 4) << r << "," << c;
  }
  EXPECT_EQ(s.cell_colors(3, 10).bg.index, 0);
  EXPECT_EQ(s.cursor_row(), 3 + 8);
  EXPECT_EQ(s.cursor_col(), 10 + 17);
}

TEST_F(TerminalConsolePty, AsksToEnlargeASmallTerminalAndRedrawsInFullWhenLarger) {
  PtyScreen s = start({}, 20, 60);
  ASSERT_TRUE(s.wait_for_text("Please enlarge the terminal to 80 x 24 (now 60 x 20)."))
      << s.screen_text();
  s.settle();
  // A key typed behind the request would act on a screen no one sees: it
  // is dropped.
  s.send(keys::kDown);
  s.settle(300);
  std::vector<std::string> small(20);
  small[0] = "Please enlarge the terminal to 80 x 24 (now 60 x 20).";
  EXPECT_EQ(picture(s.rows()), picture(small));
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text("Esc: end")) << s.screen_text();
  s.settle();
  EXPECT_EQ(picture(s.rows()), picture(first_page()));
  // Up must be key 1; had the earlier Down been kept, it would hold that number.
  s.send(keys::kUp);
  ASSERT_TRUE(s.wait_for_text("key 1: 0 72")) << s.screen_text();
}

TEST_F(TerminalConsolePty, ShowsTheTopTwentyFourRowsOnAnEightyByTwentyFourTerminal) {
  PtyScreen s = start({}, 24, 80);
  // The legend is on the row this terminal lacks, so wait_for_page would time out; the prompt is
  // awaited instead.
  ASSERT_TRUE(s.wait_for_text("Keys (Esc ends):")) << s.screen_text();
  s.settle();
  std::vector<std::string> page = first_page();
  page.pop_back();  // the demo's key line on row 25 is what a short terminal leaves out
  EXPECT_EQ(picture(s.rows()), picture(page));
  EXPECT_EQ(s.cursor_row(), 8);
  // Keys work at this size, and a resize redraws the whole screen.
  s.send(keys::kDown);
  ASSERT_TRUE(s.wait_for_text("key 1: 0 80")) << s.screen_text();
  s.resize(25, 80);
  ASSERT_TRUE(s.wait_for_text("Esc: end")) << s.screen_text();
  s.settle();
  EXPECT_EQ(picture(s.rows()), picture(first_page({"key 1: 0 80"})));
  s.resize(24, 80);
  // Shrinking brings no new text to wait for, so settling is the only signal that the redraw is
  // over.
  s.settle();
  page[10] = "key 1: 0 80";
  EXPECT_EQ(picture(s.rows()), picture(page));
}

TEST_F(TerminalConsolePty, BatchesTheOutputOfALongPass) {
  PtyScreen s = start();
  wait_for_page(s);
  // Output is counted from here, so the bytes of the first page do not use up the limit.
  const size_t before = s.all_output().size();
  s.send("p");
  ASSERT_TRUE(s.wait_for_text("pass done", 20000)) << s.screen_text();
  s.settle();
  // Skipping steps in between is fine, but the last value must arrive: the row has to show record
  // 30000.
  EXPECT_EQ(s.row(22), "record 30000        pass done");
  // Drawn once per record, the counter alone would take more than 100,000 bytes.
  EXPECT_LT(s.all_output().size() - before, 20000u);
}

TEST_F(TerminalConsolePty, RefusesToRunWithoutATerminal) {
  auto result = ptytest::run_without_terminal({CONSOLE_DEMO}, dir_.path());
  // Status 2 sets this apart from the 1 given for an unusable terminal type. The output is
  // compared whole, so not even one escape sequence may come before the message.
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.output, "console_demo: standard input and output must be a terminal\n");
}

}  // namespace
