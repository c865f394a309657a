// The high-resolution stage on the headless console: its screens, the
// pixel maps in the framebuffer, the probe and its text-only fallback, the
// choice slots, and the labels.
#include "package/hand_over.h"
#include "permap/hires_stage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "platform/graphics_drawing.h"
#include "platform/graphics_svg.h"
#include "platform/headless.h"
#include "testing/png_file.h"
#include "testing/svg_drawing.h"
#include "testing/table_cases.h"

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
// The position in this list is the variable number used in marks and slots: HEIGHT 1, WIDTH 2,
// DEPTH 3.
const std::vector<std::string> kMeasures{"HEIGHT", "WIDTH", "DEPTH"};
// One row per shop, one column per measure. HEIGHT runs 10 to 30, WIDTH 10 to 40 and DEPTH 5 to
// 25, so no measure is constant and shop B lies between the other two on all three.
const std::vector<std::vector<float>> kValues{{10, 10, 5}, {20, 20, 15}, {30, 40, 25}};

// The left script is taken by value, so a chain of + extends a copy and leaves constants such as
// kYes as they were.
std::vector<ScriptedKey> operator+(std::vector<ScriptedKey> a, const std::vector<ScriptedKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// YES is preselected, so Enter alone accepts and Right moves to NO first. On the map-kind screen
// the same two answers mean 2-D and 3-D, which is why kNo leads to the 3-D map in the scripts
// below.
const std::vector<ScriptedKey> kYes = keys({"Enter"});
const std::vector<ScriptedKey> kNo = keys({"Right", "Enter"});

class HiresStage : public ::testing::Test {
 protected:
  // Sets up the state the stage expects to find: title, matrices and counts. The variable choices
  // are left unfilled, which some tests below depend on.
  HiresStage() {
    state.data_title = "Shops";
    state.selection_hint = " [hint]";
    // The maps are drawn from this matrix. A test that changes the data has to change it here, as
    // the constant-variable test does; a change to `working` alone would not do.
    state.backup = map_test::working_matrix(kShops, kMeasures, kValues);
    state.working = state.backup;
    state.copied_object_count = static_cast<int16_t>(kShops.size());
    state.object_count = state.copied_object_count;
    state.variable_count = static_cast<int16_t>(kMeasures.size());
  }

  // The script must fit the stage exactly. Too few keys end in platform::ScriptExhausted, and keys
  // left over fail the check below, so a question that was added or dropped shows up in either
  // case.
  void run(const std::vector<ScriptedKey>& script) {
    h.console.push(script);
    permap::run_hires_stage(shell, state);
    EXPECT_TRUE(h.console.script_empty()) << "the stage ended before the script";
  }

  const platform::Framebuffer& picture() const { return h.platform.graphics().framebuffer(); }

  // The colours of a rectangle of pixels, one hex digit a pixel, '.' for 0.
  std::vector<std::string> pixels(int x1, int y1, int x2, int y2) const {
    // Both corners are included, so columns 40 to 56 give strings of 17 characters. Colour 10
    // prints as A and 13 as D, which keeps one character per pixel.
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
  // The stage's colours by role, and a colour of the display record on its black.
  const toolkit::Look& look() { return shell.screen().look(); }
  const toolkit::HiresColours& hires() { return look().hires; }
  uint8_t on_black(int colour) {
    return toolkit::Colours{colour, hires().plain.background}.attribute();
  }

  // Has to be declared before the shell, whose constructor takes h.platform.
  platform::Headless h;
  toolkit::ProgramShell shell{h.platform, toolkit::Look::permap()};
  permap::RunState state;
};

TEST_F(HiresStage, DecliningTheOfferReturnsAtOnce) {
  run(kNo);
  EXPECT_TRUE(testkit::screen_is(h.platform.screen(), R"(










         ┌───────────────────────────────────────────────────────────┐
         │       Want High Resolution Graphics?    YES [ NO  ]       │
         │     NOTE: Requires CGA,EGA,VGA or Hercules board.         │
         │     Display will NOT be unit length or mean centered.     │
         └───────────────────────────────────────────────────────────┘
)"));
  EXPECT_EQ(attribute(11, 10), hires().box.attribute()) << "the box";
  EXPECT_EQ(attribute(12, 18), hires().offer.attribute()) << "the question";
  EXPECT_EQ(attribute(12, 58), look().colours.message.attribute()) << "NO, reversed";
  EXPECT_EQ(shell.help_context(), toolkit::HelpContext::kHiresScreens);
  EXPECT_FALSE(picture().is_graphics());
  EXPECT_EQ(h.platform.screen().attribute(), hires().plain.attribute());
}

TEST_F(HiresStage, TwoDimensionalMapOnEgaVga) {
  run(kYes + testkit::mark_items({1, 2}) + kYes + kNo);
  ASSERT_EQ(picture().mode, DisplayMode::kEgaVga);
  EXPECT_EQ(state.hires.display.description, "EGA/VGA - 640 x 200 pixel 16 Color");
  EXPECT_EQ(shell.help_context(), toolkit::HelpContext::kHiresPicture);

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

  EXPECT_TRUE(testkit::screen_is(h.platform.screen(), R"(
                             Shops
                                                                           31.50
                                                              C



                                                                           26.00


H
E
I                             B                                            20.50
G
H
T

                                                                           15.00



           A
                                                                            9.50
     9.50           17.63           25.75           33.88           42.00
 Go again?       YES [ NO  ]        WIDTH
)"));
  const permap::DisplayRecord& display = state.hires.display;
  EXPECT_EQ(attribute(1, 30), hires().two_d_axes.attribute()) << "title";
  EXPECT_EQ(attribute(3, 63), on_black(display.label_colour)) << "label";
  EXPECT_EQ(attribute(24, 2), on_black(display.prompt_colour)) << "prompt";
  EXPECT_EQ(attribute(24, 24), on_black(display.prompt_colour)) << "monochrome toggle, NO";
  EXPECT_EQ(picture().text[0][29].ch, 'S') << "text over the graphics";
}

TEST_F(HiresStage, LabelsOnlyWhenAsked) {
  run(kYes + testkit::mark_items({1, 2}) + kNo + kNo);
  EXPECT_EQ(text_at(2, 74, 7), "  31.50") << "the map is there";
  EXPECT_EQ(text_at(3, 63, 1), " ");
  EXPECT_EQ(text_at(12, 31, 1), " ");
  EXPECT_EQ(text_at(21, 12, 1), " ");
}

TEST_F(HiresStage, ThreeDimensionalMapOnEgaVga) {
  run(kYes + testkit::mark_items({1, 2}) + kNo + kYes + kNo + testkit::mark_items({1, 2, 3}) +
      kYes + kNo);
  ASSERT_EQ(picture().mode, DisplayMode::kEgaVga);
  EXPECT_EQ(state.variable_choice[1], 1);
  EXPECT_EQ(state.variable_choice[2], 2);
  EXPECT_EQ(state.variable_choice[3], 3);

  // The back wall's upright mid line at x = 399 is dashed in 7 from the top
  // edge (10) down.
  EXPECT_EQ(pixels(397, 9, 401, 20), (std::vector<std::string>{
                                         ".....",
                                         ".....",
                                         "AA7AA",
                                         "..7..",
                                         "..7..",
                                         "..7..",
                                         ".....",
                                         ".....",
                                         ".....",
                                         ".....",
                                         "..7..",
                                         "..7..",
                                     }));
  EXPECT_EQ(picture().at(300, 11), 10) << "back wall, top";
  EXPECT_EQ(picture().at(575, 60), 10) << "back wall, right";
  EXPECT_EQ(picture().at(44, 100), 10) << "left upright";
  EXPECT_EQ(picture().at(200, 172), 10) << "floor, front";
  EXPECT_EQ(picture().at(250, 144), 7) << "floor, left-to-right mid line";

  // C stands highest: foot at (549, 120), stem in 3, point at (549, 17).
  EXPECT_EQ(picture().at(552, 120), 7) << "foot";
  EXPECT_EQ(picture().at(546, 120), 7) << "foot";
  EXPECT_EQ(picture().at(549, 100), 3) << "stem";
  EXPECT_EQ(picture().at(549, 40), 3) << "stem";
  EXPECT_EQ(picture().at(549, 17), 4) << "point";
  EXPECT_EQ(picture().at(552, 17), 4) << "small circle";
  EXPECT_EQ(picture().at(554, 17), 7) << "large circle";
  EXPECT_EQ(picture().at(251, 90), 4) << "B's point";
  EXPECT_EQ(picture().at(251, 120), 3) << "B's stem";
  EXPECT_EQ(picture().at(71, 163), 4) << "A's point";

  EXPECT_TRUE(testkit::screen_is(h.platform.screen(), R"(
                                         Shops
                                                                         25
                                                                      C


                                                                             D
                                                                             E
                                                                             P
                                                                         Z=  T
                                                                             H

                                B


                                                                         5
                                                                        30


                                                                Y= HEIGHT

          A
                                                    10
     10              X= WIDTH                40
 Go again?       YES [ NO  ]
)"));
  EXPECT_EQ(attribute(1, 42), hires().three_d_axes.attribute()) << "title";
  EXPECT_EQ(attribute(12, 33), on_black(state.hires.display.label_colour)) << "label";
}

// A title longer than its row has room for ends at the screen's edge on
// either map; row 2 keeps only what the map puts there.
TEST_F(HiresStage, ALongTitleEndsAtTheScreensEdge) {
  struct Case {
    std::string what;
    std::vector<ScriptedKey> script;
    std::string_view top;
  };
  const std::string title = "Sixty characters of a title, as long as a DPM title may run.";
  ASSERT_EQ(title.size(), 60u);
  const std::vector<Case> cases = {
      {"2-D, from column 30", kYes + testkit::mark_items({1, 2}) + kNo + kNo, R"(
                             Sixty characters of a title, as long as a DPM title
                                                                           31.50
)"},
      {"3-D, from column 42",
       kYes + testkit::mark_items({1, 2}) + kNo + kYes + kNo + testkit::mark_items({1, 2, 3}) +
           kNo + kNo,
       R"(
                                         Sixty characters of a title, as long as
                                                                         25
)"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.what; },
      [&](const Case& c) {
        platform::Headless machine;
        toolkit::ProgramShell own_shell{machine.platform, toolkit::Look::permap()};
        permap::RunState own_state = state;
        own_state.data_title = title;
        machine.console.push(c.script);
        permap::run_hires_stage(own_shell, own_state);
        const testkit::Rows rows = testkit::rows_of(machine);
        EXPECT_TRUE(testkit::screen_is(testkit::Rows(rows.begin(), rows.begin() + 2), c.top));
        EXPECT_FALSE(machine.platform.graphics().framebuffer().text[1][0].used);
      });
}

TEST_F(HiresStage, GoAgainShowsTheMapKindScreenInTextMode) {
  h.console.push(kYes + testkit::mark_items({1, 2}) + kNo + kYes);
  EXPECT_THROW(permap::run_hires_stage(shell, state), platform::ScriptExhausted);
  EXPECT_FALSE(picture().is_graphics());
  EXPECT_EQ(shell.help_context(), toolkit::HelpContext::kHiresScreens);
  EXPECT_TRUE(testkit::screen_is(h.platform.screen(), R"(






           ┌───────────────────────────────────────────────────────┐
           │                                                       │
           │                 System is operating in                │
           │       EGA/VGA - 640 x 200 pixel 16 Color mode.        │
           │                                  2-D   3-D            │
           │       What kind of map?        [ YES ] NO             │
           │                                                       │
           └───────────────────────────────────────────────────────┘
)"));
  EXPECT_EQ(attribute(7, 12), hires().box.attribute()) << "box";
  EXPECT_EQ(attribute(9, 30), hires().mode.attribute()) << "system line";
  EXPECT_EQ(attribute(10, 20), hires().mode.attribute()) << "mode description";
  EXPECT_EQ(attribute(11, 47), hires().map_kinds.attribute()) << "2-D   3-D";
  EXPECT_EQ(attribute(12, 20), hires().question.attribute()) << "question";
  EXPECT_EQ(attribute(12, 47), look().colours.message.attribute()) << "YES under 2-D, reversed";
  EXPECT_EQ(attribute(12, 51), look().toggle.after.attribute()) << "NO under 3-D";
}

TEST_F(HiresStage, OneMarkedVariableKeepsTheEarlierSecondSlot) {
  // The character map chose WIDTH and DEPTH; the pixel map marks HEIGHT only.
  state.variable_choice[1] = 2;
  state.variable_choice[2] = 3;
  state.variable_choice[3] = 1;
  run(kYes + testkit::mark_items({1}) + kNo + kNo);
  EXPECT_EQ(state.variable_choice[1], 1);
  EXPECT_EQ(state.variable_choice[2], 3) << "kept";
  EXPECT_EQ(state.variable_choice[3], 1) << "not a slot of the 2-D map";
  EXPECT_EQ(text_at(24, 37, 5), "DEPTH") << "X is the kept variable";
  EXPECT_EQ(text_at(10, 1, 1) + text_at(11, 1, 1) + text_at(15, 1, 1), "HET");
  // DEPTH 5 .. 25 widened to 4.75 .. 26.25.
  EXPECT_EQ(text_at(23, 3, 7), "   4.75");
  EXPECT_EQ(text_at(23, 67, 7), "  26.25");
}

TEST_F(HiresStage, MarksBeyondTheMapsVariablesAreIgnored) {
  run(kYes + testkit::mark_items({1, 2, 3}) + kNo + kNo);
  EXPECT_EQ(state.variable_choice[1], 1);
  EXPECT_EQ(state.variable_choice[2], 2);
  EXPECT_EQ(state.variable_choice[3], 0) << "the third mark is not taken";
  EXPECT_EQ(text_at(24, 37, 5), "WIDTH");
}

TEST_F(HiresStage, AnUnfilledSlotIsDrawnWithoutAnError) {
  // Slot 2 was never filled: X is variable 0, all zeros, with a span of 0.
  // The failing divisions are left out and every point lands at the left.
  run(kYes + testkit::mark_items({1}) + kYes + kNo);
  EXPECT_EQ(h.console.beeps(), 0) << "no error screen";
  EXPECT_EQ(text_at(24, 2, 9), "Go again?");
  for (int y : {163, 94, 21}) EXPECT_EQ(picture().at(70, y), 4) << "point at y " << y;
  EXPECT_EQ(text_at(21, 12, 1), "A");
  EXPECT_EQ(text_at(3, 12, 1), "C");
}

TEST_F(HiresStage, ThreeDimensionalMapOfAConstantVariableIsDrawnWithoutAnError) {
  state.backup.at(1, 3) = state.backup.at(2, 3) = state.backup.at(3, 3) = 8;
  run(kYes + testkit::mark_items({1, 2}) + kNo + kYes + kNo + testkit::mark_items({1, 2, 3}) +
      kYes + kNo);
  EXPECT_EQ(h.console.beeps(), 0) << "no error screen";
  EXPECT_EQ(text_at(2, 73, 3), " 8 ") << "Zmax";
  EXPECT_EQ(text_at(15, 73, 3), " 8 ") << "Zmin";
  EXPECT_EQ(text_at(24, 2, 9), "Go again?");
}

TEST_F(HiresStage, HerculesDrawsEverythingInColourSeven) {
  h.console.set_display("hercules");
  run(kYes + testkit::mark_items({1, 2}) + kYes + kYes + kNo + testkit::mark_items({1, 2, 3}) +
      kYes + kNo);
  ASSERT_EQ(picture().mode, DisplayMode::kHercules);
  EXPECT_EQ(state.hires.display.description, "Hercules - 720 x 348 pixel Monochrome");
  // The 3-D box at 720 x 348: back wall (251, 20)-(647, 205), floor front
  // at y = 299 from x = 50 to 446.
  EXPECT_EQ(picture().at(300, 20), 7);
  EXPECT_EQ(picture().at(647, 100), 7);
  EXPECT_EQ(picture().at(200, 299), 7);
  std::vector<int> count(16, 0);
  for (uint8_t c : picture().pixels) ++count[c];
  for (int c = 1; c < 16; ++c) {
    if (c != 7) {
      EXPECT_EQ(count[static_cast<size_t>(c)], 0) << "pixels in colour " << c;
    }
  }
  EXPECT_GT(count[7], 1000);
}

TEST_F(HiresStage, HerculesTwoDimensionalGrid) {
  h.console.set_display("hercules");
  run(kYes + testkit::mark_items({1, 2}) + kNo + kNo);
  ASSERT_EQ(picture().mode, DisplayMode::kHercules);
  EXPECT_EQ(picture().at(50, 20), 7);
  EXPECT_EQ(picture().at(647, 299), 7);
  // Dashed verticals at 202 and 506, horizontals at 90 and 230; the cross
  // at x = 352, y = 160.
  EXPECT_EQ(pixels(202, 20, 202, 31),
            (std::vector<std::string>{"7", "7", "7", "7", ".", ".", ".", ".", "7", "7", "7", "7"}));
  EXPECT_EQ(picture().at(506, 20), 7);
  EXPECT_EQ(picture().at(60, 90), 7);
  EXPECT_EQ(picture().at(60, 230), 7);
  EXPECT_EQ(picture().at(352, 250), 7);
  EXPECT_EQ(picture().at(600, 160), 7);
}

TEST_F(HiresStage, CgaTakesNoColourChanges) {
  h.console.set_display("cga");
  run(kYes + testkit::mark_items({1, 2}) + kYes + kNo);
  ASSERT_EQ(picture().mode, DisplayMode::kCga);
  EXPECT_EQ(state.hires.display.description, "CGA - 640 x 200 pixel Monochrome");
  const uint8_t plain = hires().plain.attribute();
  EXPECT_EQ(attribute(1, 30), plain) << "title";
  EXPECT_EQ(attribute(23, 6), plain) << "scale";
  EXPECT_EQ(attribute(3, 63), plain) << "label";
  EXPECT_EQ(attribute(24, 2), plain) << "prompt";
  EXPECT_EQ(picture().at(44, 100), 7) << "frame";
  EXPECT_EQ(picture().at(313, 100), 7) << "cross";
  for (uint8_t c : picture().pixels) ASSERT_TRUE(c == 0 || c == 7) << int{c};
}

TEST_F(HiresStage, WithoutGraphicsTheMapRunsInText) {
  h.console.set_display("none");
  std::vector<std::string> notice;
  h.console.on_present = [&](const platform::TextScreen& screen) {
    if (notice.empty() && screen.row_text(14).find("PRESS ANY KEY!") != std::string::npos)
      notice = testkit::rows_of(screen, testkit::Glyphs::kAscii);
  };
  h.console.push(kYes + testkit::mark_items({1, 2}) + keys({"x"}) + kYes + kYes);
  EXPECT_THROW(permap::run_hires_stage(shell, state), platform::ScriptExhausted)
      << "waits on the map-kind screen";
  ASSERT_FALSE(notice.empty()) << "the notice was shown";
  EXPECT_TRUE(testkit::rows_are(testkit::Rows(notice.begin() + 11, notice.begin() + 15),
                                testkit::picture_rows(R"(
                             Your computer either does not have
                             Hi-Res, or the Hi-Res graphics mode of
                             your computer is not supported
                             by this software. PRESS ANY KEY!
)")));
  EXPECT_EQ(h.console.beeps(), 0) << "no error screen";
  EXPECT_FALSE(picture().is_graphics());
  // Go again: the map-kind screen has no mode to name.
  EXPECT_EQ(testkit::rows_of(h.platform.screen())[9],
            "           │        mode.                                          │");
}

TEST_F(HiresStage, WithoutGraphicsTheTextsAndLabelsStand) {
  h.console.set_display("none");
  run(kYes + testkit::mark_items({1, 2}) + keys({"x"}) + kYes + kNo);
  EXPECT_EQ(text_at(1, 30, 5), "Shops");
  EXPECT_EQ(text_row(13), "G") << "the notice is gone";
  EXPECT_EQ(text_at(2, 74, 7), "  31.50");
  EXPECT_EQ(text_at(23, 67, 7), "  42.00");
  EXPECT_EQ(text_at(24, 37, 5), "WIDTH");
  EXPECT_EQ(text_at(3, 63, 1), "C");
  EXPECT_EQ(text_at(12, 31, 1), "B");
  EXPECT_EQ(text_at(21, 12, 1), "A");
  EXPECT_EQ(attribute(1, 30), hires().two_d_axes.attribute()) << "text mode takes colours";
}

// VARLEN_SAVE_MAPS for the length of a test.
class SavedMapsFolder {
 public:
  explicit SavedMapsFolder(const std::string& folder) {
    ::setenv("VARLEN_SAVE_MAPS", folder.c_str(), 1);
  }
  // Unsetting in the destructor also covers a test that leaves early through ASSERT or an
  // exception, so the folder does not carry over into the next test.
  ~SavedMapsFolder() { ::unsetenv("VARLEN_SAVE_MAPS"); }
  // A copy would unset the variable when it went out of scope, while the first object still relied
  // on it.
  SavedMapsFolder(const SavedMapsFolder&) = delete;
  SavedMapsFolder& operator=(const SavedMapsFolder&) = delete;
};

TEST_F(HiresStage, EveryPixelMapIsSavedWhenAFolderIsNamed) {
  testkit::TempDir folder;
  SavedMapsFolder saving(folder.path());
  run(kYes + testkit::mark_items({1, 2}) + kYes + kYes + kNo + testkit::mark_items({1, 2, 3}) +
      kNo + kNo);
  EXPECT_EQ(folder.read("permap-001.png").substr(1, 3), "PNG") << "the 2-D map";
  EXPECT_EQ(folder.read("permap-002.png").substr(1, 3), "PNG") << "the 3-D map";
  EXPECT_EQ(folder.read("permap-003.png"), "");
  EXPECT_NE(folder.read("permap-001.svg").find("<svg "), std::string::npos) << "its drawing";
  EXPECT_NE(folder.read("permap-002.svg").find("<svg "), std::string::npos) << "its drawing";
  EXPECT_EQ(folder.read("permap-003.svg"), "");
  EXPECT_EQ(text_row(25), "") << "no notice";
}

// A saved map is the map and its labels: the prompt's cells on row 24
// ("Show labels? " and its toggle, columns 2 to 28) are not in it, while
// the X variable's name on the same row is.
TEST_F(HiresStage, ASavedMapHoldsTheMapAndItsLabelsWithoutThePrompt) {
  struct Case {
    std::string what;
    std::vector<ScriptedKey> script;
    int label_column;  // of A, on row 21
  };
  const std::vector<Case> cases = {
      {"2-D", kYes + testkit::mark_items({1, 2}) + kYes + kNo, 12},
      {"3-D",
       kYes + testkit::mark_items({1, 2}) + kNo + kYes + kNo + testkit::mark_items({1, 2, 3}) +
           kYes + kNo,
       11},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.what; },
      [&](const Case& c) {
        testkit::TempDir folder;
        SavedMapsFolder saving(folder.path());
        platform::Headless machine;
        toolkit::ProgramShell own_shell{machine.platform, toolkit::Look::permap()};
        permap::RunState own_state = state;
        machine.console.push(c.script);
        permap::run_hires_stage(own_shell, own_state);
        // The last map as it stands at "Go again?   ", the labels on it.
        const platform::Framebuffer& fb = machine.platform.graphics().framebuffer();
        ASSERT_EQ(fb.mode, DisplayMode::kEgaVga);
        const testkit::PngFile png = testkit::read_png(
            folder.file(c.what == "2-D" ? "permap-001.png" : "permap-002.png"));
        ASSERT_EQ(png.height, 480);
        const int top = 23 * 8, bottom = 24 * 8;  // text row 24
        const int left = 1 * 8, right = 28 * 8;   // columns 2 to 28
        int prompt_pixels = 0, wrong = 0, map_text = 0;
        for (int y = 0; y < png.height; ++y) {
          const int source = y * 200 / 480;
          for (int x = 0; x < 640; ++x) {
            const bool prompt = source >= top && source < bottom && x >= left && x < right;
            const uint8_t wanted = prompt ? 0 : fb.at(x, source);
            if (prompt) prompt_pixels += fb.at(x, source) != 0;
            if (!prompt && source >= top && source < bottom) map_text += wanted != 0;
            if (png.rows[y][x] != wanted && wrong++ < 5)
              ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(png.rows[y][x])
                            << " for " << int(wanted);
          }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(prompt_pixels, 0) << "the prompt is lit on the screen";
        if (c.what == "2-D") {
          EXPECT_GT(map_text, 0) << "WIDTH on row 24 is in the picture";
        }
        EXPECT_EQ(fb.text[20][c.label_column - 1].ch, 'A') << "a label, in the picture too";
      });
}

// The SVG drawing beside each saved PNG, read back with an XML parser: the
// frame or box, the grid, the points and the texts where the pixel tests
// above find them, in the colours the pixels have.
TEST_F(HiresStage, ASavedMapIsAlsoADrawingOfItsOwnCalls) {
  struct Line {
    int x1, y1, x2, y2, colour;
    bool dashed;
  };
  struct Ellipse {
    int x, y, radius, colour;
  };
  struct Text {
    const char* text;
    int row, col, colour;  // 1-based, as on the screen
  };
  struct Case {
    std::string what;
    const char* display;
    std::vector<ScriptedKey> script;
    const char* file;
    std::vector<int> frame;  // the outline: left, top, right, bottom, colour
    std::vector<Line> lines;
    std::vector<Ellipse> ellipses;
    std::vector<Text> texts;
  };
  const std::vector<ScriptedKey> three_d = kYes + testkit::mark_items({1, 2}) + kNo + kYes + kNo +
                                           testkit::mark_items({1, 2, 3}) + kYes + kNo;
  const std::vector<Case> cases = {
      {"2-D, EGA",
       "ega",
       kYes + testkit::mark_items({1, 2}) + kYes + kNo,
       "permap-001.svg",
       {44, 11, 575, 172, 10},
       {{44, 11, 44, 172, 13, true},
        {178, 11, 178, 172, 13, true},
        {446, 11, 446, 172, 13, true},
        {44, 11, 575, 11, 13, true},
        {44, 51, 575, 51, 13, true},
        {44, 131, 575, 131, 13, true},
        {313, 11, 313, 172, 10, false},
        {44, 92, 575, 92, 10, false}},
       {{70, 163, 3, 4},
        {70, 163, 5, 7},
        {215, 94, 3, 4},
        {215, 94, 5, 7},
        {542, 21, 3, 4},
        {542, 21, 5, 7}},
       {{"Shops", 1, 30, 13},
        {"  31.50", 2, 74, 13},
        {"   9.50", 23, 3, 13},
        {"WIDTH", 24, 37, 13},
        {"H", 10, 1, 13},
        {"A", 21, 12, 11},
        {"B", 12, 31, 11},
        {"C", 3, 63, 11}}},
      {"3-D, EGA",
       "ega",
       three_d,
       "permap-002.svg",
       {223, 11, 575, 117, 10},
       {{223, 11, 44, 62, 10, false},
        {44, 62, 44, 172, 10, false},
        {44, 172, 396, 172, 10, false},
        {399, 11, 399, 117, 7, true},
        {549, 120, 549, 22, 3, false},
        {251, 145, 251, 95, 3, false}},
       {{549, 120, 3, 7}, {549, 17, 3, 4}, {549, 17, 5, 7}, {251, 90, 3, 4}, {71, 163, 3, 4}},
       {{"Shops", 1, 42, 11},
        {"X= WIDTH", 23, 22, 11},
        {"Y= HEIGHT", 19, 65, 11},
        {"A", 21, 11, 11},
        {"C", 3, 71, 11}}},
      {"2-D, Hercules",
       "hercules",
       kYes + testkit::mark_items({1, 2}) + kYes + kNo,
       "permap-001.svg",
       {50, 20, 647, 299, 7},
       {{50, 20, 50, 299, 7, true},
        {202, 20, 202, 299, 7, true},
        {506, 20, 506, 299, 7, true},
        {50, 90, 647, 90, 7, true},
        {50, 230, 647, 230, 7, true},
        {352, 20, 352, 299, 7, false},
        {50, 160, 647, 160, 7, false}},
       {},
       {{"Shops", 1, 30, 7}, {"WIDTH", 24, 37, 7}}},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.what; },
      [&](const Case& c) {
        testkit::TempDir folder;
        SavedMapsFolder saving(folder.path());
        platform::Headless machine;
        machine.console.set_display(c.display);
        toolkit::ProgramShell own_shell{machine.platform, toolkit::Look::permap()};
        permap::RunState own_state = state;
        machine.console.push(c.script);
        permap::run_hires_stage(own_shell, own_state);
        const platform::DisplayMode mode = machine.platform.graphics().framebuffer().mode;
        const platform::ModeSize cell = platform::text_cell_size(mode);
        EXPECT_EQ(folder.read(std::string(c.file).replace(11, 3, "png")).substr(1, 3), "PNG")
            << "the PNG of the same number";
        const testkit::SvgDrawing svg = testkit::read_svg(folder.read(c.file));
        ASSERT_TRUE(svg.parsed) << svg.error;
        const platform::ModeSize size = platform::mode_size(mode);
        EXPECT_EQ(svg.root.at("viewBox"),
                  "0 0 " + std::to_string(size.width) + " " + std::to_string(size.height));
        auto colour = [](int number) {
          char text[8];
          std::snprintf(text, sizeof text, "#%06X", platform::kEgaPalette[size_t(number)]);
          return std::string(text);
        };

        int frames = 0;
        for (const auto& rect : svg.named("rect")) {
          frames += rect.has("stroke") && rect.number("x") + rect.dx == c.frame[0] + 0.5 &&
                    rect.number("y") + rect.dy == c.frame[1] + 0.5 &&
                    rect.number("width") == c.frame[2] - c.frame[0] &&
                    rect.number("height") == c.frame[3] - c.frame[1] &&
                    rect.at("stroke") == colour(c.frame[4]);
        }
        EXPECT_EQ(frames, 1) << "the outline";
        for (const Line& l : c.lines) {
          int found = 0;
          for (const auto& e : svg.named("line")) {
            found += e.dx == 0.5 && e.dy == 0.5 && e.number("x1") == l.x1 &&
                     e.number("y1") == l.y1 && e.number("x2") == l.x2 && e.number("y2") == l.y2 &&
                     e.at("stroke") == colour(l.colour) &&
                     (l.dashed ? e.at("stroke-dasharray") == "3 5" : !e.has("stroke-dasharray"));
          }
          EXPECT_EQ(found, 1) << "line " << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2;
        }
        for (const Ellipse& o : c.ellipses) {
          int found = 0;
          for (const auto& e : svg.named("ellipse")) {
            found +=
                e.number("cx") == o.x && e.number("cy") == o.y && e.number("rx") == o.radius &&
                e.number("ry") == platform::FramebufferGraphics::vertical_radius(mode, o.radius) &&
                e.at("stroke") == colour(o.colour);
          }
          EXPECT_EQ(found, 1) << "circle of " << o.radius << " at " << o.x << "," << o.y;
        }
        for (const Text& t : c.texts) {
          int found = 0;
          for (const auto& e : svg.named("text")) {
            const std::vector<double> xs = e.numbers("x");
            for (size_t at = e.text.find(t.text); at != std::string::npos && at < xs.size();
                 at = e.text.find(t.text, at + 1)) {
              found += xs[at] == (t.col - 1) * cell.width &&
                       e.number("y") == platform::svg_text_baseline(mode, t.row - 1) &&
                       e.at("fill") == colour(t.colour);
            }
          }
          EXPECT_EQ(found, 1) << "\"" << t.text << "\" at row " << t.row << ", column " << t.col;
        }
        // The prompt's cells are taken back: drawn again as the calls before
        // it drew them, and the prompt's own text left out, so that none of
        // its glyphs' smoothed edges shows at the cells' border.
        const auto uses = svg.named("use");
        ASSERT_FALSE(uses.empty());
        const testkit::SvgElement& take_back = uses.back();
        ASSERT_EQ(svg.clip_rects.count(take_back.clip), 1u);
        const std::vector<double> area = svg.clip_rects.at(take_back.clip);
        EXPECT_EQ(area, (std::vector<double>{double(cell.width), 23.0 * cell.height,
                                             27.0 * cell.width, double(cell.height)}));
        for (const auto& e : svg.named("text"))
          EXPECT_EQ(e.text.find("Show labels?"), std::string::npos) << "the prompt is drawn";
      });
}

// Names typed in UTF-8 are in the drawing as the picture shows them: in
// the code page's glyphs (ë), or their stand-ins (S for Š), as UTF-8.
TEST_F(HiresStage, TheDrawingsNamesAreThoseThePictureShows) {
  state.data_title = "Autos & <Co> \xE2\x80\x93 1990";
  state.backup.object_names[1] = "Citro\xC3\xABn";
  state.backup.object_names[2] = "\xC5\xA0koda";
  testkit::TempDir folder;
  SavedMapsFolder saving(folder.path());
  run(kYes + testkit::mark_items({1, 2}) + kYes + kNo);
  const testkit::SvgDrawing svg = testkit::read_svg(folder.read("permap-001.svg"));
  ASSERT_TRUE(svg.parsed) << svg.error;
  struct Want {
    std::string text;
    int row, col;  // 1-based
  };
  for (const Want& w : {Want{"Autos & <Co> - 1990", 1, 30}, Want{"Citro\xC3\xABn", 21, 12},
                        Want{"Skoda", 12, 31}}) {
    int found = 0;
    for (const auto& e : svg.named("text"))
      found += e.text == w.text && e.number("x") == (w.col - 1) * 8 &&
               e.number("y") == platform::svg_text_baseline(DisplayMode::kEgaVga, w.row - 1);
    EXPECT_EQ(found, 1) << w.text;
  }
}

// Without a folder for maps the calls are not kept.
TEST_F(HiresStage, NoMapToSaveNoCallsKept) {
  run(kYes + testkit::mark_items({1, 2}) + kYes + kNo);
  EXPECT_TRUE(picture().drawing.calls.empty());
  EXPECT_FALSE(picture().drawing.whole);
}

TEST_F(HiresStage, AMapThatCannotBeSavedSaysSoAndTheRunGoesOn) {
  testkit::TempDir folder;
  SavedMapsFolder saving(folder.file("no-such-folder"));
  run(kYes + testkit::mark_items({1, 2}) + kYes + kNo);
  // The platform's one-line notice, on the bottom row under the map.
  EXPECT_EQ(text_row(25).rfind("Map not saved", 0), 0u) << text_row(25);
  EXPECT_EQ(text_at(24, 2, 9), "Go again?");
  EXPECT_EQ(h.console.beeps(), 0) << "no error screen";
}

TEST_F(HiresStage, TextOnlyMapsAreNotSaved) {
  testkit::TempDir folder;
  SavedMapsFolder saving(folder.path());
  h.console.set_display("none");
  run(kYes + testkit::mark_items({1, 2}) + keys({"x"}) + kYes + kNo);
  EXPECT_EQ(folder.read("permap-001.png"), "");
  EXPECT_EQ(text_row(25), "");
}

// The sample CARS run to the 3-D high-resolution map: its title of 41
// characters at column 42 ends at the screen's edge instead of going on
// on row 2. The route file keeps the whole title in the character map's
// "TITLE IS: " line.
class HiresOfTheCarsSample : public map_test::InTempDir {};

TEST_F(HiresOfTheCarsSample, TheThreeDimensionalTitleEndsAtTheScreensEdge) {
  const std::string cars = testkit::read_file(std::string(VARLEN_DATA_DIR) + "/permap/CARS.DPM");
  ASSERT_EQ(cars.substr(0, 43), "Small cars rated by a panel of 40 drivers\r\n");
  testkit::write_file("CARS.DPM", cars);
  testkit::write_file("PASALONG.FNM", package::hand_over_text({"MAP", "CARS", "LABELED 3-D MAP", "", "REPORT.TXT"}));
  platform::Headless h;
  h.console.push(testkit::mark_items({1, 2, 3}));     // the character map's variables
  h.console.push(testkit::mark_items({1, 2, 3, 4}));  // and objects
  h.console.push(keys({"Enter"}));                     // on to the route
  h.console.push(kYes + testkit::mark_items({1, 2}) + kNo + kYes + kNo);  // 2-D, then again
  h.console.push(testkit::mark_items({1, 2, 3}));                         // the 3-D map
  testkit::run_until_keys_run_out([&] { permap::run(h.platform); });
  ASSERT_EQ(h.platform.graphics().framebuffer().mode, DisplayMode::kEgaVga);
  const testkit::Rows rows = testkit::rows_of(h);
  EXPECT_TRUE(testkit::screen_is(testkit::Rows(rows.begin(), rows.begin() + 2), R"(
                                         Small cars rated by a panel of 40 drive
                                                                         8.4
)"));
  const std::string route = testkit::read_file("REPORT.TXT");
  EXPECT_NE(route.find("TITLE IS: Small cars rated by a panel of 40 drivers\r\n"),
            std::string::npos);
}

// Names in UTF-8 show in the screen's glyphs: the pick list, the title,
// the axis names (the Y name downwards, six characters) and the labels.
TEST_F(HiresStage, Utf8NamesShowAsTyped) {
  state.data_title = "Autos \xE2\x80\x93 1990";  // an en dash
  state.backup.object_names[1] = "Citro\xC3\xABn";
  state.backup.object_names[2] = "\xC5\xA0koda";
  state.backup.variable_names[1] = "H\xC3\xB6henklasse";
  state.backup.variable_names[2] = "Br\xC3\xA9ite";
  h.console.set_display("none");
  std::vector<std::string> pick_list;
  h.console.on_present = [&](const platform::TextScreen& screen) {
    if (screen.row_text(1).find("Select 2") != std::string::npos)
      pick_list = testkit::rows_of(screen);
  };
  run(kYes + testkit::mark_items({1, 2}) + keys({"x"}) + kYes + kNo);
  ASSERT_FALSE(pick_list.empty());
  const std::string list_edge = std::string(19, ' ') + "│" + std::string(12, ' ');
  EXPECT_EQ(pick_list[4].substr(0, list_edge.size() + 12), list_edge + "Höhenklasse");
  EXPECT_EQ(pick_list[5].substr(0, list_edge.size() + 7), list_edge + "Bréite");
  EXPECT_EQ(text_at(1, 30, 12), "Autos - 1990");
  EXPECT_EQ(text_at(24, 37, 6), "Br\x82ite");
  std::string down;
  for (int row = 10; row <= 16; ++row) down += text_at(row, 1, 1);
  EXPECT_EQ(down, "H\x94henk ") << "six characters, then nothing";
  EXPECT_EQ(text_at(21, 12, 7), "Citro\x89n");
  EXPECT_EQ(text_at(12, 31, 5), "Skoda");
}

}  // namespace
