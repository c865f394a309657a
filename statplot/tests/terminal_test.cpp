// The statplot binary on a real terminal: started in a pseudo-terminal,
// driven with the bytes a terminal sends, its screen read back through
// libvterm. MAIN.EXE is a small script here that notes it was started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statplot/tests/flow_support.h"
#include "testing/pty_screen.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"

namespace statplot_test {
namespace {

namespace keys = testkit::keys;

class StatplotTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    write_data_set(
        "SAMPLE",
        {{"NAME", 6, "NAME,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
         {"SCORE", 6, statistics_line("SCORE", 34, 10, 24, 21.1f, 7.709302f, 0.2062829f)}},
        {{"A", "10"},
         {"B", "12"},
         {"C", "15"},
         {"D", "18"},
         {"E", "21"},
         {"F", "22"},
         {"G", "22"},
         {"H", "27"},
         {"I", "30"},
         {"J", "34"}});
    write_hand_over("HISTOGRAM");
    folder_.dir().write("MAIN.EXE", "#!/bin/sh\necho started > MAIN_RAN.TXT\n", true);
  }

  testkit::InTempDir folder_;
};

TEST_F(StatplotTerminal, ChoosesAFieldWritesTheReportAndStartsMain) {
  testkit::PtyScreen s(STATPLOT_BINARY, folder_.dir().path());
  ASSERT_TRUE(s.shows("Locate Row[Y] field"));
  EXPECT_EQ(s.row(1),
            "│        Locate Row[Y] field by pressing DOWN ARROW. ENTER to select.         │");
  EXPECT_EQ(s.row(3), "                   ┌───────────────────────────────────────┐");
  EXPECT_EQ(s.row(4), "                   │            NAME                       │");
  // Page magenta, items on red, the highlight black on light grey.
  EXPECT_EQ(s.cell_colors(10, 5).bg.index, 5);
  EXPECT_EQ(s.cell_colors(5, 25).bg.index, 1);
  EXPECT_EQ(s.cell_colors(4, 33).bg.index, 7);
  EXPECT_EQ(s.cell_colors(4, 33).fg.index, 0);
  // The cursor on the highlighted item from the first frame, where screen
  // readers and braille displays look.
  ASSERT_TRUE(s.settled());
  EXPECT_EQ(s.cursor_row(), 4);
  EXPECT_EQ(s.cursor_col(), 32);

  s.send(keys::kDown);
  ASSERT_TRUE(s.settles([&] { return s.cursor_row() == 5 && s.cursor_col() == 32; },
                        "the cursor on SCORE"));
  s.send(keys::kEnter);
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  EXPECT_EQ(s.row(13), "                            Press any key to return to MAIN");
  EXPECT_EQ(s.cell_colors(13, 30).bg.index, 7);
  EXPECT_EQ(s.cell_colors(2, 2).bg.index, 4);  // normal colours: PC blue is ANSI 4
  const std::string report = read_file(folder_.dir().file("REPORT.TXT"));
  EXPECT_NE(report.find("FREQUENCY HISTOGRAM: SCORE [SAMPLE]\r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\n 03|04\r\n"), std::string::npos);

  s.send(keys::kF1);  // any key, F1 included
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(read_file(folder_.dir().file("MAIN_RAN.TXT")), "started\n");
  EXPECT_TRUE(s.line_mode());
}

TEST_F(StatplotTerminal, F1AtTheFieldChoiceGoesToTheReturnScreen) {
  testkit::PtyScreen s(STATPLOT_BINARY, folder_.dir().path());
  ASSERT_TRUE(s.shows("Locate Row[Y] field"));
  s.send(keys::kF1);
  ASSERT_TRUE(s.shows("Press any key to return to MAIN"));
  EXPECT_TRUE(testkit::screen_is(s.rows(), R"(













                            Press any key to return to MAIN
)"));
  EXPECT_FALSE(exists(folder_.dir().file("REPORT.TXT")));
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
}

}  // namespace
}  // namespace statplot_test
