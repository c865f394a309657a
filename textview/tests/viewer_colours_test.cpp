// The full-screen viewer takes every colour from the look it is given: its
// text, its title row and key line, and a found text, by role.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "testing/screen_picture.h"
#include "textview/screen_viewer.h"
#include "toolkit/look.h"

namespace {

using platform::keys;
using toolkit::Look;

// The menu's look, and one whose roles all differ from it.
Look repainted() {
  Look look = Look::menu();
  look.colours.normal = {2, 0};
  look.colours.message = {14, 4};
  look.colours.found = {15, 2};
  return look;
}

TEST(ScreenViewerColours, TextTitleKeyLineAndFoundTextByRole) {
  for (const Look& look : {Look::menu(), repainted()}) {
    SCOPED_TRACE(testing::Message() << "normal " << look.colours.normal << ", message "
                                    << look.colours.message << ", found " << look.colours.found);
    platform::Headless h;
    // Search "beta", which stands on the second line; the screen stays as
    // the viewer drew it last, with the found text marked.
    h.console.push(keys({"F3", "beta", "Enter", "Esc"}));
    textview::view_text_full_screen(h.platform, "REPORT.TXT", "alpha\r\nbeta gamma\r\n", look);
    ASSERT_EQ(h.row(2).substr(0, 10), "beta gamma");
    EXPECT_TRUE(testkit::attributes_are(h.platform.screen(),
                                        {{'m', look.colours.message.attribute()},
                                         {'n', look.colours.normal.attribute()},
                                         {'f', look.colours.found.attribute()}},
                                        R"(
mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
ffffnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn



















mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm
nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
)"));
  }
}

}  // namespace
