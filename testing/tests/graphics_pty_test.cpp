// Pixel graphics on a real terminal: graphics_demo runs in a pseudo-terminal
// and what reaches the terminal is compared with the framebuffer the same
// picture gives on the headless console.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/cp437.h"
#include "platform/graphics_braille.h"
#include "platform/headless.h"
#include "testing/kitty_image.h"
#include "testing/png_file.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"
#include "testing/tests/graphics_demo_picture.h"

namespace {

using namespace platform;
using testkit::PtyScreen;

// Runs the same drawing code as the demo, without its pauses, on a console in memory. The display
// name decides which mode set_first_mode ends in: "ega" takes the first it tries, "cga" must
// refuse two before the third works. The framebuffer is returned by value because the console that
// holds it ends with this function.
Framebuffer expected_picture(const char* display) {
  Headless h;
  h.console.set_display(display);
  graphicsdemo::set_first_mode(h.platform);
  graphicsdemo::draw_picture(h.platform);
  return h.platform.graphics().framebuffer();
}

class GraphicsTerminal : public ::testing::Test {
 protected:
  testkit::TempDir dir_;
};

// The terminal gets no reply prepared for the graphics query and no display setting, so the demo
// has to fall back to CGA drawn in braille characters.
TEST_F(GraphicsTerminal, AUtf8TerminalWithoutPixelsShowsTheCgaModeAsBrailleWithItsTexts) {
  PtyScreen s(GRAPHICS_DEMO, dir_.path());
  ASSERT_TRUE(s.shows("Show labels?"));
  const Framebuffer fb = expected_picture("cga");
  ASSERT_EQ(fb.mode, DisplayMode::kCga);
  const BraillePicture cells = braille_picture(fb, DotStyle::kMonochrome);
  int dots = 0;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      std::string want = cp437::utf8_of(cells[r][c].glyph);
      std::string got = s.cell_text(r, c);
      // A cell never written reads as empty, while the expected picture holds a space there.
      if (got.empty()) got = " ";
      ASSERT_EQ(got, want) << "cell " << r << "," << c << "\n" << s.screen_text();
      // U+2800 is the braille pattern without dots, so counting starts at 0x2801. The total guards
      // against two blank pictures that agree with each other.
      dots += cells[r][c].glyph >= 0x2801 && cells[r][c].glyph <= 0x28FF;
    }
  }
  EXPECT_GT(dots, 150) << "the frame, the lines and the circles show";
  // The texts are checked again as plain letters, because the loop above compares only with what
  // braille_picture makes of them.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.cell_text(0, 29 + i), std::string(1, "CGA MAP"[i]));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s.cell_text(23, 1 + i), std::string(1, "Show labels?"[i]));
  EXPECT_FALSE(s.cursor_visible());

  s.send("x");
  ASSERT_TRUE(s.shows("Back in text mode."));
  // The title and the question were printed in graphics mode on rows 0 and 23; both must be gone,
  // while the new message stands on row 2.
  EXPECT_EQ(s.row(0), "") << "text mode shows the text screen again\n" << s.screen_text();
  EXPECT_EQ(s.row(23), "");
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
}

// Every cell of `rows` rows shows the braille picture of the demo's map in
// that many rows.
::testing::AssertionResult shows_braille_in_rows(const PtyScreen& s, int rows) {
  const BraillePicture cells = braille_picture(expected_picture("cga"), DotStyle::kMonochrome, rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 80; ++c) {
      std::string got = s.cell_text(r, c);
      if (got.empty()) got = " ";
      if (got != cp437::utf8_of(cells[r][c].glyph))
        return ::testing::AssertionFailure()
               << "cell " << r << "," << c << " shows \"" << got << "\"\n"
               << s.screen_text();
    }
  }
  return ::testing::AssertionSuccess();
}

// A terminal one row short, 80 x 24, shows the whole picture in its rows,
// as it shows every text screen; a resize redraws it at the new size.
TEST_F(GraphicsTerminal, AnEightyByTwentyFourTerminalShowsThePictureInItsRows) {
  PtyScreen s(GRAPHICS_DEMO, dir_.path(), {}, 24, 80);
  ASSERT_TRUE(s.shows("Show labels?"));
  EXPECT_TRUE(shows_braille_in_rows(s, 24));
  EXPECT_EQ(s.row(0).find("Please enlarge"), std::string::npos);
  EXPECT_EQ(s.row(23).substr(0, 13), " Show labels?") << "the bottom text row, in the last row";
  EXPECT_EQ(s.row(0).find("CGA MAP"), 29u);

  s.resize(25, 80);
  ASSERT_TRUE(s.settled());
  EXPECT_TRUE(shows_braille_in_rows(s, 25));
  s.resize(24, 80);
  ASSERT_TRUE(s.settled());
  EXPECT_TRUE(shows_braille_in_rows(s, 24));
  s.resize(23, 80);
  ASSERT_TRUE(s.shows("Please enlarge the terminal to 80 x 24 (now 80 x 23)."));

  s.resize(24, 80);
  ASSERT_TRUE(s.shows("Show labels?"));
  s.send("x");
  ASSERT_TRUE(s.shows("Back in text mode."));
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(GraphicsTerminal, AKittyTerminalOfTwentyFourRowsGetsTheImageOverThem) {
  PtyScreen s(GRAPHICS_DEMO, dir_.path(), {}, 24, 80);
  s.answer("\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\");
  s.answer("\x1b[16t", "\x1b[6;20;10t");
  ASSERT_TRUE(s.settles([&] { return testkit::last_kitty_image(s.all_output()).complete; },
                        "a whole kitty image"));
  const testkit::KittyImage image = testkit::last_kitty_image(s.all_output());
  EXPECT_EQ(image.keys.at("c"), "80");
  EXPECT_EQ(image.keys.at("r"), "24");
  EXPECT_EQ(testkit::decode_png(image.payload).height, 216);
  EXPECT_EQ(s.all_output().find("Please enlarge"), std::string::npos);
  s.send("x");
  ASSERT_TRUE(s.shows("Back in text mode."));
  s.send("x");
  EXPECT_EQ(s.wait_exit(), 0);
}

TEST_F(GraphicsTerminal, AForcedEgaModeShowsAsBrailleInColour) {
  PtyScreen s(GRAPHICS_DEMO, dir_.path(), {"VARLEN_DISPLAY=ega"});
  ASSERT_TRUE(s.shows("EGA MAP"));
  const Framebuffer fb = expected_picture("ega");
  const BraillePicture cells = braille_picture(fb, DotStyle::kColour);
  // The frame's corner cell is in light green (PC 10), the circle red (4).
  const int frame_row = 11 / 8, frame_col = 44 / 8;
  ASSERT_NE(cells[frame_row][frame_col].glyph, U' ');
  EXPECT_EQ(s.cell_text(frame_row, frame_col), cp437::utf8_of(cells[frame_row][frame_col].glyph));
  EXPECT_EQ(s.cell_colors(frame_row, frame_col).fg.index, 10);
  // The circle's centre is at 160, 100 and its radius is 30, so its leftmost pixel is at x 130:
  // row 12, column 16.
  const int circle_row = 100 / 8, circle_col = (160 - 30) / 8;
  ASSERT_EQ(cells[circle_row][circle_col].foreground, 4);
  // Red is the one colour here whose number changes between PC and ANSI; 10 and 13 are the same in
  // both orders.
  EXPECT_EQ(s.cell_colors(circle_row, circle_col).fg.index, 1) << "PC red is ANSI 1";
  EXPECT_EQ(s.cell_colors(0, 29).fg.index, 13) << "the title keeps its colour";
}

// Forced modes must show as named. "none" has to win even on a terminal that offers pixels, which
// is why that case answers the query, and a C locale leaves no braille to draw with.
TEST_F(GraphicsTerminal, TheDisplaySettingAndTheLocaleDecideWhichModeWorks) {
  const struct {
    std::vector<std::string> environment;
    const char* shown;     // the text the demo shows
    const char* expected;  // the headless display the braille cells are compared with
    bool kitty;            // the terminal answers the kitty graphics query
  } cases[] = {
      {{"VARLEN_DISPLAY=hercules"}, "HERCULES MAP", "hercules", false},
      {{"VARLEN_DISPLAY=cga"}, "CGA MAP", "cga", false},
      {{"VARLEN_DISPLAY=none"}, "No graphics mode works here.", nullptr, true},
      {{"LANG=C", "LC_ALL=C"}, "No graphics mode works here.", nullptr, false},
  };
  for (const auto& c : cases) {
    PtyScreen s(GRAPHICS_DEMO, dir_.path(), c.environment);
    if (c.kitty) s.answer("\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\");
    ASSERT_TRUE(s.shows(c.shown));
    if (c.expected != nullptr) {
      const BraillePicture cells =
          braille_picture(expected_picture(c.expected), DotStyle::kMonochrome);
      for (int r = 0; r < 25; ++r) {
        for (int col = 0; col < 80; ++col) {
          std::string got = s.cell_text(r, col);
          if (got.empty()) got = " ";
          ASSERT_EQ(got, cp437::utf8_of(cells[r][col].glyph)) << c.shown << " " << r << "," << col;
        }
      }
    } else {
      // With no mode set there is no picture to compare, so the raw output is searched for the
      // start of an image instead.
      EXPECT_EQ(s.all_output().find("\x1b_Ga=T"), std::string::npos) << "no image without a mode";
    }
    s.send("x");
    ASSERT_TRUE(s.shows("Back in text mode."));
    s.send("x");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

// A kitty terminal (it answers the query) and an inline-image terminal
// (iTerm2, known by its environment) get one PNG of the framebuffer at the
// picture's own size, for the terminal to scale to 80 x 25 cells.
TEST_F(GraphicsTerminal, ATerminalThatScalesGetsOnePngOfTheFramebuffer) {
  const struct {
    bool kitty;
    std::vector<std::string> environment;
    const char* starts;  // what starts the image
  } cases[] = {
      {true, {}, "\x1b_Ga=T,"},
      {false, {"TERM_PROGRAM=iTerm.app"}, "\x1b]1337;File="},
  };
  const Framebuffer fb = expected_picture("ega");
  ASSERT_EQ(fb.mode, DisplayMode::kEgaVga);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.starts + 1);
    PtyScreen s(GRAPHICS_DEMO, dir_.path(), c.environment);
    // A terminal with 10 x 20 pixel cells.
    if (c.kitty) s.answer("\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\");
    s.answer("\x1b[16t", "\x1b[6;20;10t");
    std::string payload;
    ASSERT_TRUE(s.settles(
        [&] {
          if (c.kitty) {
            const testkit::KittyImage image = testkit::last_kitty_image(s.all_output());
            if (!image.complete) return false;
            EXPECT_EQ(image.keys.at("c"), "80");
            EXPECT_EQ(image.keys.at("r"), "25");
            EXPECT_EQ(image.keys.at("f"), "100") << "a PNG";
            payload = image.payload;
            return true;
          }
          const testkit::InlineImage image = testkit::decode_inline_image(s.all_output());
          if (!image.complete) return false;
          EXPECT_EQ(image.arguments.at("width"), "80");
          EXPECT_EQ(image.arguments.at("height"), "25");
          EXPECT_EQ(image.arguments.at("preserveAspectRatio"), "0");
          payload = image.payload;
          return true;
        },
        "a whole image"));
    const testkit::PngFile png = testkit::decode_png(payload);
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 200);
    ASSERT_EQ(png.palette.size(), 16u);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 640; ++x) {
        const auto& colour = png.palette[png.rows[y][x] & 0x0F];
        const uint32_t rgb = (uint32_t(colour.red) << 16) | (uint32_t(colour.green) << 8) | colour.blue;
        if (rgb != kEgaPalette[fb.at(x, y)] && wrong++ < 5)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << rgb;
      }
    }
    EXPECT_EQ(wrong, 0);
    // One image for the whole picture, the texts included.
    size_t images = 0;
    for (size_t at = 0; (at = s.all_output().find(c.starts, at)) != std::string::npos; ++at)
      ++images;
    EXPECT_EQ(images, 1u);

    const size_t before = s.all_output().size();
    s.send("x");
    ASSERT_TRUE(s.shows("Back in text mode."));
    if (c.kitty) {
      EXPECT_NE(s.all_output().find("\x1b_Ga=d,d=A", before), std::string::npos)
          << "the image is taken away";
    }
    s.send("x");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

}  // namespace
