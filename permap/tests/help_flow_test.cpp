// F1 in every stage of a whole permap run: which document is shown and
// where the run goes on afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "permap/permap.h"
#include "platform/headless.h"

namespace {

using platform::keys;
using platform::ScriptedKey;
using testkit::mark_items;

// F1 as a blocking wait takes it: pressed while the program waits for a key.
ScriptedKey f1() {
  // The count is far more polls than the check points make, so only a wait for a key delivers it.
  // A plain F1 from keys() is taken at the first check point instead.
  return platform::key_after_polls("F1", 1 << 30);
}

// Joins scripts in the order the keys are pressed. The left operand has to be a vector, which is
// why a script starting with f1() wraps it in one.
std::vector<ScriptedKey> operator+(std::vector<ScriptedKey> a, const std::vector<ScriptedKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<ScriptedKey> operator+(std::vector<ScriptedKey> a, ScriptedKey b) {
  a.push_back(b);
  return a;
}

// The first choice is already highlighted, so Enter alone takes it and one step right takes the
// second. At the map kind question these two mean 2-D and 3-D.
const std::vector<ScriptedKey> kYes = keys({"Enter"});
const std::vector<ScriptedKey> kNo = keys({"Right", "Enter"});
const std::vector<ScriptedKey> kAnyKey = keys({"x"});
// The map menu's END, five items to the right of ROTATE.
const std::vector<ScriptedKey> kEnd = keys({"Right", "Right", "Right", "Right", "Enter"});
// The first Enter picks ROTATE, where the menu starts; the angle is typed and confirmed with the
// second.
const std::vector<ScriptedKey> kRotate90 = keys({"Enter", "90", "Enter"});

class HelpFlow : public map_test::InTempDir {
 protected:
  HelpFlow() {
    map_test::write_file(
        "SHOPS.DPM",
        map_test::dpm("Shops", {"ALPHA", "BRAVO", "CHARLIE", "DELTA"},
                      {"PRICE", "QUALITY", "SERVICE"},
                      {{"10", "3", "7"}, {"20", "9", "2"}, {"35", "4", "8"}, {"40", "6", "1"}}));
  }
  static void hand_over(const std::string& title) {
    map_test::write_file(package::kHandOverFile,
                         package::hand_over_text({"MAP", "SHOPS", title, "X", "ROUTE.TXT"}));
  }
  static void documents() {
    map_test::write_file("2ddoc.asc", "HELP 2-D\r\n");
    map_test::write_file("3ddoc.asc", "HELP 3-D\r\n");
    map_test::write_file("hires.asc", "HELP HI-RES\r\n");
  }

  // What a screen shows, by its landmark; "" for none of them.
  std::string landmark(const platform::TextScreen& screen) const {
    // Rows are 0-based in this list, while has() takes them counted from 1.
    const auto rows = testkit::rows_of(screen, testkit::Glyphs::kAscii);
    auto has = [&](int row, const char* text) {
      return rows[static_cast<size_t>(row - 1)].find(text) != std::string::npos;
    };
    if (rows[0].rfind("HELP ", 0) == 0) {
      // The suffix turns up only if help is shown while the display is still in graphics mode, and
      // it makes the comparison with the plain name fail.
      const bool graphics = h.platform.graphics().framebuffer().is_graphics();
      return rows[0] + (graphics ? " over graphics" : "");
    }
    // The error screen and the normal end share this prompt; only the row above tells them apart.
    if (has(14, "Press any key to return to MAIN")) return has(13, "ERROR") ? "error" : "main";
    if (has(12, "READING AND PROCESSING")) return "reading";
    if (has(2, "Select 2 VARIABLES")) return "pick 2";
    if (has(2, "Select 3 VARIABLES")) return "pick 3";
    if (has(2, "Select up to 10 OBJECTS")) return "pick objects";
    if (rows[23].rfind(map_test::kBar, 0) == 0) return "menu";
    if (has(12, "Want High Resolution")) return "offer";
    if (has(12, "What kind of map?")) return "map kind";
    if (has(24, "Show labels?")) return "labels";
    if (has(24, "Go again?")) return "go again";
    if (has(24, "PRESS ANY KEY TO ROUTE TO")) return "route prompt";
    return "";
  }

  // Runs to the hand-off; the landmarks in the order they were shown.
  std::vector<std::string> run(const std::vector<ScriptedKey>& script) {
    std::vector<std::string> seen;
    h.console.on_present = [&](const platform::TextScreen& screen) {
      const std::string mark = landmark(screen);
      // Screens without a landmark are skipped and repeats in a row count once, so a stage that
      // restarts shows up only if another landmark came between.
      if (!mark.empty() && (seen.empty() || seen.back() != mark)) seen.push_back(mark);
      // Menu screens are all kept, repeats included, since the landmark alone cannot show whether
      // the map was rotated.
      if (mark == "menu") menus.push_back(testkit::rows_of(screen, testkit::Glyphs::kAscii));
      if (mark == "error") error_screen = testkit::rows_of(screen, testkit::Glyphs::kAscii);
    };
    h.console.push(script);
    EXPECT_EQ(map_test::run_to_hand_off(h), "MAIN.EXE");
    EXPECT_TRUE(h.console.script_empty()) << "keys left over";
    return seen;
  }

  platform::Headless h;
  std::vector<std::vector<std::string>> menus;
  std::vector<std::string> error_screen;
};

using Marks = std::vector<std::string>;

// F1 comes before anything is marked, and the marks after it must be taken by a fresh list of the
// same kind.
TEST_F(HelpFlow, WhileChoosingTheSelectionStartsOver) {
  hand_over("LABELED 2-D MAP");
  documents();
  EXPECT_EQ(
      run(std::vector<ScriptedKey>{f1()} + kAnyKey + mark_items({1, 2}) + kEnd + kNo + kAnyKey),
      (Marks{"reading", "pick 2", "HELP 2-D", "pick 2", "menu", "offer", "main"}));
}

TEST_F(HelpFlow, AtTheMapMenuRotationsAreLost) {
  hand_over("LABELED 2-D MAP");
  documents();
  EXPECT_EQ(run(mark_items({1, 2}) + kRotate90 + f1() + kAnyKey + kEnd + kNo + kAnyKey),
            (Marks{"reading", "pick 2", "menu", "HELP 2-D", "menu", "offer", "main"}));
  // Distinct menu screens: the first map, the rotated one, the first again.
  std::vector<std::vector<std::string>> distinct;
  // Keeps a screen only where it differs from the one before, so redraws do not count as changes.
  for (const auto& m : menus)
    if (distinct.empty() || distinct.back() != m) distinct.push_back(m);
  ASSERT_GE(distinct.size(), 3u);
  EXPECT_NE(distinct[1], distinct[0]) << "rotated";
  EXPECT_EQ(distinct.back(), distinct[0]) << "rebuilt after the help";
}

// F1 is pressed at the route prompt. The first key after it leaves the help, the second answers
// the prompt when it comes up again.
TEST_F(HelpFlow, DuringTheThreeDimensionalOutputItIsWrittenAgainFromItsTitle) {
  hand_over("LABELED 3-D MAP");
  documents();
  EXPECT_EQ(
      run(mark_items({1, 2, 3}) + mark_items({1, 2, 3}) + f1() + kAnyKey + kAnyKey + kNo + kAnyKey),
      (Marks{"reading", "pick 3", "pick objects", "route prompt", "HELP 3-D", "route prompt",
             "offer", "main"}));
  const std::string route = map_test::read_file("ROUTE.TXT");
  EXPECT_NE(route.find("TITLE IS: Shops"), std::string::npos) << "the route pass still comes";
}

// After the help the run does not return to the offer. It goes on as if high resolution had been
// accepted, so the next key already answers the map kind question.
TEST_F(HelpFlow, AtTheOfferTheMapKindScreenFollows) {
  hand_over("LABELED 2-D MAP");
  documents();
  EXPECT_EQ(run(mark_items({1, 2}) + kEnd + f1() + kAnyKey + kYes + mark_items({1, 2}) + kNo + kNo +
                kAnyKey),
            (Marks{"reading", "pick 2", "menu", "offer", "HELP HI-RES", "map kind", "pick 2",
                   "labels", "go again", "main"}));
}

// F1 answers the label question while the map is on display. The 3-D kind chosen after the help
// leads to a list of three variables, where the first map took two.
TEST_F(HelpFlow, OverAHighResolutionMapGraphicsAreLeftFirst) {
  hand_over("LABELED 3-D MAP");
  documents();
  const auto seen =
      run(mark_items({1, 2, 3}) + mark_items({1, 2}) + kAnyKey + kYes + mark_items({1, 2}) + f1() +
          kAnyKey + kNo + mark_items({1, 2, 3}) + kYes + kNo + kAnyKey);
  EXPECT_EQ(seen,
            (Marks{"reading", "pick 3", "pick objects", "route prompt", "offer", "pick 2", "labels",
                   "HELP HI-RES", "map kind", "pick 3", "labels", "go again", "main"}));
}

// The offer was the last stage with a help text of its own, so its document is shown and the run
// resumes at the map kind question instead of ending.
TEST_F(HelpFlow, AtTheReturnToMainPromptTheStageOfItsHelpContextRestarts) {
  hand_over("LABELED 2-D MAP");
  documents();
  EXPECT_EQ(run(mark_items({1, 2}) + kEnd + kNo + f1() + kAnyKey + kNo + mark_items({1, 2, 3}) +
                kNo + kNo + kAnyKey),
            (Marks{"reading", "pick 2", "menu", "offer", "main", "HELP HI-RES", "map kind",
                   "pick 3", "labels", "go again", "main"}));
}

// Reading first appears after the help, because F1 is taken before that screen has been presented.
TEST_F(HelpFlow, WhileReadingTheReadingStartsAgain) {
  hand_over("LABELED 3-D MAP");
  documents();
  // Taken at the first check point, while the reading screen is drawn.
  EXPECT_EQ(
      run(keys({"F1"}) + kAnyKey + mark_items({1, 2, 3}) + mark_items({1, 2}) + kAnyKey + kNo +
          kAnyKey),
      (Marks{"HELP 3-D", "reading", "pick 3", "pick objects", "route prompt", "offer", "main"}));
}

TEST_F(HelpFlow, AMissingDocumentIsADiskErrorBeforeTheReturnToMain) {
  // Neither here nor in the package's folder.
  ::setenv("VARLEN_SHARE", std::filesystem::current_path().c_str(), 1);
  // documents() is not called, so the folder searched has no help file and the run ends on the
  // error screen.
  hand_over("LABELED 2-D MAP");
  EXPECT_EQ(run(std::vector<ScriptedKey>{f1()} + kAnyKey), (Marks{"reading", "pick 2", "error"}));
  ASSERT_FALSE(error_screen.empty());
  // Index 12 is the 13th row, and the message starts after 34 blanks.
  EXPECT_EQ(error_screen[12], "                                  DISK RELATED ERROR #  53");
  ::unsetenv("VARLEN_SHARE");
}

}  // namespace
