// Names in UTF-8 in the menu and its commands: the lists of data sets and
// the report viewer show them in the screen's glyphs, and an import says
// which names the screens show with a stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "menu/command_line.h"
#include "menu/jobs.h"
#include "menu/menu.h"
#include "platform/headless.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"

namespace menu {
namespace {

using platform::keys;

const std::string kMatrix = "T\r\n1 1\r\nA\r\nV\r\n1\r\n";
const std::string kCarsCsv = "x,Qualit\xC3\xA4t\n\xC5\xA0koda,6\nCitro\xC3\xABn,7\n";
const std::string kNote =
    "On the screens \xC5\xA0koda shows as Skoda (no glyph for U+0160); the files keep every name "
    "as typed.\n";

class MenuNames : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv(kRunRecordVariable); }
  void TearDown() override { ::unsetenv(kRunRecordVariable); }

  std::string run_menu() {
    try {
      return "quit " + std::to_string(run(h_.platform));
    } catch (const platform::ProgramEnded& ended) {
      return ended.next_program;
    }
  }
  bool screen_has(const std::string& text) const {
    for (const auto& row : testkit::rows_of(h_)) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }

  testkit::InTempDir here_;
  platform::Headless h_;
};

TEST_F(MenuNames, TheListsOfDataSetsShowUtf8FileNamesAsTyped) {
  here_.dir().write("Citro\xC3\xABn.DPM", kMatrix);
  here_.dir().write("\xC5\xA0koda.DPM", kMatrix);
  for (const char* ext : {".HDG", ".DAT", ".ELS"})
    here_.dir().write(std::string("H\xC3\xB6he") + ext, "0");
  // The box from column 37 down to its fourth row, in the screen's glyphs.
  const auto box_of = [](const platform::TextScreen& screen) {
    testkit::Rows box;
    for (int r = 6; r <= 10; ++r) box.push_back(screen.row_text(r).substr(36));
    return testkit::in_utf8(box);
  };
  testkit::Rows choosing;
  h_.console.on_present = [&](const platform::TextScreen& screen) {
    if (screen.row_text(6).find("CHOOSE THE DATA SET") != std::string::npos)
      choosing = box_of(screen);
  };
  h_.console.push(keys({"Enter", "Esc", "F10"}));  // 2-D MAP lists the matrices
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(testkit::screen_is(box_of(h_.platform.screen()), R"(
┌─ DATA SETS HERE ───────────────────────┐
│ Citroën.DPM    matrix for permap       │
│ Skoda.DPM      matrix for permap       │
│ Höhe           data set for statplot   │
│                                        │
)"));
  EXPECT_TRUE(testkit::screen_is(choosing, R"(
┌─ CHOOSE THE DATA SET ──────────────────┐
│  Citroën.DPM                           │
│  Skoda.DPM                             │
│                                        │
│                                        │
)"));
}

TEST_F(MenuNames, TheReportViewerShowsEachReportInTheScreensGlyphs) {
  here_.dir().write("CARS.DPM", kMatrix);
  // A report of a UTF-8 matrix, then one of a code page 437 matrix.
  here_.dir().write("REPORT.TXT", "Citro\xC3\xABn      8.000 \r\nCitro\x89n      8.000 \r\n");
  testkit::Rows viewer;
  h_.console.on_present = [&](const platform::TextScreen& screen) {
    if (viewer.empty() && screen.row_text(0).find("REPORT.TXT") != std::string::npos)
      viewer = testkit::rows_of(screen);
  };
  // READ THE REPORT is the seventh item.
  h_.console.push(keys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter", "Esc", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  ASSERT_FALSE(viewer.empty());
  EXPECT_EQ(viewer[1], "Citroën      8.000");
  EXPECT_EQ(viewer[2], "Citroën      8.000");
}

TEST_F(MenuNames, AnImportFromTheMenuSaysWhichNamesShowWithAStandIn) {
  here_.dir().write("autos.csv", kCarsCsv);
  // IMPORT A CSV FILE is the eighth item; MATRIX; the suggested name.
  h_.console.push(keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter",
                        "autos.csv", "Enter", "Enter", "Enter", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  const testkit::Rows rows = testkit::rows_of(h_);
  EXPECT_TRUE(testkit::screen_is(testkit::Rows(rows.begin() + 18, rows.end()), R"(
 AUTOS.DPM written
 On the screens Skoda shows as Skoda (no glyph for U+0160); the files keep
 every name as typed.


 Enter:Choose   Esc:Back   F1:Help   F10:Quit
)"));
}

TEST_F(MenuNames, AnImportFromTheMenuFindsAFileNameTypedWithAccents) {
  here_.dir().write("Citro\xC3\xABn.csv", "x,SIZE\nDS,4\n");
  // The terminal hands over a typed ë as the page's ë (137).
  std::vector<platform::ScriptedKey> script =
      keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter", "Citro\x89n.csv",
            "Enter", "Enter"});
  for (int i = 0; i < 8; ++i) script.push_back(keys({"Backspace"})[0]);
  for (const auto& k : keys({"AUTOS", "Enter", "F10"})) script.push_back(k);
  h_.console.push(script);
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_EQ(testkit::rows_of(h_)[18], " AUTOS.DPM written");
  EXPECT_EQ(here_.dir().read("AUTOS.DPM").rfind("Citro\xC3\xABn.csv\r\n", 0), 0u)
      << "the title is the file's name as the folder has it";
}

class ImportNames : public ::testing::Test {
 protected:
  testkit::InTempDir here_;
};

TEST_F(ImportNames, TheImportNamesWhatTheScreensShowWithAStandIn) {
  here_.dir().write("autos.csv", kCarsCsv);
  here_.dir().write("plain.csv", "x,Qualit\xC3\xA4t\nCitro\xC3\xABn,7\n");
  const struct {
    std::vector<std::string> args;
    std::string output;
  } cases[] = {
      {{"import", "--matrix", "autos.csv", "AUTOS"}, "AUTOS.DPM written\n" + kNote},
      {{"import", "--dataset", "autos.csv", "AUTOS"},
       "AUTOS.HDG, AUTOS.DAT and AUTOS.ELS written\n"  // its headings are x and Qualität
       "x: 0 numbers, 2 text (rows 2-3)\n"},
      {{"import", "--matrix", "plain.csv", "PLAIN"}, "PLAIN.DPM written\n"},
      {{"import", "--matrix", "autos.csv", "TITLED", "--title", "\xC5\xA0koda 1990"},
       "TITLED.DPM written\nOn the screens \xC5\xA0koda 1990 shows as Skoda 1990 and \xC5\xA0koda "
       "as Skoda (no glyph for U+0160); the files keep every name as typed.\n"},
  };
  for (const auto& c : cases) {
    const auto result = run_command(c.args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0) << result->error;
    EXPECT_EQ(result->output, c.output) << c.args[2];
  }
  here_.dir().write("fields.csv", "\xC5\xA0koda,Gr\xC3\xB6\xC3\x9F\x65\n1,2\n");
  const auto result = run_command({"import", "--dataset", "fields.csv", "FIELDS"});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->output, "FIELDS.HDG, FIELDS.DAT and FIELDS.ELS written\n" + kNote);
  EXPECT_NE(here_.dir().read("AUTOS.DPM").find("\xC5\xA0koda\r\n"), std::string::npos)
      << "the file keeps the name as typed";
}

}  // namespace
}  // namespace menu
