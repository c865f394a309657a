// The two map paths run whole on the headless console, from the hand-over
// file and a .DPM fixture to the hand-off: reports on the screen and on the
// route device, the map menu, and computation failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "map_paths_test_support.h"
#include "permap/permap.h"
#include "platform/headless.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "testing/full_disk.h"
#include "toolkit/look.h"

namespace {

using map_test::dpm;
using map_test::expect_golden;
using map_test::kAxis;
using map_test::kBar;
using map_test::kFirstMap;
using map_test::kFiveRows;
using map_test::kFiveShops;
using map_test::kRotatedMap;
using map_test::read_file;
using map_test::write_file;
using platform::keys;
using platform::ScriptedKey;

using testkit::mark_items;

// permap's colours by role.
const toolkit::Palette kColours = toolkit::Look::permap().colours;

// Menu choices from a bar with ROTATE highlighted.
std::vector<ScriptedKey> choose(const std::string& item) {
  const std::vector<std::string> items{"ROTATE", "ZOOM", "UNDO", "PRINT", "END"};
  std::vector<ScriptedKey> script;
  // Presses Right once for each item in front of the wanted one, so UNDO becomes Right, Right,
  // Enter. This holds only while the bar starts on ROTATE. A name that is not in the list gives
  // five Rights, which wrap round to ROTATE.
  for (size_t i = 0; i < items.size() && items[i] != item; ++i)
    script.push_back(keys({"Right"})[0]);
  script.push_back(keys({"Enter"})[0]);
  return script;
}

// After the map: declines a high-resolution stage if one is offered, and
// any key at the return-to-MAIN prompt.
std::vector<ScriptedKey> to_main() {
  // Right moves from YES to NO and Enter takes it; the second Enter answers the return prompt.
  // Where no high-resolution stage is offered, the Right is already the key that ends the run and
  // the two Enters stay unread.
  return keys({"Right", "Enter", "Enter"});
}

class PermapMapPaths : public map_test::InTempDir {
 protected:
  static void hand_over(const std::string& title, const std::string& route = "ROUTE.TXT") {
    write_file(package::kHandOverFile, package::hand_over_text({"MAP", "SHOPS", title, "X", route}));
  }

  // Runs permap to its hand-off; keeps every distinct screen on which the
  // map menu waits with ROTATE highlighted and no prompt showing, and the
  // screens of the route prompt and of the return-to-MAIN prompt.
  std::string run_to_hand_off() {
    h.console.on_present = [this](const platform::TextScreen& screen) {
      const std::string bar_row = screen.row_text(23);
      if (bar_row.substr(0, kBar.size()) == kBar &&
          screen.cell(23, 2).attr == kColours.highlight.attribute() &&
          screen.row_text(21).find("ENTER") == std::string::npos) {
        if (menu_screens.empty() ||
            testkit::rows_of(menu_screens.back()) != testkit::rows_of(screen))
          menu_screens.push_back(screen);
      }
      if (!menu_screens.empty() && at_first_menu) std::exchange(at_first_menu, nullptr)();
      // A prompt whose empty input field waits for its line.
      for (int row : {21, 22}) {
        const std::string prompt = testkit::rows_of(screen)[row];
        const bool waiting =
            prompt.rfind("ENTER", 0) == 0 && prompt.find(": ░░░░") != std::string::npos;
        if (waiting && (prompt_screens.empty() ||
                        testkit::rows_of(prompt_screens.back()) != testkit::rows_of(screen)))
          prompt_screens.push_back(screen);
      }
      if (bar_row.find("PRESS ANY KEY TO ROUTE TO") != std::string::npos) route_prompt = screen;
      if (screen.row_text(13).find("Press any key to return to MAIN") != std::string::npos)
        main_prompt = screen;
    };
    return map_test::run_to_hand_off(h);
  }

  platform::Headless h;
  std::function<void()> at_first_menu;  // run once when the map menu first waits
  std::vector<platform::TextScreen> menu_screens, prompt_screens;
  // These keep their contents from one run to the next. A test that runs several cases on the
  // fixture has to reset main_prompt, or a case that never reaches the prompt would be judged by
  // the screen of the case before.
  platform::TextScreen route_prompt, main_prompt;
};

TEST_F(PermapMapPaths, MenuRotatesZoomsUndoesAndPrintsTwiceToTheRouteFile) {
  hand_over("LABELED 2-D MAP");
  write_file("SHOPS.DPM", dpm("Five shops", kFiveShops, {"SIZE", "QUALITY", "PRICE"}, kFiveRows));
  write_file("ROUTE.TXT", "EARLIER REPORT\r\n");
  h.console.push(mark_items({2, 3}));
  h.console.push(choose("ROTATE"));
  h.console.push(keys({"90", "Enter"}));
  h.console.push(choose("ZOOM"));
  h.console.push(keys({"2", "Enter", ".5", "Enter"}));
  h.console.push(choose("PRINT"));
  h.console.push(choose("UNDO"));
  h.console.push(choose("PRINT"));
  h.console.push(choose("END"));
  h.console.push(to_main());
  EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");

  // The prompts over the "-1" line and the row below it, each with its
  // 4-wide light-shade field; a line once entered is blanked.
  ASSERT_EQ(prompt_screens.size(), 3u) << "the angle, the Y factor, the X factor";
  const auto angle = testkit::rows_of(prompt_screens[0]);
  EXPECT_EQ(angle[20], testkit::picture_rows(kFirstMap)[20]);
  EXPECT_EQ(angle[21], "ENTER ANGLE OF ROTATION IN DEGREES: ░░░░");
  EXPECT_EQ(angle[22], "");
  EXPECT_EQ(angle[23], kBar);
  const auto y_factor = testkit::rows_of(prompt_screens[1]);
  // The shorter zoom prompts leave the "-1" of the line below the map.
  EXPECT_EQ(y_factor[21], "ENTER ZOOM FACTOR FOR Y AXIS: ░░░░ -1");
  EXPECT_EQ(y_factor[22], "");
  const auto x_factor = testkit::rows_of(prompt_screens[2]);
  EXPECT_EQ(x_factor[20], testkit::picture_rows(kRotatedMap)[20]);
  EXPECT_EQ(x_factor[21], "ENTER ZOOM FACTOR FOR Y AXIS:      -1") << "the typed 2 is blanked";
  EXPECT_EQ(x_factor[22], "ENTER ZOOM FACTOR FOR X AXIS: ░░░░");
  EXPECT_EQ(x_factor[23], kBar);
  EXPECT_EQ(prompt_screens[2].cell(22, 30).attr, kColours.normal.attribute());
  ASSERT_EQ(menu_screens.size(), 4u) << "first map, rotated, zoomed (also after PRINT), after UNDO";
  EXPECT_TRUE(testkit::screen_is(menu_screens[0], kFirstMap));
  EXPECT_TRUE(testkit::screen_is(menu_screens[1], kRotatedMap));
  EXPECT_TRUE(testkit::screen_is(menu_screens[2], map_test::kZoomedMap));
  EXPECT_TRUE(testkit::screen_is(menu_screens[3], kFirstMap));
  EXPECT_EQ(menu_screens[0].cell(23, 2).attr, kColours.highlight.attribute());
  EXPECT_EQ(menu_screens[0].cell(23, 12).attr, kColours.normal.attribute());
  EXPECT_EQ(menu_screens[0].cell(5, 37).attr, kColours.normal.attribute());

  // The vectors report, then the zoomed map and the first map, 60 lines
  // each, after what the file held.
  expect_golden("two_d_print_twice.txt", read_file("ROUTE.TXT"));
}

TEST_F(PermapMapPaths, TwelveObjectsVectorsReportAndPrintedMap) {
  hand_over("LABELED 2-D MAP");
  // Of the marked variables, QUALITY holds -0.0004 and PRICE holds 0.0005, values at the edge of
  // the three decimals that the report prints. SIZE is not marked.
  write_file("SHOPS.DPM", dpm("Supermarkets 1990",
                              {"ALDI", "BILLA", "COOP", "DENNER", "EDEKA", "FAMILA", "GLOBUS",
                               "HIT", "IKEA", "JUMBO", "KAUFLAND", "LIDL"},
                              {"SIZE", "QUALITY", "PRICE"},
                              {{"120", "3.5", "1.2"},
                               {"80", "6", "2.5"},
                               {"12345", "7.25", "3.1"},
                               {"95", "2", "0.0005"},
                               {"150", "5", "4"},
                               {"60", "4.75", "2.2"},
                               {"200", "8", "5.9"},
                               {"45", "-0.0004", "1.75"},
                               {"300", "6.5", "3.3"},
                               {"70", "1", "0.8"},
                               {"250", "9", "6"},
                               {"55", "5.5", "2.9"}}));
  h.console.push(mark_items({2, 3}));
  h.console.push(choose("PRINT"));
  h.console.push(choose("END"));
  h.console.push(to_main());
  EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
  expect_golden("two_d_12_objects.txt", read_file("ROUTE.TXT"));
  // PRINT draws the same map again, which the recording does not count as a new screen.
  ASSERT_EQ(menu_screens.size(), 1u);
}

TEST_F(PermapMapPaths, ThirtyObjectsGetALegendAndOneCharacterLabels) {
  hand_over("LABELED 2-D MAP");
  std::vector<std::string> objects;
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 30; ++i) {
    objects.push_back((i < 10 ? "SHOP0" : "SHOP") + std::to_string(i));
    // The remainders scatter the points and the added terms make them drift, without random
    // numbers, so the golden file stays valid. Object 10 gets 70 % 11 + 5 = 9 and 50 % 13 - 3 = 8;
    // object 13 gets 0 - 4 = -4 as its second value, so negative input occurs too.
    rows.push_back({std::to_string((i * 7) % 11 + i / 2), std::to_string((i * 5) % 13 - i / 3)});
  }
  write_file("SHOPS.DPM", dpm("Thirty shops", objects, {"SERVICE", "PRICE"}, rows));
  h.console.push(mark_items({1, 2}));
  h.console.push(choose("PRINT"));
  h.console.push(choose("END"));
  h.console.push(to_main());
  EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
  expect_golden("two_d_30_objects.txt", read_file("ROUTE.TXT"));
}

TEST_F(PermapMapPaths, PrintOnThePrinterHandsOverEachJob) {
  hand_over("LABELED 2-D MAP", "LPT1:");
  write_file("SHOPS.DPM", dpm("Five shops", kFiveShops, {"SIZE", "QUALITY", "PRICE"}, kFiveRows));
  // The paper runs out twice during PRINT: the trap retries the same line.
  at_first_menu = [this] { h.printer.run_out_of_paper(2); };
  h.console.push(mark_items({2, 3}));
  h.console.push(choose("PRINT"));
  h.console.push(choose("END"));
  h.console.push(to_main());
  EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
  // The name has to be taken as a device; treated as a path it would leave a file of that name in
  // the working directory.
  EXPECT_FALSE(std::filesystem::exists("LPT1:"));
  EXPECT_EQ(h.printer.jobs(), 2) << "the vectors report, then the map";
  EXPECT_EQ(h.printer.out_of_paper_reports(), 2);
  const std::string printed = h.printer.printed();
  // Borrowing the golden file of the route test ties both devices to the same bytes: the printer
  // must get exactly the vectors report that the file gets.
  const std::string route = read_file(map_test::golden_file("two_d_print_twice.txt"));
  // The same vectors report as the route file of the rotate test holds,
  // after its "EARLIER REPORT" line.
  const size_t map_start = route.find("                                   +1\r\n");
  ASSERT_NE(map_start, std::string::npos);
  // The golden file opens with "EARLIER REPORT" and its line end, 14 + 2 = 16 bytes. The report
  // runs from there to the first "+1" line, which is the top of the printed map.
  const std::string report = route.substr(16, map_start - 16);
  EXPECT_EQ(printed.substr(0, report.size()), report);
  const size_t report_end = report.size();
  std::vector<std::string> printed_lines;
  for (size_t at = report_end; at < printed.size();) {
    const size_t end = printed.find("\r\n", at);
    printed_lines.push_back(printed.substr(at, end - at));
    at = end + 2;
  }
  // The count also covers the retries: a line lost or printed twice when the paper ran out would
  // change the 60.
  ASSERT_EQ(printed_lines.size(), 60u);
  EXPECT_EQ(printed_lines[0], "                                   +1");
  EXPECT_EQ(printed_lines[29], kAxis) << "the axis row is map row 29";
  EXPECT_EQ(printed_lines[59], "                                   -1");
  ASSERT_EQ(menu_screens.size(), 1u) << "the map is drawn again after PRINT";
  EXPECT_TRUE(testkit::screen_is(menu_screens[0], kFirstMap));
}

TEST_F(PermapMapPaths, ThreeDimensionalRunOfTenObjects) {
  hand_over("LABELED 3-D MAP");
  write_file("SHOPS.DPM", dpm("Shops in town",
                              {"ALDI", "BILLA", "COOP", "DENNER", "EDEKA", "FAMILA", "KAUFLAND",
                               "GLOBUS", "HIT", "IKEA", "JUMBO", "LIDL"},
                              {"PRICE", "CHOICE", "SERVICE", "PARKING"},
                              {{"2.5", "1", "7", "9"},
                               {"4", "1", "2", "3"},
                               {"1", "1", "5", "6"},
                               {"3", "1", "9", "2"},
                               {"5", "1", "4", "8"},
                               {"2", "1", "6", "5"},
                               {"9", "9", "9", "9"},
                               {"4.5", "1", "1", "7"},
                               {"3.5", "1", "8", "1"},
                               {"1.5", "1", "5", "4"},
                               {"3", "1", "3", "6"},
                               {"7", "1", "7", "7"}}));
  // The unmarked variable CHOICE is 1 for every object but KAUFLAND, and the unmarked object
  // KAUFLAND is 9 throughout, so a column or row taken by mistake would stand out in the reports.
  h.console.push(mark_items({1, 3, 4}));
  h.console.push(
      mark_items({1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}));  // all but KAUFLAND; LIDL is the eleventh
  h.console.push(keys({"Enter"}));                        // the route prompt
  h.console.push(to_main());
  EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
  expect_golden("three_d_10_objects.txt", read_file("ROUTE.TXT"));
  // The screen pass ends with the map's last lines and the route prompt.
  const auto rows = testkit::rows_of(route_prompt);
  EXPECT_EQ(rows[23], "    PRESS ANY KEY TO ROUTE TO ROUTE.TXT");
  EXPECT_EQ(rows[22], "                   PRICE");
  EXPECT_EQ(rows[20], "       1   2   3   4   5   6   7   8   9   10");
}

struct FirstReportCase {
  const char* title;
  std::vector<int> variables, objects;  // objects empty: no object list
  std::vector<ScriptedKey> after;       // what ends the map
  std::vector<std::string> screen;      // the screen when the route file is still empty
};

TEST_F(PermapMapPaths, AFullDiskLeavesTheRouteFileCutAtAWholeLine) {
  const auto print_once = [] {
    platform::Headless machine;
    machine.console.push(testkit::mark_items({2, 3}));
    machine.console.push(choose("PRINT"));
    machine.console.push(choose("END"));
    machine.console.push(to_main());
    bool disk_full_shown = false;
    machine.console.on_present = [&](const platform::TextScreen& screen) {
      for (const auto& row : testkit::rows_of(screen, testkit::Glyphs::kAscii))
        if (row.find("DISK RELATED ERROR #  61") != std::string::npos) disk_full_shown = true;
    };
    EXPECT_EQ(map_test::run_to_hand_off(machine), "MAIN.EXE");
    return disk_full_shown;
  };
  for (const auto kind : testkit::full_disk_kinds()) {
    SCOPED_TRACE(testkit::name_of(kind));
    testkit::FullDisk disk(kind);
    hand_over("LABELED 2-D MAP");
    write_file("SHOPS.DPM", dpm("Five shops", kFiveShops, {"SIZE", "QUALITY", "PRICE"}, kFiveRows));
    EXPECT_FALSE(print_once());
    const std::string report = read_file("ROUTE.TXT");
    // Room for part of the next run's vectors report only.
    disk.fill("ROUTE.TXT", 300);
    EXPECT_TRUE(print_once());
    const std::string kept = read_file("ROUTE.TXT");
    ASSERT_GT(kept.size(), report.size());
    ASSERT_LT(kept.size(), 2 * report.size());
    EXPECT_EQ(kept, report + report.substr(0, kept.size() - report.size()));
    EXPECT_EQ(kept.substr(kept.size() - 2), "\r\n");
    // The next run's reports start on a line of their own.
    disk.make_room();
    EXPECT_FALSE(print_once());
    EXPECT_EQ(read_file("ROUTE.TXT"), kept + report);
  }
}

TEST_F(PermapMapPaths, FirstReportIsShownOnTheScreenBeforeItGoesToTheRouteFile) {
  // A normalized value is the value less the mean of its column, divided by the root of the summed
  // squares of those differences. The QUALITY values 1, 3, 8, 4 and 6 have the mean 4.4 and the
  // squares sum to 29.2, whose root is about 5.404, so ALPHA gets -3.4 / 5.404 = -0.629.
  const FirstReportCase cases[] = {
      {"LABELED 2-D MAP",
       {2, 3},
       {},
       choose("END"),
       {"ORIGINAL & UNIT LENGTH VECTORS FOR Five shops [SHOPS.DPM]", "",
        "           QUALITY   PRICE   Norm-Y   Norm-X", "",
        "ALPHA      1.000    2.000   -0.629   -0.418",
        "BRAVO      3.000    9.000   -0.259    0.627",
        "CHARLIE      8.000    5.000    0.666    0.030",
        "DELTA      4.000    7.000   -0.074    0.329",
        "ECHO      6.000    1.000    0.296   -0.568"}},
      {"LABELED 3-D MAP",
       {1, 2, 3},
       {1, 3, 5},
       keys({"Enter"}),  // the route prompt
       {"ORIGINAL MATRIX FOR Five shops [SHOPS.DPM]", "", "           SIZE   QUALITY   PRICE", "",
        "ALPHA     10.000    1.000    2.000", "CHARLIE     30.000    8.000    5.000",
        "ECHO     50.000    6.000    1.000"}},
  };
  for (const FirstReportCase& c : cases) {
    SCOPED_TRACE(c.title);
    // The file of the case before would make the route look written from the start, and no screen
    // would be kept.
    std::filesystem::remove("ROUTE.TXT");
    h.console = platform::HeadlessConsole();
    hand_over(c.title);
    write_file("SHOPS.DPM", dpm("Five shops", kFiveShops, {"SIZE", "QUALITY", "PRICE"}, kFiveRows));
    h.console.push(mark_items(c.variables));
    if (!c.objects.empty()) h.console.push(mark_items(c.objects));
    h.console.push(c.after);
    h.console.push(to_main());
    // Every write presents the screen first, so the last screen seen while
    // the route file is empty is the whole screen pass.
    platform::TextScreen before_route;
    // This test needs its own hook, so it calls the program directly; the fixture's
    // run_to_hand_off would replace the hook with its recorder.
    h.console.on_present = [&](const platform::TextScreen& screen) {
      std::error_code no_file;
      // A missing file counts as empty. The size is asked for first because that call sets the
      // error code which the second operand reads.
      if (std::filesystem::file_size("ROUTE.TXT", no_file) == 0 || no_file) before_route = screen;
    };
    std::string next;
    // The hand-off arrives as an exception that names the next program. If the run returns without
    // one, the name stays empty and the comparison below fails.
    try {
      permap::run(h.platform);
    } catch (const platform::ProgramEnded& ended) {
      next = ended.next_program;
    }
    // The hook refers to before_route, which ends with this pass of the loop, so it is taken off
    // before that screen goes out of scope.
    h.console.on_present = nullptr;
    EXPECT_EQ(next, "MAIN.EXE");
    EXPECT_TRUE(testkit::rows_are(testkit::rows_of(before_route), c.screen));
    const std::string route = read_file("ROUTE.TXT");
    // An empty line reaches the route file as a single blank, whereas the screen row reads as
    // empty; hence the blank between the two line ends.
    EXPECT_EQ(route.rfind(c.screen[0] + "\r\n \r\n" + c.screen[2] + "\r\n", 0), 0u)
        << "the route pass follows";
  }
}

struct FailureCase {
  const char* what;
  const char* title;
  std::string data;
  std::vector<int> variables, objects;
  const char* message;
  const char* route_file;  // golden of what the route file keeps; empty: no file
  std::string cause;       // under the prompt, in words
};

TEST_F(PermapMapPaths, ComputationFailuresEndAtTheReturnToMainPrompt) {
  const std::vector<std::vector<std::string>> three{
      {"1", "5", "0.1"}, {"2", "5", "0.1"}, {"3", "5", "0.1"}};
  const std::vector<std::string> abc{"A", "B", "C"};
  const std::vector<std::string> vars{"ONE", "SAME", "TENTH"};
  const FailureCase cases[] = {
      {"2-D, a variable with one value for every object",
       "LABELED 2-D MAP",
       dpm("T", abc, vars, three),
       {1, 2},
       {},
       "COMPUTATION ERROR #  11",
       "",
       "variable SAME has the same value for every object"},
      {"2-D, the X slot never filled",
       "LABELED 2-D MAP",
       dpm("T", abc, vars, three),
       {1},
       {},
       "COMPUTATION ERROR #  11",
       "",
       "no variable was chosen for the X axis"},
      {"2-D, a single object",
       "LABELED 2-D MAP",
       dpm("T", {"A"}, vars, {{"1", "2", "3"}}),
       {1, 3},
       {},
       "COMPUTATION ERROR #  11",
       "",
       "a map needs two objects or more; the data have one"},
      {"3-D, a single object",
       "LABELED 3-D MAP",
       dpm("T", abc, vars, three),
       {1, 2, 3},
       {2},
       "COMPUTATION ERROR #  11",
       "three_d_single_object.txt",
       "a 3-D map needs two objects or more; one was chosen"},
      {"3-D, the Z slot never filled",
       "LABELED 3-D MAP",
       dpm("T", abc, vars, three),
       {1, 2},
       {1, 2, 3},
       "COMPUTATION ERROR #  11",
       nullptr,
       "variable SAME has the same value for every object"},
      {"3-D, a negative variance from rounding",
       "LABELED 3-D MAP",
       dpm("T", abc, vars, three),
       {1, 3},
       {1, 2, 3},
       "COMPUTATION ERROR #  5",
       nullptr,
       "a value the step cannot take"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("ROUTE.TXT");
    h.console = platform::HeadlessConsole();
    main_prompt = platform::TextScreen();
    hand_over(c.title);
    write_file("SHOPS.DPM", c.data);
    h.console.push(mark_items(c.variables));
    if (!c.objects.empty()) h.console.push(mark_items(c.objects));
    h.console.push(keys({"Enter"}));
    EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
    EXPECT_TRUE(h.console.script_empty());
    const auto rows = testkit::rows_of(main_prompt);
    EXPECT_EQ(rows[12], std::string(34, ' ') + c.message);
    EXPECT_EQ(rows[13], std::string(27, ' ') + " Press any key to return to MAIN");
    // Under the prompt, the cause in words, centred: for a division by
    // zero what in the data made it.
    EXPECT_EQ(rows[15], std::string((80 - c.cause.size()) / 2, ' ') + c.cause);
    for (int r : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 23})
      EXPECT_EQ(rows[r], "") << "row " << r + 1;
    if (c.route_file == nullptr) {
      // The original matrix report was written; nothing after it.
      const std::string route = read_file("ROUTE.TXT");
      EXPECT_EQ(route.rfind("ORIGINAL MATRIX FOR T [SHOPS.DPM]\r\n", 0), 0u);
      EXPECT_EQ(route.find("TRANSFORMED"), std::string::npos);
    } else if (*c.route_file == '\0') {
      EXPECT_FALSE(std::filesystem::exists("ROUTE.TXT"));
    } else {
      expect_golden(c.route_file, read_file("ROUTE.TXT"));
    }
  }
}

TEST_F(PermapMapPaths, ANumberTooLargeForTheMapMenuNamesWhatItWasFor) {
  // A float ends near 3.4E38, so both 9E99 and 9E50 overflow, and each fits the four-column input
  // field. The cause has to repeat the number as typed. In the last case the Y factor 2 is valid,
  // so the message must name the X axis.
  const struct {
    const char* item;
    std::vector<ScriptedKey> typed;
    const char* cause;
  } cases[] = {
      {"ROTATE", keys({"9E99", "Enter"}), "value 9E99 is too large for an angle"},
      {"ZOOM", keys({"9E99", "Enter", "1", "Enter"}),
       "value 9E99 is too large for a zoom factor of the Y axis"},
      {"ZOOM", keys({"2", "Enter", "9E50", "Enter"}),
       "value 9E50 is too large for a zoom factor of the X axis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    h.console = platform::HeadlessConsole();
    main_prompt = platform::TextScreen();
    hand_over("LABELED 2-D MAP");
    write_file("SHOPS.DPM", dpm("Five shops", kFiveShops, {"SIZE", "QUALITY", "PRICE"}, kFiveRows));
    h.console.push(mark_items({2, 3}));
    h.console.push(choose(c.item));
    h.console.push(c.typed);
    h.console.push(keys({"Enter"}));
    EXPECT_EQ(run_to_hand_off(), "MAIN.EXE");
    const auto rows = testkit::rows_of(main_prompt);
    EXPECT_EQ(rows[12], std::string(34, ' ') + "COMPUTATION ERROR #  6");
    EXPECT_EQ(rows[13], std::string(27, ' ') + " Press any key to return to MAIN");
    const std::string cause = c.cause;
    // An odd remainder goes to the right: the Y axis text has 55 characters, and 25 / 2 gives 12
    // blanks in front of it.
    EXPECT_EQ(rows[15], std::string((80 - cause.size()) / 2, ' ') + cause);
  }
}

// A console on which time passes only while the program waits for a key:
// like the terminal some 30 ms after its last present, it is due to show
// the screen again at the first check point after a wait, and otherwise not.
class PacedConsole : public platform::HeadlessConsole {
 public:
  // Stays true from a wait until the next present. A redraw that reaches a check point with half a
  // map is therefore shown in that state and recorded, which is what the test looks for.
  bool due() override { return waited_; }
  void present(const platform::TextScreen& screen) override {
    waited_ = false;
    // Keeps a copy of every screen and does not pass it on to the base class, so hooks set through
    // on_present are not served here.
    shown.push_back(screen);
  }
  // The user types only while the program waits: nothing is typed ahead.
  std::optional<platform::Key> read_key(int timeout_ms) override {
    // A timeout of 0 is a poll, not a wait. It finds no key even when the script still holds some,
    // and it does not make the next present due.
    if (timeout_ms == 0) return std::nullopt;
    waited_ = true;
    return HeadlessConsole::read_key(timeout_ms);
  }
  std::vector<platform::TextScreen> shown;

 private:
  // Starts as true so that the first check point of the run shows its screen without a wait before
  // it.
  bool waited_ = true;
};

TEST_F(PermapMapPaths, RedrawAfterAnActionReachesTheTerminalWhole) {
  hand_over("LABELED 2-D MAP");
  write_file("SHOPS.DPM", dpm("Five shops", kFiveShops, {"SIZE", "QUALITY", "PRICE"}, kFiveRows));
  PacedConsole console;
  // The fixture's own platform is tied to h.console, so a second one is built around the paced
  // console; printer and launcher are shared.
  platform::Platform paced(console, h.printer, h.launcher);
  console.push(mark_items({2, 3}));
  // UNDO comes first, with nothing to take back, so even an action that leaves the map as it is
  // goes through the redraw.
  console.push(choose("UNDO"));
  console.push(choose("PRINT"));
  console.push(choose("ROTATE"));
  console.push(keys({"90", "Enter"}));
  console.push(choose("END"));
  console.push(to_main());
  EXPECT_THROW(permap::run(paced), platform::ProgramEnded);

  // From the first map to the last screen with the bar, every screen the
  // terminal is shown holds a whole map (row 22 may hold a prompt).
  const auto is_map = [](const platform::TextScreen& s) { return s.row_text(0).find("+1") == 35; };
  const auto has_bar = [](const platform::TextScreen& s) {
    return s.row_text(23).substr(0, kBar.size()) == kBar;
  };
  // In first, 0 means that no map was found yet. That works because the variable list is shown
  // before any map, so the map cannot be the screen at index 0.
  size_t first = 0, last = 0;
  for (size_t i = 0; i < console.shown.size(); ++i) {
    if (first == 0 && is_map(console.shown[i])) first = i;
    if (has_bar(console.shown[i])) last = i;
  }
  ASSERT_GT(first, 0u) << "the map never reached the terminal";
  // The first map is followed by redraws after UNDO, PRINT and ROTATE, so the last screen with the
  // bar has to lie more than three places behind it.
  ASSERT_GT(last, first + 3) << "the bar is shown after each action";
  for (size_t i = first; i <= last; ++i) {
    // The top mark, the axis in row 10 and the bottom mark are the landmarks of a whole map; a
    // screen caught while cleared or partly drawn lacks at least one of them. A prompt may stand
    // in for the bottom mark because the angle prompt covers it.
    const auto rows = testkit::rows_of(console.shown[i]);
    EXPECT_TRUE(
        is_map(console.shown[i]) && rows[10] == kAxis &&
        (rows[21] == "                                   -1" || rows[21].rfind("ENTER", 0) == 0))
        << "screen " << i << " shown:\n"
        << ::testing::PrintToString(rows);
  }
}

}  // namespace
