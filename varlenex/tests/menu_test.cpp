// The key reader, fit_window and the pop-up menu.
#include "varlenex/menu.h"

#include <gtest/gtest.h>

#include "testing/key_script.h"
#include "testing/screen_picture.h"
#include "varlenex/palette.h"

namespace varlenex {
namespace {

using testkit::rows_are;
constexpr auto kAscii = testkit::Glyphs::kAscii;

using platform::Headless;

// A character key carries its code in the third field, a function key its number in the second;
// for all the other kinds both stay at their defaults.
TEST(VarlenexReadKey, ClassifiesCharactersAndScanCodes) {
  const struct {
    std::vector<std::string_view> keys;
    KeyPress expected;
  } cases[] = {
      {{"Enter"}, {KeyKind::kCr}},
      {{"Esc"}, {KeyKind::kEsc}},
      {{"CtrlC"}, {KeyKind::kBreak}},
      {{"Backspace"}, {KeyKind::kBdel}},
      {{"Tab"}, {KeyKind::kTegn, 0, 9}},
      {{"a"}, {KeyKind::kTegn, 0, 'a'}},
      {{"ShiftTab"}, {KeyKind::kBtab}},
      {{"Del"}, {KeyKind::kDel}},
      {{"Ins"}, {KeyKind::kIns}},
      {{"Up"}, {KeyKind::kUp}},
      {{"Down"}, {KeyKind::kDown}},
      {{"Left"}, {KeyKind::kLeft}},
      {{"Right"}, {KeyKind::kRight}},
      {{"Home"}, {KeyKind::kHome}},
      {{"End"}, {KeyKind::kEnd}},
      {{"F1"}, {KeyKind::kFtast, 1}},
      {{"F9"}, {KeyKind::kFtast, 9}},
      {{"F10"}, {KeyKind::kFtast, 10}},
      {{"PgUp"}, {KeyKind::kOtherspec}},
      {{"PgDn"}, {KeyKind::kOtherspec}},
      {{"ShiftF10"}, {KeyKind::kOtherspec}},
  };
  for (const auto& c : cases) {
    // A new machine for each key, so that a key press read only in part cannot spill into the next
    // case.
    Headless machine;
    Windows windows(machine.platform);
    for (auto name : c.keys) machine.console.push(platform::keys({name}));
    EXPECT_EQ(read_key(windows), c.expected) << c.keys.front();
    EXPECT_TRUE(machine.console.script_empty())
        << c.keys.front() << ": the whole key press is read";
  }
  // Scan codes 59 to 69 are function keys numbered scan minus 58, so 59 gives 1 and 69 gives 11.
  // The neighbours 58 and 70 and the extremes 0 and 255 check that nothing outside that range
  // counts as one.
  const struct {
    uint8_t scan;
    KeyPress expected;
  } scans[] = {{58, {KeyKind::kOtherspec}}, {59, {KeyKind::kFtast, 1}},
               {69, {KeyKind::kFtast, 11}}, {70, {KeyKind::kOtherspec}},
               {0, {KeyKind::kOtherspec}},  {255, {KeyKind::kOtherspec}}};
  for (const auto& c : scans)
    EXPECT_EQ(classify_key(platform::Key::extended(c.scan)), c.expected) << int(c.scan);
}

// The box must end within 25 rows and 80 columns. At column 54 a width of 26 ends exactly at 80
// and stays; from column 60 it would reach 86, so it moves left to 54. Row and column are
// corrected independently, as the last case shows.
TEST(VarlenexFitWindow, MovesUpAndLeftOnlyAsFarAsNeeded) {
  const struct {
    int row, column, height, width;
    Position expected;
  } cases[] = {
      {0, 54, 8, 26, {0, 54}}, {0, 60, 8, 26, {0, 54}},  {0, 73, 5, 7, {0, 73}},
      {0, 79, 5, 7, {0, 73}},  {16, 0, 8, 10, {16, 0}},  {17, 0, 8, 10, {17, 0}},
      {18, 0, 8, 10, {17, 0}}, {30, 90, 5, 5, {20, 75}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fit_window(c.row, c.column, c.height, c.width), c.expected)
        << c.row << "," << c.column << " " << c.height << "x" << c.width;
  }
}

TEST(VarlenexMenu, ChoosesWithArrowsEnterAndF10WithoutWrapping) {
  const std::vector<std::string> items{"yes", "no", "why"};
  const struct {
    std::initializer_list<std::string_view> keys;
    int expected;
  } cases[] = {
      {{"Enter"}, 1},
      {{"Down", "Enter"}, 2},
      {{"Up", "Enter"}, 1},
      {{"Down", "Down", "Down", "Down", "Enter"}, 3},
      {{"Down", "Down", "Up", "Enter"}, 2},
      {{"F10"}, 1},
      {{"Down", "F10"}, 2},
      {{"Esc"}, 0},
      {{"Down", "Down", "Esc"}, 0},
      {{"F1", "F9", "Tab", "y", "Home", "End", "PgDn", "Right", "Enter"}, 1},
      {{"Down", "Down", "Home", "Enter"}, 3},
      {{"Down", "Left", "Left", "Right", "Enter"}, 2},  // only Up and Down move
  };
  for (const auto& c : cases) {
    Headless machine;
    Windows windows(machine.platform);
    windows.make_window(1, 0x31, 0x48, "", 0, 0, 24, 80);
    machine.console.push(platform::keys(c.keys));
    EXPECT_EQ(menu(windows, 0, 73, items), c.expected)
        << ::testing::PrintToString(std::vector(c.keys));
    EXPECT_TRUE(machine.console.script_empty());
    EXPECT_EQ(windows.window_count(), 1) << "the menu's window is removed";
    EXPECT_EQ(windows.active_number(), 1);
  }
}

TEST(VarlenexMenu, DrawsItsBoxWithTheHighlightBar) {
  Headless machine;
  Windows windows(machine.platform);
  machine.console.push(platform::keys({"Down"}));
  testkit::run_until_keys_run_out([&] { menu(windows, 3, 79, {"yes", "no", "why"}); });
  // Asked for column 79, drawn at 73 so that the 7-wide box fits.
  EXPECT_TRUE(testkit::screen_is(machine, R"(



                                                                         +-----+
                                                                         |yes  |
                                                                         |no   |
                                                                         |why  |
                                                                         +-----+
)",
                                 kAscii));
  for (int c = 74; c <= 78; ++c) {
    EXPECT_EQ(machine.attribute_at(4, c), kPalette.menu) << c;
    EXPECT_EQ(machine.attribute_at(5, c), kPalette.menu_bar) << c;
    EXPECT_EQ(machine.attribute_at(6, c), kPalette.menu) << c;
  }
  EXPECT_EQ(machine.attribute_at(3, 73), kPalette.menu);
  EXPECT_EQ(windows.active_number(), 3);
  EXPECT_EQ(machine.platform.screen().row(), 5);
  EXPECT_EQ(machine.platform.screen().col(), 74);
}

TEST(VarlenexMenu, EmptyListGives255AndShowsNothing) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x31, 0, "", 0, 0, 24, 80);
  EXPECT_EQ(menu(windows, 0, 54, {}), 255);
  EXPECT_EQ(windows.window_count(), 1);
  EXPECT_TRUE(rows_are(machine, {}, kAscii));
}

}  // namespace
}  // namespace varlenex
