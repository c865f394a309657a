// The high-resolution map of the real permap binary in a pseudo-terminal
// without a pixel protocol: the CGA map as braille cells with its texts,
// cell for cell the picture the same keys draw on the headless console,
// and the labels and prompts that follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "permap/permap.h"
#include "platform/cp437.h"
#include "platform/graphics_braille.h"
#include "platform/headless.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace key = testkit::keys;

const char* const kHandOver = "MAP\r\nSHOPS\r\nLABELED 2-D MAP\r\n\r\nREPORT.TXT\r\n";

std::string shops() {
  return map_test::dpm("Five shops", map_test::kFiveShops, {"SIZE", "QUALITY", "PRICE"},
                       map_test::kFiveRows);
}

// The picture the headless console holds when the run waits at
// "Show labels? ", in the CGA mode that a terminal without pixels shows.
platform::Framebuffer headless_map() {
  testkit::InTempDir in;
  in.dir().write("PASALONG.FNM", kHandOver);
  in.dir().write("SHOPS.DPM", shops());
  platform::Headless h;
  h.console.set_display("cga");
  h.console.push(platform::keys({"Down", "Enter", "Down", "Enter", "End"}));  // the map's variables
  h.console.push(platform::keys({"Right", "Right", "Right", "Right", "Enter"}));  // END
  h.console.push(platform::keys({"Enter"}));                                      // the offer: YES
  h.console.push(platform::keys({"Enter", "Down", "Down", "Enter", "End"}));      // SIZE, PRICE
  EXPECT_THROW(permap::run(h.platform), platform::ScriptExhausted);
  return h.platform.graphics().framebuffer();
}

// The keys of headless_map, typed at the real binary.
::testing::AssertionResult type_keys_to_the_map(PtyScreen& term) {
  if (auto shown = term.shows("Select 2 VARIABLES."); !shown) return shown;
  for (auto k : {key::kDown, key::kEnter, key::kDown, key::kEnter, key::kEnd}) term.send(k);
  if (auto shown = term.shows("* ROTATE"); !shown) return shown;
  for (int i = 0; i < 4; ++i) term.send(key::kRight);
  term.send(key::kEnter);
  if (auto shown = term.shows("Want High Resolution Graphics?"); !shown) return shown;
  term.send(key::kEnter);
  if (auto shown = term.shows("Select 2 VARIABLES."); !shown) return shown;
  for (auto k : {key::kEnter, key::kDown, key::kDown, key::kEnter, key::kEnd}) term.send(k);
  return term.shows("Show labels?");
}

TEST(PermapHiresTerminal, TheCgaMapShowsAsBrailleWithItsTextsAndLabels) {
  const platform::Framebuffer fb = headless_map();
  ASSERT_EQ(fb.mode, platform::DisplayMode::kCga);
  const platform::BraillePicture cells = braille_picture(fb, platform::DotStyle::kMonochrome);

  testkit::TempDir dir;
  dir.write("PASALONG.FNM", kHandOver);
  dir.write("SHOPS.DPM", shops());
  dir.write("MAIN.EXE", "#!/bin/sh\necho \"MAIN.EXE started\" > MAIN.EXE.ran\n", true);
  PtyScreen term(PERMAP_BINARY, dir.path(), {"VARLEN_SAVE_MAPS"});
  ASSERT_TRUE(type_keys_to_the_map(term));

  int dots = 0;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      std::string got = term.cell_text(r, c);
      if (got.empty()) got = " ";
      ASSERT_EQ(got, platform::cp437::utf8_of(cells[r][c].glyph))
          << "cell " << r << "," << c << "\n"
          << term.screen_text();
      dots += cells[r][c].glyph > 0x2800 && cells[r][c].glyph <= 0x28FF;
    }
  }
  EXPECT_GT(dots, 300) << "the frame, the grid, the cross and the points show";
  EXPECT_NE(term.row(0).find("Five shops"), std::string::npos) << term.screen_text();
  EXPECT_NE(term.row(23).find("Show labels?  [ YES ] NO"), std::string::npos);
  EXPECT_NE(term.row(23).find("PRICE"), std::string::npos) << "the X variable";
  EXPECT_EQ(term.cell_text(9, 0), "S") << "the Y variable downwards";
  EXPECT_EQ(term.cell_text(12, 0), "E");

  // YES: every object's name in its cells over the picture.
  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("Go again?"));
  const std::string screen = term.screen_text();
  for (const std::string& name : map_test::kFiveShops)
    EXPECT_NE(screen.find(name), std::string::npos) << name << "\n" << screen;

  // NO: back in text mode at the return-to-MAIN prompt.
  term.send(key::kRight);
  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("Press any key to return to MAIN"));
  EXPECT_EQ(term.row(0), "") << "no braille left from the map\n" << term.screen_text();
  term.send("x");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_EQ(dir.read("MAIN.EXE.ran"), "MAIN.EXE started\n");
}

// On a terminal of 80 x 24, where every text screen of the run works, the
// map shows too: all of it in the 24 rows, the texts in their cells, the
// prompt in the last row.
TEST(PermapHiresTerminal, AnEightyByTwentyFourTerminalShowsTheMap) {
  const platform::Framebuffer fb = headless_map();
  const platform::BraillePicture cells = braille_picture(fb, platform::DotStyle::kMonochrome, 24);

  testkit::TempDir dir;
  dir.write("PASALONG.FNM", kHandOver);
  dir.write("SHOPS.DPM", shops());
  dir.write("MAIN.EXE", "#!/bin/sh\necho \"MAIN.EXE started\" > MAIN.EXE.ran\n", true);
  PtyScreen term(PERMAP_BINARY, dir.path(), {"VARLEN_SAVE_MAPS", "VARLEN_DISPLAY=cga"}, 24, 80);
  ASSERT_TRUE(type_keys_to_the_map(term));
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 80; ++c) {
      std::string got = term.cell_text(r, c);
      if (got.empty()) got = " ";
      ASSERT_EQ(got, platform::cp437::utf8_of(cells[r][c].glyph))
          << "cell " << r << "," << c << "\n"
          << term.screen_text();
    }
  }
  EXPECT_NE(term.row(0).find("Five shops"), std::string::npos) << term.screen_text();
  EXPECT_NE(term.row(23).find("Show labels?  [ YES ] NO"), std::string::npos)
      << term.screen_text();
  EXPECT_NE(term.row(23).find("PRICE"), std::string::npos) << "the X variable";

  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("Go again?"));
  const std::string screen = term.screen_text();
  for (const std::string& name : map_test::kFiveShops)
    EXPECT_NE(screen.find(name), std::string::npos) << name << "\n" << screen;
  term.send(key::kRight);
  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("Press any key to return to MAIN"));
  term.send("x");
  EXPECT_EQ(term.wait_exit(), 0);
}

}  // namespace
