// The high-resolution stage on the headless console: its screens, the
// pixel maps in the framebuffer, the probe and its text-only fallback, the
// choice slots, and the labels.
#include "permap/hires_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "platform/headless.h"

namespace {

using platform::DisplayMode;
using platform::keys;
using platform::ScriptedKey;

// Three shops rated on three variables; the 2-D map uses HEIGHT as Y and
// WIDTH as X, the 3-D map HEIGHT, WIDTH and DEPTH as Y, X and Z.
//   2-D ranges, widened: Y 9.5 .. 31.5, X 9.5 .. 42
//   A (yn .95, xn .05) pixel (70, 163), label row 21, column 12
//   B (yn .5227, xn .3231) pixel (215, 94), label row 12, column 31
//   C (yn .0682, xn .9385) pixel (542, 21), label row 3, column 63
//   3-D: A at (71, 169, 163), B (251, 145, 90), C (549, 120, 17) as
//   x, floor y, point y; labels A row 21 col 11, B row 12 col 33, C row 3 col 71
const std::vector<std::string> kShops{"A", "B", "C"};
const std::vector<std::string> kMeasures{"HEIGHT", "WIDTH", "DEPTH"};
const std::vector<std::vector<float>> kValues{{10, 10, 5}, {20, 20, 15}, {30, 40, 25}};

std::vector<ScriptedKey> operator+(std::vector<ScriptedKey> a, const std::vector<ScriptedKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A screen row: each text at its 1-based column over blanks, the trailing
// blanks left off.
std::string line_of(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string row(80, ' ');
  for (const auto& [col, text] : pieces)
    row.replace(static_cast<size_t>(col - 1), text.size(), text);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

const std::vector<ScriptedKey> kYes = keys({"Enter"});
const std::vector<ScriptedKey> kNo = keys({"Right", "Enter"});

class HiresStage : public ::testing::Test {
 protected:
  HiresStage() {
    auto& state = session.state;
    state.data_title = "Shops";
    state.selection_hint = " [hint]";
    state.backup = map_test::working_matrix(kShops, kMeasures, kValues);
    state.working = state.backup;
    state.copied_object_count = static_cast<int16_t>(kShops.size());
    state.object_count = state.copied_object_count;
    state.variable_count = static_cast<int16_t>(kMeasures.size());
  }

  void run(const std::vector<ScriptedKey>& script) {
    h.console.push(script);
    permap::run_hires_stage(session);
    EXPECT_TRUE(h.console.script_empty()) << "the stage ended before the script";
  }

  const platform::Framebuffer& picture() const { return h.platform.graphics().framebuffer(); }

  // The colours of a rectangle of pixels, one hex digit a pixel, '.' for 0.
  std::vector<std::string> pixels(int x1, int y1, int x2, int y2) const {
    std::vector<std::string> rows;
    for (int y = y1; y <= y2; ++y) {
      std::string row;
      for (int x = x1; x <= x2; ++x) {
        const int c = picture().at(x, y);
        row += c == 0 ? '.' : "0123456789ABCDEF"[c];
      }
      rows.push_back(row);
    }
    return rows;
  }

  std::string text_row(int row) const { return h.row(row - 1); }
  std::string text_at(int row, int col, size_t length) const {
    return h.platform.screen().row_text(row - 1).substr(static_cast<size_t>(col - 1), length);
  }
  uint8_t attribute(int row, int col) const { return h.attribute_at(row - 1, col - 1); }

  platform::Headless h;
  permap::Session session{h.platform};
};

TEST_F(HiresStage, DecliningTheOfferReturnsAtOnce) {
  run(kNo);
  const std::string edge(59, '\xC4');
  std::vector<std::string> expected(25);
  expected[10] = line_of({{10, "\xDA" + edge + "\xBF"}});
  expected[11] = line_of(
      {{10, "\xB3"}, {18, "Want High Resolution Graphics? "}, {50, "  YES [ NO  ]"}, {70, "\xB3"}});
  expected[12] =
      line_of({{10, "\xB3"}, {16, "NOTE: Requires CGA,EGA,VGA or Hercules board."}, {70, "\xB3"}});
  expected[13] = line_of(
      {{10, "\xB3"}, {16, "Display will NOT be unit length or mean centered."}, {70, "\xB3"}});
  expected[14] = line_of({{10, "\xC0" + edge + "\xD9"}});
  map_test::expect_screen(h.platform.screen(), expected);
  EXPECT_EQ(attribute(11, 10), platform::make_attribute(5, 0)) << "the box";
  EXPECT_EQ(attribute(12, 18), platform::make_attribute(3, 0)) << "the question";
  EXPECT_EQ(attribute(12, 58), platform::make_attribute(0, 7)) << "NO, reversed";
  EXPECT_EQ(session.state.help_context, 4);
  EXPECT_FALSE(picture().is_graphics());
  EXPECT_EQ(h.platform.screen().attribute(), platform::make_attribute(7, 0));
}

TEST_F(HiresStage, TwoDimensionalMapOnEgaVga) {
  run(kYes + map_test::mark({1, 2}) + kYes + kNo);
  ASSERT_EQ(picture().mode, DisplayMode::kEgaVga);
  EXPECT_EQ(session.state.hires.display.description, "EGA/VGA - 640 x 200 pixel 16 Color");
  EXPECT_EQ(session.state.help_context, 5);

  // Top left corner: the frame in 10 under the dashed grid lines k = 0 in
  // the text colour 13, four pixels on and four off from the corner.
  EXPECT_EQ(pixels(40, 9, 56, 20), (std::vector<std::string>{
                                       ".................",
                                       ".................",
                                       "....DDDDAAAADDDDA",
                                       "....D............",
                                       "....D............",
                                       "....D............",
                                       "....A............",
                                       "....A............",
                                       "....A............",
                                       "....A............",
                                       "....D............",
                                       "....D............",
                                   }));
  // The centre cross at x = 313 and y = 92, solid in the frame colour; the
  // grid has no line of its own there (x = 312, y = 91 stay dark).
  EXPECT_EQ(pixels(309, 89, 317, 95), (std::vector<std::string>{
                                          "....A....",
                                          "....A....",
                                          "....A....",
                                          "AAAAAAAAA",
                                          "....A....",
                                          "....A....",
                                          "....A....",
                                      }));
  // Dashed grid lines k = 1 and 3, and the frame's far corners.
  EXPECT_EQ(picture().at(178, 100), 13);
  EXPECT_EQ(picture().at(446, 100), 13);
  EXPECT_EQ(picture().at(100, 51), 13);
  EXPECT_EQ(picture().at(100, 131), 13);
  EXPECT_EQ(picture().at(575, 172), 10);
  EXPECT_EQ(picture().at(576, 172), 0);
  EXPECT_EQ(picture().at(575, 173), 0);

  struct Point {
    int x, y;
  };
  for (const Point& p : {Point{70, 163}, Point{215, 94}, Point{542, 21}}) {
    SCOPED_TRACE(testing::Message() << "point at " << p.x << ", " << p.y);
    EXPECT_EQ(picture().at(p.x, p.y), 4) << "centre";
    EXPECT_EQ(picture().at(p.x + 3, p.y), 4) << "small circle";
    EXPECT_EQ(picture().at(p.x - 3, p.y), 4) << "small circle";
    EXPECT_EQ(picture().at(p.x + 5, p.y), 7) << "large circle";
    EXPECT_EQ(picture().at(p.x - 5, p.y), 7) << "large circle";
  }

  std::vector<std::string> expected(25);
  expected[0] = line_of({{30, "Shops"}});
  expected[1] = line_of({{74, "  31.50"}});
  expected[2] = line_of({{63, "C"}});
  expected[6] = line_of({{74, "  26.00"}});
  expected[9] = "H";
  expected[10] = "E";
  expected[11] = line_of({{1, "I"}, {31, "B"}, {74, "  20.50"}});
  expected[12] = "G";
  expected[13] = "H";
  expected[14] = "T";
  expected[16] = line_of({{74, "  15.00"}});
  expected[20] = line_of({{12, "A"}});
  expected[21] = line_of({{74, "   9.50"}});
  expected[22] =
      line_of({{3, "   9.50"}, {19, "  17.63"}, {35, "  25.75"}, {51, "  33.88"}, {67, "  42.00"}});
  expected[23] = line_of({{2, "Go again?   "}, {16, "  YES [ NO  ]"}, {37, "WIDTH"}});
  map_test::expect_screen(h.platform.screen(), expected);
  EXPECT_EQ(attribute(1, 30), platform::make_attribute(13, 0)) << "title";
  EXPECT_EQ(attribute(3, 63), platform::make_attribute(11, 0)) << "label";
  EXPECT_EQ(attribute(24, 2), platform::make_attribute(12, 0)) << "prompt";
  EXPECT_EQ(attribute(24, 24), platform::make_attribute(12, 0)) << "monochrome toggle, NO";
  EXPECT_EQ(picture().text[0][29].ch, 'S') << "text over the graphics";
}

TEST_F(HiresStage, LabelsOnlyWhenAsked) {
  run(kYes + map_test::mark({1, 2}) + kNo + kNo);
  EXPECT_EQ(text_at(2, 74, 7), "  31.50") << "the map is there";
  EXPECT_EQ(text_at(3, 63, 1), " ");
  EXPECT_EQ(text_at(12, 31, 1), " ");
  EXPECT_EQ(text_at(21, 12, 1), " ");
}

}  // namespace
