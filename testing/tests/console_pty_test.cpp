// The terminal console end to end: console_demo runs in a pseudo-terminal
// and its screen is read back through libvterm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testing/pty_screen.h"
#include "testing/screen_picture.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
using testkit::screen_is;
namespace keys = testkit::keys;

// The demo's first page.
constexpr std::string_view kFirstPage = R"(
┌──────────────────────────────────────┐
│ Console demo ↓ ░░░ ☺♥                │
└──────────────────────────────────────┘

Yellow on blue       Reverse    White on red      Light green   Bright bg



Keys (Esc ends):















 p: long pass  !: fail  Esc: end
)";

// The first page after Down.
constexpr std::string_view kFirstPageAfterDown = R"(
┌──────────────────────────────────────┐
│ Console demo ↓ ░░░ ☺♥                │
└──────────────────────────────────────┘

Yellow on blue       Reverse    White on red      Light green   Bright bg



Keys (Esc ends):

key 1: 0 80













 p: long pass  !: fail  Esc: end
)";

class TerminalConsolePty : public ::testing::Test {
 protected:
  PtyScreen start(const std::vector<std::string>& environment = {}, int rows = 25, int cols = 80) {
    return PtyScreen(CONSOLE_DEMO, dir_.path(), environment, rows, cols);
  }
  // Waits for the first page to be drawn in full.
  static void wait_for_page(PtyScreen& s) { ASSERT_TRUE(s.shows("Esc: end")); }
  testkit::TempDir dir_;
};

TEST_F(TerminalConsolePty, DrawsTheBoxAsUtf8BoxDrawingAndPlacesTheCursor) {
  PtyScreen s = start();
  wait_for_page(s);
  EXPECT_TRUE(screen_is(s.rows(), kFirstPage));
  EXPECT_TRUE(s.alternate_screen());
  EXPECT_FALSE(s.line_mode());
  EXPECT_TRUE(s.cursor_visible());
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
  testkit::TempDir terminfo;
  // A 16-colour terminal with exactly 256 pairs: 0x07 takes pair 0.
  terminfo.write(
      "xterm-16.src",
      "xterm-16test|xterm with 16 colours,\n\tcolors#16, pairs#256, use=xterm-256color,\n");
  auto tic = testkit::run_without_terminal(
      {"tic", "-x", "-o", terminfo.path(), terminfo.file("xterm-16.src")}, terminfo.path());
  ASSERT_EQ(tic.status, 0) << tic.output;

  struct Mode {
    std::string name;
    std::vector<std::string> environment;
    std::vector<ColourCase> cells;
  };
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
  for (const auto& mode : modes) {
    PtyScreen s = start(mode.environment);
    wait_for_page(s);
    EXPECT_TRUE(screen_is(s.rows(), kFirstPage)) << mode.name;
    expect_colours(s, mode.cells, mode.name);
  }
}

TEST_F(TerminalConsolePty, DrawsAsciiStandInsWithoutAUtf8Locale) {
  PtyScreen s = start({"LANG=C", "LC_ALL=C"});
  wait_for_page(s);
  EXPECT_TRUE(screen_is(s.rows(), R"(
+--------------------------------------+
| Console demo v ### o*                |
+--------------------------------------+

Yellow on blue       Reverse    White on red      Light green   Bright bg



Keys (Esc ends):















 p: long pass  !: fail  Esc: end
)"));
}

// Each key as a terminal sends it, and the PC code the program gets; an
// empty code is a key the programs never see.
struct KeyCase {
  // The view does not own its bytes; they must outlive the table, as string literals do.
  std::string_view bytes;
  std::string code;
};

TEST_F(TerminalConsolePty, DecodesTerminalKeysIntoPcCodes) {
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
      {keys::kCtrlHome, "0 119"},
      {keys::kCtrlEnd, "0 117"},
      {"\x1b[7^", "0 119"},
      {"\x1b[8^", "0 117"},
      {keys::kEnter, "13"},
      {"\n", "13"},
      {keys::kBackspace, "8"},
      {"\b", "8"},
      {keys::kTab, "9"},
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
    const std::string line = "key " + std::to_string(count) + ": " + c.code;
    EXPECT_TRUE(s.shows(line)) << "after " << testing::PrintToString(std::string(c.bytes))
                               << " expected " << line;
  }
  s.send(keys::kEsc);
  const std::string esc_line = "key " + std::to_string(count + 1) + ": 27";
  ASSERT_TRUE(s.shows(esc_line));
}

TEST_F(TerminalConsolePty, HandOffWithoutTheProgramRestoresTheTerminalAndExits127) {
  PtyScreen s = start();
  wait_for_page(s);
  s.send(keys::kDown);
  ASSERT_TRUE(s.shows("key 1: 0 80"));
  s.send(keys::kEsc);
  ASSERT_TRUE(s.shows("Press a key to start NEXTPROG"));
  s.send(keys::kEnter);
  EXPECT_EQ(s.wait_exit(), 127);
  EXPECT_FALSE(s.killed_by_signal());
  EXPECT_TRUE(s.shows("console_demo: cannot start NEXTPROG: not found"));
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_TRUE(s.line_mode());
}

TEST_F(TerminalConsolePty, HandOffDropsKeysTypedAhead) {
  dir_.write("NEXTPROG",
             "#!/bin/bash\nread -r -t 1 -n 3 typed\necho \"next program read [$typed]\"\n", true);
  PtyScreen s = start();
  wait_for_page(s);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.shows("Press a key"));
  s.send("xabc");  // x starts the hand-off; abc is typed ahead of it
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.shows("next program read []"));
}

TEST_F(TerminalConsolePty, HandOffStartsTheExactNameWithoutArguments) {
  dir_.write("NEXTPROG", "#!/bin/sh\necho \"next program with $# arguments\"\nexit 5\n", true);
  PtyScreen s = start();
  wait_for_page(s);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.shows("Press a key"));
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 5);
  EXPECT_TRUE(s.shows("next program with 0 arguments"));
  EXPECT_FALSE(s.alternate_screen());
}

TEST_F(TerminalConsolePty, HandOffRunsNoOtherSpellingFromTheFolder) {
  // The folder's files may be someone else's: another case is not run.
  dir_.write("nextprog", "#!/bin/sh\necho \"next program with $# arguments\"\nexit 5\n", true);
  PtyScreen s = start();
  wait_for_page(s);
  s.send(keys::kEsc);
  ASSERT_TRUE(s.shows("Press a key"));
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 127);
  EXPECT_TRUE(s.shows("console_demo: cannot start NEXTPROG: not found"));
  EXPECT_FALSE(s.alternate_screen());
}

// Every signal that ends the program gives the terminal back (line mode,
// the normal screen, the cursor keys in their normal mode) and leaves the
// route file with its whole lines; the status is 128 + the signal.
TEST_F(TerminalConsolePty, EndsOnSignalsWithTheTerminalRestored) {
  struct SignalCase {
    int sig;
    bool killed;  // faults end the process as the signal does
  };
  const std::vector<SignalCase> cases = {
      {SIGHUP, false},  {SIGTERM, false}, {SIGINT, false},    {SIGQUIT, false},  {SIGUSR1, false},
      {SIGUSR2, false}, {SIGALRM, false}, {SIGVTALRM, false}, {SIGPROF, false},  {SIGPIPE, false},
      {SIGIO, false},   {SIGPWR, false},  {SIGSTKFLT, false}, {SIGRTMIN, false}, {SIGRTMAX, false},
      {SIGSEGV, true},  {SIGABRT, true},  {SIGBUS, true},     {SIGFPE, true},    {SIGILL, true},
      {SIGSYS, true},   {SIGTRAP, true},  {SIGXCPU, true},
  };
  testkit::for_each_case(
      cases, [](const SignalCase& c) { return std::string(strsignal(c.sig)); },
      [&](const SignalCase& c) {
        testkit::TempDir dir;
        PtyScreen s(CONSOLE_DEMO, dir.path());
        wait_for_page(s);
        s.send("r");
        ASSERT_TRUE(s.shows("ROUTE.TXT held"));
        ASSERT_FALSE(s.line_mode());
        ASSERT_TRUE(s.application_cursor_keys());
        s.signal(c.sig);
        EXPECT_EQ(s.wait_exit(), 128 + c.sig);
        EXPECT_EQ(s.killed_by_signal(), c.killed);
        EXPECT_TRUE(s.line_mode());
        EXPECT_FALSE(s.alternate_screen());
        EXPECT_FALSE(s.application_cursor_keys());
        EXPECT_TRUE(s.cursor_visible());
        EXPECT_EQ(dir.read("ROUTE.TXT"), "demo line\r\n");
      });
}

// A file-size limit is a full disk to the programs: its signal ends nothing.
TEST_F(TerminalConsolePty, TheFileSizeLimitSignalEndsNothing) {
  PtyScreen s = start();
  wait_for_page(s);
  s.signal(SIGXFSZ);
  s.send("a");
  ASSERT_TRUE(s.shows("key 1: 97"));
  EXPECT_EQ(s.wait_exit(0), -1);
}

// The terminal hangs up while no hang-up signal reaches the program: its
// session leader (the shell that started it) ignores SIGHUP, so the kernel
// signals nobody. The program still ends as on the signal, at once.
TEST_F(TerminalConsolePty, EndsWhenTheTerminalHangsUpWithoutASignal) {
  struct HangUpCase {
    std::string name;
    std::string key;  // what the program does when the terminal goes
    std::string shown;
  };
  const std::vector<HangUpCase> cases = {
      {"waiting for a key", "r", "ROUTE.TXT held"},
      {"waiting for the route file", "r", "Waiting for ROUTE.TXT"},
  };
  testkit::for_each_case(
      cases, [](const HangUpCase& c) { return c.name; },
      [&](const HangUpCase& c) {
        testkit::TempDir dir;
        dir.write("leader",
                  std::string("#!/bin/sh\ntrap '' HUP\n") + CONSOLE_DEMO +
                      "\nstatus=$?\necho $status > STATUS\nexit $status\n",
                  true);
        int held = -1;
        if (c.shown.starts_with("Waiting")) {
          held = ::open(dir.file("ROUTE.TXT").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
          ASSERT_EQ(::flock(held, LOCK_EX), 0);
        }
        PtyScreen s(dir.file("leader"), dir.path());
        wait_for_page(s);
        s.send(c.key);
        ASSERT_TRUE(s.shows(c.shown));
        s.hang_up();
        EXPECT_EQ(s.wait_exit(), 129);
        EXPECT_EQ(dir.read("STATUS"), "129\n");
        EXPECT_EQ(dir.read("ROUTE.TXT"), held < 0 ? "demo line\r\n" : "");
        if (held >= 0) ::close(held);
      });
}

// A second program appending to the route file waits while another holds
// it; after half a second the bottom line says what it waits for. Once the
// file is free, the line is the program's own again and the report goes on.
// Keys typed meanwhile wait for the program; Ctrl-C ends it at once.
TEST_F(TerminalConsolePty, WaitsForARouteFileAnotherProgramHoldsAndSaysSo) {
  dir_.write("ROUTE.TXT", "other program's line\r\n");
  const int held = ::open(dir_.file("ROUTE.TXT").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  PtyScreen s = start();
  wait_for_page(s);
  s.send("r");
  ASSERT_TRUE(s.shows("Waiting for ROUTE.TXT: another program is writing to it."));
  EXPECT_EQ(s.row(24), " Waiting for ROUTE.TXT: another program is writing to it.");
  EXPECT_TRUE(s.cell_colors(24, 5).reverse);
  EXPECT_EQ(dir_.read("ROUTE.TXT"), "other program's line\r\n");
  s.send("a");
  ASSERT_TRUE(s.settled());
  EXPECT_EQ(s.row(11), "");  // kept, not taken yet
  ASSERT_EQ(::write(held, "its last line\r\n", 15), 15);
  ::close(held);
  ASSERT_TRUE(s.shows("key 2: 97"));
  EXPECT_EQ(s.row(21), "ROUTE.TXT held");
  EXPECT_EQ(s.row(24), " p: long pass  !: fail  Esc: end");
  EXPECT_FALSE(s.cell_colors(24, 40).reverse);
  EXPECT_EQ(dir_.read("ROUTE.TXT"),
            "other program's line\r\nits last line\r\ndemo line\r\ndemo half line");
  // Ctrl-C while it waits ends it, as anywhere else.
  const int again = ::open(dir_.file("ROUTE.TXT").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  s.send("w");
  ASSERT_TRUE(s.shows("ROUTE.TXT let go"));
  ASSERT_EQ(::flock(again, LOCK_EX), 0);
  s.send("r");
  ASSERT_TRUE(s.shows("Waiting for ROUTE.TXT"));
  s.send("\x03");
  EXPECT_EQ(s.wait_exit(), 130);
  EXPECT_TRUE(s.line_mode());
  EXPECT_FALSE(s.alternate_screen());
  ::close(again);
}

// An arrow key whose bytes come apart (a slow remote link) is still the
// arrow; a lone Esc is Esc once the escape delay has passed. ESCDELAY
// sets the delay as it does for other curses programs.
TEST_F(TerminalConsolePty, TakesAnArrowKeyWhoseBytesComeApartAndALoneEsc) {
  struct EscCase {
    std::vector<std::string> environment;
    int gap_ms;
    std::string code;
  };
  const std::vector<EscCase> cases = {
      {{}, 30, "0 80"},
      {{"ESCDELAY=1000"}, 300, "0 80"},
      {{"ESCDELAY=10"}, 300, "27"},
  };
  testkit::for_each_case(
      cases,
      [](const EscCase& c) {
        return (c.environment.empty() ? std::string("default") : c.environment[0]) + ", " +
               std::to_string(c.gap_ms) + " ms apart";
      },
      [&](const EscCase& c) {
        PtyScreen s = start(c.environment);
        wait_for_page(s);
        s.send("\x1b");
        std::this_thread::sleep_for(std::chrono::milliseconds(c.gap_ms));
        s.send("[B");
        if (c.code == "27") {
          // Esc ends the demo's key list, and the "[" then starts the hand-off.
          EXPECT_EQ(s.wait_exit(), 127);
          EXPECT_NE(s.all_output().find("key 1: 27"), std::string::npos);
          return;
        }
        ASSERT_TRUE(s.shows("key 1: " + c.code));
        ASSERT_TRUE(s.settled());
        EXPECT_EQ(s.row(11), "");
        s.send(keys::kEsc);
        ASSERT_TRUE(s.shows("key 2: 27"));
        ASSERT_TRUE(s.shows("Press a key to start NEXTPROG"));
      });
}

// In raw mode the terminal sends Ctrl-C as a byte, not as the interrupt
// signal; the program ends on it as it would on the signal.
TEST_F(TerminalConsolePty, CtrlCEndsTheProgramAtOnceWithTheTerminalRestored) {
  PtyScreen s = start();
  wait_for_page(s);
  s.send("a");
  ASSERT_TRUE(s.shows("key 1: 97"));
  s.send("\x03");
  EXPECT_EQ(s.wait_exit(), 130);
  EXPECT_FALSE(s.killed_by_signal());
  EXPECT_TRUE(s.line_mode());
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
}

TEST_F(TerminalConsolePty, AnEscapingExceptionIsReportedAfterTheRestore) {
  PtyScreen s = start();
  wait_for_page(s);
  s.send("!");
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.shows("console_demo: demo failure"));
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.line_mode());
}

TEST_F(TerminalConsolePty, BeepsAndShowsTheCursorAsTheModelSays) {
  PtyScreen s = start();
  wait_for_page(s);
  s.send("b");
  ASSERT_TRUE(s.shows("key 1: 98"));
  EXPECT_EQ(s.bells(), 1);
  s.send("h");
  ASSERT_TRUE(s.shows("key 2: 104"));
  EXPECT_FALSE(s.cursor_visible());
  s.send("h");
  ASSERT_TRUE(s.shows("key 3: 104"));
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor_row(), 12);
  EXPECT_EQ(s.cursor_col(), 10);
  EXPECT_EQ(s.bells(), 1);
}

TEST_F(TerminalConsolePty, RefusesTerminalsItCannotDrawOn) {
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
    EXPECT_TRUE(s.shows(c.message));
    EXPECT_TRUE(s.line_mode()) << c.setting;
  }
}

TEST_F(TerminalConsolePty, CentresTheScreenInALargerTerminalWithTheBorderAround) {
  PtyScreen s = start({}, 31, 100);
  wait_for_page(s);
  EXPECT_TRUE(screen_is(s.rows(), R"(



          ┌──────────────────────────────────────┐
          │ Console demo ↓ ░░░ ☺♥                │
          └──────────────────────────────────────┘

          Yellow on blue       Reverse    White on red      Light green   Bright bg



          Keys (Esc ends):















           p: long pass  !: fail  Esc: end
)"));
  // The surround is blank in the border colour, PC 1 blue.
  for (auto [r, c] : {std::pair{0, 0}, {2, 50}, {3, 9}, {3, 90}, {28, 99}, {30, 0}}) {
    EXPECT_EQ(s.cell_colors(r, c).bg.index, 4) << r << "," << c;
  }
  EXPECT_EQ(s.cell_colors(3, 10).bg.index, 0);
  EXPECT_EQ(s.cursor_row(), 3 + 8);
  EXPECT_EQ(s.cursor_col(), 10 + 17);
}

TEST_F(TerminalConsolePty, AsksToEnlargeASmallTerminalAndRedrawsInFullWhenLarger) {
  PtyScreen s = start({}, 20, 60);
  ASSERT_TRUE(s.shows("Please enlarge the terminal to 80 x 24 (now 60 x 20)."));
  // A key typed behind the request would act on a screen no one sees: it
  // is dropped.
  s.send(keys::kDown);
  ASSERT_TRUE(s.settled());
  EXPECT_TRUE(screen_is(s.rows(), R"(
Please enlarge the terminal to 80 x 24 (now 60 x 20).
)"));
  s.resize(25, 80);
  ASSERT_TRUE(s.shows("Esc: end"));
  EXPECT_TRUE(screen_is(s.rows(), kFirstPage));
  s.send(keys::kUp);
  ASSERT_TRUE(s.shows("key 1: 0 72"));
}

// A picture without its last row: what a terminal one row short shows.
std::string without_last_row(std::string_view picture) {
  std::string rows(picture);
  rows.erase(rows.rfind('\n', rows.size() - 2) + 1);
  return rows;
}

TEST_F(TerminalConsolePty, ShowsTheTopTwentyFourRowsOnAnEightyByTwentyFourTerminal) {
  PtyScreen s = start({}, 24, 80);
  ASSERT_TRUE(s.shows("Keys (Esc ends):"));
  // The demo's key line on row 25 is what a short terminal leaves out.
  EXPECT_TRUE(screen_is(s.rows(), without_last_row(kFirstPage)));
  EXPECT_EQ(s.cursor_row(), 8);
  // Keys work at this size, and a resize redraws the whole screen.
  s.send(keys::kDown);
  ASSERT_TRUE(s.shows("key 1: 0 80"));
  s.resize(25, 80);
  ASSERT_TRUE(s.shows("Esc: end"));
  EXPECT_TRUE(screen_is(s.rows(), kFirstPageAfterDown));
  s.resize(24, 80);
  ASSERT_TRUE(s.settled());
  EXPECT_TRUE(screen_is(s.rows(), without_last_row(kFirstPageAfterDown)));
}

TEST_F(TerminalConsolePty, BatchesTheOutputOfALongPass) {
  PtyScreen s = start();
  wait_for_page(s);
  const size_t before = s.all_output().size();
  s.send("p");
  ASSERT_TRUE(s.shows("pass done", 30000));
  EXPECT_EQ(s.row(22), "record 30000        pass done");
  // Drawn once per record, the counter alone would take more than 100,000 bytes.
  EXPECT_LT(s.all_output().size() - before, 20000u);
}

// Curses ends each refresh in colour pair 0. With a pair for every colour
// combination that is the terminal's own colours, so a refresh does not
// end by sending white on black again; the cells still show white on black
// (ShowsPcColoursInEachColourMode).
TEST_F(TerminalConsolePty, ARefreshEndsWithoutSendingWhiteOnBlackAgain) {
  PtyScreen s = start();
  wait_for_page(s);
  ASSERT_TRUE(s.settled());
  const size_t before = s.all_output().size();
  s.send("a");
  ASSERT_TRUE(s.shows("key 1: 97"));
  const std::string change = s.all_output().substr(before);
  EXPECT_FALSE(std::string_view(change).ends_with("\x1b[37m\x1b[40m")) << change;
  EXPECT_TRUE(std::string_view(change).ends_with("\x1b[39;49m\x1b(B\x1b[m")) << change;
  const auto cell = s.cell_colors(10, 0);
  EXPECT_EQ(cell.fg.is_default ? -1 : cell.fg.index, 7);
  EXPECT_EQ(cell.bg.is_default ? -1 : cell.bg.index, 0);
}

// The key line shows at once, then the long pass goes on drawing: a wait for
// the key line ends only when the pass is over and the program waits again.
TEST_F(TerminalConsolePty, AWaitEndsOnlyOnceTheOutputHasSettled) {
  PtyScreen s = start();
  wait_for_page(s);
  s.send("p");
  ASSERT_TRUE(s.shows("key 1: 112", 30000));
  EXPECT_EQ(s.row(22), "record 30000        pass done");
  // And again: a second pass is awaited the same way.
  s.send("p");
  ASSERT_TRUE(s.shows("key 2: 112", 30000));
  EXPECT_EQ(s.row(22), "record 30000        pass done");
  // A condition that never holds fails with the screen printed.
  const auto never = s.settles([] { return false; }, "a condition that never holds", 300);
  ASSERT_FALSE(never);
  EXPECT_NE(std::string(never.message()).find("a condition that never holds within 300 ms"),
            std::string::npos)
      << never.message();
  EXPECT_NE(std::string(never.message()).find("22|record 30000        pass done"),
            std::string::npos)
      << never.message();
}

TEST_F(TerminalConsolePty, RefusesToRunWithoutATerminal) {
  auto result = testkit::run_without_terminal({CONSOLE_DEMO}, dir_.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.output, "console_demo: standard input and output must be a terminal\n");
}

}  // namespace
