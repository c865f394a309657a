// The full-screen viewer on the headless platform, as the menu's report
// viewer and vizo show it: its rows, its key line within 80 x 24, its
// prompts and what a search that finds nothing says.
#include "textview/screen_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "testing/screen_picture.h"

namespace textview {
namespace {

using platform::keys;

std::string numbered_lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class ScreenViewer : public ::testing::Test {
 protected:
  // Runs the viewer until the script runs out; the screen is then as the
  // user sees it at the last key wait.
  void view(std::initializer_list<std::string_view> script, const std::string& text,
            const FullScreenOptions& options = {}) {
    h_.console.push(keys(script));
    EXPECT_THROW(view_text_full_screen(h_.platform, "REPORT.TXT", text, toolkit::Look::menu(), options),
                 platform::ScriptExhausted);
  }
  std::string row(int r) const { return h_.row(r); }

  platform::Headless h_;
};

TEST_F(ScreenViewer, ShowsTheTitleTheTextAndTheKeysWithinTheRowsOf80x24) {
  view({}, "one\r\ntwo\r\nthree\r\n");
  EXPECT_TRUE(testkit::screen_is(h_, R"(
 REPORT.TXT   line 1 of 3
one
two
three



















 F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End
)"));
  EXPECT_EQ(h_.attribute_at(23, 0), 0x70);
  EXPECT_EQ(h_.attribute_at(24, 0), 0x17);   // row 25 blank, in the text colours
  EXPECT_EQ(h_.platform.screen().row(), 1);  // the cursor on the first line
}

TEST_F(ScreenViewer, OpensAtTheLineItIsGivenAndGoesToTheStartAndTheEnd) {
  const struct {
    std::initializer_list<std::string_view> keys;
    std::string title, first_row;
  } cases[] = {
      {{}, " REPORT.TXT   line 31 of 60", "line 31"},
      {{"g"}, " REPORT.TXT   line 1 of 60", "line 1"},
      {{"CtrlHome"}, " REPORT.TXT   line 1 of 60", "line 1"},
      {{"g", "G"}, " REPORT.TXT   line 60 of 60", "line 39"},  // the last page full
      {{"g", "CtrlEnd"}, " REPORT.TXT   line 60 of 60", "line 39"},
  };
  for (const auto& c : cases) {
    h_.console = platform::HeadlessConsole();
    FullScreenOptions options;
    options.first_line = 31;
    view(c.keys, numbered_lines(60), options);
    EXPECT_EQ(row(0), c.title);
    EXPECT_EQ(row(1), c.first_row);
  }
  // A line on the first page comes to the top too.
  h_.console = platform::HeadlessConsole();
  FullScreenOptions options;
  options.first_line = 19;
  view({}, numbered_lines(36), options);
  EXPECT_EQ(row(0), " REPORT.TXT   line 19 of 36");
  EXPECT_EQ(row(1), "line 19");
  EXPECT_EQ(row(18), "line 36");
}

TEST_F(ScreenViewer, ASearchThatFindsNothingSaysSoAndFindsAnyCase) {
  view({"F3", "POLO", "Enter"}, "Fiesta\r\nGolf\r\nPolo\r\n");
  EXPECT_EQ(row(3), "Polo");
  EXPECT_EQ(h_.platform.screen().row(), 3);
  EXPECT_EQ(h_.attribute_at(3, 0), 0x71);  // the found text stands out
  EXPECT_EQ(h_.console.beeps(), 0);

  h_.console = platform::HeadlessConsole();
  view({"F3", "mini", "Enter"}, "Fiesta\r\nGolf\r\nPolo\r\n");
  EXPECT_EQ(row(23), " Not found: mini");
  EXPECT_EQ(h_.console.beeps(), 1);
  EXPECT_EQ(row(1), "Fiesta");

  h_.console = platform::HeadlessConsole();
  view({"F3", "mini", "Enter", "Down"}, "Fiesta\r\nGolf\r\nPolo\r\n");
  EXPECT_EQ(row(23), std::string(kScreenViewerKeys));  // the next key brings the keys back
}

TEST_F(ScreenViewer, TheLastSearchIsOfferedAndTheFirstCharacterTypedReplacesIt) {
  const std::string text = "GOLF\r\nPOLO\r\nGOLF\r\n";
  view({"F3", "golf", "F3", "F3"}, text);
  EXPECT_EQ(row(23), "F3: Search text, text: golf");
  for (int col = 23; col < 27; ++col) EXPECT_EQ(h_.attribute_at(23, col), 0x17) << col;
  EXPECT_EQ(h_.attribute_at(23, 27), 0x70);

  const struct {
    std::initializer_list<std::string_view> keys;
    std::string prompt;
  } cases[] = {
      {{"F3", "golf", "F3", "F3", "polo"}, "F3: Search text, text: polo"},
      {{"F3", "golf", "F3", "F3", "Backspace"}, "F3: Search text, text: gol"},
      {{"F3", "golf", "F3", "F3", "Home", "x"}, "F3: Search text, text: xgolf"},
      {{"F3", "golf", "F3", "F3", "Left", "Del"}, "F3: Search text, text: gol"},
  };
  for (const auto& c : cases) {
    h_.console = platform::HeadlessConsole();
    view(c.keys, text);
    EXPECT_EQ(row(23), c.prompt);
    EXPECT_EQ(h_.attribute_at(23, 23), 0x70);
  }
  // F3 on the offered text finds its next place, round to the start.
  h_.console = platform::HeadlessConsole();
  view({"F3", "golf", "F3", "F3", "F3"}, text);
  EXPECT_EQ(h_.platform.screen().row(), 1);
}

TEST_F(ScreenViewer, F1ShowsTheHelpGivenAndComesBack) {
  FullScreenOptions options;
  options.help_title = "VIZO HELP";
  options.help_text = "Keys: q leaves.\r\n";
  std::string help_title;
  h_.console.on_present = [&](const platform::TextScreen& screen) {
    if (screen.row_text(1).starts_with("Keys: q leaves.")) help_title = screen.row_text(0);
  };
  view({"F1", "q"}, "one\r\n", options);
  EXPECT_EQ(help_title.substr(0, 24), " VIZO HELP   line 1 of 1");
  EXPECT_EQ(row(1), "one");
  EXPECT_EQ(row(23), std::string(kScreenViewerKeysWithHelp));

  // Without a help text F1 does nothing.
  h_.console = platform::HeadlessConsole();
  view({"F1"}, "one\r\n");
  EXPECT_EQ(row(1), "one");
}

TEST(ScreenViewerLeaving, QEscAndF10Leave) {
  for (const char* key : {"q", "Esc", "F10"}) {
    platform::Headless h;
    h.console.push(keys({"Down", key}));
    view_text_full_screen(h.platform, "T", numbered_lines(3), toolkit::Look::menu());
    EXPECT_TRUE(h.console.script_empty()) << key;
  }
}

}  // namespace
}  // namespace textview
