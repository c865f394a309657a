// The images the terminal console sends for a pixel protocol, decoded back
// into pixels and compared with the framebuffer they came from.
#include "platform/terminal_graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "testing/kitty_image.h"
#include "testing/png_file.h"

namespace {

using namespace platform;

// A sixel image as pixels of 0xRRGGBB; unset pixels are -1.
struct SixelImage {
  // The extent of the pixels painted so far; pixels holds width * height entries, row after row.
  int width = 0, height = 0;
  std::vector<int64_t> pixels;
  // Set when an escape byte follows the image data. Without it the text was cut short, so the
  // tests check this before trusting the size.
  bool ended = false;
};

// Reads decimal digits from at and leaves at on the first other character. With no digit there it
// returns 0 and at does not move, so an omitted number counts as 0.
int number_at(std::string_view text, size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  return value;
}

// Walks the text once, keeping a current colour, column and band, and paints through plot. Text
// without an introducer gives an empty image with ended false.
SixelImage decode_sixel(std::string_view text) {
  SixelImage image;
  const size_t start = text.find("\x1bP");
  if (start == std::string_view::npos) return image;
  // The q closes the introducer's parameters; the image data starts right after it.
  size_t at = text.find('q', start);
  if (at == std::string_view::npos) return image;
  ++at;
  std::map<int, uint32_t> palette;
  int colour = 0, x = 0, band = 0;
  // Grows the image just enough to hold the pixel. A new width changes where each row starts, so
  // the old pixels are copied row by row into a fresh grid of -1 rather than resized in place.
  auto plot = [&](int px, int py, uint32_t rgb) {
    if (px >= image.width || py >= image.height) {
      const int w = std::max(image.width, px + 1), h = std::max(image.height, py + 1);
      std::vector<int64_t> grown(size_t(w) * h, -1);
      for (int yy = 0; yy < image.height; ++yy)
        for (int xx = 0; xx < image.width; ++xx)
          grown[size_t(yy) * w + xx] = image.pixels[size_t(yy) * image.width + xx];
      image.pixels = std::move(grown);
      image.width = w;
      image.height = h;
    }
    image.pixels[size_t(py) * image.width + px] = rgb;
  };
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\x1b') {
      image.ended = true;
      break;
    }
    // These numbers are only stepped over: the decoded size comes from painted pixels, so the size
    // checks in the tests measure the data and not what the header announces.
    if (c == '"') {  // raster attributes: aspect, aspect, width, height
      ++at;
      std::vector<int> n;
      for (;;) {
        n.push_back(number_at(text, at));
        if (at < text.size() && text[at] == ';') {
          ++at;
          continue;
        }
        break;
      }
      continue;
    }
    if (c == '#') {
      ++at;
      // A number alone selects a colour; when ";2;r;g;b" follows, the same command also defines
      // it.
      colour = number_at(text, at);
      if (at < text.size() && text[at] == ';') {
        ++at;
        const int system = number_at(text, at);
        int v[3] = {};
        for (int& value : v) {
          ++at;  // ';'
          value = number_at(text, at);
        }
        EXPECT_EQ(system, 2) << "colours as RGB percentages";
        // Adding 50 rounds to the nearest byte: 33 percent gives (8415 + 50) / 100 = 84, and 100
        // percent gives 255.
        auto byte = [](int percent) { return uint32_t((percent * 255 + 50) / 100); };
        palette[colour] = (byte(v[0]) << 16) | (byte(v[1]) << 8) | byte(v[2]);
      }
      continue;
    }
    // Back to the left edge of the same band, so that another colour can be laid over the columns
    // already drawn.
    if (c == '$') {
      x = 0;
      ++at;
      continue;
    }
    if (c == '-') {
      x = 0;
      ++band;
      ++at;
      continue;
    }
    // "!" and a count repeat the next data character: "!12~" paints twelve full columns.
    int repeat = 1;
    if (c == '!') {
      ++at;
      repeat = number_at(text, at);
    }
    const char data = text[at++];
    // Characters outside the data range, such as line breaks, are passed over without moving the
    // column.
    if (data < '?' || data > '~') continue;
    // Six bits, the lowest being the top row: "@" is 1 and paints only the band's first row, "~"
    // is 63 and paints all six.
    const int bits = data - '?';
    // The column advances even where no bit is set; such pixels stay -1 unless another colour
    // fills them, and do not widen the image.
    for (int r = 0; r < repeat; ++r, ++x)
      for (int bit = 0; bit < 6; ++bit)
        if (bits & (1 << bit)) plot(x, band * 6 + bit, palette[colour]);
  }
  return image;
}

// How far a sixel colour may be from its EGA colour in any channel: the
// image uses the 256-colour palette, whose nearest entry to 0x55 is 0x5F.
constexpr int kPaletteSlack = 12;

// The EGA colour nearest an RGB value, and how far it is.
int nearest_ega(uint32_t rgb, int& distance) {
  // The distance is the largest difference in any one channel, not a sum, so it can be held
  // directly against kPaletteSlack. On a tie the lower colour number wins.
  int best = 0;
  distance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    int d = 0;
    for (int shift : {16, 8, 0})
      d = std::max(d, std::abs(int((rgb >> shift) & 0xFF) - int((kEgaPalette[i] >> shift) & 0xFF)));
    if (d < distance) distance = d, best = i;
  }
  return best;
}

// Draws bars, a box, a dashed line, a circle and text, so that solid areas, thin strokes and
// glyphs all pass through the encoders. The result is returned by value because the machine that
// drew it ends with this function.
Framebuffer test_picture() {
  Headless h;
  auto& g = h.platform.graphics();
  g.set_mode(DisplayMode::kEgaVga);
  // Each colour gets a bar 40 pixels wide on rows 20 to 29: colour 12 covers x 480 to 519. The
  // tests below pick their sample points from these bars.
  for (int colour = 0; colour < 16; ++colour)
    for (int y = 0; y < 10; ++y) g.line(colour * 40, 20 + y, colour * 40 + 39, 20 + y, colour);
  g.line(44, 11, 575, 172, 10, LineShape::kBox);
  g.line(44, 51, 575, 51, 7, LineShape::kLine, 0xF0F0);
  g.circle(300, 100, 40, 4);
  h.platform.screen().set_attribute(make_attribute(14, 1));
  h.platform.screen().locate(12, 30);
  h.platform.screen().print("LABEL");
  return g.framebuffer();
}

// The sixel encoder is loaded when first needed; a library that is not
// there is reported, not a failure of the program.
TEST(TerminalImages, TheSixelEncoderIsLoadedWhenFirstNeeded) {
  EXPECT_TRUE(terminal::can_load_sixel_encoder());
  EXPECT_FALSE(terminal::can_load_sixel_encoder("libvarlen-no-such-encoder.so.0"));
  EXPECT_FALSE(terminal::can_load_sixel_encoder("libz.so.1")) << "a library without its functions";
}

// With cells of 8 by 8 the 80 by 25 screen is exactly 640 by 200, so pixels compare one to one
// without scaling.
TEST(TerminalImages, ASixelImageAtTheFramebuffersCellSizeIsThePictureItself) {
  const Framebuffer fb = test_picture();
  const std::string sixel = terminal::encode_image(fb, display::PixelProtocol::kSixel, 8, 8);
  const SixelImage image = decode_sixel(sixel);
  ASSERT_TRUE(image.ended);
  ASSERT_EQ(image.width, 640);
  // Sixel images come in bands of six pixel rows: the last band is filled
  // up with black.
  ASSERT_EQ(image.height, 204);
  int wrong = 0;
  for (int y = 0; y < 204; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int64_t rgb = image.pixels[size_t(y) * image.width + x];
      int distance = 0;
      // A pixel never painted becomes colour -1, which matches nothing: the image must cover the
      // whole picture, black included.
      const int colour = rgb < 0 ? -1 : nearest_ega(uint32_t(rgb), distance);
      const int expected = y < 200 ? fb.at(x, y) : 0;
      // The count rises only on a mismatch, and only the first five are reported one by one; the
      // total is checked after the loops.
      if ((colour != expected || distance > kPaletteSlack) && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " shows " << std::hex << rgb << " for colour "
                      << std::dec << int(fb.at(x, y));
    }
  }
  EXPECT_EQ(wrong, 0);
}

// 80 cells of 10 pixels make 800 columns; 25 cells of 20 make 500 rows, which need 84 bands, or
// 504 rows.
TEST(TerminalImages, ASixelImageIsScaledToTheTerminalsCells) {
  const Framebuffer fb = test_picture();
  const SixelImage image =
      decode_sixel(terminal::encode_image(fb, display::PixelProtocol::kSixel, 10, 20));
  ASSERT_TRUE(image.ended);
  EXPECT_EQ(image.width, 800);
  EXPECT_EQ(image.height, 504) << "whole bands of six pixel rows";
  // A colour band of the picture lands scaled: colour 12 at x 480..519, y 20..29.
  int distance = 0;
  // The sample maps back to x 625 * 640 / 800 = 500 and y 62 * 200 / 500 = 24, well inside the bar
  // of colour 12.
  EXPECT_EQ(nearest_ega(uint32_t(image.pixels[size_t(62) * image.width + 625]), distance), 12);
  EXPECT_LE(distance, kPaletteSlack);
}

// Five extra cells of 8 pixels put 40 black columns before the picture, hence a width of at least
// 680.
TEST(TerminalImages, ASixelImageCanStartFurtherLeftWithBlackCells) {
  const Framebuffer fb = test_picture();
  const SixelImage image =
      decode_sixel(terminal::encode_image(fb, display::PixelProtocol::kSixel, 8, 8, 5));
  ASSERT_GE(image.width, 680);
  int distance = 0;
  for (int x = 0; x < 40; ++x)
    EXPECT_EQ(nearest_ega(uint32_t(image.pixels[size_t(25) * image.width + x]), distance), 0);
  // Column 85 is picture column 45: inside the bar of colour 1 and just right of the box's edge at
  // 44.
  EXPECT_EQ(nearest_ega(uint32_t(image.pixels[size_t(25) * image.width + 40 + 45]), distance), 1);
}

// The PNG a kitty or inline image carries, with the keys that place it.
struct SentPng {
  testkit::PngFile png;
  std::map<std::string, std::string> keys;
  bool complete = false;
};

SentPng sent_png(const std::string& image, display::PixelProtocol protocol) {
  if (protocol == display::PixelProtocol::kKitty) {
    testkit::KittyImage kitty = testkit::decode_kitty_image(image);
    return {testkit::decode_png(kitty.payload), kitty.keys, kitty.complete};
  }
  testkit::InlineImage inline_image = testkit::decode_inline_image(image);
  if (inline_image.arguments["size"] != std::to_string(inline_image.payload.size()))
    ADD_FAILURE() << "size=" << inline_image.arguments["size"] << " for "
                  << inline_image.payload.size() << " bytes";
  return {testkit::decode_png(inline_image.payload), inline_image.arguments,
          inline_image.complete};
}

TEST(TerminalImages, InlineAndKittyImagesGoAtThePicturesOwnSize) {
  const Framebuffer fb = test_picture();
  const std::string kitty = terminal::encode_image(fb, display::PixelProtocol::kKitty, 10, 20);
  EXPECT_TRUE(kitty.starts_with("\x1b_Ga=T,f=100,c=80,r=25,")) << kitty.substr(0, 80);
  const SentPng kitty_png = sent_png(kitty, display::PixelProtocol::kKitty);
  EXPECT_EQ(kitty_png.png.width, 640);
  EXPECT_EQ(kitty_png.png.height, 200);
  const std::string iterm = terminal::encode_image(fb, display::PixelProtocol::kIterm2, 10, 20);
  EXPECT_TRUE(iterm.starts_with(
      "\x1b]1337;File=inline=1;width=80;height=25;preserveAspectRatio=0;size="))
      << iterm.substr(0, 80);
  EXPECT_TRUE(iterm.ends_with("\a"));
  const SentPng iterm_png = sent_png(iterm, display::PixelProtocol::kIterm2);
  EXPECT_TRUE(iterm_png.complete);
  EXPECT_EQ(iterm_png.png.width, 640);
  EXPECT_EQ(iterm_png.png.height, 200);
  EXPECT_EQ(terminal::encode_image(fb, display::PixelProtocol::kNone, 10, 20), "");
}

// A terminal one row short: the image goes over 80 x 24 cells, and no
// pixel row of the picture is lost on the way, however small the cells.
TEST(TerminalImages, InTwentyFourRowsTheWholePictureGoesIntoTheRows) {
  Headless h;
  auto& g = h.platform.graphics();
  g.set_mode(DisplayMode::kEgaVga);
  // Lines one pixel thin on every pixel row, each in its own columns.
  for (int y = 0; y < 200; ++y) g.line(3 * y, y, 3 * y + 2, y, 1 + y % 15);
  const Framebuffer& fb = g.framebuffer();

  SentPng kitty = sent_png(terminal::encode_image(fb, display::PixelProtocol::kKitty, 10, 20, 0, 24),
                           display::PixelProtocol::kKitty);
  ASSERT_TRUE(kitty.complete);
  EXPECT_EQ(kitty.keys["c"], "80");
  EXPECT_EQ(kitty.keys["r"], "24");
  EXPECT_EQ(kitty.png.width, 640);
  EXPECT_EQ(kitty.png.height, 216) << "24 rows of 9 pixel rows hold all 200";
  SentPng iterm = sent_png(terminal::encode_image(fb, display::PixelProtocol::kIterm2, 10, 20, 0, 24),
                           display::PixelProtocol::kIterm2);
  EXPECT_EQ(iterm.keys["width"], "80");
  EXPECT_EQ(iterm.keys["height"], "24");
  EXPECT_EQ(iterm.png.width, 640);
  EXPECT_EQ(iterm.png.height, 216);

  // Sixels at the terminal's cells: 8 x 8 cells give 192 pixel rows for 200.
  const SixelImage sixel =
      decode_sixel(terminal::encode_image(fb, display::PixelProtocol::kSixel, 8, 8, 0, 24));
  ASSERT_TRUE(sixel.ended);
  ASSERT_EQ(sixel.width, 640);
  ASSERT_EQ(sixel.height, 192);
  int lost = 0;
  for (int y = 0; y < 200; ++y) {
    const int x = 3 * y + 1;
    int lit = 0;
    for (int iy = 0; iy < sixel.height; ++iy) {
      const int64_t rgb = sixel.pixels[size_t(iy) * sixel.width + x];
      int distance = 0;
      lit += rgb >= 0 && nearest_ega(uint32_t(rgb), distance) == 1 + y % 15;
    }
    if (lit != 1 && lost++ < 5) ADD_FAILURE() << "the line on pixel row " << y << " shows " << lit;
  }
  EXPECT_EQ(lost, 0);
}

// Each pixel of the PNG that a terminal which scales gets is the
// framebuffer's colour number, in the EGA palette.
TEST(TerminalImages, KittyAndInlineImagesAreThePicturesPngAtItsOwnSize) {
  const struct {
    DisplayMode mode;
    int width, height;  // of the image: the text cells' rows, 25 of them
  } modes[] = {{DisplayMode::kEgaVga, 640, 200}, {DisplayMode::kHercules, 720, 350}};
  for (const auto& c : modes) {
    Headless h;
    auto& g = h.platform.graphics();
    g.set_mode(c.mode);
    for (int colour = 1; colour < 16; ++colour) g.circle(colour * 40, 100, 18, colour);
    g.line(0, 0, c.width - 1, 347 % c.height, 10);
    h.platform.screen().set_attribute(make_attribute(14, 1));
    h.platform.screen().locate(12, 30);
    h.platform.screen().print("LABEL");
    const Framebuffer& fb = g.framebuffer();
    for (display::PixelProtocol protocol :
         {display::PixelProtocol::kKitty, display::PixelProtocol::kIterm2}) {
      SCOPED_TRACE(std::to_string(c.width) + (protocol == display::PixelProtocol::kKitty
                                                  ? " kitty"
                                                  : " inline image"));
      SentPng sent = sent_png(terminal::encode_image(fb, protocol, 10, 20), protocol);
      ASSERT_TRUE(sent.complete);
      if (protocol == display::PixelProtocol::kKitty) {
        EXPECT_EQ(sent.keys["a"], "T");
        EXPECT_EQ(sent.keys["f"], "100") << "a PNG";
        EXPECT_EQ(sent.keys["c"], "80");
        EXPECT_EQ(sent.keys["r"], "25");
      }
      const testkit::PngFile& png = sent.png;
      ASSERT_EQ(png.width, c.width);
      ASSERT_EQ(png.height, c.height);
      EXPECT_EQ(png.colour_type, 3) << "indexed colours";
      ASSERT_EQ(png.palette.size(), 16u);
      for (int i = 0; i < 16; ++i) {
        const uint32_t rgb = (uint32_t(png.palette[i].red) << 16) |
                             (uint32_t(png.palette[i].green) << 8) | png.palette[i].blue;
        EXPECT_EQ(rgb, kEgaPalette[i]) << "palette entry " << i;
      }
      int wrong = 0;
      for (int y = 0; y < c.height; ++y) {
        const int source_y = y * fb.height / c.height;
        for (int x = 0; x < c.width; ++x) {
          if (png.rows[y][x] != (fb.at(x, source_y) & 0x0F) && wrong++ < 5)
            ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(png.rows[y][x]);
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
