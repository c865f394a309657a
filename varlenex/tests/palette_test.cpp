// The one place the advisor's colours are pinned: the other tests assert
// its screens' attributes by role (kPalette.main_window), so a wrong value
// here is caught here, once.
#include "varlenex/palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/table_cases.h"

namespace varlenex {
namespace {

TEST(VarlenexPalette, TheAttributesOfEveryRole) {
  struct Role {
    std::string name;
    int shown, expected;
  };
  const std::vector<Role> roles = {
      {"main window, blue on cyan", kPalette.main_window, 0x31},
      {"main frame, dark grey on red", kPalette.main_frame, 0x48},
      {"WHY and WHAT windows, cyan on black", kPalette.answer_window, 0x03},
      {"their frames, light grey on black", kPalette.answer_frame, 0x07},
      {"top window", kPalette.top_window, 0x07},
      {"status line, light grey on blue", kPalette.status_line, 0x17},
      {"backdrop", kPalette.backdrop, 0x07},
      {"pop-up menu", kPalette.menu, 0x07},
      {"menu bar, black on light grey", kPalette.menu_bar, 0x70},
      {"key line", kPalette.key_line, 0x70},
      {"file chooser", kPalette.browser, 0x07},
      {"file chooser's highlight", kPalette.highlight, 0x70},
      {"FATAL ERROR box, white on red", kPalette.error, 0x4F},
  };
  testkit::for_each_case(
      roles, [](const Role& r) { return r.name; },
      [](const Role& r) { EXPECT_EQ(r.shown, r.expected); });
}

TEST(VarlenexPalette, AFoundTextSwapsItsWindowsColours) {
  EXPECT_EQ(reversed(0x31), 0x13);
  EXPECT_EQ(reversed(0x07), 0x70);
  EXPECT_EQ(reversed(0x4F), 0xF4);
}

}  // namespace
}  // namespace varlenex
