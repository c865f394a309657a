// Maps as SVG drawings: the drawing calls recorded as the picture is drawn,
// written as elements an XML parser reads back at the calls' own positions,
// and, where rsvg-convert is installed, rendered back to the same pixels.
#include "platform/graphics_svg.h"
#include "platform/map_formats.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/graphics_drawing.h"
#include "platform/graphics_png.h"
#include "platform/headless.h"
#include "testing/decimal_comma_locale.h"
#include "testing/svg_drawing.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A headless platform whose graphics record their calls from the mode on.
struct Recording {
  Headless h;
  FramebufferGraphics& g = h.platform.graphics();
  TextScreen& screen = h.platform.screen();
  explicit Recording(DisplayMode mode = DisplayMode::kEgaVga) {
    h.console.set_display(mode == DisplayMode::kHercules ? "hercules"
                          : mode == DisplayMode::kCga    ? "cga"
                                                         : "ega");
    g.record_drawing(true);
    g.set_mode(mode);
  }
  testkit::SvgDrawing svg() const { return testkit::read_svg(encode_map_svg(g.framebuffer())); }
};

std::string colour(int c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", kEgaPalette[static_cast<size_t>(c)]);
  return text;
}

TEST(SvgMaps, TheUserUnitsAreTheModesPixelsShownAtFourByThree) {
  struct Case {
    DisplayMode mode;
    const char* name;
    const char* view_box;
    const char* width;
    const char* height;
    const char* font_size;
  };
  const Case cases[] = {
      {DisplayMode::kEgaVga, "EGA", "0 0 640 200", "640", "480", "8"},
      {DisplayMode::kHercules, "Hercules", "0 0 720 348", "720", "540", "14"},
      {DisplayMode::kCga, "CGA", "0 0 640 200", "640", "480", "8"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.name; },
      [](const Case& c) {
        Recording r(c.mode);
        const testkit::SvgDrawing svg = r.svg();
        ASSERT_TRUE(svg.parsed) << svg.error;
        EXPECT_EQ(svg.root.at("viewBox"), c.view_box);
        EXPECT_EQ(svg.root.at("width"), c.width);
        EXPECT_EQ(svg.root.at("height"), c.height);
        EXPECT_EQ(svg.root.at("preserveAspectRatio"), "none");
        EXPECT_EQ(svg.root.at("font-family"), "monospace");
        EXPECT_EQ(svg.root.at("font-size"), c.font_size);
        // The background filled: the first thing drawn covers the picture.
        ASSERT_FALSE(svg.elements.empty());
        const testkit::SvgElement& first = svg.elements.front();
        EXPECT_EQ(first.name, "rect");
        EXPECT_EQ(first.number("width"), mode_size(c.mode).width);
        EXPECT_EQ(first.number("height"), mode_size(c.mode).height);
        EXPECT_EQ(first.at("fill"), "#000000");
      });
}

TEST(SvgMaps, EachCallIsOneElementAtItsOwnPixels) {
  Recording r;
  r.g.line(44, 11, 575, 172, 10, LineShape::kBox);
  r.g.line(178, 11, 178, 172, 13, LineShape::kLine, 0xF0F0);
  r.g.line(44, 92, 575, 92, 10);
  r.g.line(10, 20, 30, 30, 3, LineShape::kLine, 0xF0F0);  // slanting, dashed
  r.g.circle(215, 94, 3, 4);
  r.g.circle(215, 94, 5, 7);
  r.g.set_pixel(215, 94, 4);
  r.g.line(0, 0, 9, 0, 7, LineShape::kLine, 0);  // draws nothing
  const testkit::SvgDrawing svg = r.svg();
  ASSERT_TRUE(svg.parsed) << svg.error;

  const auto rects = svg.named("rect");
  const auto lines = svg.named("line");
  const auto ellipses = svg.named("ellipse");
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(ellipses.size(), 2u);
  ASSERT_EQ(rects.size(), 3u) << "background, frame, pixel";
  EXPECT_TRUE(svg.named("circle").empty()) << "EGA pixels are taller than wide";

  // Strokes run through the pixel centres: the calls' coordinates in a
  // group translated by half a pixel.
  for (const auto& e : svg.elements) {
    if (e.name == "line" || e.name == "ellipse" || (e.name == "rect" && e.has("stroke"))) {
      EXPECT_EQ(e.dx, 0.5) << e.name;
      EXPECT_EQ(e.dy, 0.5) << e.name;
    }
  }
  const testkit::SvgElement& frame = rects[1];
  EXPECT_EQ(frame.number("x"), 44);
  EXPECT_EQ(frame.number("y"), 11);
  EXPECT_EQ(frame.number("width"), 575 - 44);
  EXPECT_EQ(frame.number("height"), 172 - 11);
  EXPECT_EQ(frame.at("stroke"), colour(10));

  const testkit::SvgElement& grid = lines[0];
  EXPECT_EQ(grid.numbers("x1"), std::vector<double>{178});
  EXPECT_EQ(grid.number("y1"), 11);
  EXPECT_EQ(grid.number("x2"), 178);
  EXPECT_EQ(grid.number("y2"), 172);
  EXPECT_EQ(grid.at("stroke"), colour(13));
  // Four on, four off: with square caps a dash of 3 units covers 4 pixels.
  EXPECT_EQ(grid.at("stroke-dasharray"), "3 5");
  EXPECT_FALSE(grid.has("stroke-dashoffset"));
  EXPECT_FALSE(lines[1].has("stroke-dasharray")) << "the solid cross";
  EXPECT_EQ(lines[1].number("x1"), 44);
  EXPECT_EQ(lines[1].number("x2"), 575);
  EXPECT_EQ(lines[1].number("y1"), 92);
  // A slanting line's pixel steps are longer than a unit.
  const std::vector<double> slant = lines[2].numbers("stroke-dasharray");
  ASSERT_EQ(slant.size(), 2u);
  EXPECT_NEAR(slant[0], 3 * std::hypot(20, 10) / 20, 1e-9);

  EXPECT_EQ(ellipses[0].number("cx"), 215);
  EXPECT_EQ(ellipses[0].number("cy"), 94);
  EXPECT_EQ(ellipses[0].number("rx"), 3);
  EXPECT_EQ(ellipses[0].number("ry"),
            FramebufferGraphics::vertical_radius(DisplayMode::kEgaVga, 3));
  EXPECT_EQ(ellipses[0].at("stroke"), colour(4));
  EXPECT_EQ(ellipses[1].number("rx"), 5);
  EXPECT_EQ(ellipses[1].number("ry"),
            FramebufferGraphics::vertical_radius(DisplayMode::kEgaVga, 5));
  EXPECT_EQ(ellipses[1].at("stroke"), colour(7));

  const testkit::SvgElement& pixel = rects[2];
  EXPECT_EQ(pixel.dx, 0) << "a pixel is its unit square";
  EXPECT_EQ(pixel.number("x"), 215);
  EXPECT_EQ(pixel.number("y"), 94);
  EXPECT_EQ(pixel.number("width"), 1);
  EXPECT_EQ(pixel.at("fill"), colour(4));
}

TEST(SvgMaps, ACircleWithEqualRadiiIsACircle) {
  // At 640 x 200 a radius of 0 stays 0 down as well as across.
  Recording r;
  r.g.circle(100, 50, 0, 7);
  const testkit::SvgDrawing svg = r.svg();
  ASSERT_TRUE(svg.parsed);
  const auto rects = svg.named("rect");
  ASSERT_EQ(rects.size(), 2u) << "a radius of 0 is its one pixel";
  EXPECT_EQ(rects[1].number("x") + rects[1].dx, 100);
  // A round one, where the radii agree (written straight, as a test of the
  // element's form).
  Framebuffer fb = r.g.framebuffer();
  DrawingCall round;
  round.kind = DrawingCall::Kind::kEllipse;
  round.colour = 14;
  round.x1 = 300;
  round.y1 = 100;
  round.x2 = round.y2 = 6;
  fb.drawing.calls.push_back(round);
  const auto circles = testkit::read_svg(encode_map_svg(fb)).named("circle");
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].number("cx"), 300);
  EXPECT_EQ(circles[0].number("r"), 6);
  EXPECT_EQ(circles[0].at("stroke"), colour(14));
}

TEST(SvgMaps, TextStandsAtItsCellsEscapedAndInTheGlyphsThePictureShows) {
  struct Case {
    DisplayMode mode;
    const char* name;
  };
  const Case cases[] = {{DisplayMode::kEgaVga, "EGA"}, {DisplayMode::kHercules, "Hercules"}};
  testkit::for_each_case(
      cases, [](const Case& c) { return c.name; },
      [](const Case& c) {
        Recording r(c.mode);
        const ModeSize cell = text_cell_size(c.mode);
        r.screen.set_attribute(make_attribute(13, 0));
        r.screen.locate(0, 29);
        r.screen.print("Shops & <Co> \"A\" 'B'");
        r.screen.set_attribute(make_attribute(11, 1));
        r.screen.locate(20, 11);
        r.screen.print("Citro\x89n");  // ë in the code page
        r.screen.locate(24, 70);       // the last row, 12 pixels high at 720 x 348
        r.screen.print("Z");
        const testkit::SvgDrawing svg = r.svg();
        ASSERT_TRUE(svg.parsed) << svg.error;
        const auto texts = svg.named("text");
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0].text, "Shops & <Co> \"A\" 'B'");
        EXPECT_EQ(texts[0].at("fill"), colour(13));
        const std::vector<double> xs = texts[0].numbers("x");
        ASSERT_EQ(xs.size(), texts[0].text.size()) << "one x a character";
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], (29 + double(i)) * cell.width);
        EXPECT_EQ(texts[0].number("y"), svg_text_baseline(c.mode, 0));
        EXPECT_EQ(svg_text_baseline(c.mode, 0), cell.height * 0.75);

        EXPECT_EQ(texts[1].text, "Citro\xC3\xABn") << "UTF-8";
        EXPECT_EQ(texts[1].number("x"), 11 * cell.width);
        EXPECT_EQ(texts[1].number("y"), 20 * cell.height + cell.height * 0.75);
        EXPECT_EQ(texts[1].at("fill"), colour(11));
        // Each text's cells filled with their background first.
        const auto rects = svg.named("rect");
        auto background_of = [&](double x, double y) {
          for (const auto& rect : rects)
            if (rect.number("x") == x && rect.number("y") == y) return rect;
          return testkit::SvgElement{};
        };
        const testkit::SvgElement under = background_of(11 * cell.width, 20 * cell.height);
        EXPECT_EQ(under.at("fill"), colour(1));
        EXPECT_EQ(under.number("width"), 7 * cell.width);
        EXPECT_EQ(under.number("height"), cell.height);
        const testkit::SvgElement bottom = background_of(70 * cell.width, 24 * cell.height);
        EXPECT_EQ(bottom.number("height"), mode_size(c.mode).height - 24 * cell.height)
            << "the last row ends with the picture";
      });
}

TEST(SvgMaps, NumbersAreInTheCFormWhateverTheLocale) {
  testkit::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active());
  Recording r;
  r.g.line(10, 20, 30, 30, 3, LineShape::kLine, 0xF0F0);
  r.screen.print("x");
  const std::string bytes = encode_map_svg(r.g.framebuffer());
  EXPECT_NE(bytes.find("translate(0.5 0.5)"), std::string::npos);
  EXPECT_NE(bytes.find("y=\"6\""), std::string::npos);
  const testkit::SvgDrawing svg = testkit::read_svg(bytes);
  ASSERT_TRUE(svg.parsed);
  EXPECT_EQ(svg.named("line")[0].at("stroke-dasharray").find(','), std::string::npos);
}

// Without the recording nothing is kept; switched on in the middle of a
// picture the drawing is not whole, and no SVG is made of it.
TEST(SvgMaps, OnlyAWholeRecordingMakesADrawing) {
  Headless h;
  auto& g = h.platform.graphics();
  g.set_mode(DisplayMode::kEgaVga);
  g.line(0, 0, 10, 10, 7);
  h.platform.screen().print("text");
  EXPECT_TRUE(g.framebuffer().drawing.calls.empty()) << "nothing kept without the recording";
  EXPECT_FALSE(g.framebuffer().drawing.whole);
  EXPECT_THROW(encode_map_svg(g.framebuffer()), Failure);

  g.record_drawing(true);
  g.line(0, 0, 10, 10, 7);
  EXPECT_FALSE(g.framebuffer().drawing.whole) << "the first line is missing";
  EXPECT_THROW(encode_map_svg(g.framebuffer()), Failure);
  g.set_mode(DisplayMode::kEgaVga);
  g.line(0, 0, 10, 10, 7);
  EXPECT_TRUE(g.framebuffer().drawing.whole);
  EXPECT_EQ(g.framebuffer().drawing.calls.size(), 2u) << "the black, the line";
  EXPECT_FALSE(encode_map_svg(g.framebuffer()).empty());

  g.record_drawing(false);
  EXPECT_TRUE(g.framebuffer().drawing.calls.empty());
  g.set_mode(DisplayMode::kText);
  EXPECT_EQ(encode_map_svg(g.framebuffer()), "") << "text mode has no picture";
}

// A picture of everything that renders without glyphs (lines across and
// down, solid and dashed, outlines, pixels, cleared and filled cells, a
// scroll and cells taken back from an earlier picture): rendered at the
// mode's own size it is the framebuffer, pixel for pixel.
TEST(SvgMaps, RenderedItIsTheFramebufferPixelForPixel) {
  if (!testkit::have_svg_renderer()) GTEST_SKIP() << "rsvg-convert is not installed";
  struct Case {
    DisplayMode mode;
    const char* name;
  };
  const Case cases[] = {{DisplayMode::kEgaVga, "EGA"}, {DisplayMode::kHercules, "Hercules"}};
  testkit::for_each_case(
      cases, [](const Case& c) { return c.name; },
      [](const Case& c) {
        Recording r(c.mode);
        const int w = mode_size(c.mode).width, h = mode_size(c.mode).height;
        const ModeSize cell = text_cell_size(c.mode);
        r.g.line(44, 11, w - 65, h - 28, 10, LineShape::kBox);
        for (int k : {0, 1, 3}) {
          r.g.line(44 + 134 * k, 11, 44 + 134 * k, h - 28, 13, LineShape::kLine, 0xF0F0);
          r.g.line(44, 11 + 40 * k, w - 65, 11 + 40 * k, 13, LineShape::kLine, 0xF0F0);
        }
        r.g.line(300, 30, 300, 90, 12, LineShape::kLine, 0xA70D);  // dots, a dash over the end
        r.g.line(320, 40, 420, 40, 12, LineShape::kLine, 0x0FF0);  // starting with a gap
        r.g.line(313, 11, 313, h - 28, 10);
        r.g.line(5, 3, 5, 3, 14);  // a line of one pixel
        for (int i = 0; i < 20; ++i) r.g.set_pixel(60 + 7 * i, 100 + (i % 5), i % 16);
        r.screen.set_attribute(make_attribute(7, 1));
        r.screen.locate(3, 10);
        r.screen.print("      ");  // blanks on blue: fills, no glyphs
        // Rows scroll up one text row, pixels and all.
        r.screen.set_attribute(make_attribute(7, 4));
        r.screen.locate(23, 0);
        r.screen.print("\n");
        r.g.line(0, cell.height * 20, w - 1, cell.height * 20, 11);
        const Framebuffer before = r.g.framebuffer();
        r.screen.set_attribute(make_attribute(12, 2));
        r.screen.locate(20, 1);
        r.screen.print("             ");  // a prompt's cells
        r.g.line(0, cell.height * 20 + 2, w - 1, cell.height * 20 + 2, 14);
        const Framebuffer kept = with_cells_of(r.g.framebuffer(), before, 20, 1, 13);
        ASSERT_TRUE(kept.drawing.whole);
        ASSERT_EQ(kept.drawing.calls.back().kind, DrawingCall::Kind::kTakeBack);

        const auto rendered = testkit::render_svg(encode_map_svg(kept), w, h);
        ASSERT_TRUE(rendered.has_value()) << "rsvg-convert read it";
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            const uint32_t wanted = kEgaPalette[kept.at(x, y)];
            const uint32_t got = (*rendered)[static_cast<size_t>(y) * w + x];
            if (got != wanted && wrong++ < 20)
              ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << " for "
                            << wanted;
          }
        }
        EXPECT_EQ(wrong, 0);
      });
}

// The calls of a map in its text cells: an SVG that renders the glyphs of
// its own font opens, and is as big as the PNG shows it.
TEST(SvgMaps, AMapWithItsTextsOpensInARenderer) {
  if (!testkit::have_svg_renderer()) GTEST_SKIP() << "rsvg-convert is not installed";
  Recording r;
  r.screen.set_attribute(make_attribute(13, 0));
  r.screen.locate(0, 29);
  r.screen.print("Shops & <Co> \xE9\x89");
  r.g.line(44, 11, 575, 172, 10, LineShape::kBox);
  const auto rendered = testkit::render_svg(encode_map_svg(r.g.framebuffer()), 640, 480);
  ASSERT_TRUE(rendered.has_value());
  int lit_in_title = 0;
  for (int y = 0; y < 8 * 480 / 200; ++y)
    for (int x = 29 * 8; x < 45 * 8; ++x) lit_in_title += (*rendered)[size_t(y) * 640 + x] != 0;
  EXPECT_GT(lit_in_title, 20) << "the title's glyphs are drawn";
}

// PNG and SVG of one map share its number, the first neither format has;
// nothing of another map or of the user's is replaced.
TEST(SvgMaps, ThePngAndTheSvgOfAMapShareItsNumber) {
  testkit::TempDir dir;
  dir.write("permap-001.png", "an old map");
  dir.write("permap-003.svg", "the user's drawing");
  ASSERT_EQ(::symlink("nowhere", dir.file("permap-004.png").c_str()), 0);
  Recording r;
  r.g.line(0, 0, 10, 0, 7);
  std::vector<std::vector<std::string>> written;
  for (int i = 0; i < 3; ++i) {
    const SavedMap saved = save_map_in_every_format(r.g.framebuffer(), dir.path());
    ASSERT_TRUE(saved.saved) << saved.notice;
    EXPECT_EQ(saved.notice, "");
    EXPECT_EQ(saved.path, saved.paths.front());
    written.push_back(saved.paths);
  }
  EXPECT_EQ(written, (std::vector<std::vector<std::string>>{
                         {dir.file("permap-002.png"), dir.file("permap-002.svg")},
                         {dir.file("permap-005.png"), dir.file("permap-005.svg")},
                         {dir.file("permap-006.png"), dir.file("permap-006.svg")},
                     }));
  EXPECT_EQ(dir.read("permap-001.png"), "an old map");
  EXPECT_EQ(dir.read("permap-003.svg"), "the user's drawing");
  EXPECT_FALSE(fs::exists(dir.file("permap-003.png"))) << "3 is the user's drawing's";
  EXPECT_FALSE(fs::exists(dir.file("permap-001.svg")));
  EXPECT_EQ(dir.read("permap-002.png").substr(1, 3), "PNG");
  EXPECT_TRUE(testkit::read_svg(dir.read("permap-002.svg")).parsed);
  // One number is one map for the menu's count: 1, 2, 3, 5 and 6.
  EXPECT_EQ(count_saved_maps(dir.path()), 5);
  size_t hidden = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    hidden += entry.path().filename().string()[0] == '.';
  EXPECT_EQ(hidden, 0u) << "no temporary is left";
}

TEST(SvgMaps, AFormatThatCannotBeWrittenIsSaidAsToday) {
  testkit::TempDir dir;
  // A picture whose calls were not recorded: the PNG alone, and the notice.
  Headless h;
  h.platform.graphics().set_mode(DisplayMode::kEgaVga);
  const SavedMap png_only = save_map_in_every_format(h.platform.graphics().framebuffer(), dir.path());
  EXPECT_TRUE(png_only.saved);
  EXPECT_EQ(png_only.paths, std::vector<std::string>{dir.file("permap-001.png")});
  EXPECT_EQ(png_only.notice, "Map not saved as SVG: its drawing was not recorded - " + dir.path());
  EXPECT_FALSE(fs::exists(dir.file("permap-001.svg")));
  // A folder that is not there: neither, with today's notice.
  Recording r;
  const std::string missing = dir.file("no-such-folder");
  const SavedMap none = save_map_in_every_format(r.g.framebuffer(), missing);
  EXPECT_FALSE(none.saved);
  EXPECT_TRUE(none.paths.empty());
  EXPECT_EQ(none.notice, ("Map not saved: No such file or directory - " + missing).substr(0, 79));
  EXPECT_LE(none.notice.size(), 79u);
  const std::string long_name = dir.file(std::string(300, 'x'));
  EXPECT_EQ(save_map_in_every_format(r.g.framebuffer(), long_name).notice.size(), 79u);
  // A text-mode picture: nothing.
  const SavedMap text = save_map_in_every_format(Framebuffer{}, dir.path());
  EXPECT_FALSE(text.saved);
  EXPECT_EQ(text.notice, "Map not saved: no graphics mode is set - " + dir.path());
}

TEST(SvgMaps, ACellTakenBackFromAPictureNotBeforeThisOneLeavesNoDrawing) {
  Recording r;
  r.g.line(0, 0, 10, 0, 7);
  Recording other;
  other.g.line(0, 0, 20, 0, 7);
  const Framebuffer kept = with_cells_of(r.g.framebuffer(), other.g.framebuffer(), 23, 1, 13);
  EXPECT_FALSE(kept.drawing.whole);
  EXPECT_THROW(encode_map_svg(kept), Failure);
}

}  // namespace
