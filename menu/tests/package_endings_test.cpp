// How the package's programs end when the world around them does: the
// terminal hangs up with no signal to tell them, a file-size limit is
// reached, another program holds the route file, an arrow key's bytes come
// apart on a slow link. The real binaries in a pseudo-terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "package/hand_over.h"
#include "testing/pty_screen.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace keys = testkit::keys;
namespace fs = std::filesystem;

const std::string kBin = VARLEN_BIN_DIR;
const std::string kData = VARLEN_DATA_DIR;

void with_nile(const testkit::TempDir& dir) {
  for (const char* ext : {".HDG", ".DAT", ".ELS"}) dir.copy_in(kData + "/statplot/NILE" + ext);
}

// statplot's one-field report of NILE, to REPORT.TXT.
void hand_over_nile(const testkit::TempDir& dir) {
  with_nile(dir);
  dir.write("PASALONG.FNM", package::hand_over_text({"STATPLOT", "NILE", "NILE", "HISTOGRAM", "REPORT.TXT"}));
}

// A shell that runs `program` as the terminal's session leader and ignores
// SIGHUP, as a shell with `trap '' HUP` or a detached leader does: when the
// terminal goes, the kernel's SIGHUP goes to the leader alone and reaches
// no program. The leader ends with the program's status.
void write_leader(const testkit::TempDir& dir, const std::string& program) {
  dir.write("leader", "#!/bin/sh\ntrap '' HUP\n" + program + "\nexit $?\n", true);
}

bool whole_lines(const std::string& text) {
  return !text.empty() && text.ends_with("\r\n");
}

// Each program at a key wait when its terminal hangs up: it ends at once,
// with the hang-up's status, instead of spinning on the dead terminal.
TEST(PackageEndings, EveryProgramEndsWhenItsTerminalHangsUp) {
  struct ProgramCase {
    std::string program;
    std::string shown;  // the screen it waits at
    std::vector<std::string> keys;
  };
  const std::vector<ProgramCase> cases = {
      {"permap", "Select 2 VARIABLES.", {}},
      {"statplot", "Locate Row[Y] field", {}},
      {"varlenex", "Select option with arrow key", {}},
      {"vizo", "PROFILES:", {}},
      {"varlen", "PACKAGE MENU", {}},
      // The menu waits for the advisor it started; the advisor ends on the
      // hang-up, and the menu, started again after it, finds the terminal
      // gone and ends too.
      {"varlen",
       "LOAD Knowledge Base",
       {std::string(keys::kDown), std::string(keys::kDown), std::string(keys::kDown),
        std::string(keys::kDown), std::string(keys::kDown), std::string(keys::kEnter)}},
  };
  testkit::for_each_case(
      cases, [](const ProgramCase& c) { return c.program + " at " + c.shown; },
      [&](const ProgramCase& c) {
        testkit::TempDir dir;
        dir.copy_in(kData + "/permap/CARS.DPM");
        hand_over_nile(dir);
        if (c.program == "permap")
          dir.write("PASALONG.FNM", package::hand_over_text({"PERMAP", "CARS", "LABELED 2-D MAP", "", "REPORT.TXT"}));
        if (c.program == "varlenex")
          for (const auto& entry : fs::directory_iterator(kData + "/varlenex"))
            dir.copy_in(entry.path().string());
        dir.write("zzzzzzzz.dpm",
                  "Terminal check\r\n 1             2 \r\nBETA\r\nTASTE\r\nLOOK\r\n 4 \r\n 6 \r\n");
        write_leader(dir, kBin + "/" + c.program);
        PtyScreen s(dir.file("leader"), dir.path());
        ASSERT_TRUE(s.shows(c.program == "varlen" ? "PACKAGE MENU" : c.shown));
        for (const auto& key : c.keys) s.send(key);
        ASSERT_TRUE(s.shows(c.shown));
        s.hang_up();
        EXPECT_EQ(s.wait_exit(), 129);
      });
}

// A file-size limit (ulimit -f) reached in the route pass is a full disk:
// the red screen with code 61 and the return prompt, the route file cut at
// its last whole line, instead of the program killed with the terminal raw.
TEST(PackageEndings, AFileSizeLimitInTheRoutePassIsAFullDisk) {
  testkit::TempDir dir;
  hand_over_nile(dir);
  dir.write("MAIN.EXE", "#!/bin/sh\necho started > MAIN_RAN.TXT\n", true);
  dir.write("limited", "#!/bin/sh\nulimit -f 2\nexec " + kBin + "/statplot\n", true);
  PtyScreen s(dir.file("limited"), dir.path());
  ASSERT_TRUE(s.shows("Locate Row[Y] field"));
  s.send(keys::kDown);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  EXPECT_NE(s.screen_text().find("DISK RELATED ERROR!!  61"), std::string::npos) << s.screen_text();
  const std::string report = dir.read("REPORT.TXT");
  EXPECT_TRUE(whole_lines(report)) << report;
  EXPECT_LE(report.size(), 1024u);
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(dir.read("MAIN_RAN.TXT"), "started\n");
}

// Another program is in the middle of its report to REPORT.TXT: statplot's
// route pass waits, says so on the bottom line, and goes on once the file
// is free; its report follows the other's lines whole.
TEST(PackageEndings, TheRoutePassWaitsForAReportFileAnotherProgramIsWriting) {
  testkit::TempDir dir;
  hand_over_nile(dir);
  dir.write("REPORT.TXT", "the other program's first line\r\n");
  const int other = ::open(dir.file("REPORT.TXT").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  PtyScreen s(kBin + "/statplot", dir.path());
  ASSERT_TRUE(s.shows("Locate Row[Y] field"));
  s.send(keys::kDown);
  s.send(keys::kEnter);
  ASSERT_TRUE(s.shows("Waiting for REPORT.TXT: another program is writing to it."));
  EXPECT_EQ(s.row(24), " Waiting for REPORT.TXT: another program is writing to it.");
  EXPECT_EQ(dir.read("REPORT.TXT"), "the other program's first line\r\n");
  const std::string last = "and its last line\r\n";
  ASSERT_EQ(::write(other, last.data(), last.size()), static_cast<ssize_t>(last.size()));
  ::close(other);
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  EXPECT_EQ(s.screen_text().find("Waiting for"), std::string::npos) << s.screen_text();
  const std::string report = dir.read("REPORT.TXT");
  EXPECT_EQ(report.rfind("the other program's first line\r\nand its last line\r\n", 0), 0u);
  EXPECT_NE(report.find("NILE"), std::string::npos);
  EXPECT_TRUE(whole_lines(report));
}

// permap's three-dimensional map keeps the route file only for its pass:
// while the user looks at the map or the high-resolution offer, another
// program may write its report.
TEST(PackageEndings, AThreeDimensionalMapLetsTheRouteFileGoAfterItsPass) {
  testkit::TempDir dir;
  dir.copy_in(kData + "/permap/CARS.DPM");
  dir.write("PASALONG.FNM", package::hand_over_text({"PERMAP", "CARS", "LABELED 3-D MAP", "", "REPORT.TXT"}));
  PtyScreen s(kBin + "/permap", dir.path());
  ASSERT_TRUE(s.shows("Select 3 VARIABLES."));
  for (int i = 0; i < 3; ++i) {
    s.send(keys::kEnter);
    s.send(keys::kDown);
  }
  s.send(keys::kEnd);
  ASSERT_TRUE(s.shows("Select up to 10 OBJECTS."));
  for (int i = 0; i < 3; ++i) {
    s.send(keys::kEnter);
    s.send(keys::kDown);
  }
  s.send(keys::kEnd);
  ASSERT_TRUE(s.shows("PRESS ANY KEY TO ROUTE TO REPORT.TXT"));
  s.send("x");
  ASSERT_TRUE(s.settles(
      [&] {
        const std::string screen = s.screen_text();
        return screen.find("Want High Resolution Graphics?") != std::string::npos ||
               screen.find("Press any key to return to MAIN") != std::string::npos;
      },
      "the high-resolution offer or the return prompt"));
  ASSERT_NE(dir.read("REPORT.TXT").find("TRANSFORMED CO-ORDINATES"), std::string::npos);
  const int other = ::open(dir.file("REPORT.TXT").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "permap still holds REPORT.TXT";
  ::close(other);
}

// In the menu, an arrow key whose bytes come 30 ms apart (a remote link)
// moves the highlight; a lone Esc still leaves the menu.
TEST(PackageEndings, TheMenuTakesASlowArrowKeyAndALoneEsc) {
  testkit::TempDir dir;
  PtyScreen s(kBin + "/varlen", dir.path());
  ASSERT_TRUE(s.shows("PACKAGE MENU"));
  ASSERT_TRUE(s.settled());
  const int highlight = s.cell_colors(7, 5).bg.index;
  ASSERT_NE(s.cell_colors(8, 5).bg.index, highlight);
  s.send("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  s.send("[B");
  ASSERT_TRUE(
      s.settles([&] { return s.cell_colors(8, 5).bg.index == highlight; }, "3-D MAP highlighted"));
  EXPECT_NE(s.cell_colors(7, 5).bg.index, highlight);
  EXPECT_EQ(s.wait_exit(0), -1) << "the menu ended";
  s.send(keys::kEsc);  // a lone Esc at the top: the menu asks before it quits
  ASSERT_TRUE(s.shows("Quit the menu?"));
  EXPECT_EQ(s.wait_exit(0), -1) << "the menu ended without asking";
  s.send(keys::kEnter);
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
