// The graphics primitives, the text over the graphics and the modes the
// headless display shows, through the platform as the map program uses it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/graphics_drawing.h"
#include "platform/headless.h"

namespace {

using namespace platform;

// Runs the action and turns a thrown Failure into its code; 0 means that nothing was thrown.
// Exceptions of other types pass through to the test.
int16_t failure_code(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

// Every pixel of one colour, as (x, y).
std::set<std::pair<int, int>> pixels_of(const Framebuffer& fb, int colour) {
  std::set<std::pair<int, int>> found;
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x)
      if (fb.at(x, y) == colour) found.insert({x, y});
  return found;
}

// A font whose glyph for every character is known: rows alternate between
// the character's code and its complement.
Font test_font(int height) {
  Font font;
  font.height = height;
  font.rows.resize(256 * static_cast<size_t>(height));
  // A row is one byte whose high bit is the leftmost pixel. 'A' (0x41) has the rows 0x41, 0xBE,
  // 0x41 and so on, so swapped rows or a reversed bit order change the picture.
  for (int ch = 0; ch < 256; ++ch)
    for (int y = 0; y < height; ++y)
      font.rows[ch * height + y] = static_cast<uint8_t>(y % 2 == 0 ? ch : ~ch);
  return font;
}

TEST(GraphicsModes, EachModeHasItsSizeAndStartsBlack) {
  const struct {
    DisplayMode mode;
    int width, height;
  } cases[] = {{DisplayMode::kEgaVga, 640, 200},
               {DisplayMode::kHercules, 720, 348},
               {DisplayMode::kCga, 640, 200}};
  for (const auto& c : cases) {
    Headless h;
    auto& g = h.platform.graphics();
    h.platform.screen().print("old text");
    g.set_mode(c.mode);
    g.line(0, 0, 100, 100, 9);
    h.platform.screen().print("x");
    // Selecting the mode already in use must clear as well. The line and the "x" just above leave
    // pixels and a text cell behind for this call to remove.
    g.set_mode(c.mode);
    const Framebuffer& fb = g.framebuffer();
    EXPECT_EQ(fb.mode, c.mode);
    EXPECT_EQ(fb.width, c.width);
    EXPECT_EQ(fb.height, c.height);
    ASSERT_EQ(fb.pixels.size(), size_t(c.width) * c.height);
    EXPECT_TRUE(pixels_of(fb, 0).size() == fb.pixels.size()) << "not cleared";
    for (const auto& row : fb.text)
      for (const auto& cell : row) EXPECT_FALSE(cell.used);
    EXPECT_EQ(h.row(0), "") << "the text screen is cleared too";
  }
}

// The three modes are tried in the same order for each display name, and those that switch are
// collected. A name admits its own mode and the ones after it, the same answers display::shows
// gives for a forced mode.
TEST(GraphicsModes, TheHeadlessDisplayShowsWhatItIsToldAsTheProbeWouldFindIt) {
  using M = DisplayMode;
  const struct {
    const char* display;
    std::vector<M> working;
  } cases[] = {
      {"ega", {M::kEgaVga, M::kHercules, M::kCga}},
      {"hercules", {M::kHercules, M::kCga}},
      {"cga", {M::kCga}},
      {"none", {}},
  };
  for (const auto& c : cases) {
    Headless h;
    h.console.set_display(c.display);
    auto& g = h.platform.graphics();
    std::vector<M> working;
    for (M mode : {M::kEgaVga, M::kHercules, M::kCga}) {
      const int16_t code = failure_code([&] { g.set_mode(mode); });
      if (code == 0) {
        working.push_back(mode);
        EXPECT_EQ(g.mode(), mode);
        // Goes back to text mode so that the next attempt starts from there; the check after a
        // failed switch relies on it.
        g.set_mode(M::kText);
      } else {
        EXPECT_EQ(code, kIllegalFunctionCall) << c.display;
        EXPECT_EQ(g.mode(), M::kText) << "a failed switch changes nothing";
      }
    }
    EXPECT_EQ(working, c.working) << c.display;
    EXPECT_EQ(failure_code([&] { g.set_mode(M::kText); }), 0) << "text mode always works";
  }
  Headless h;
  // An unknown name is an error here, while display::parse_forced takes one as unset.
  EXPECT_THROW(h.console.set_display("vga256"), std::invalid_argument);
}

// The first three calls must come before set_mode, because they fail for being in text mode. After
// it, the failures come from colours outside 0 to 15 and from a negative radius.
TEST(GraphicsPrimitives, DrawingOutsideAGraphicsModeOrInABadColourFails) {
  Headless h;
  auto& g = h.platform.graphics();
  EXPECT_EQ(failure_code([&] { g.line(0, 0, 5, 5, 7); }), kIllegalFunctionCall);
  EXPECT_EQ(failure_code([&] { g.circle(50, 50, 5, 7); }), kIllegalFunctionCall);
  EXPECT_EQ(failure_code([&] { g.set_pixel(1, 1, 7); }), kIllegalFunctionCall);
  g.set_mode(DisplayMode::kEgaVga);
  EXPECT_EQ(failure_code([&] { g.set_pixel(1, 1, 16); }), kIllegalFunctionCall);
  EXPECT_EQ(failure_code([&] { g.line(0, 0, 1, 1, -1); }), kIllegalFunctionCall);
  EXPECT_EQ(failure_code([&] { g.circle(9, 9, -1, 3); }), kIllegalFunctionCall);
  // Off the picture is clipped, not a failure.
  EXPECT_EQ(failure_code([&] { g.line(-50, 100, 900, 100, 2); }), 0);
  EXPECT_EQ(pixels_of(g.framebuffer(), 2).size(), 640u);
  // x 640 is one past the right edge; without clipping it would land at the start of row 1. The
  // count staying at 640, one full row, shows that no pixel was added.
  EXPECT_EQ(failure_code([&] { g.set_pixel(640, 0, 2); }), 0);
  EXPECT_EQ(pixels_of(g.framebuffer(), 2).size(), 640u);
}

TEST(GraphicsPrimitives, SolidLinesRunFromEndToEnd) {
  Headless h;
  auto& g = h.platform.graphics();
  g.set_mode(DisplayMode::kEgaVga);
  // Both ends belong to the line, so x 10 to 30 gives 21 pixels.
  g.line(30, 5, 10, 5, 4);  // right to left
  std::set<std::pair<int, int>> expected;
  for (int x = 10; x <= 30; ++x) expected.insert({x, 5});
  EXPECT_EQ(pixels_of(g.framebuffer(), 4), expected);

  g.line(100, 20, 104, 24, 6);
  EXPECT_EQ(pixels_of(g.framebuffer(), 6),
            (std::set<std::pair<int, int>>{{100, 20}, {101, 21}, {102, 22}, {103, 23}, {104, 24}}));

  // A steep line has exactly one pixel on every row between its ends.
  g.line(200, 10, 205, 60, 9);
  // 51 pixels on 51 different rows, y 10 to 60, leave one for each row. The tolerance accepts
  // either neighbour on a tie, as at y 15, where the exact x is 200.5.
  const auto steep = pixels_of(g.framebuffer(), 9);
  EXPECT_EQ(steep.size(), 51u);
  std::set<int> rows;
  for (auto [x, y] : steep) {
    rows.insert(y);
    EXPECT_NEAR(x, 200 + (y - 10) * 5.0 / 50, 0.5 + 1e-9);
  }
  EXPECT_EQ(rows.size(), 51u);
}

TEST(GraphicsPrimitives, TheDashPatternStartsAtItsHighBitAndLeavesZeroBitsAlone) {
  const struct {
    uint16_t pattern;
    const char* dots;  // the first 32 pixels: '#' drawn, '.' left as it was
  } cases[] = {
      {0xF0F0, "####....####....####....####...."}, {0x8001, "#..............##..............#"},
      {0xC000, "##..............##.............."}, {0xFFFF, "################################"},
      {0x0000, "................................"},
  };
  for (const auto& c : cases) {
    Headless h;
    auto& g = h.platform.graphics();
    g.set_mode(DisplayMode::kEgaVga);
    g.line(0, 7, 639, 7, 3);  // what a 0 bit must leave in place
    // The pattern counts from the line's start, not from the screen edge: the pixel at x uses bit
    // 15 - (x - 20) % 16. For 0x8001 that lights x 20, 35, 36 and 51.
    g.line(20, 7, 51, 7, 10, LineShape::kLine, c.pattern);
    std::string got;
    for (int x = 20; x < 52; ++x) {
      const uint8_t colour = g.framebuffer().at(x, 7);
      got += colour == 10 ? '#' : colour == 3 ? '.' : '?';
    }
    EXPECT_EQ(got, c.dots) << std::hex << c.pattern;
  }
}

TEST(GraphicsPrimitives, ABoxIsItsOutlineOnly) {
  Headless h;
  auto& g = h.platform.graphics();
  g.set_mode(DisplayMode::kEgaVga);
  g.line(575, 172, 44, 11, 10, LineShape::kBox);  // corners in either order
  const Framebuffer& fb = g.framebuffer();
  std::set<std::pair<int, int>> expected;
  for (int x = 44; x <= 575; ++x) expected.insert({x, 11}), expected.insert({x, 172});
  for (int y = 11; y <= 172; ++y) expected.insert({44, y}), expected.insert({575, y});
  EXPECT_EQ(pixels_of(fb, 10), expected);
  // Colours 10 and 0 together must account for the whole picture, so neither the inside nor the
  // surroundings hold a third colour.
  EXPECT_EQ(pixels_of(fb, 10).size() + pixels_of(fb, 0).size(), fb.pixels.size());
}

TEST(GraphicsPrimitives, ADashedBoxCarriesItsPatternAroundTheOutline) {
  Headless h;
  auto& g = h.platform.graphics();
  g.set_mode(DisplayMode::kEgaVga);
  // The top edge runs from x 10 to 41, which is 32 pixels or two full repeats of the pattern, and
  // begins with the high bit at the first corner.
  g.line(10, 10, 41, 20, 5, LineShape::kBox, 0xF0F0);
  const Framebuffer& fb = g.framebuffer();
  std::string top;
  for (int x = 10; x <= 41; ++x) top += fb.at(x, 10) == 5 ? '#' : '.';
  EXPECT_EQ(top, "####....####....####....####....");
  // Half of the outline is drawn, give or take a dash.
  const size_t outline = 2 * 32 + 2 * 9;
  // The top and bottom cover 2 x 32 pixels and the sides 2 x 9 between them, 82 in all, so a count
  // from 37 to 45 passes.
  EXPECT_NEAR(double(pixels_of(fb, 5).size()), outline / 2.0, 4.0);
}

// The radius counts pixels across, and the vertical one is scaled by the pixel's shape. At 640 x
// 200 a pixel is 2.4 times as high as it is wide, so radius 120 reaches 50 rows up and down.
TEST(GraphicsPrimitives, CirclesLookRoundOnAFourByThreeDisplay) {
  const struct {
    DisplayMode mode;
    int radius;
  } cases[] = {{DisplayMode::kEgaVga, 120},
               {DisplayMode::kHercules, 100},
               {DisplayMode::kCga, 24},
               {DisplayMode::kEgaVga, 5},
               {DisplayMode::kEgaVga, 3}};
  for (const auto& c : cases) {
    Headless h;
    auto& g = h.platform.graphics();
    g.set_mode(c.mode);
    const int cx = 320, cy = 100;
    g.circle(cx, cy, c.radius, 12);
    const Framebuffer& fb = g.framebuffer();
    const auto dots = pixels_of(fb, 12);
    int left = cx, right = cx, top = cy, bottom = cy;
    for (auto [x, y] : dots) {
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, cx - c.radius);
    EXPECT_EQ(right, cx + c.radius);
    // On the display: a pixel is 4/W wide and 3/H high.
    const double wide = (right - left) * 4.0 / fb.width;
    const double high = (bottom - top) * 3.0 / fb.height;
    const double slack = 2 * 3.0 / fb.height;  // the vertical radius is whole pixels
    EXPECT_NEAR(high, wide, slack + 0.02 * wide) << int(c.mode) << " r " << c.radius;
    EXPECT_EQ(top + bottom, 2 * cy) << "symmetric";
    // The outline is closed: every dot touches at least two others.
    for (auto [x, y] : dots) {
      // Counts the lit pixels among the eight around a dot, leaving out the dot itself. A loose
      // end of the outline would have just one.
      int neighbours = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && dots.count({x + dx, y + dy})) ++neighbours;
      EXPECT_GE(neighbours, 2) << x << "," << y << " r " << c.radius;
    }
    EXPECT_EQ(fb.at(cx, cy), 0) << "the inside stays as it was";
  }
  // The arithmetic is radius x height x 4 / (width x 3): 12 x 200 x 4 / (640 x 3) = 5, and 360 x
  // 348 x 4 / (720 x 3) = 232. Both are exact, so neither depends on rounding.
  EXPECT_EQ(FramebufferGraphics::vertical_radius(DisplayMode::kEgaVga, 12), 5);
  EXPECT_EQ(FramebufferGraphics::vertical_radius(DisplayMode::kHercules, 360), 232);
}

TEST(GraphicsText, APrintedCellIsDrawnWholeInItsColoursAndRemembered) {
  const Font eight = test_font(8), fourteen = test_font(14);
  const struct {
    DisplayMode mode;
    int cell_width, cell_height;
  } cases[] = {{DisplayMode::kEgaVga, 8, 8}, {DisplayMode::kHercules, 9, 14}};
  for (const auto& c : cases) {
    Headless h;
    auto& g = h.platform.graphics();
    g.use_fonts(&eight, &fourteen);
    g.set_mode(c.mode);
    auto& screen = h.platform.screen();
    const int width = g.framebuffer().width;
    // Colour 2 lets the test tell a cell's background from pixels that were not drawn. Text row 2
    // ends at y 23 with 8 pixel cells and at y 41 with 14 pixel ones, so 60 rows reach below both.
    for (int y = 0; y < 60; ++y) g.line(0, y, width - 1, y, 2);  // under the text
    screen.set_attribute(make_attribute(14, 1));
    screen.locate(2, 3);
    // The two characters cover both rules for the ninth Hercules column: 0xC4 lies in the line
    // drawing range 0xC0 to 0xDF, 'A' does not.
    screen.print("A\xC4");
    const Framebuffer& fb = g.framebuffer();
    for (int col : {3, 4}) {
      const uint8_t ch = col == 3 ? 'A' : 0xC4;
      const auto& cell = fb.text[2][col];
      EXPECT_TRUE(cell.used);
      EXPECT_EQ(cell.ch, ch);
      EXPECT_EQ(cell.foreground, 14);
      EXPECT_EQ(cell.background, 1);
      for (int y = 0; y < c.cell_height; ++y) {
        for (int x = 0; x < c.cell_width; ++x) {
          // The ninth column repeats the eighth only for line drawing.
          const int source = x < 8 ? x : (ch >= 0xC0 && ch <= 0xDF ? 7 : -1);
          // Follows test_font, with 0x80 as the leftmost pixel. A source of -1 stands for the
          // blank ninth column and must be tested first, since shifting by a negative count is
          // undefined. Unlit pixels take the background colour 1.
          const bool lit = source >= 0 && ((y % 2 == 0 ? ch : uint8_t(~ch)) & (0x80 >> source));
          EXPECT_EQ(fb.at(col * c.cell_width + x, 2 * c.cell_height + y), lit ? 14 : 1)
              << int(c.mode) << " col " << col << " at " << x << "," << y;
        }
      }
    }
    // Around the two cells the picture is untouched.
    EXPECT_EQ(fb.at(3 * c.cell_width - 1, 2 * c.cell_height), 2);
    EXPECT_EQ(fb.at(5 * c.cell_width, 2 * c.cell_height), 2);
    EXPECT_EQ(fb.at(3 * c.cell_width, 2 * c.cell_height - 1), 2);
    EXPECT_FALSE(fb.text[2][5].used);
    EXPECT_EQ(h.row(2), "   A\xC4") << "the text screen holds it too";
  }
}

TEST(GraphicsText, WithoutAFontTheCellsAreBlankInThePictureButTheTextIsKept) {
  Headless h;
  auto& g = h.platform.graphics();
  g.use_fonts(nullptr, nullptr);
  g.set_mode(DisplayMode::kEgaVga);
  // The line runs along the top of text row 1. The three letters cover x 80 to 103 and must
  // replace it with background colour 4 even though there is no glyph to draw; x 79 and 104 keep
  // the line.
  g.line(0, 8, 639, 8, 10);
  auto& screen = h.platform.screen();
  screen.set_attribute(make_attribute(15, 4));
  screen.locate(1, 10);
  screen.print("MAP");
  const Framebuffer& fb = g.framebuffer();
  for (int y = 8; y < 16; ++y)
    for (int x = 80; x < 104; ++x) ASSERT_EQ(fb.at(x, y), 4) << x << "," << y;
  EXPECT_EQ(fb.at(79, 8), 10);
  EXPECT_EQ(fb.at(104, 8), 10);
  EXPECT_EQ(fb.text[1][11].ch, 'A');
  EXPECT_EQ(h.row(1), "          MAP");
}

// Depends on the fonts installed on the machine: without one of height 8 and one of height 14 it
// fails rather than being skipped.
TEST(GraphicsText, TheSystemsConsoleFontCarriesTheCodePage) {
  for (int height : {8, 14}) {
    const Font* font = console_font(height);
    ASSERT_NE(font, nullptr) << "no console font of height " << height << " installed";
    EXPECT_EQ(font->height, height);
    auto lit_count = [&](uint8_t ch) {
      int n = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8; ++x) n += font->lit(ch, x, y);
      return n;
    };
    EXPECT_EQ(lit_count(' '), 0);
    EXPECT_GT(lit_count('A'), 8);
    auto glyph = [&](uint8_t ch) {
      return std::vector<uint8_t>(font->rows.begin() + ch * height,
                                  font->rows.begin() + (ch + 1) * height);
    };
    EXPECT_NE(glyph('A'), glyph('O'));
    // 196 is the horizontal box line: one row lit all the way across.
    bool full_row = false;
    // Which row holds the line can differ between fonts, so the whole glyph is searched and a
    // single full row is enough.
    for (int y = 0; y < height; ++y) full_row |= font->rows[size_t(196) * height + y] == 0xFF;
    EXPECT_TRUE(full_row) << height;
    // 219 is the full block.
    EXPECT_EQ(lit_count(219), 8 * height);
  }
}

TEST(GraphicsText, ScrollingMovesThePictureWithTheText) {
  const Font eight = test_font(8);
  Headless h;
  auto& g = h.platform.graphics();
  g.use_fonts(&eight, nullptr);
  g.set_mode(DisplayMode::kEgaVga);
  g.set_pixel(5, 17, 9);   // text row 2
  g.set_pixel(5, 195, 9);  // the bottom row does not scroll
  auto& screen = h.platform.screen();
  screen.locate(23, 0);
  // The newline on text row 23 scrolls rows 0 to 23 up by one, which is 8 pixels here, and leaves
  // row 24, y 192 to 199, in place.
  screen.print("Z\n");
  const Framebuffer& fb = g.framebuffer();
  // The pixel at y 17 moves to y 9, and its old spot must be black: moved, not copied.
  EXPECT_EQ(fb.at(5, 9), 9);
  EXPECT_EQ(fb.at(5, 17), 0);
  EXPECT_EQ(fb.at(5, 195), 9);
  EXPECT_TRUE(fb.text[22][0].used);
  EXPECT_EQ(fb.text[22][0].ch, 'Z');
  EXPECT_FALSE(fb.text[23][0].used);
}

// A picture kept without a prompt printed over it: the prompt's cells as
// they were before, text and pixels; every other cell as it is now.
TEST(GraphicsText, CellsCanBeTakenBackFromAnEarlierPicture) {
  const Font eight = test_font(8), fourteen = test_font(14);
  const struct {
    DisplayMode mode;
    int row;  // the bottom text row of each mode (12 pixel rows at 720 x 348)
    int cell_width, top, bottom;
  } cases[] = {{DisplayMode::kEgaVga, 24, 8, 192, 200}, {DisplayMode::kHercules, 24, 9, 336, 348}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Headless h;
    auto& g = h.platform.graphics();
    g.use_fonts(&eight, &fourteen);
    g.set_mode(c.mode);
    const int w = g.framebuffer().width, hgt = g.framebuffer().height;
    for (int y = 0; y < hgt; y += 2) g.line(0, y, w - 1, y, 2);  // the map under the text
    auto& screen = h.platform.screen();
    screen.set_attribute(make_attribute(14, 0));
    screen.locate(c.row, 6);
    screen.print("X");  // there before the prompt, under it
    const Framebuffer before = g.framebuffer();
    screen.set_attribute(make_attribute(12, 1));
    screen.locate(c.row, 1);
    screen.print("Show labels? ");
    screen.locate(c.row - 1, 3);
    screen.print("LABEL");  // a cell outside those taken back
    const Framebuffer kept = with_cells_of(g.framebuffer(), before, c.row, 1, 13);
    const Framebuffer& now = g.framebuffer();
    for (int col = 0; col < 80; ++col) {
      const bool taken_back = col >= 1 && col <= 13;
      const Framebuffer& wanted = taken_back ? before : now;
      EXPECT_EQ(kept.text[c.row][col].used, wanted.text[c.row][col].used) << col;
      EXPECT_EQ(kept.text[c.row][col].ch, wanted.text[c.row][col].ch) << col;
    }
    int differ = 0;
    for (int y = 0; y < hgt; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool taken_back =
            y >= c.top && y < c.bottom && x >= c.cell_width && x < 14 * c.cell_width;
        const uint8_t wanted = taken_back ? before.at(x, y) : now.at(x, y);
        if (kept.at(x, y) != wanted && differ++ < 5) ADD_FAILURE() << x << "," << y;
      }
    }
    EXPECT_EQ(differ, 0);
    EXPECT_NE(now.at(c.cell_width + 1, c.top + 1), before.at(c.cell_width + 1, c.top + 1))
        << "the prompt changed the cells it took";
    EXPECT_EQ(kept.text[c.row][6].ch, 'X');
    EXPECT_EQ(now.text[c.row][6].ch, 'l');
    EXPECT_EQ(kept.text[c.row - 1][3].ch, 'L');
    // A picture of another mode takes nothing back.
    Framebuffer other = before;
    other.mode = DisplayMode::kCga;
    EXPECT_EQ(with_cells_of(now, other, c.row, 1, 13).pixels, now.pixels);
  }
}

TEST(GraphicsText, TextModeLeavesTheFramebufferAloneAndTheConsoleShowsText) {
  Headless h;
  auto& g = h.platform.graphics();
  g.set_mode(DisplayMode::kCga);
  g.line(0, 0, 10, 0, 7);
  h.platform.present();
  ASSERT_NE(h.console.shown_framebuffer(), nullptr);
  EXPECT_EQ(h.console.shown_framebuffer()->at(10, 0), 7);
  EXPECT_EQ(h.console.graphics_presents(), 1);
  h.platform.present();
  EXPECT_EQ(h.console.graphics_presents(), 1) << "the same picture is not shown again";
  g.set_mode(DisplayMode::kText);
  h.platform.screen().print("hello");
  h.platform.present();
  // Null means that the console is no longer showing a picture. The word printed in text mode
  // reaches the text screen but marks no framebuffer cell as used.
  EXPECT_EQ(h.console.shown_framebuffer(), nullptr);
  EXPECT_FALSE(g.framebuffer().text[0][0].used);
  EXPECT_EQ(h.row(0), "hello");
}

}  // namespace
