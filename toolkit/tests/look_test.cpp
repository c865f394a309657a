// The one place the colours of the looks are pinned: every other test
// asserts a screen's colours by role (look.colours.error), so a wrong value
// in a preset is caught here, once.
#include "toolkit/look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/table_cases.h"

namespace {

using toolkit::Colours;
using toolkit::Look;

struct Role {
  std::string name;
  Colours shown, expected;
};

void expect_roles(const std::vector<Role>& roles) {
  testkit::for_each_case(
      roles, [](const Role& r) { return r.name; },
      [](const Role& r) { EXPECT_EQ(r.shown, r.expected); });
}

// The programs' text screens: normal white on blue, the pick list's page
// (permap blue on cyan, statplot black on magenta), its items white on red,
// the highlight and every reverse text black on white, the trap white on red.
TEST(ToolkitLook, ThePalettesOfTheThreeLooks) {
  const toolkit::Palette permap = Look::permap().colours;
  const toolkit::Palette statplot = Look::statplot().colours;
  const toolkit::Palette menu = Look::menu().colours;
  expect_roles({
      {"permap normal", permap.normal, {7, 1}},
      {"permap page", permap.page, {1, 3}},
      {"permap item", permap.item, {7, 4}},
      {"permap highlight", permap.highlight, {0, 7}},
      {"permap message", permap.message, {0, 7}},
      {"permap error", permap.error, {7, 4}},
      {"permap prompt", permap.prompt, {0, 7}},
      {"permap found", permap.found, {1, 7}},
      {"statplot normal", statplot.normal, {7, 1}},
      {"statplot page", statplot.page, {0, 5}},
      {"statplot item", statplot.item, {7, 4}},
      {"statplot highlight", statplot.highlight, {0, 7}},
      {"statplot message", statplot.message, {0, 7}},
      {"statplot error", statplot.error, {7, 4}},
      {"statplot prompt", statplot.prompt, {0, 7}},
      {"statplot found", statplot.found, {1, 7}},
      // The menu's pages are its normal white on blue.
      {"menu normal", menu.normal, {7, 1}},
      {"menu page", menu.page, {7, 1}},
      {"menu item", menu.item, {7, 4}},
      {"menu highlight", menu.highlight, {0, 7}},
      {"menu message", menu.message, {0, 7}},
      {"menu error", menu.error, {7, 4}},
      {"menu prompt", menu.prompt, {0, 7}},
      {"menu found", menu.found, {1, 7}},
  });
}

// permap's high-resolution stage on black, and its help pages black on
// cyan with black on white prompts.
TEST(ToolkitLook, PermapsHighResolutionStageAndHelpPages) {
  const Look look = Look::permap();
  const toolkit::HiresColours& hires = look.hires;
  expect_roles({
      {"plain", hires.plain, {7, 0}},
      {"box", hires.box, {5, 0}},
      {"offer", hires.offer, {3, 0}},
      {"mode", hires.mode, {13, 0}},
      {"map kinds", hires.map_kinds, {4, 0}},
      {"question", hires.question, {14, 0}},
      {"2-D axes", hires.two_d_axes, {13, 0}},
      {"3-D axes", hires.three_d_axes, {11, 0}},
      {"help page text", look.help_page.text, {0, 3}},
      {"help page prompt", look.help_page.prompt, {0, 7}},
  });
  EXPECT_EQ(hires.ring, 7);
  EXPECT_EQ(hires.foot, 7);
  EXPECT_EQ(hires.stem, 3);
}

// The colours the looks set outside their palettes: the toggle's piece after
// the word and the page before the hand-off.
TEST(ToolkitLook, TheToggleAndTheLeavingColours) {
  expect_roles({
      {"permap toggle after", Look::permap().toggle.after, {7, 0}},
      {"statplot toggle after", Look::statplot().toggle.after, {7, 1}},
      {"menu toggle after", Look::menu().toggle.after, {7, 1}},
      {"permap leaving", Look::permap().return_prompt.leaving, {7, 0}},
      {"statplot leaving", Look::statplot().return_prompt.leaving, {7, 1}},
  });
}

// The menu is statplot's look on pages without a border of their own.
TEST(ToolkitLook, TheMenuIsStatplotsLookWithoutItsBorderedPage) {
  const Look menu = Look::menu(), statplot = Look::statplot();
  EXPECT_FALSE(menu.message_sets_border);
  EXPECT_EQ(menu.input_field_keeps_text, statplot.input_field_keeps_text);
  EXPECT_EQ(menu.pick_list.mode, statplot.pick_list.mode);
  EXPECT_EQ(menu.toggle.yes.word, statplot.toggle.yes.word);
  EXPECT_EQ(menu.toggle.no.after, statplot.toggle.no.after);
}

TEST(ToolkitLook, AColoursAttributeHasTheBackgroundHigh) {
  EXPECT_EQ((Colours{7, 4}).attribute(), 0x47);
  EXPECT_EQ((Colours{0, 7}).attribute(), 0x70);
  EXPECT_EQ((Colours{14, 1}).attribute(), 0x1E);
}

}  // namespace
