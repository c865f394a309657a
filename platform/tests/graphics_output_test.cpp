// What leaves the framebuffer: braille cells, saved PNG files, and the
// answer to which modes a display shows.
#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/graphics_braille.h"
#include "platform/graphics_display.h"
#include "platform/graphics_font.h"
#include "platform/graphics_png.h"
#include "testing/png_file.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace {

using namespace platform;

// Gives a picture of the mode's own size, one byte per pixel, row by row, all colour 0. Tests draw
// into it directly, so they need no platform. Its text cells keep their default state.
Framebuffer blank(DisplayMode mode) {
  Framebuffer fb;
  fb.mode = mode;
  fb.width = mode_size(mode).width;
  fb.height = mode_size(mode).height;
  fb.pixels.assign(size_t(fb.width) * fb.height, 0);
  return fb;
}

// Nothing is checked here. An x equal to the width would land on the next row's first pixel, and a
// y past the last row would write outside the vector.
void put(Framebuffer& fb, int x, int y, uint8_t colour) {
  fb.pixels[size_t(y) * fb.width + x] = colour;
}

TEST(BrailleCells, EachDotIsTheOrOfItsBlockOfPixels) {
  // One cell is 8 x 8 pixels at 640 x 200; a dot is 4 wide and 2 high.
  const struct {
    // The dot column is x / 4 and the dot row y / 2. For {5, 4} that is column 1, row 2, whose
    // braille bit is 0x20, giving U+2820.
    int x, y;  // one lit pixel inside cell (row 3, col 5)
    char32_t glyph;
  } cases[] = {
      {0, 0, U'\u2801'}, {3, 1, U'\u2801'}, {0, 2, U'\u2802'}, {2, 5, U'\u2804'}, {1, 6, U'\u2840'},
      {4, 0, U'\u2808'}, {7, 3, U'\u2810'}, {5, 4, U'\u2820'}, {6, 7, U'\u2880'},
  };
  for (const auto& c : cases) {
    Framebuffer fb = blank(DisplayMode::kCga);
    // Cell (row 3, col 5) starts at pixel (40, 24). A cell with no lit pixel comes out as a plain
    // space, not as U+2800.
    put(fb, 5 * 8 + c.x, 3 * 8 + c.y, 7);
    const auto picture = braille_picture(fb, DotStyle::kMonochrome);
    EXPECT_EQ(picture[3][5].glyph, c.glyph) << c.x << "," << c.y;
    EXPECT_EQ(picture[3][4].glyph, U' ');
    EXPECT_EQ(picture[2][5].glyph, U' ');
  }
  // All eight dots.
  Framebuffer fb = blank(DisplayMode::kCga);
  for (int dy = 0; dy < 4; ++dy)
    for (int dx = 0; dx < 2; ++dx) put(fb, dx * 4 + 1, dy * 2 + 1, 1);
  EXPECT_EQ(braille_picture(fb, DotStyle::kMonochrome)[0][0].glyph, U'\u28FF');
}

TEST(BrailleCells, ACellWithTextShowsTheTextInItsColours) {
  Framebuffer fb = blank(DisplayMode::kCga);
  // The line crosses the whole of row 12, so the two text cells would show dots if text did not
  // take precedence. In cell 29 both dots of the third row are lit: 0x04 | 0x20 = 0x24.
  for (int x = 0; x < 640; ++x) put(fb, x, 100, 7);  // a line through text row 12
  fb.text[12][30] = {'M', 14, 1, true};
  fb.text[12][31] = {0xC4, 7, 0, true};
  const auto picture = braille_picture(fb, DotStyle::kMonochrome);
  EXPECT_EQ(picture[12][30], (BrailleCell{U'M', 14, 1, true}));
  EXPECT_EQ(picture[12][31], (BrailleCell{U'\u2500', 7, 0, true}));
  EXPECT_EQ(picture[12][29], (BrailleCell{U'\u2824', 7, 0, false}));  // y 100 is dot row 2
}

TEST(BrailleCells, ColourBrailleTakesTheColourMostLitPixelsHave) {
  Framebuffer fb = blank(DisplayMode::kEgaVga);
  // Cell (0, 0) gets two pixels of colour 4 and one of colour 10, so 4 wins for the whole cell.
  // The first two share one dot (0x01) and pixel (7, 7) is the last dot (0x80), which gives
  // U+2881.
  put(fb, 0, 0, 4);
  put(fb, 1, 0, 4);
  put(fb, 7, 7, 10);
  put(fb, 8, 0, 10);  // next cell
  const auto colour = braille_picture(fb, DotStyle::kColour);
  EXPECT_EQ(colour[0][0], (BrailleCell{U'\u2881', 4, 0, false}));
  EXPECT_EQ(colour[0][1], (BrailleCell{U'\u2801', 10, 0, false}));
  EXPECT_EQ(braille_picture(fb, DotStyle::kMonochrome)[0][0].foreground, 7);
  const auto ascii = braille_picture(fb, DotStyle::kAscii);
  EXPECT_EQ(ascii[0][0].glyph, U':');
  EXPECT_EQ(ascii[0][1].glyph, U'\'');
}

TEST(BrailleCells, HerculesDotsCoverItsWholePicture) {
  Framebuffer fb = blank(DisplayMode::kHercules);
  // With 80 x 25 cells of 2 x 4 dots, a dot spans 720 / 160 = 4.5 pixels across and 348 / 100 =
  // 3.48 down. The 4 x 2 dot of the 640 x 200 modes would put this pixel in column 89, row 43,
  // outside the picture.
  put(fb, 719, 347, 7);  // the last pixel lands in the last dot
  put(fb, 0, 0, 7);
  const auto picture = braille_picture(fb, DotStyle::kMonochrome);
  EXPECT_EQ(picture[24][79].glyph, U'\u2880');
  EXPECT_EQ(picture[0][0].glyph, U'\u2801');
  int lit = 0;
  for (const auto& row : picture)
    for (const auto& cell : row) lit += cell.glyph != U' ';
  EXPECT_EQ(lit, 2);
}

// A terminal one row short shows the picture in 24 rows. With no text, the
// bottom row is folded into the one above: rows 0-22 as in 25 rows, 2
// pixel rows a dot, row 23 the pixel rows 184-199, 4 a dot.
TEST(BrailleCells, InTwentyFourRowsEveryPixelRowLandsInADot) {
  for (int y = 0; y < 200; ++y) {
    SCOPED_TRACE(y);
    Framebuffer fb = blank(DisplayMode::kCga);
    for (int x = 0; x < 640; ++x) put(fb, x, y, 7);  // a line one pixel thin
    const auto picture = braille_picture(fb, DotStyle::kMonochrome, 24);
    const int row = y < 184 ? y / 8 : 23;
    const int dot_row = y < 184 ? y % 8 / 2 : (y - 184) / 4;
    const char32_t line = 0x2800 + (braille_dot_bit(0, dot_row) | braille_dot_bit(1, dot_row));
    for (int r = 0; r < 25; ++r) EXPECT_EQ(picture[r][10].glyph, r == row ? line : U' ') << r;
  }
  // Rows 0-22 are those of the 25-row picture.
  Framebuffer fb = blank(DisplayMode::kEgaVga);
  for (int i = 0; i < 200; ++i) put(fb, i * 3, i, uint8_t(1 + i % 15));
  fb.text[5][7] = {'T', 14, 0, true};
  const auto full = braille_picture(fb, DotStyle::kColour);
  const auto short_one = braille_picture(fb, DotStyle::kColour, 24);
  for (int r = 0; r < 23; ++r) EXPECT_EQ(short_one[r], full[r]) << r;
}

// Which text row is folded: the lowest without text (then the lowest); its
// text shows where the row it joins has none.
TEST(BrailleCells, InTwentyFourRowsEveryTextRowShows) {
  struct Text {
    int row, col;
    char ch;
  };
  struct Shown {
    int row, col;
    char32_t glyph;
  };
  struct Case {
    std::string what;
    std::vector<Text> texts;
    std::vector<std::pair<int, int>> pixels;  // x, y
    std::vector<Shown> shown;
    int covered = 0;  // text cells under a text cell of the row they join
  };
  auto letters_on_rows = [](int from, int to) {
    std::vector<Text> texts;
    for (int r = from; r <= to; ++r) texts.push_back({r, r, char('A' + r)});
    return texts;
  };
  std::vector<Case> cases = {
      {"a map: the title on row 0, the prompt on row 23; row 24 folds into 23",
       {{0, 29, 'T'}, {23, 1, 'S'}},
       {{80, 196}, {80, 183}},
       {{0, 29, U'T'}, {23, 1, U'S'}, {23, 10, U'\u2840'}, {22, 10, U'\u2840'}}},
      {"a notice on row 24 under the map: row 22, the lowest without text, folds into 21",
       {{0, 29, 'T'}, {23, 1, 'S'}, {24, 0, 'M'}},
       {{80, 177}, {80, 160}},
       {{0, 29, U'T'}, {22, 1, U'S'}, {23, 0, U'M'}, {21, 10, U'\u2804'}, {20, 10, U'\u2801'}}},
      {"text on every row but the top: row 0 folds into row 1",
       letters_on_rows(1, 24),
       {{80, 3}, {88, 12}},
       {{0, 1, U'B'}, {1, 2, U'C'}, {23, 24, U'Y'}, {0, 10, U'\u2801'}, {0, 11, U'\u2840'}}},
  };
  Case every_row{"text on every row: row 24 folds into 23 and shows where 23 has none",
                 letters_on_rows(0, 24),
                 {},
                 {{0, 0, U'A'}, {22, 22, U'W'}, {23, 23, U'X'}, {23, 24, U'Y'}}};
  every_row.texts.push_back({24, 23, 'Z'});  // under row 23's X
  every_row.covered = 1;
  cases.push_back(every_row);
  testkit::for_each_case(
      cases, [](const Case& c) { return c.what; },
      [](const Case& c) {
        Framebuffer fb = blank(DisplayMode::kCga);
        for (const Text& t : c.texts) fb.text[t.row][t.col] = {uint8_t(t.ch), 7, 0, true};
        for (auto [x, y] : c.pixels) put(fb, x, y, 7);
        const auto picture = braille_picture(fb, DotStyle::kMonochrome, 24);
        for (const Shown& s : c.shown)
          EXPECT_EQ(picture[s.row][s.col].glyph, s.glyph) << s.row << "," << s.col;
        int texts = 0;
        for (const auto& row : picture)
          for (const auto& cell : row) texts += cell.text;
        EXPECT_EQ(texts, static_cast<int>(c.texts.size()) - c.covered)
            << "every other text cell shows";
        for (const auto& cell : picture[24]) EXPECT_EQ(cell, BrailleCell{}) << "row 25 is blank";
      });
}

using testkit::read_png;

// readdir returns names in no particular order, so they are sorted to let tests compare them with
// a fixed list. The folder must exist.
std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SavedMaps, APngHoldsTheColourNumbersWithTheEgaPaletteAtFourByThree) {
  for (DisplayMode mode : {DisplayMode::kEgaVga, DisplayMode::kHercules}) {
    testkit::TempDir dir;
    Framebuffer fb = blank(mode);
    // Every pixel a colour that tells where it is.
    for (int y = 0; y < fb.height; ++y)
      for (int x = 0; x < fb.width; ++x) put(fb, x, y, uint8_t((x / 7 + y) % 16));
    const SavedMap saved = save_map_png(fb, dir.path());
    ASSERT_TRUE(saved.saved) << saved.notice;
    EXPECT_EQ(saved.path, dir.file("permap-001.png"));
    const testkit::PngFile png = read_png(saved.path);
    const int height = mode == DisplayMode::kEgaVga ? 480 : 540;
    ASSERT_EQ(png.width, fb.width);
    ASSERT_EQ(png.height, height);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
    ASSERT_EQ(png.palette.size(), 16u);
    for (int i = 0; i < 16; ++i) {
      const uint32_t rgb =
          (png.palette[i].red << 16) | (png.palette[i].green << 8) | png.palette[i].blue;
      EXPECT_EQ(rgb, kEgaPalette[i]) << i;
    }
    EXPECT_EQ(kEgaPalette[1], 0x0000AAu);
    EXPECT_EQ(kEgaPalette[6], 0xAA5500u);
    EXPECT_EQ(kEgaPalette[14], 0xFFFF55u);
    for (int y = 0; y < height; ++y) {
      const int source = y * fb.height / height;  // INT(Y x H / height)
      for (int x = 0; x < fb.width; ++x)
        ASSERT_EQ(png.rows[y][x], fb.at(x, source)) << x << "," << y;
    }
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"permap-001.png"});
  }
  EXPECT_EQ(saved_source_row(479, 200, 480), 199);
  EXPECT_EQ(saved_source_row(3, 200, 480), 1);
  EXPECT_EQ(saved_source_row(539, 348, 540), 347);
}

// libpng is loaded when the first PNG is made; a library that is not there,
// or lacks its functions, is reported as not loaded.
TEST(SavedMaps, ThePngEncoderIsLoadedWhenFirstNeeded) {
  EXPECT_TRUE(can_load_png_encoder());
  EXPECT_FALSE(can_load_png_encoder("libvarlen-no-such-encoder.so.0"));
  EXPECT_FALSE(can_load_png_encoder("libz.so.1")) << "a library without its functions";
}

TEST(SavedMaps, TheNextFreeNumberIsTakenAndNothingIsOverwritten) {
  testkit::TempDir dir;
  dir.write("permap-001.png", "keep me");
  dir.write("permap-003.png", "and me");
  Framebuffer fb = blank(DisplayMode::kCga);
  put(fb, 3, 3, 7);
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) {
    const SavedMap saved = save_map_png(fb, dir.path());
    ASSERT_TRUE(saved.saved) << saved.notice;
    paths.push_back(saved.path);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{dir.file("permap-002.png"), dir.file("permap-004.png"),
                                             dir.file("permap-005.png")}));
  EXPECT_EQ(dir.read("permap-001.png"), "keep me");
  EXPECT_EQ(dir.read("permap-003.png"), "and me");
  EXPECT_EQ(read_png(dir.file("permap-004.png")).rows.at(8).at(3), 7);  // row 8 shows row 3
  EXPECT_EQ(read_png(dir.file("permap-004.png")).rows.at(7).at(3), 0);
  EXPECT_EQ(files_in(dir.path()).size(), 5u) << "no temporary file is left";
}

TEST(SavedMaps, AMapThatCannotBeSavedGivesAOneLineNotice) {
  testkit::TempDir dir;
  Framebuffer fb = blank(DisplayMode::kEgaVga);
  const std::string missing = "/no-such-folder-for-maps";
  SavedMap saved = save_map_png(fb, missing);
  EXPECT_FALSE(saved.saved);
  EXPECT_EQ(saved.notice, "Map not saved: No such file or directory - " + missing);
  EXPECT_LE(saved.notice.size(), 79u);

  const std::string long_name = dir.file(std::string(300, 'x'));
  saved = save_map_png(fb, long_name);
  EXPECT_FALSE(saved.saved);
  EXPECT_EQ(saved.notice.size(), 79u);
  EXPECT_TRUE(saved.notice.starts_with("Map not saved: File name too long - ")) << saved.notice;

  saved = save_map_png(Framebuffer{}, dir.path());
  EXPECT_FALSE(saved.saved) << "text mode has no picture";
  EXPECT_TRUE(files_in(dir.path()).empty());
}

// An unset variable and an empty one both mean that no folder was chosen. The environment belongs
// to the whole process, so the variable is removed again at the end.
TEST(SavedMaps, TheFolderComesFromTheEnvironment) {
  ::unsetenv("VARLEN_SAVE_MAPS");
  EXPECT_EQ(save_maps_folder(), std::nullopt);
  ::setenv("VARLEN_SAVE_MAPS", "", 1);
  EXPECT_EQ(save_maps_folder(), std::nullopt);
  ::setenv("VARLEN_SAVE_MAPS", "/tmp/maps", 1);
  EXPECT_EQ(save_maps_folder(), std::optional<std::string>("/tmp/maps"));
  ::unsetenv("VARLEN_SAVE_MAPS");
}

// A forced setting decides by itself and the terminal's capability is ignored. It refuses the
// modes before its own in the order EGA/VGA, Hercules, CGA and accepts the rest, so a program that
// tries them in that order lands on the forced one. Unset, the capability decides.
TEST(DisplayProbe, EachForcedModeIsTheFirstThatWorks) {
  using display::Capability;
  using display::Forced;
  using display::PixelProtocol;
  using M = DisplayMode;
  const Capability pixels{PixelProtocol::kSixel, true};
  const Capability braille{PixelProtocol::kNone, true};
  const Capability plain{PixelProtocol::kNone, false};
  const struct {
    const char* setting;
    Capability capability;
    bool ega, hercules, cga;
  } cases[] = {
      {nullptr, pixels, true, true, true},
      {nullptr, braille, false, false, true},
      {nullptr, plain, false, false, false},
      {"", braille, false, false, true},
      {"ega", braille, true, true, true},
      {"EGA", plain, true, true, true},
      {"vga", braille, true, true, true},
      {"hercules", braille, false, true, true},
      {"hercules", pixels, false, true, true},
      {"cga", pixels, false, false, true},
      {"cga", plain, false, false, true},
      {"none", pixels, false, false, false},
      {"none", braille, false, false, false},
      {"svga", braille, false, false, true},  // not a name: as if unset
  };
  for (const auto& c : cases) {
    const Forced forced = display::parse_forced(c.setting);
    // c.setting is null for the unset cases, and a std::string must not be built from a null
    // pointer.
    const std::string name = c.setting ? c.setting : "(unset)";
    EXPECT_EQ(display::shows(M::kEgaVga, forced, c.capability), c.ega) << name;
    EXPECT_EQ(display::shows(M::kHercules, forced, c.capability), c.hercules) << name;
    EXPECT_EQ(display::shows(M::kCga, forced, c.capability), c.cga) << name;
    EXPECT_TRUE(display::shows(M::kText, forced, c.capability)) << name;
  }
}

// A pixel protocol gives a real image, even without UTF-8. Without one, UTF-8 gives braille,
// coloured for EGA/VGA and plain for the two others. With neither, the EGA/VGA case falls back to
// ASCII dots.
TEST(DisplayProbe, HowEachModeIsShown) {
  using display::PixelProtocol;
  using display::Rendering;
  using M = DisplayMode;
  const struct {
    M mode;
    PixelProtocol protocol;
    bool utf8;
    Rendering rendering;
  } cases[] = {
      {M::kEgaVga, PixelProtocol::kKitty, true, Rendering::kImage},
      {M::kHercules, PixelProtocol::kSixel, false, Rendering::kImage},
      {M::kCga, PixelProtocol::kIterm2, true, Rendering::kImage},
      {M::kCga, PixelProtocol::kNone, true, Rendering::kBraille},
      {M::kEgaVga, PixelProtocol::kNone, true, Rendering::kColourBraille},
      {M::kHercules, PixelProtocol::kNone, true, Rendering::kBraille},
      {M::kEgaVga, PixelProtocol::kNone, false, Rendering::kAsciiDots},
  };
  for (const auto& c : cases)
    EXPECT_EQ(display::rendering_for(c.mode, {c.protocol, c.utf8}), c.rendering) << int(c.mode);
}

TEST(DisplayProbe, TheTerminalsAnswersArePickedOutOfItsInput) {
  const auto kitty =
      display::parse_answers("\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[4;400;640t\x1b[?62;22c");
  EXPECT_TRUE(kitty.kitty_graphics);
  EXPECT_TRUE(kitty.primary_attributes);
  EXPECT_FALSE(kitty.sixel);
  // Both size answers give the height before the width: 6;16;8 is a cell 16 high and 8 wide.
  EXPECT_EQ(kitty.cell_height, 16);
  EXPECT_EQ(kitty.cell_width, 8);
  EXPECT_EQ(kitty.area_height, 400);
  EXPECT_EQ(kitty.area_width, 640);
  EXPECT_EQ(kitty.other, "");

  // The 4 after the class number 63 announces sixel. The cursor key ESC [ A starts like an answer
  // but must be passed on whole with the typed letters.
  const auto sixel = display::parse_answers(
      "a\x1b[A\x1b[?63;1;2;4;6;9;15c"
      "b");
  EXPECT_TRUE(sixel.sixel);
  EXPECT_FALSE(sixel.kitty_graphics);
  EXPECT_EQ(sixel.other, "a\x1b[Ab") << "keys typed meanwhile are kept";

  // 4 as the class (the first number) is not the sixel feature.
  EXPECT_FALSE(display::parse_answers("\x1b[?4;6c").sixel);
  EXPECT_FALSE(display::parse_answers("\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?1;2c").kitty_graphics);
  // primary_attributes tells a terminal that answered from a silent one. A reply without its
  // closing c does not count yet.
  const auto silent = display::parse_answers("");
  EXPECT_FALSE(silent.primary_attributes);
  const auto cut = display::parse_answers("\x1b[?62;4");  // the reply not complete yet
  EXPECT_FALSE(cut.primary_attributes);
}

// A kitty answer comes first, then sixel. If the terminal answered with neither, the environment
// can still name iTerm2 or WezTerm, but its kitty hints are ignored. With no answer at all, the
// environment alone decides.
TEST(DisplayProbe, TheProtocolComesFromTheAnswersThenTheEnvironment) {
  using display::PixelProtocol;
  const struct {
    const char* answers;
    std::map<std::string, std::string> environment;
    PixelProtocol protocol;
  } cases[] = {
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;4c", {}, PixelProtocol::kKitty},
      {"\x1b[?62;4c", {{"TERM", "xterm-kitty"}}, PixelProtocol::kSixel},
      {"\x1b[?62;22c", {{"TERM_PROGRAM", "iTerm.app"}}, PixelProtocol::kIterm2},
      {"\x1b[?62;22c", {{"TERM_PROGRAM", "WezTerm"}}, PixelProtocol::kIterm2},
      {"\x1b[?62;22c", {{"LC_TERMINAL", "iTerm2"}}, PixelProtocol::kIterm2},
      // An answering terminal without the feature: the environment's kitty
      // is an outer terminal (tmux inside kitty).
      {"\x1b[?62;22c", {{"KITTY_WINDOW_ID", "1"}}, PixelProtocol::kNone},
      {"\x1b[?1;2c", {{"TERM", "xterm-256color"}}, PixelProtocol::kNone},
      // A silent terminal: the environment decides.
      {"", {{"TERM", "xterm-kitty"}}, PixelProtocol::kKitty},
      {"", {{"KITTY_WINDOW_ID", "3"}}, PixelProtocol::kKitty},
      {"", {{"TERM", "mlterm"}}, PixelProtocol::kSixel},
      {"", {{"TERM", "foot-extra"}}, PixelProtocol::kSixel},
      {"", {{"TERM", "xterm-256color"}}, PixelProtocol::kNone},
      {"", {}, PixelProtocol::kNone},
  };
  for (const auto& c : cases) {
    // Looks names up in the case's own map, so the real environment cannot affect the result. An
    // absent name gives null, as the system's getenv does. The returned pointer stays valid
    // because the map lives in cases.
    const auto getenv = [&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(display::choose_protocol(display::parse_answers(c.answers), getenv), c.protocol)
        << testing::PrintToString(std::string(c.answers));
  }
}

// A font file as the console-font tools write it, gzip'd.
void write_gzip(const std::string& path, const std::string& bytes) {
  gzFile file = gzopen(path.c_str(), "wb");
  gzwrite(file, bytes.data(), unsigned(bytes.size()));
  gzclose(file);
}

TEST(ConsoleFonts, Psf1GlyphsArePutInCodePageOrderThroughTheUnicodeTable) {
  // Two glyphs: glyph 0 is U+2500 (code page 196), glyph 1 is 'A'.
  std::string psf = {0x36, 0x04, 0x02, 0x02};
  psf += std::string{char(0xFF), 0x00};                    // glyph 0 rows
  psf += std::string{0x18, 0x24};                          // glyph 1 rows
  psf.append(256 * 2 - 4, '\0');                           // the other glyphs
  psf += std::string{0x00, 0x25, char(0xFF), char(0xFF)};  // glyph 0: U+2500
  psf += std::string{0x41, 0x00, char(0xFF), char(0xFF)};  // glyph 1: 'A'
  for (int g = 2; g < 256; ++g) psf += std::string{char(0xFF), char(0xFF)};
  testkit::TempDir dir;
  write_gzip(dir.file("t.psf.gz"), psf);
  const auto font = load_psf(dir.file("t.psf.gz"));
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->height, 2);
  EXPECT_EQ(font->rows[196 * 2], 0xFF);
  EXPECT_EQ(font->rows['A' * 2], 0x18);
  EXPECT_EQ(font->rows['A' * 2 + 1], 0x24);
  EXPECT_EQ(font->rows['B' * 2], 0) << "a character the font lacks is blank";
}

TEST(ConsoleFonts, Psf2IsReadAndBadFilesAreRefused) {
  auto le = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  // No Unicode table: glyphs are in code page order already.
  std::string psf = "\x72\xb5\x4a\x86" + le(0) + le(32) + le(0) + le(256) + le(3) + le(3) + le(8);
  for (int g = 0; g < 256; ++g) psf += std::string{char(g), char(~g), char(g)};
  const auto font = parse_psf(psf);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->height, 3);
  EXPECT_EQ(font->rows['Z' * 3 + 1], uint8_t(~'Z'));
  EXPECT_EQ(font->rows[0], 0) << "code 0 is always blank";

  EXPECT_FALSE(parse_psf(psf.substr(0, 100)).has_value()) << "cut short";
  EXPECT_FALSE(parse_psf("not a font").has_value());
  std::string wide = psf;
  wide.replace(28, 4, le(12));  // 12 pixels wide
  EXPECT_FALSE(parse_psf(wide).has_value());
  testkit::TempDir dir;
  EXPECT_FALSE(load_psf(dir.file("missing.psf.gz")).has_value());
}

}  // namespace
