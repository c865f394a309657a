// The full-screen viewer's screens as pictures, one at the wait after each
// script: the moves, the start and the end (g, G), a search that finds its
// text and one that finds nothing, and q, which leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "testing/key_script.h"
#include "testing/screen_picture.h"
#include "testing/table_cases.h"
#include "textview/screen_viewer.h"
#include "toolkit/look.h"

namespace textview {
namespace {

// Thirty lines, a car among them.
std::string report() {
  std::string text;
  for (int i = 1; i <= 30; ++i)
    text += (i == 27 ? "the Polo of " : "line ") + std::to_string(i) + "\r\n";
  return text;
}

struct Case {
  const char* what;
  std::vector<std::string_view> keys;
  const char* picture;
};

TEST(ScreenViewerPictures, EachKeyShowsWhatItMovesTo) {
  const Case cases[] = {
      {"opening", {}, R"(
 REPORT.TXT   line 1 of 30
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21
line 22
 F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End
)"},
      {"Down", {"Down"}, R"(
 REPORT.TXT   line 2 of 30
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21
line 22
 F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End
)"},
      {"PgDn", {"PgDn"}, R"(
 REPORT.TXT   line 23 of 30
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21
line 22
line 23
line 24
line 25
line 26
the Polo of 27
line 28
line 29
line 30
 F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End
)"},
      {"G, the end", {"G"}, R"(
 REPORT.TXT   line 30 of 30
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21
line 22
line 23
line 24
line 25
line 26
the Polo of 27
line 28
line 29
line 30
 F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End
)"},
      {"G then g, the start", {"G", "g"}, R"(
 REPORT.TXT   line 1 of 30
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21
line 22
 F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End
)"},
      {"a text found", {"F3", "polo", "Enter"}, R"(
 REPORT.TXT   line 27 of 30
the Polo of 27
line 28
line 29
line 30


















 F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End
)"},
      {"a text found nowhere", {"F3", "mini", "Enter"}, R"(
 REPORT.TXT   line 1 of 30
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21
line 22
 Not found: mini
)"},
      {"the keys again after it", {"F3", "mini", "Enter", "Up"}, R"(
 REPORT.TXT   line 1 of 30
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21
line 22
 F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End
)"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.what); },
      [](const Case& c) {
        platform::Headless h;
        for (const auto key : c.keys) h.console.push(testkit::at_waits({key}));
        testkit::run_until_keys_run_out([&] {
          view_text_full_screen(h.platform, "REPORT.TXT", report(), toolkit::Look::menu());
        });
        EXPECT_TRUE(testkit::screen_is(h, c.picture));
      });
}

// The found text stands out in the look's found colours, the cursor on it;
// q leaves the viewer.
TEST(ScreenViewerPictures, AFoundTextStandsOutAndQLeaves) {
  platform::Headless h;
  h.console.push(testkit::at_waits({"F3", "polo", "Enter"}));
  testkit::run_until_keys_run_out(
      [&] { view_text_full_screen(h.platform, "REPORT.TXT", report(), toolkit::Look::menu()); });
  const toolkit::Palette colours = toolkit::Look::menu().colours;
  EXPECT_TRUE(testkit::attributes_are(h.platform.screen(),
                                      {{'m', colours.message.attribute()},
                                       {'n', colours.normal.attribute()},
                                       {'f', colours.found.attribute()}},
                                      R"(
mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
nnnnffffnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
)"));
  EXPECT_EQ(h.platform.screen().row(), 1);
  EXPECT_EQ(h.platform.screen().col(), 4);

  platform::Headless leaving;
  leaving.console.push(testkit::at_waits({"PgDn", "q"}));
  view_text_full_screen(leaving.platform, "REPORT.TXT", report(), toolkit::Look::menu());
  EXPECT_TRUE(leaving.console.script_empty());
}

}  // namespace
}  // namespace textview
