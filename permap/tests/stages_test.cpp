// permap's stages under a shell whose help handler resumes the run: F1 in
// each help context continues at that stage's restart point.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "permap/permap.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "platform/headless.h"
#include "toolkit/program_shell.h"

namespace {

using map_test::dpm;
using map_test::kFiveRows;
using map_test::kFiveShops;
using map_test::read_file;
using map_test::write_file;
using platform::keys;
using platform::ScriptedKey;
using testkit::mark_items;

// Every key for a blocking wait, in order: none is read ahead at a check
// point, so F1 comes exactly at the wait it is meant for.
std::vector<ScriptedKey> at_waits(std::vector<ScriptedKey> script) {
  for (ScriptedKey& key : script) key.after_polls = 1 << 30;
  return script;
}

std::vector<ScriptedKey> joined(std::initializer_list<std::vector<ScriptedKey>> parts) {
  std::vector<ScriptedKey> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return at_waits(all);
}

const std::vector<ScriptedKey> kF1 = keys({"F1"});
// Declines a high-resolution stage if one is offered; any key at the
// return-to-MAIN prompt.
const std::vector<ScriptedKey> kToMain = keys({"Right", "Enter", "Enter"});
// END from the map menu's bar (ROTATE highlighted at first).
const std::vector<ScriptedKey> kEndMenu = keys({"Left", "Enter"});
const std::string kRoutePrompt = "PRESS ANY KEY TO ROUTE TO";

class PermapStages : public map_test::InTempDir {
 protected:
  static void hand_over(const std::string& title) {
    write_file(package::kHandOverFile, package::hand_over_text({"MAP", "SHOPS", title, "X", "ROUTE.TXT"}));
    write_file("SHOPS.DPM", dpm("Five shops", kFiveShops, {"SIZE", "QUALITY", "PRICE"}, kFiveRows));
  }

  // Runs the stages to the hand-off with `script`; the route file written.
  std::string run(const std::vector<ScriptedKey>& script) {
    platform::Headless h;
    h.console.push(script);
    h.console.on_present = [&](const platform::TextScreen& screen) { watch(screen); };
    toolkit::ProgramShell shell(h.platform, toolkit::Look::permap(), [&] {
      helps.push_back(shell.help_context());
      return toolkit::AfterHelp::kResumeStage;
    });
    permap::RunState state;
    try {
      shell.run(permap::stages(shell, state));
    } catch (const platform::ProgramEnded& ended) {
      EXPECT_EQ(ended.next_program, "MAIN.EXE");
    }
    const std::string route = read_file("ROUTE.TXT");
    std::filesystem::remove("ROUTE.TXT");
    return route;
  }

  void watch(const platform::TextScreen& screen) {
    const std::vector<std::string> rows = testkit::rows_of(screen, testkit::Glyphs::kAscii);
    // The map area of the menu, each time it changes.
    if (rows[23].rfind("[ * ROTATE", 0) == 0) {
      const std::vector<std::string> map(rows.begin(), rows.begin() + 21);
      if (maps.empty() || maps.back() != map) maps.push_back(map);
    }
    // Each time the route prompt comes up again on the bottom row.
    const bool route_prompt = rows[23].find(kRoutePrompt) != std::string::npos;
    if (route_prompt && !route_prompt_shown) ++route_prompts;
    route_prompt_shown = route_prompt;
    // Each time the variable list stands as it starts: the highlight on
    // item 1 and no item marked.
    bool fresh_list =
        rows[1].find("Select 2 VARIABLES.") != std::string::npos &&
        screen.cell(4, 32).attr == toolkit::Look::permap().colours.highlight.attribute();
    for (int row = 4; row < 21 && fresh_list; ++row)
      fresh_list = rows[row].find(" SELECTED") == std::string::npos;
    if (fresh_list && !fresh_list_shown) ++fresh_lists;
    fresh_list_shown = fresh_list;
  }

  std::vector<toolkit::HelpContext> helps;
  std::vector<std::vector<std::string>> maps;
  int route_prompts = 0;
  bool route_prompt_shown = false;
  int fresh_lists = 0;
  bool fresh_list_shown = false;
};

TEST_F(PermapStages, HelpInTheSelectionStartsTheSelectionOver) {
  hand_over("LABELED 2-D MAP");
  const std::string without = run(joined({mark_items({2, 3}), kEndMenu, kToMain}));
  EXPECT_EQ(fresh_lists, 1);
  fresh_lists = 0;
  const std::string with =
      run(joined({keys({"Down", "Enter"}), kF1, mark_items({2, 3}), kEndMenu, kToMain}));
  EXPECT_EQ(helps, (std::vector{toolkit::HelpContext::kSelection}));
  EXPECT_EQ(fresh_lists, 2);  // the pick list from its start once more
  EXPECT_EQ(with, without);
}

TEST_F(PermapStages, HelpInTheMapMenuRebuildsTheMapFromItsStart) {
  hand_over("LABELED 2-D MAP");
  const std::vector<ScriptedKey> rotate = keys({"Enter", "90", "Enter"});
  const std::string with = run(joined({mark_items({2, 3}), rotate, kF1, kEndMenu, kToMain}));
  EXPECT_EQ(helps, (std::vector{toolkit::HelpContext::kTwoDMap}));
  ASSERT_EQ(maps.size(), 3u);
  EXPECT_NE(maps[1], maps[0]);  // rotated
  EXPECT_EQ(maps[2], maps[0]);  // the rotation is lost
  EXPECT_EQ(with, run(joined({mark_items({2, 3}), kEndMenu, kToMain})));
}

TEST_F(PermapStages, HelpAtTheRoutePromptWritesTheMapAgainFromItsTitle) {
  hand_over("LABELED 3-D MAP");
  const std::vector<ScriptedKey> choose =
      joined({mark_items({1, 2, 3}), mark_items({1, 2, 3, 4, 5})});
  const std::string without = run(joined({choose, keys({"k"}), kToMain}));
  EXPECT_EQ(route_prompts, 1);
  route_prompts = 0;
  const std::string with = run(joined({choose, kF1, keys({"k"}), kToMain}));
  EXPECT_EQ(helps, (std::vector{toolkit::HelpContext::kThreeDMap}));
  // On the screen again from "TITLE IS: ", then the prompt again; the
  // route file gets the table and the map once, as without the help.
  EXPECT_EQ(route_prompts, 2);
  EXPECT_EQ(with, without);
}

}  // namespace
