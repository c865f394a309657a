// The viewer run headless: it reads the export and shows its names as typed;
// its CSV save writes numbers in the C form and replaces a file only when
// the user says YES.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "testing/decimal_comma_locale.h"
#include "testing/files.h"
#include "testing/key_script.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"
#include "vizo/vizo.h"

namespace vizo {
namespace {

using platform::keys;

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    here_.dir().write(kExportFile,
                      "Cars, 1990\r\n 2             1 \r\nGolf, GTI\r\nPOLO\r\nPRICE\r\n 6.8 \r\n"
                      "-.25 \r\n");
  }
  // Runs vizo with `script` after leaving the view; the program it hands off to.
  std::string run_vizo(std::initializer_list<std::string_view> script) {
    h_.console.push(keys({"Esc"}));
    h_.console.push(keys(script));
    try {
      run(h_.platform);
    } catch (const platform::ProgramEnded& ended) {
      return ended.next_program;
    }
    return "";
  }
  bool screen_has(const std::string& text) const {
    for (int r = 0; r < 25; ++r) {
      if (h_.row(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  testkit::InTempDir here_;
  platform::Headless h_;
};

TEST_F(Viewer, SavesTheExportAsCsvWithDecimalPointsUnderAnyLocale) {
  testkit::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active());
  EXPECT_EQ(run_vizo({"Enter", "Enter", "Enter"}), "MAIN.EXE");
  EXPECT_TRUE(screen_has("EXPORT.CSV saved in"));
  EXPECT_EQ(here_.dir().read("EXPORT.CSV"), "OBJECT,PRICE\r\n\"Golf, GTI\",6.8\r\nPOLO,-0.25\r\n");
}

TEST_F(Viewer, AsksBeforeItReplacesAFileThatIsThere) {
  here_.dir().write("EXPORT.CSV", "my own\r\n");
  // Save: YES; name: Enter; replace: Enter alone takes the NO it stands on.
  EXPECT_EQ(run_vizo({"Enter", "Enter", "Enter", "Enter"}), "MAIN.EXE");
  EXPECT_TRUE(screen_has("Not saved: EXPORT.CSV kept as it was."));
  EXPECT_EQ(here_.dir().read("EXPORT.CSV"), "my own\r\n");

  // Right for YES, Enter.
  h_.console = platform::HeadlessConsole();
  EXPECT_EQ(run_vizo({"Enter", "Enter", "Right", "Enter", "Enter"}), "MAIN.EXE");
  EXPECT_TRUE(screen_has("EXPORT.CSV saved in"));
  EXPECT_EQ(here_.dir().read("EXPORT.CSV").substr(0, 13), "OBJECT,PRICE\r");
}

TEST_F(Viewer, NeverSavesOverTheExportItself) {
  EXPECT_EQ(run_vizo({"Enter", "ZZZZZZZZ.DPM", "Enter", "Enter"}), "MAIN.EXE");
  EXPECT_TRUE(screen_has("Not saved: ZZZZZZZZ.DPM is the export itself."));
  EXPECT_EQ(here_.dir().read(kExportFile).substr(0, 12), "Cars, 1990\r\n");
}

class VizoViewer : public testkit::InTempDirTest {};

TEST_F(VizoViewer, ShowsUtf8NamesInTheScreensGlyphs) {
  testkit::write_file("zzzzzzzz.dpm",
                      "Autos \xE2\x80\x93 1990\r\n2 1\r\nCitro\xC3\xABn DS\r\n\xC5\xA0koda\r\n"
                      "Qualit\xC3\xA4t\r\n6.1\r\n8.2\r\n");
  platform::Headless h;
  testkit::Rows viewer;
  h.console.on_present = [&](const platform::TextScreen& screen) {
    if (viewer.empty() && screen.row_text(0).find("VIZO") != std::string::npos)
      viewer = testkit::rows_of(screen);
  };
  // Leave the viewer, no CSV, any key at the return to MAIN.
  h.console.push(platform::keys({"Esc", "Right", "Enter", "Enter"}));
  try {
    run(h.platform);
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.next_program, "MAIN.EXE");
  }
  ASSERT_FALSE(viewer.empty());
  EXPECT_EQ(viewer[1], "EXPORTED FROM PERMAP: Autos - 1990");
  EXPECT_EQ(viewer[4], "OBJECT          Qualität");
  EXPECT_EQ(viewer[5], "Citroën DS         6.100");
  EXPECT_EQ(viewer[6], "Skoda              8.200");
}

TEST_F(VizoViewer, ACsvNameTypedWithAccentsIsTheFolderNameAsTyped) {
  testkit::write_file("zzzzzzzz.dpm", "Autos\r\n1 1\r\nCitro\xC3\xABn\r\nV\r\n6.1\r\n");
  platform::Headless h;
  // Leave the viewer, YES, the name with the page's ë as the terminal hands it over.
  h.console.push(platform::keys({"Esc", "Enter", "Citro\x89n.csv", "Enter", "Enter"}));
  try {
    run(h.platform);
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.next_program, "MAIN.EXE");
  }
  EXPECT_EQ(testkit::read_file("Citro\xC3\xABn.csv"), "OBJECT,V\r\nCitro\xC3\xABn,6.1\r\n");
  EXPECT_EQ(testkit::rows_of(h)[9].rfind("         Citroën.csv saved in /", 0), 0u);
}

TEST_F(VizoViewer, F1ShowsTheHelpInTheViewAndAtTheQuestions) {
  testkit::write_file("zzzzzzzz.dpm", "T\r\n2 1\r\nA\r\nB\r\nV\r\n1\r\n2\r\n");
  platform::Headless h;
  // What the user sees, one entry each time it changes.
  std::vector<std::string> seen;
  std::string help_first_line;
  h.console.on_present = [&](const platform::TextScreen& screen) {
    std::string now;
    if (screen.row_text(0).starts_with(" VIZO HELP")) {
      now = "help";
      help_first_line = screen.row_text(1);
    } else if (screen.row_text(0).starts_with(" VIZO  zzzzzzzz.dpm")) {
      now = "view";
    } else if (screen.row_text(7).find("Save the exported matrix") != std::string::npos) {
      now = "question";
    } else if (screen.row_text(13).find("Press any key to return to MAIN") != std::string::npos) {
      now = "return";
    }
    if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
  };
  // F1 in the view, q out of the help, Esc out of the view; F1 at the
  // question, q out of the help; NO; any key.
  h.console.push(testkit::at_waits({"F1", "q", "Esc", "F1", "q", "Right", "Enter", "x"}));
  try {
    run(h.platform);
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.next_program, "MAIN.EXE");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"view", "help", "view", "question", "help", "question",
                                            "return"}));
  EXPECT_EQ(help_first_line.substr(0, 37), "Usage: vizo [-h | --help | --version]");
  EXPECT_TRUE(h.console.script_empty());
}

}  // namespace
}  // namespace vizo
