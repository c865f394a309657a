// permap from start-up to hand-off on the headless console: reading screen,
// selection limits, export, failures and the return to MAIN.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "permap/data_matrix.h"
#include "permap/permap.h"
#include "permap/tests/map_paths_test_support.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "platform/headless.h"
#include "toolkit/look.h"

namespace {

using platform::Headless;
using platform::keys;

class PermapFlow : public map_test::InTempDir {
 protected:
  static void write(const std::string& name, const std::string& text) {
    map_test::write_file(name, text);
  }
  static std::string read(const std::string& name) { return map_test::read_file(name); }
  static void hand_over(const std::string& data_set, const std::string& title,
                        const std::string& route = "ROUTE.TXT") {
    write(package::kHandOverFile, package::hand_over_text({"MAP", data_set, title, "X", route}));
  }
  // A matrix of n objects O1.. and m variables V1.., value (i, j) = 10 i + j.
  static std::string matrix(int n, int m, const std::string& title = "Test data") {
    std::string text = title + "\r\n" + std::to_string(n) + " " + std::to_string(m) + "\r\n";
    for (int i = 1; i <= n; ++i) text += "O" + std::to_string(i) + "\r\n";
    for (int j = 1; j <= m; ++j) text += "V" + std::to_string(j) + "\r\n";
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= m; ++j) text += std::to_string(10 * i + j) + (j == m ? "\r\n" : " ");
    }
    return text;
  }

  // Runs permap to its hand-off and returns the program it hands off to.
  // The screen as it stood at the return-to-MAIN prompt is kept in `prompt`.
  std::string run_to_hand_off() {
    // Blanked first, so that a run which never reaches the prompt cannot be judged by the screen
    // of the run before.
    prompt.platform.screen() = platform::TextScreen();
    // This replaces any callback set earlier on the console. Row numbers count from 0 here, and
    // each later presentation of the prompt overwrites the copy.
    h.console.on_present = [this](const platform::TextScreen& screen) {
      if (screen.row_text(13).find("Press any key") != std::string::npos)
        prompt.platform.screen() = screen;
    };
    return map_test::run_to_hand_off(h);
  }

  void expect_red_screen(const std::string& message) {
    const std::string shown = prompt.row(12) + " ";
    EXPECT_EQ(shown.substr(std::min<size_t>(34, shown.size() - 1)), message + " ");
    EXPECT_EQ(prompt.platform.screen().row_text(10).substr(34, 13), "ERROR LINE # ");
    EXPECT_EQ(prompt.platform.screen().row_text(11).substr(34, 18), "Error address is: ");
    EXPECT_EQ(prompt.platform.screen().row_text(13).substr(27, 33),
              " Press any key to return to MAIN ");
    const toolkit::Palette colours = toolkit::Look::permap().colours;
    EXPECT_EQ(prompt.attribute_at(13, 27), colours.prompt.attribute());
    EXPECT_EQ(prompt.attribute_at(12, 34), colours.error.attribute());
  }

  // A second console that runs nothing. It only holds the copied screen, so that the row and
  // attribute helpers work on it.
  Headless prompt;

  Headless h;
};

using testkit::mark_items;

TEST_F(PermapFlow, ReadingScreenShowsBannerBoxesAndLastNineCharacters) {
  hand_over("SURVEYDATA2", "LABELED 3-D MAP");
  write("SURVEYDATA2.DPM", matrix(3, 3));
  std::vector<std::string> reading;
  // The list is refilled at each presentation of the reading screen, so the last and most complete
  // one is checked.
  h.console.on_present = [&](const platform::TextScreen& screen) {
    if (screen.row_text(11).find("READING") != std::string::npos) {
      reading.clear();
      for (int r = 0; r < 25; ++r) reading.push_back(screen.row_text(r));
    }
  };
  h.console.push(keys({"Esc"}));  // the pick list ignores it; the script then runs out
  // No hand-off is reached in this test: the run stops when the pick list asks for a key and none
  // is left.
  EXPECT_THROW(permap::run(h.platform), platform::ScriptExhausted);
  ASSERT_EQ(reading.size(), 25u);
  // For an all-blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row is
  // erased.
  auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
  EXPECT_EQ(trim(reading[7]), std::string(22, ' ') + "*** LABELED 3-D MAP ZQ 04-07-90 ***");
  // The outer box is 59 wide inside. The rows below must add up to that: 41 columns, then the
  // small box with 16 columns between two edges, 41 + 1 + 16 + 1 = 59.
  EXPECT_EQ(trim(reading[9]), std::string(9, ' ') + "\xDA" + std::string(59, '\xC4') + "\xBF");
  EXPECT_EQ(trim(reading[10]), std::string(9, ' ') + "\xB3" + std::string(41, ' ') + "\xDA" +
                                   std::string(16, '\xC4') + "\xBF\xB3");
  EXPECT_EQ(trim(reading[11]), std::string(9, ' ') + "\xB3" + std::string(9, ' ') +
                                   " READING AND PROCESSING :" + std::string(7, ' ') +
                                   "\xB3 RVEYDATA2" + std::string(6, ' ') + "\xB3\xB3");
  EXPECT_EQ(trim(reading[13]), std::string(9, ' ') + "\xC0" + std::string(59, '\xC4') + "\xD9");
}

TEST_F(PermapFlow, ExportWritesTheChosenSubMatrixAndHandsOffToVizo) {
  hand_over("SHOPS", "PRICE MAP");
  write("SHOPS.DPM", matrix(4, 5, "Shop survey"));
  write("VIZO.EXE", "");
  h.console.push(mark_items({2, 4, 5}));  // variables
  h.console.push(mark_items({1, 3}));     // objects
  EXPECT_EQ(run_to_hand_off(), "VIZO.EXE");
  EXPECT_EQ(read("zzzzzzzz.dpm"),
            "Shop survey\r\n"
            " 2             3 \r\n"
            "O1\r\nO3\r\n"
            "V2\r\nV4\r\nV5\r\n"
            " 12 \r\n 14 \r\n 15 \r\n 32 \r\n 34 \r\n 35 \r\n");
  EXPECT_FALSE(std::filesystem::exists(".zzzzzzzz.dpm.tmp"));
}

TEST_F(PermapFlow, SelectionTakesTheFirstMarksUpToTheLimits) {
  hand_over("BIG", "EXPORT");
  write("BIG.DPM", matrix(12, 11));
  write("vizo.exe", "");  // found without regard to case
  h.console.push(mark_items({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  h.console.push(mark_items({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(run_to_hand_off(), "VIZO.EXE");
  std::istringstream file(read("zzzzzzzz.dpm"));
  std::string title, counts, line;
  std::getline(file, title);
  std::getline(file, counts);
  EXPECT_EQ(counts, " 10            9 \r");
  std::vector<std::string> rest;
  while (std::getline(file, line)) rest.push_back(line);
  ASSERT_EQ(rest.size(), 10u + 9u + 90u);
  EXPECT_EQ(rest[9], "O10\r");
  EXPECT_EQ(rest[18], "V9\r");
  EXPECT_EQ(rest.back(), " 109 \r");
}

TEST_F(PermapFlow, MissingVizoIsADiskErrorAndEndsWithMain) {
  hand_over("SHOPS", "PRICE MAP");
  write("SHOPS.DPM", matrix(2, 2));
  h.console.push(mark_items({1}));
  h.console.push(mark_items({1}));
  h.console.push(keys({"x"}));
  EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
  expect_red_screen("DISK RELATED ERROR #  53");
  EXPECT_FALSE(std::filesystem::exists("zzzzzzzz.dpm"));
}

TEST_F(PermapFlow, BadInputEndsOnItsErrorScreenThenMain) {
  struct Case {
    std::string name;
    std::string hand_over_name;  // empty: no PASALONG.FNM
    std::string data;            // empty: no data file
    std::string message;
  };
  std::string early = matrix(3, 2);
  // The last row is "31 32" with its line end, seven characters. Cutting six leaves a lone 3, so
  // the final value is missing.
  early.resize(early.size() - 6);
  std::string wide = matrix(2, 21);
  // 40000 does not fit the 16-bit count, so this case ends in 6, not in the 9 of a count that is
  // merely over the limit.
  std::string huge = "Too many\r\n40000 2\r\n";
  const std::vector<Case> cases = {
      {"no hand-over", "", "", "DISK RELATED ERROR #  53"},
      {"no data file", "MISSING", "", "DISK RELATED ERROR #  53"},
      {"ends early", "DATA", early, "DISK RELATED ERROR #  62"},
      {"51 objects", "DATA", matrix(51, 2), "COMPUTATION ERROR #  9"},
      {"21 variables", "DATA", wide, "COMPUTATION ERROR #  9"},
      {"count beyond 16 bits", "DATA", huge, "COMPUTATION ERROR #  6"},
      {"short dotted name", "A.B", "", "COMPUTATION ERROR #  5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one folder, so the files of the previous case must go first.
    std::filesystem::remove("PASALONG.FNM");
    std::filesystem::remove("DATA.DPM");
    if (!c.hand_over_name.empty()) hand_over(c.hand_over_name, "LABELED 2-D MAP");
    if (!c.data.empty()) write("DATA.DPM", c.data);
    h.console.push(keys({"Down"}));
    EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
    expect_red_screen(c.message);
    EXPECT_EQ(h.console.beeps(), 1);
    EXPECT_TRUE(h.console.script_empty());
    // A new console starts with no beeps counted, which the check for exactly one beep relies on.
    h.console = platform::HeadlessConsole();
    h.platform.screen().clear();
  }
}

// No files are written, so each run fails at the hand-over file and arrives at the prompt straight
// away. F1 is used up from the script without ending the wait.
TEST_F(PermapFlow, ReturnToMainPromptTakesAnyKeyButF1) {
  struct Case {
    std::vector<std::string_view> script;
    bool hands_off;  // false: still waiting when the script runs out
  };
  const std::vector<Case> cases = {
      {{"Enter"}, true}, {{"q"}, true},   {{"Up"}, true},
      {{"F5"}, true},    {{"F1"}, false}, {{"F1", "F1", "Esc"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.front());
    h.console = platform::HeadlessConsole();
    for (auto name : c.script) h.console.push(keys({name}));
    if (c.hands_off) {
      EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
    } else {
      EXPECT_THROW(permap::run(h.platform), platform::ScriptExhausted);
    }
    EXPECT_TRUE(h.console.script_empty());
  }
}

// A three-dimensional run routed to the printer hands over two jobs: the
// original matrix when the coordinate report switches to its screen pass,
// and the coordinate report when the run ends. Each may fail.
TEST_F(PermapFlow, PrinterJobsThatFailWhenHandedOverAreShownByTheTrap) {
  struct Case {
    const char* what;
    std::vector<int> objects;
    int failing_job;      // 0: none
    std::string message;  // on row 13 at the prompt; empty: no red screen
    int jobs_printed;
    bool high_resolution_offered;  // only when the map was finished
  };
  const std::vector<Case> cases = {
      {"no failure", {1, 2, 3}, 0, "", 2, true},
      {"the first job", {1, 2, 3}, 1, "DISK RELATED ERROR #  57", 0, false},
      {"the last job, at the end of the run", {1, 2, 3}, 2, "DISK RELATED ERROR #  57", 1, true},
      {"a computation error with a job open", {2}, 0, "COMPUTATION ERROR #  11", 1, false},
      {"a computation error, then its job fails", {2}, 1, "DISK RELATED ERROR #  57", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.console = platform::HeadlessConsole();
    h.printer = platform::HeadlessPrinter();
    if (c.failing_job != 0) h.printer.fail_handing_over(c.failing_job, 57);
    hand_over("SHOPS", "LABELED 3-D MAP", "LPT1:");
    write("SHOPS.DPM", matrix(4, 3));
    h.console.push(mark_items({1, 2, 3}));
    h.console.push(mark_items(c.objects));
    if (c.objects.size() > 1) h.console.push(keys({"Enter"}));                // the route prompt
    if (c.high_resolution_offered) h.console.push(keys({"Right", "Enter"}));  // declined
    h.console.push(keys({"x"}));
    EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
    EXPECT_TRUE(h.console.script_empty());
    EXPECT_EQ(h.printer.jobs(), c.jobs_printed);
    EXPECT_EQ(prompt.row(13), std::string(27, ' ') + " Press any key to return to MAIN");
    if (c.message.empty()) {
      EXPECT_EQ(prompt.row(12), "");
      EXPECT_EQ(h.console.beeps(), 0);
    } else {
      expect_red_screen(c.message);
    }
  }
}

// A name without a dot gets .DPM appended; in a name with a dot the last four characters are
// replaced, wherever the dot stands. Letter case in the rest is kept.
TEST(PermapDataMatrix, FileNameRule) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SURVEY", "SURVEY.DPM"},     {"SURVEY.DPM", "SURVEY.DPM"}, {"SURVEY.TXT", "SURVEY.DPM"},
      {"survey.dpm", "survey.DPM"}, {"S.DPM", "S.DPM"},
  };
  for (const auto& [name, file] : cases) {
    EXPECT_EQ(permap::data_matrix_file_name(name), file) << name;
  }
  // "AB.C" has four characters: its last four are replaced whole.
  EXPECT_EQ(permap::data_matrix_file_name("AB.C"), ".DPM");
}

}  // namespace
