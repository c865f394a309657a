// The two-dimensional map screen of the real permap binary in a pseudo-
// terminal, read back through a terminal emulator: the map and its bar as
// a person sees them, the highlight colours, the light-shade input field,
// and the redraw after ROTATE sending only what changed.
#include <gtest/gtest.h>

#include <string>

#include "map_paths_test_support.h"
#include "package/hand_over.h"
#include "testing/pty_screen.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace key = testkit::keys;

TEST(PermapMapTerminal, TwoDimensionalMapScreenMenuAndRotate) {
  testkit::TempDir dir;
  dir.write("PASALONG.FNM", package::hand_over_text({"MAP", "SHOPS", "LABELED 2-D MAP", "", "REPORT.TXT"}));
  dir.write("SHOPS.DPM", map_test::dpm("Five shops", map_test::kFiveShops,
                                       {"SIZE", "QUALITY", "PRICE"}, map_test::kFiveRows));
  dir.write("MAIN.EXE", "#!/bin/sh\necho \"MAIN.EXE started\" > MAIN.EXE.ran\n", true);
  PtyScreen term(PERMAP_BINARY, dir.path());

  ASSERT_TRUE(term.shows("Select 2 VARIABLES."));
  for (auto k : {key::kDown, key::kEnter, key::kDown, key::kEnter, key::kEnd}) term.send(k);
  ASSERT_TRUE(term.shows("* ROTATE"));
  EXPECT_TRUE(testkit::screen_is(term.rows(), map_test::kFirstMap));

  // ROTATE highlighted black on white; the rest and the map white on blue
  // (PC blue is ANSI colour 4).
  const auto rotate = term.cell_colors(23, 2), zoom = term.cell_colors(23, 12),
             map = term.cell_colors(5, 37);
  EXPECT_EQ(rotate.fg.index, 0);
  EXPECT_EQ(rotate.bg.index, 7);
  EXPECT_EQ(zoom.fg.index, 7);
  EXPECT_EQ(zoom.bg.index, 4);
  EXPECT_EQ(map.bg.index, 4);

  // Left on ROTATE wraps to END, Right wraps back.
  term.send(key::kLeft);
  ASSERT_TRUE(
      term.settles([&] { return term.cell_colors(23, 42).bg.index == 7; }, "END highlighted"));
  EXPECT_EQ(term.cell_colors(23, 2).bg.index, 4);
  term.send(key::kRight);
  ASSERT_TRUE(
      term.settles([&] { return term.cell_colors(23, 2).bg.index == 7; }, "ROTATE highlighted"));

  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("ENTER ANGLE OF ROTATION IN DEGREES: "));
  EXPECT_EQ(term.row(21), "ENTER ANGLE OF ROTATION IN DEGREES: \u2591\u2591\u2591\u2591");
  term.send("90");
  ASSERT_TRUE(term.shows("DEGREES: 90"));
  const size_t before = term.all_output().size();
  term.send(key::kEnter);
  ASSERT_TRUE(
      term.settles([&] { return bool(testkit::screen_is(term.rows(), map_test::kRotatedMap)); },
                   "the rotated map"));
  // Only the cells that changed go out: the moved labels, the prompt line
  // and the bar's highlight (about 200 bytes here). A blank frame before
  // the redraw would send every cell of the map twice (over 400).
  EXPECT_LT(term.all_output().size() - before, 300u);

  // UNDO: the first map again, also sent as the cells that changed.
  term.send(key::kRight);
  term.send(key::kRight);
  ASSERT_TRUE(
      term.settles([&] { return term.cell_colors(23, 22).bg.index == 7; }, "UNDO highlighted"));
  const size_t before_undo = term.all_output().size();
  term.send(key::kEnter);
  ASSERT_TRUE(term.settles(
      [&] { return bool(testkit::screen_is(term.rows(), map_test::kFirstMap)); }, "the first map"));
  EXPECT_LT(term.all_output().size() - before_undo, 300u);

  term.send(key::kLeft);
  term.send(key::kEnter);  // END
  ASSERT_TRUE(term.settles(
      [&] {
        const std::string shown = term.screen_text();
        return shown.find("Want High Resolution") != std::string::npos ||
               shown.find("Press any key to return to MAIN") != std::string::npos;
      },
      "the high-resolution question or the return prompt"));
  if (term.screen_text().find("Want High Resolution") != std::string::npos) {
    term.send(key::kRight);
    term.send(key::kEnter);
    ASSERT_TRUE(term.shows("Press any key to return to MAIN"));
  }
  term.send(key::kEnter);
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_EQ(dir.read("MAIN.EXE.ran"), "MAIN.EXE started\n");
  EXPECT_NE(
      dir.read("REPORT.TXT").find("ORIGINAL & UNIT LENGTH VECTORS FOR Five shops [SHOPS.DPM]"),
      std::string::npos);
}

}  // namespace
