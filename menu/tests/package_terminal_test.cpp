// The package as a user meets it: the real binaries in a pseudo-terminal,
// from the menu through the programs' hand-offs and back, and installed
// into a fresh folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "package/hand_over.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace keys = testkit::keys;
namespace fs = std::filesystem;

// Drives the built programs through a pseudo-terminal as a user would: keys go in, and the tests
// wait for words on the screen before going on. Most runs start at varlen, pass through permap,
// statplot, vizo or the advisor, and return to the menu, with the files in the working folder
// checked along the way. Command-line calls that need no screen run without a terminal and are
// judged by exit status and output. Each test works in a temporary folder of its own, filled
// before the program starts.
const std::string kBin = VARLEN_BIN_DIR;
const std::string kData = VARLEN_DATA_DIR;

long lines_of(const std::string& bytes) {
  long n = 0;
  // Counts LF only, so an unended last line would be left out. The totals agree with the menu's as
  // long as the report ends with a line end.
  for (char c : bytes) n += c == '\n';
  return n;
}

// Sends without waiting for an answer. Callers first wait for the screen that is to take the keys,
// or a key could reach the wrong one.
void press(PtyScreen& s, std::string_view key, int times = 1) {
  for (int i = 0; i < times; ++i) s.send(key);
}

// From the end of a map to the menu again, past the high-resolution offer
// when the build has one.
void leave_map_for_menu(PtyScreen& s) {
  // Which prompt comes first depends on the build, so it waits for either and then looks at which
  // one it got. A failed ASSERT leaves only this helper; the calling test goes on and stops at its
  // own next check.
  ASSERT_TRUE(s.settles(
      [&] {
        const std::string screen = s.screen_text();
        return screen.find("Press any key to return to MAIN") != std::string::npos ||
               screen.find("Want High Resolution Graphics?") != std::string::npos;
      },
      "the return prompt or the high-resolution offer"));
  if (s.screen_text().find("Want High Resolution Graphics?") != std::string::npos) {
    // Right then Enter turns the offer down, after which the usual return prompt appears.
    press(s, keys::kRight);
    press(s, keys::kEnter);
    ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  }
  ASSERT_TRUE(s.settled());
  press(s, "x");
}

// The processes `pid` started that still run.
std::vector<pid_t> children_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  for (pid_t child; in >> child;) children.push_back(child);
  return children;
}

// The state letter of /proc/PID/stat (T stopped, S asleep); ' ' when gone.
char state_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() ? ' ' : line[name_end + 2];
}

// From the menu's first page to the advisor's main menu; the advisor's pid.
pid_t start_the_advisor(PtyScreen& s, pid_t menu) {
  press(s, keys::kDown, 5);  // ADVISOR
  press(s, keys::kEnter);
  EXPECT_TRUE(s.shows("LOAD Knowledge Base"));
  const std::vector<pid_t> advisor = children_of(menu);
  EXPECT_EQ(advisor.size(), 1u);
  return advisor.empty() ? -1 : advisor.front();
}

class Package : public ::testing::Test {
 protected:
  void with_cars() { dir_.copy_in(kData + "/permap/CARS.DPM"); }
  testkit::TempDir dir_;
};

// The menu's first page reaches the terminal in one update, not a part of
// it first: curses ends each update that leaves colours set with the
// attribute reset (ESC ( B ESC [ m), so the first update after the clear is
// what the terminal first showed of the page, and it holds the key line.
TEST_F(Package, TheMenusFirstPageGoesOutWhole) {
  with_cars();
  PtyScreen s(kBin + "/varlen", dir_.path());
  ASSERT_TRUE(s.shows("Enter:Choose"));
  ASSERT_TRUE(s.settled());
  const std::string& out = s.all_output();
  const size_t cleared = out.find("\x1b[2J");
  ASSERT_NE(cleared, std::string::npos);
  const size_t first_update_ends = out.find("\x1b(B\x1b[m", cleared);
  ASSERT_NE(first_update_ends, std::string::npos);
  const std::string first_update = out.substr(cleared, first_update_ends - cleared);
  for (const char* text : {"VARLEN-STAT   PACKAGE MENU", "2-D MAP", "CARS.DPM", "Enter:Choose"})
    EXPECT_NE(first_update.find(text), std::string::npos) << text;
}

TEST_F(Package, MapRunComesBackToTheMenuWhichShowsTheReportItLeft) {
  with_cars();
  PtyScreen s(kBin + "/varlen", dir_.path());
  ASSERT_TRUE(s.shows("VARLEN-STAT   PACKAGE MENU"));
  ASSERT_TRUE(s.shows("CARS.DPM       matrix for permap"));
  // The cursor on the highlighted item, where screen readers look.
  ASSERT_TRUE(s.settled());
  EXPECT_EQ(s.cursor_row(), 7);
  EXPECT_EQ(s.cursor_col(), 4);
  press(s, keys::kEnter);  // 2-D MAP
  ASSERT_TRUE(s.shows("CHOOSE THE DATA SET"));
  EXPECT_TRUE(s.settles([&] { return s.cursor_row() == 7 && s.cursor_col() == 38; },
                        "the cursor on CARS.DPM"));
  press(s, keys::kEnter);  // CARS.DPM
  ASSERT_TRUE(s.shows("Select 2 VARIABLES."));
  EXPECT_EQ(dir_.read("PASALONG.FNM"), "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nREPORT.TXT\r\n");
  ASSERT_TRUE(s.settled());
  press(s, keys::kEnter);
  press(s, keys::kDown);
  press(s, keys::kEnter);
  press(s, keys::kEnd);
  ASSERT_TRUE(s.shows("* ROTATE"));
  press(s, keys::kRight, 4);  // END
  press(s, keys::kEnter);
  leave_map_for_menu(s);

  ASSERT_TRUE(s.shows("Last run: 2-D MAP of CARS."));
  const long lines = lines_of(dir_.read("REPORT.TXT"));
  ASSERT_GT(lines, 0);
  ASSERT_TRUE(s.shows("REPORT.TXT gained " + std::to_string(lines) + " lines, now " +
                      std::to_string(lines) + " lines."));
  // READ THE REPORT is highlighted after a run that wrote to the report file.
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("REPORT.TXT   line 1 of " + std::to_string(lines)));
  EXPECT_NE(s.row(1).find("ORIGINAL & UNIT LENGTH VECTORS"), std::string::npos) << s.screen_text();
  press(s, keys::kF3);
  ASSERT_TRUE(s.shows("F3: Search text, text:"));
  s.send("GOLF");
  press(s, keys::kF3);
  // The cursor leaves the prompt for the found text, which stands out.
  ASSERT_TRUE(s.settles(
      [&] {
        return s.cursor_row() < 24 && s.cell_colors(s.cursor_row(), s.cursor_col()).bg.index == 7;
      },
      "the cursor on the found text"));
  EXPECT_EQ(s.row(s.cursor_row()).substr(static_cast<size_t>(s.cursor_col()), 4), "GOLF");
  press(s, keys::kEsc);
  ASSERT_TRUE(s.shows("PACKAGE MENU"));
  press(s, keys::kF10);
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.line_mode());
}

TEST_F(Package, OneFieldReportComesBackAndIsReadInTheViewer) {
  for (const char* ext : {".HDG", ".DAT", ".ELS"}) dir_.copy_in(kData + "/statplot/NILE" + ext);
  PtyScreen s(kBin + "/varlen", dir_.path());
  ASSERT_TRUE(s.shows("NILE           data set for statplot"));
  press(s, keys::kDown, 3);  // ONE-FIELD REPORT
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("CHOOSE THE DATA SET"));
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("Locate Row[Y] field"));
  press(s, keys::kDown);  // volume
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  press(s, "x");
  ASSERT_TRUE(s.shows("Last run: ONE-FIELD REPORT of NILE."));
  const long lines = lines_of(dir_.read("REPORT.TXT"));
  ASSERT_TRUE(s.shows("REPORT.TXT gained " + std::to_string(lines) + " lines"));
  press(s, keys::kEnter);  // on READ THE REPORT, highlighted after the run
  ASSERT_TRUE(s.shows("REPORT.TXT   line 1 of " + std::to_string(lines)));
  press(s, keys::kF2);
  ASSERT_TRUE(s.shows("F2: Go to line:"));
  s.send(std::to_string(lines));
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("line " + std::to_string(lines) + " of " + std::to_string(lines)));
  press(s, keys::kF10);
  ASSERT_TRUE(s.shows("PACKAGE MENU"));
  press(s, keys::kEsc);  // at the top: asks first
  ASSERT_TRUE(s.shows("Quit the menu?  Enter or Y: quit   Esc or N: stay"));
  press(s, keys::kEnter);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(Package, ExportGoesThroughVizoWhichSavesTheCsvAndBackToTheMenu) {
  with_cars();
  PtyScreen s(kBin + "/varlen", dir_.path());
  ASSERT_TRUE(s.shows("CARS.DPM"));
  press(s, keys::kDown, 2);  // EXPORT FOR VIZO
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("CHOOSE THE DATA SET"));
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("Select up to NINE variables."));
  // Enter marks an entry and End closes the list, first for the variables and then for the
  // objects. Two of each are taken, so vizo must report 2 by 2.
  press(s, keys::kEnter);  // PRICE
  press(s, keys::kDown);
  press(s, keys::kEnter);  // COMFRT
  press(s, keys::kEnd);
  ASSERT_TRUE(s.shows("Select up to 10 OBJECTS."));
  press(s, keys::kEnter);  // FIESTA
  press(s, keys::kDown);
  press(s, keys::kEnter);  // GOLF
  press(s, keys::kEnd);
  // Permap has handed over to vizo by now, without the menu in between.
  ASSERT_TRUE(s.shows("VIZO  zzzzzzzz.dpm"));
  ASSERT_TRUE(s.shows("2 objects, 2 variables"));
  ASSERT_TRUE(s.shows("PROFILES:"));
  // Leaving vizo is what brings up the offer to save the matrix as CSV.
  press(s, keys::kEsc);
  ASSERT_TRUE(s.shows("Save the exported matrix as a CSV file"));
  press(s, keys::kEnter);  // YES
  ASSERT_TRUE(s.shows("File name"));
  // Enter alone accepts the name already in the field, EXPORT.CSV.
  press(s, keys::kEnter);  // EXPORT.CSV
  ASSERT_TRUE(s.shows("EXPORT.CSV saved in"));
  // Only the chosen rows and columns are in the file, with the names as headings and CR LF at each
  // line end.
  EXPECT_EQ(dir_.read("EXPORT.CSV"), "OBJECT,PRICE,COMFRT\r\nFIESTA,6.1,6.8\r\nGOLF,8.2,8.1\r\n");
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  press(s, "x");
  ASSERT_TRUE(s.shows("Last run: EXPORT FOR VIZO of CARS."));
  ASSERT_TRUE(s.shows("Export zzzzzzzz.dpm: 2 objects, 2 variables."));
  // The menu started none of the saving itself; it reports the file that turned up during the run.
  ASSERT_TRUE(s.shows("Also written: EXPORT.CSV"));
  press(s, keys::kF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(Package, AnImportedCsvIsMappedByPermap) {
  dir_.write(
      "fruit.csv",
      "fruit;SWEET;SOUR\r\nAPPLE;6,5;4\r\nLEMON;1;9\r\nBANANA;8;1\r\n\"KIWI, GOLD\";5;6\r\n");
  // A name with a comma is kept, in quotes, as permap's reader reads it.
  auto made = testkit::run_without_terminal(
      {kBin + "/varlen", "import", "--matrix", "fruit.csv", "FRUIT"}, dir_.path());
  ASSERT_EQ(made.status, 0) << made.output;

  PtyScreen s(kBin + "/varlen", dir_.path());
  ASSERT_TRUE(s.shows("FRUIT.DPM"));
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("CHOOSE THE DATA SET"));
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("Select 2 VARIABLES."));
  press(s, keys::kEnter);
  press(s, keys::kDown);
  press(s, keys::kEnter);
  press(s, keys::kEnd);
  ASSERT_TRUE(s.shows("* ROTATE"));
  const std::string report = dir_.read("REPORT.TXT");
  EXPECT_NE(report.find("ORIGINAL & UNIT LENGTH VECTORS FOR fruit.csv"), std::string::npos)
      << report;
  EXPECT_NE(report.find("APPLE      6.500    4.000"), std::string::npos) << report;
  EXPECT_NE(report.find("LEMON      1.000    9.000"), std::string::npos) << report;
  EXPECT_NE(report.find("KIWI, GOLD"), std::string::npos) << report;
  ASSERT_TRUE(s.settled());
  press(s, keys::kRight, 4);
  press(s, keys::kEnter);
  leave_map_for_menu(s);
  ASSERT_TRUE(s.shows("Last run: 2-D MAP of FRUIT."));
}

TEST_F(Package, AMatrixWithAMissingCellIsRefusedNamingItsRowAndColumn) {
  dir_.write("gap.csv", "car,PRICE,SIZE\nFORD,1,2\nFIAT,NA,3\n");
  const auto result = testkit::run_without_terminal(
      {kBin + "/varlen", "import", "--matrix", "gap.csv", "GAP"}, dir_.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output,
            "varlen: gap.csv: row 3 (FIAT), column 2 (PRICE): missing value; permap would read "
            "it as 0\n");
  EXPECT_FALSE(fs::exists(dir_.file("GAP.DPM")));
}

TEST_F(Package, EveryProgramAnswersHelpAndVersionWithoutATerminal) {
  for (const std::string program : {"varlen", "permap", "statplot", "varlenex", "vizo"}) {
    const auto help = testkit::run_without_terminal({kBin + "/" + program, "--help"}, dir_.path());
    EXPECT_EQ(help.status, 0) << program;
    EXPECT_EQ(help.output.rfind("Usage: " + program, 0), 0u) << help.output;
    for (const char* part : {"Keys:", "Environment:", "Exit status"})
      EXPECT_NE(help.output.find(part), std::string::npos) << program << " lacks " << part;
    const auto version =
        testkit::run_without_terminal({kBin + "/" + program, "--version"}, dir_.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind(program + " (Varlen-Stat) ", 0), 0u) << version.output;
    const auto bad = testkit::run_without_terminal({kBin + "/" + program, "--bogus"}, dir_.path());
    EXPECT_EQ(bad.status, 2) << program;
    EXPECT_NE(bad.output.find("--bogus"), std::string::npos) << program << ": " << bad.output;
    const auto short_help =
        testkit::run_without_terminal({kBin + "/" + program, "-h"}, dir_.path());
    EXPECT_EQ(short_help.status, 0) << program;
    EXPECT_EQ(short_help.output, help.output) << program;
    const auto extra =
        testkit::run_without_terminal({kBin + "/" + program, "--help", "extra"}, dir_.path());
    EXPECT_EQ(extra.status, 2) << program;
    EXPECT_NE(extra.output.find("extra"), std::string::npos) << program << ": " << extra.output;
  }
}

TEST_F(Package, CtrlCEndsTheMenuAtOnceWithTheTerminalRestored) {
  PtyScreen s(kBin + "/varlen", dir_.path());
  ASSERT_TRUE(s.shows("PACKAGE MENU"));
  // Makes sure the menu has left line mode; otherwise finding it on after the exit would prove
  // nothing.
  ASSERT_FALSE(s.line_mode());
  // \x03 is the byte that Ctrl-C sends.
  s.send("\x03");
  // 130 is 128 + 2, the usual status for a program ended by SIGINT, which has the number 2.
  EXPECT_EQ(s.wait_exit(), 130);
  EXPECT_TRUE(s.line_mode());
  EXPECT_FALSE(s.alternate_screen());
}

TEST_F(Package, OnA24RowTerminalTheMenuShowsItsKeysAndItsPrompt) {
  with_cars();
  // One row fewer than the 25 of the programs' screen, so this shows which row gives way on a
  // common terminal size.
  PtyScreen s(kBin + "/varlen", dir_.path(), {}, 24, 80);
  ASSERT_TRUE(s.shows("PACKAGE MENU"));
  ASSERT_TRUE(s.shows("Enter:Choose   Esc:Back   F1:Help   F10:Quit"));
  // Rows 1-24: the title box whole, the key line at the bottom.
  EXPECT_EQ(s.row(0).rfind("\u250C\u2500\u2500", 0), 0u) << s.screen_text();
  // Rows count from 0: the title is on the second row of the terminal, and the keys are on row 23,
  // its last.
  EXPECT_NE(s.row(1).find("VARLEN-STAT   PACKAGE MENU"), std::string::npos) << s.screen_text();
  EXPECT_NE(s.row(23).find("F10:Quit"), std::string::npos) << s.screen_text();
  press(s, keys::kEnd);  // QUIT
  press(s, keys::kUp);   // ROUTE
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("Where the programs' reports go"));
  // The dialog must leave the key line visible, even with no row to spare.
  EXPECT_NE(s.screen_text().find("F10:Quit"), std::string::npos) << s.screen_text();
  // Esc closes only the dialog; the F10 after it ends the menu.
  press(s, keys::kEsc);
  press(s, keys::kF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(Package, CtrlCInAProgramKeepsWhatTheReportFileGot) {
  with_cars();
  PtyScreen s(kBin + "/varlen", dir_.path());
  ASSERT_TRUE(s.shows("CARS.DPM"));
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("CHOOSE THE DATA SET"));
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("Select 2 VARIABLES."));
  press(s, keys::kEnter);
  press(s, keys::kDown);
  press(s, keys::kEnter);
  press(s, keys::kEnd);
  ASSERT_TRUE(s.shows("* ROTATE"));  // the vectors report has gone to the route file
  ASSERT_TRUE(s.settled());
  // Sent while permap is waiting in the map's menu, long before its normal end.
  s.send("\x03");
  EXPECT_EQ(s.wait_exit(), 130);
  EXPECT_TRUE(s.line_mode());
  // Checked after the exit, so the text has reached the file and was not lost with the program.
  EXPECT_NE(dir_.read("REPORT.TXT").find("ORIGINAL & UNIT LENGTH VECTORS"), std::string::npos);
}

TEST_F(Package, ProgramsWithoutTheirHandOffTargetSayWhichAndExit127) {
  // permap with no MAIN.EXE anywhere it looks: not here, not on PATH.
  dir_.write("PASALONG.FNM", package::hand_over_text({"MAP", "NOSUCH", "LABELED 2-D MAP", "", "REPORT.TXT"}));
  fs::create_directory(dir_.file("bin"));
  fs::copy_file(kBin + "/permap", dir_.file("bin/permap"));
  PtyScreen s(dir_.file("bin/permap"), dir_.path(), {"PATH=/nonexistent"});
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  press(s, "x");
  EXPECT_EQ(s.wait_exit(), 127);
  ASSERT_TRUE(s.shows("permap: cannot start MAIN.EXE: not found"));
}

TEST_F(Package, AProgramStartedByItsPathHandsBackToTheMenuBesideIt) {
  // Not through the menu, and the programs' folder not on PATH: the
  // MAIN.EXE installed beside permap takes over.
  dir_.write("PASALONG.FNM", package::hand_over_text({"MAP", "NOSUCH", "LABELED 2-D MAP", "", "REPORT.TXT"}));
  PtyScreen s(kBin + "/permap", dir_.path(), {"PATH=/nonexistent"});
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  press(s, "x");
  ASSERT_TRUE(s.shows("VARLEN-STAT   PACKAGE MENU"));
  press(s, keys::kF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(Package, ProgramsPlantedInTheDataFolderAreNotRunAfterAReport) {
  // A folder unpacked from someone else, with programs of the names the
  // hand-off looks for: none of them runs; the menu beside permap does.
  dir_.write("PASALONG.FNM", package::hand_over_text({"MAP", "NOSUCH", "LABELED 2-D MAP", "", "REPORT.TXT"}));
  for (const std::string name : {"main", "Main.Exe", "MAIN", "main.exe", "MAIN.EXE"}) {
    dir_.write(name, "#!/bin/sh\ntouch RAN-" + name + "\necho PLANTED; sleep 5\n", true);
  }
  fs::permissions(dir_.file("MAIN.EXE"), fs::perms::group_write, fs::perm_options::add);
  PtyScreen s(kBin + "/permap", dir_.path());
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  press(s, "x");
  ASSERT_TRUE(s.shows("VARLEN-STAT   PACKAGE MENU"));
  press(s, keys::kF10);
  EXPECT_EQ(s.wait_exit(), 0);
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("RAN-")) << entry.path();
}

TEST_F(Package, ASignalToTheMenuWaitingForTheAdvisorEndsBothByThatSignal) {
  // Not back to the menu afterwards: the menu ends as the signal says.
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(::strsignal(sig));
    PtyScreen s(kBin + "/varlen", dir_.path());
    ASSERT_TRUE(s.shows("PACKAGE MENU"));
    const pid_t advisor = start_the_advisor(s, s.pid());
    ASSERT_GT(advisor, 0);
    ASSERT_TRUE(s.settled());
    s.signal(sig);
    EXPECT_EQ(s.wait_exit(), 128 + sig) << s.screen_text();
    EXPECT_EQ(state_of(advisor), ' ');
    EXPECT_TRUE(s.line_mode());
    EXPECT_FALSE(s.alternate_screen());
  }
}

// An interactive shell with job control, which runs the menu as its job;
// the menu's pid.
pid_t menu_in_a_shell(PtyScreen& s) {
  EXPECT_TRUE(s.shows("READY$"));
  s.send(kBin + "/varlen\r");
  EXPECT_TRUE(s.shows("PACKAGE MENU"));
  const std::vector<pid_t> jobs = children_of(s.pid());
  EXPECT_EQ(jobs.size(), 1u);
  return jobs.empty() ? -1 : jobs.front();
}

class PackageInAShell : public Package {
 protected:
  PackageInAShell() { dir_.write("shell", "#!/bin/sh\nexec bash --norc --noprofile -i\n", true); }
  std::string shell() const { return dir_.file("shell"); }
  const std::vector<std::string> environment_{"PS1=READY$ ", "HISTFILE=/dev/null"};
};

TEST_F(PackageInAShell, TheAdvisorOfAKilledMenuEndsAsOnAHangUp) {
  PtyScreen s(shell(), dir_.path(), environment_);
  const pid_t menu = menu_in_a_shell(s);
  ASSERT_GT(menu, 0);
  const pid_t advisor = start_the_advisor(s, menu);
  ASSERT_GT(advisor, 0);
  ASSERT_TRUE(s.settled());
  ::kill(menu, SIGKILL);
  EXPECT_TRUE(s.settles(
      [&] {
        const char state = state_of(advisor);
        return state == ' ' || state == 'Z';
      },
      "the advisor's end"))
      << "the advisor is in state " << state_of(advisor);
  EXPECT_TRUE(s.shows("READY$"));
  EXPECT_FALSE(s.alternate_screen());
  s.send("exit 0\r");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(PackageInAShell, TheAdvisorStoppedStopsTheMenuAndFgBringsBothBack) {
  PtyScreen s(shell(), dir_.path(), environment_);
  const pid_t menu = menu_in_a_shell(s);
  ASSERT_GT(menu, 0);
  const pid_t advisor = start_the_advisor(s, menu);
  ASSERT_GT(advisor, 0);
  ASSERT_TRUE(s.settled());

  ::kill(advisor, SIGTSTP);
  ASSERT_TRUE(s.shows("Stopped")) << "the shell did not see the job stop";
  ASSERT_TRUE(s.shows("READY$"));
  EXPECT_EQ(state_of(menu), 'T');
  EXPECT_EQ(state_of(advisor), 'T');
  EXPECT_FALSE(s.alternate_screen());  // the shell's prompt has the terminal

  s.send("fg\r");
  ASSERT_TRUE(s.shows("LOAD Knowledge Base"));
  EXPECT_NE(state_of(menu), 'T');
  EXPECT_NE(state_of(advisor), 'T');
  press(s, keys::kEnter);  // the advisor takes keys again
  ASSERT_TRUE(s.shows("Knowledge Base [VARLEN.DBA] is now in memory."));
  press(s, keys::kEsc);
  ASSERT_TRUE(s.shows("Back from the advisor."));
  press(s, keys::kF10);
  ASSERT_TRUE(s.settles([&] { return children_of(s.pid()).empty(); }, "the menu's end"));
  s.send("exit\r");
  EXPECT_EQ(s.wait_exit(), 0);
}

// From the first page to the data set list of the job `downs` rows down,
// left at the data set to press Enter on.
void choose_job(PtyScreen& s, int downs) {
  ASSERT_TRUE(s.shows("CARS.DPM       matrix for permap"));
  press(s, keys::kDown, downs);
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("CHOOSE THE DATA SET"));
}

TEST_F(Package, TwoMenusInOneFolderStartingJobsTogetherRunEachItsOwn) {
  // Two jobs of one program on one data set: only the hand-over tells
  // them apart.
  with_cars();
  PtyScreen two_d(kBin + "/varlen", dir_.path());
  PtyScreen three_d(kBin + "/varlen", dir_.path());
  choose_job(two_d, 0);
  choose_job(three_d, 1);
  ASSERT_TRUE(two_d.settled());
  ASSERT_TRUE(three_d.settled());
  press(two_d, keys::kEnter);
  press(three_d, keys::kEnter);
  EXPECT_TRUE(two_d.shows("Select 2 VARIABLES."));
  EXPECT_TRUE(three_d.shows("Select 3 VARIABLES."));
}

TEST_F(Package, AMenuWaitsWhileTheFolderIsBusyAndThenHandsOverItsOwnJob) {
  with_cars();
  dir_.write("PASALONG.FNM", package::hand_over_text({"STATPLOT", "OTHER", "OTHER", "ONE-FIELD REPORT", "OTHER.TXT"}));
  // What a menu does while the program it started has not read its
  // hand-over yet.
  const int held = ::open(dir_.file(".PASALONG.FNM.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  PtyScreen s(kBin + "/varlen", dir_.path());
  choose_job(s, 0);
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("The folder is busy: another menu here is starting a program."));
  EXPECT_EQ(dir_.read("PASALONG.FNM"),
            "STATPLOT\r\nOTHER\r\nOTHER\r\nONE-FIELD REPORT\r\nOTHER.TXT\r\n");
  ::close(held);  // that program has read its own
  ASSERT_TRUE(s.shows("Select 2 VARIABLES."));
  EXPECT_EQ(dir_.read("PASALONG.FNM"), "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nOTHER.TXT\r\n");
}

TEST_F(Package, EscGivesUpTheWaitForABusyFolder) {
  with_cars();
  const int held = ::open(dir_.file(".PASALONG.FNM.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  PtyScreen s(kBin + "/varlen", dir_.path());
  choose_job(s, 0);
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("The folder is busy"));
  press(s, keys::kEsc);
  ASSERT_TRUE(s.shows("No job started: the folder stayed busy."));
  EXPECT_FALSE(fs::exists(dir_.file("PASALONG.FNM")));
  ::close(held);
  press(s, keys::kF10);
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(Package, InstalledIntoAFolderTheMenuFindsItsFilesFromAnEmptyFolder) {
  testkit::TempDir destdir;
  const std::string command = "DESTDIR='" + destdir.path() + "' cmake --install '" +
                              VARLEN_BUILD_DIR + "' --prefix /opt/varlen >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string bin = destdir.path() + "/opt/varlen/bin";
  for (const char* name :
       {"varlen", "permap", "statplot", "varlenex", "vizo", "MAIN.EXE", "VIZO.EXE"})
    EXPECT_TRUE(fs::exists(bin + "/" + name)) << name;
  for (const char* page : {"varlen", "permap", "statplot", "varlenex", "vizo"})
    EXPECT_TRUE(fs::exists(destdir.path() + "/opt/varlen/share/man/man1/" + page + ".1")) << page;
  EXPECT_TRUE(fs::exists(destdir.path() + "/opt/varlen/share/varlen/VARLEN.DBA"));

  testkit::TempDir empty;
  PtyScreen s(bin + "/varlen", empty.path());
  ASSERT_TRUE(s.shows("Or choose COPY THE SAMPLES HERE."));
  press(s, keys::kDown, 9);  // after ROUTE
  press(s, keys::kEnter);
  const std::string samples = destdir.path() + "/opt/varlen/share/varlen/samples";
  const auto installed = std::distance(fs::directory_iterator(samples), fs::directory_iterator());
  ASSERT_GT(installed, 0);
  ASSERT_TRUE(s.shows(std::to_string(installed) + " sample files copied from"));
  ASSERT_TRUE(s.shows(samples + "."));
  ASSERT_TRUE(s.shows("CARS.DPM       matrix for permap"));
  EXPECT_TRUE(fs::exists(empty.file("CARS.DPM")));
  ASSERT_TRUE(s.settled());
  press(s, keys::kUp, 4);  // ADVISOR
  press(s, keys::kEnter);
  ASSERT_TRUE(s.shows("LOAD Knowledge Base"));
  press(s, keys::kEnter);  // its knowledge base comes from the installed folder
  ASSERT_TRUE(s.shows("Knowledge Base [VARLEN.DBA] is now in memory."));
  press(s, keys::kEsc);
  ASSERT_TRUE(s.shows("Back from the advisor."));
  press(s, keys::kF10);
  EXPECT_EQ(s.wait_exit(), 0);

  // The advisor alone, where there is no knowledge base at all.
  testkit::TempDir nowhere;
  fs::copy_file(kBin + "/varlenex", nowhere.file("varlenex"));
  const auto lost = testkit::run_without_terminal({nowhere.file("varlenex")}, nowhere.path());
  EXPECT_EQ(lost.status, 1);
  EXPECT_NE(lost.output.find("varlenex: no VARLEN.DBA in " + nowhere.path()), std::string::npos)
      << lost.output;
}

}  // namespace

namespace {

// A job that ends on an error: the menu says so first, in the error colour
// (white on red), then what the run left, and never that a report reached
// the printer that did not answer.
TEST_F(Package, AJobEndingOnAnErrorIsReportedAsFailedInTheErrorColour) {
  struct Case {
    const char* what;
    bool to_the_printer;
    int field_downs;  // to the field of the report
    std::string error;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"no printer answers",
       true,
       1,
       "COMPUTATION ERROR!!  24",
       {"The run failed: COMPUTATION ERROR!!  24 (no printer answers (no lp or lpr,",
        "and VARLEN_LPT1 not set)).", "Last run: ONE-FIELD REPORT of NILE.",
        "The report to the printer (LPT1:) is missing or incomplete."}},
      {"a computation error",
       false,
       2,
       "COMPUTATION ERROR!!  11",
       {"The run failed: COMPUTATION ERROR!!  11 (field note holds no numbers).",
        "Last run: ONE-FIELD REPORT of NILE.", "REPORT.TXT: nothing was written to it."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TempDir dir;
    // A third field that holds no number: its report divides by zero.
    dir.write("nile.csv", "year,volume,note\r\n1871,1120,high\r\n1872,1160,high\r\n");
    ASSERT_EQ(testkit::run_without_terminal(
                  {kBin + "/varlen", "import", "--dataset", "nile.csv", "NILE"}, dir.path())
                  .status,
              0);
    // No spooler on the way: the printer does not answer.
    PtyScreen s(kBin + "/varlen", dir.path(), {"PATH=/nonexistent"});
    ASSERT_TRUE(s.shows("NILE           data set for statplot"));
    if (c.to_the_printer) {
      press(s, keys::kDown, 8);  // ROUTE
      press(s, keys::kEnter);
      ASSERT_TRUE(s.shows("ROUTE OF THE REPORTS"));
      press(s, keys::kDown);  // LPT1:
      press(s, keys::kEnter);
      ASSERT_TRUE(s.shows("Route:  LPT1: (the printer)"));
      press(s, keys::kUp, 5);  // ONE-FIELD REPORT
    } else {
      press(s, keys::kDown, 3);
    }
    press(s, keys::kEnter);
    ASSERT_TRUE(s.shows("CHOOSE THE DATA SET"));
    press(s, keys::kEnter);
    ASSERT_TRUE(s.shows("Locate Row[Y] field"));
    press(s, keys::kDown, c.field_downs);
    press(s, keys::kEnter);
    ASSERT_TRUE(s.shows(c.error));
    ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
    press(s, "x");
    ASSERT_TRUE(s.shows(c.after.back()));
    ASSERT_TRUE(s.settled());
    for (size_t i = 0; i < c.after.size(); ++i)
      EXPECT_EQ(s.row(18 + static_cast<int>(i)), " " + c.after[i]) << s.screen_text();
    // The failure's rows are white on red (ANSI 1), the rest white on blue.
    const size_t failure_rows = c.to_the_printer ? 2 : 1;
    for (size_t i = 0; i < c.after.size(); ++i) {
      const auto colours = s.cell_colors(18 + static_cast<int>(i), 1);
      EXPECT_EQ(colours.bg.index, i < failure_rows ? 1 : 4) << "row " << 19 + i;
      EXPECT_EQ(colours.fg.index, 7) << "row " << 19 + i;
    }
    press(s, keys::kF10);
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
