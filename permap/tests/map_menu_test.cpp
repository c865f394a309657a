#include "permap/map_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "permap/coordinates.h"
#include "permap/map_plot.h"
#include "platform/headless.h"

namespace {

using map_test::failure_code;
using map_test::working_matrix;

// One menu action on the working coordinates: rotate by a degrees, zoom by
// (a for Y, b for X), or draw the screen map (which clamps).
struct Step {
  char action;  // 'R', 'Z' or 'D'
  float a = 0, b = 0;
};

struct TurnCase {
  const char* what;
  float x, y;
  std::vector<Step> steps;
  float want_x, want_y;
};

// Takes x before y but stores Norm-Y before Norm-X, the column order of the matrix. The first two
// columns stay 0 because the tests compare the normalized pair alone.
permap::DataMatrix one_point(float x, float y) {
  return working_matrix({"P"}, {"Y", "X", "Norm-Y", "Norm-X"}, {{0, 0, y, x}});
}

TEST(PermapMapMenu, RotateAndZoomWithTheEdgeClamp) {
  const TurnCase cases[] = {
      {"90 degrees turns (1, 0) clockwise to (0, -1)", 1, 0, {{'R', 90}}, 0, -1},
      {"45 degrees on (0.9, 0.9)", 0.9f, 0.9f, {{'R', 45}}, 1.2727922f, 0},
      {"the drawing stores (1, 0), so -45 does not go back",
       0.9f,
       0.9f,
       {{'R', 45}, {'D'}, {'R', -45}},
       0.70710677f,
       0.70710677f},
      {"90, 90 and 180 come back", 0.3f, 0.6f, {{'R', 90}, {'R', 90}, {'R', 180}}, 0.3f, 0.6f},
      {"360 leaves the point", 0.3f, 0.6f, {{'R', 360}}, 0.3f, 0.6f},
      {"zoom Y 2, X 1", 0.3f, 0.6f, {{'Z', 2, 1}}, 0.3f, 1.2f},
      {"the drawing stores Y 1, so zoom 0.5 gives 0.5",
       0.3f,
       0.6f,
       {{'Z', 2, 1}, {'D'}, {'Z', 0.5f, 1}},
       0.3f,
       0.5f},
      {"X pushed to 1.8 is stored as 1",
       1,
       0.2f,
       {{'Z', 1, 1.8f}, {'D'}, {'Z', 1, 1 / 1.8f}},
       1 / 1.8f,
       0.2f},
      {"negative factors mirror", 0.3f, 0.6f, {{'Z', -1, -2}}, -0.6f, -0.6f},
      {"factors of 0 put the point at the centre", 0.3f, 0.6f, {{'Z', 0, 0}}, 0, 0},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    permap::DataMatrix m = one_point(c.x, c.y);
    for (const Step& s : c.steps) {
      if (s.action == 'R') permap::rotate_map(m, 1, s.a);
      if (s.action == 'Z') permap::zoom_map(m, 1, s.a, s.b);
      // Called for what it leaves in the matrix; the lines it returns are dropped. After zoom Y 2
      // the point has Y 1.2, the drawing stores 1, and a zoom of 0.5 then gives 0.5 instead of the
      // 0.6 it started from.
      if (s.action == 'D') permap::two_d_map_lines(m, 1, permap::kScreenMapRows);
    }
    EXPECT_NEAR(m.at(1, permap::kNormX), c.want_x, 1e-6);
    EXPECT_NEAR(m.at(1, permap::kNormY), c.want_y, 1e-6);
  }
}

TEST(PermapMapMenu, ZoomBeyondTheFloatRangeIsAnOverflow) {
  permap::DataMatrix m = one_point(1, 1);
  // The turn is needed: 1 times 3e38 still fits a float, but 1.414 times 3e38 is about 4.2e38,
  // above the limit of about 3.4e38.
  permap::rotate_map(m, 1, 45);  // X about 1.414
  EXPECT_EQ(failure_code([&] { permap::zoom_map(m, 1, 1, 3e38f); }), platform::kOverflow);
}

const std::vector<std::string> kItems{"* ROTATE ", "* ZOOM ", "* UNDO ", "*  PRINT ", "* END "};
constexpr int kItemColumns[] = {3, 13, 23, 33, 43};

struct BarCase {
  std::vector<platform::ScriptedKey> keys;
  int chosen;
};

TEST(PermapMapMenu, ChoiceBarColumnsHighlightAndWrap) {
  using platform::keys;
  const BarCase cases[] = {
      {keys({"Enter"}), 1},
      {keys({"Left", "Enter"}), 5},  // Left on ROTATE highlights END
      {keys({"Right", "Right", "Right", "Right", "Right", "Enter"}),
       1},  // Right on END highlights ROTATE
      {keys({"Right", "Right", "Left", "Enter"}), 2},
      {keys({"x", "Up", "Down", "Esc", "End", "Right", "Enter"}), 2},  // other keys are ignored
  };
  for (const BarCase& c : cases) {
    platform::Headless h;
    toolkit::Screen screen(h.platform, toolkit::Look::permap());
    const toolkit::Palette& colours = screen.look().colours;
    screen.normal_colors();
    screen.locate(24, 1);
    screen.print(std::string(80, 'X'));
    screen.locate(23, 1);
    h.console.push(c.keys);
    EXPECT_EQ(permap::choice_bar(screen, 24, kItems), c.chosen);
    EXPECT_EQ(h.platform.screen().row_text(23),
              "[ * ROTATE  * ZOOM    * UNDO    *  PRINT  * END  ]                            XX");
    for (int item = 1; item <= 5; ++item) {
      const uint8_t want = (item == c.chosen ? colours.highlight : colours.normal).attribute();
      const int first = kItemColumns[item - 1] - 1;
      for (size_t k = 0; k < kItems[item - 1].size(); ++k)
        EXPECT_EQ(h.attribute_at(23, first + static_cast<int>(k)), want)
            << "item " << item << " chosen " << c.chosen;
    }
    EXPECT_EQ(h.attribute_at(23, 0), colours.normal.attribute());
    EXPECT_EQ(h.platform.screen().attribute(), colours.normal.attribute());
    EXPECT_EQ(h.platform.screen().border(), colours.normal.background);
  }
}

}  // namespace
