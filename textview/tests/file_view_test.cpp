// A file's lines in the viewers, read as they are shown: every screen is the
// one the whole text read and converted at once gives.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"
#include "textview/screen_viewer.h"
#include "textview/text_view.h"

namespace textview {
namespace {

using platform::keys;

// Every screen of the viewer along a key script, each as its rows and cursor.
template <class View>
std::vector<std::string> screens_along(const std::vector<std::string_view>& script, View view) {
  std::vector<std::string> screens;
  for (size_t n = 0; n <= script.size(); ++n) {
    platform::Headless h;
    for (size_t k = 0; k < n; ++k) h.console.push(keys({script[k]}));
    EXPECT_THROW(view(h.platform), platform::ScriptExhausted);
    std::string screen;
    for (int r = 0; r < platform::TextScreen::kRows; ++r) {
      screen += h.row(r) + "|";
      for (int c = 0; c < platform::TextScreen::kCols; ++c)
        screen += static_cast<char>(h.attribute_at(r, c));
      screen += "\n";
    }
    screens.push_back(screen + std::to_string(h.platform.screen().row()) + "," +
                      std::to_string(h.platform.screen().col()));
  }
  return screens;
}

std::string long_report() {
  std::string text = "Report\tof the cars\r\n\xC5\xA0koda Octavia\r\n\x82t\x82 (code page 437)\r\n";
  for (int i = 1; i <= 60; ++i) text += "row " + std::to_string(i) + "\t" + std::string(i, '=') + "\r\n";
  // Marks after an ASCII base and after a letter beyond it, a mark that
  // starts a line, a character without a glyph, an arrow.
  text += "Cafe\xCC\x81 cre\xCC\x80me \xC3\xA9\xCC\x81t\xC3\xA9\r\n\xCC\x81lead \xE2\x86\x92 \xE2\x82\xAC\r\n";
  text += "Citro\xC3\xABn\tC5\nlast line without an end\x1a" "after the mark\r\n";
  return text;
}

TEST(FileView, TheFileShowsAsTheWholeTextReadAndConvertedShowsIt) {
  const testkit::InTempDir here;
  const std::string text = long_report();
  here.dir().write("REPORT.TXT", text);
  const struct {
    std::vector<std::string_view> script;
  } cases[] = {
      {{"Down", "Down", "End", "PgDn", "PgDn", "PgUp", "G", "g"}},
      {{"F3", "koda", "Enter", "F3", "Enter", "F3", "citro", "Enter", "F3", "nowhere", "Enter"}},
      {{"F2", "40", "Enter", "End", "Right", "Right", "Left", "Home"}},
      {{"F2", "40", "Enter", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
        "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
        "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
        "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
        "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
        "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
        "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
        "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right"}},
  };
  FullScreenOptions options;
  options.first_line = 3;
  testkit::for_each_case(
      cases, [](const auto& c) { return c.script; },
      [&](const auto& c) {
        const auto whole = screens_along(c.script, [&](platform::Platform& p) {
          view_text_full_screen(p, "REPORT.TXT",
                                platform::cp437::screen_lines(platform::read_text_file("REPORT.TXT")),
                                toolkit::Look::menu(), options);
        });
        const auto by_lines = screens_along(c.script, [&](platform::Platform& p) {
          view_file_full_screen(p, "REPORT.TXT", "report.txt", toolkit::Look::menu(), options);
        });
        ASSERT_EQ(by_lines.size(), whole.size());
        for (size_t k = 0; k < whole.size(); ++k) EXPECT_EQ(by_lines[k], whole[k]) << "after key " << k;
      });
}

TEST(FileView, AFileThatCannotBeReadFailsWithItsCode) {
  const testkit::InTempDir here;
  platform::Headless h;
  try {
    view_file_full_screen(h.platform, "T", "MISSING.TXT", toolkit::Look::menu());
    ADD_FAILURE() << "a missing file was shown";
  } catch (const platform::Failure& failure) {
    EXPECT_EQ(failure.code(), platform::kFileNotFound);
  }
}

TEST(FileView, LinesAsTheyAreKeepTheirBytesAndExpandTheirTabs) {
  const testkit::InTempDir here;
  here.dir().write("DOC.ASC", "a\tb\r\n\xC5\xA0\x82\r\n");
  TextView view(lines_of_file("DOC.ASC"), Glyphs::kAsTheyAre);
  view.set_size(5, 40);
  EXPECT_EQ(view.line_count(), 2);
  EXPECT_EQ(view.visible_line(0), "a       b");
  EXPECT_EQ(view.visible_line(1), "\xC5\xA0\x82");
  TextView as_data(lines_of_file("DOC.ASC"), Glyphs::kDataText);
  as_data.set_size(5, 40);
  EXPECT_EQ(as_data.visible_line(1), platform::cp437::screen_text("\xC5\xA0\x82"));
}

}  // namespace
}  // namespace textview
