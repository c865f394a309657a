// Names as typed: a .DPM written by a modern editor (UTF-8) shows its names
// in the screen's glyphs and keeps their bytes in the route file, with the
// columns after a label in their place; an old code page 437 file shows and
// reports as it always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "permap/permap.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "platform/data_text.h"
#include "platform/headless.h"

namespace {

using map_test::dpm;
using map_test::read_file;
using map_test::write_file;
using platform::keys;

const std::string kCitroenUtf8 = "Citro\xC3\xABn";
const std::string kCitroenCp437 = "Citro\x89n";
const std::string kSkodaUtf8 = "\xC5\xA0koda";

// The map menu's bar with ROTATE highlighted: PRINT, then END.
std::vector<platform::ScriptedKey> print_then_end() {
  return keys({"Right", "Right", "Right", "Enter", "Right", "Right", "Right", "Right", "Enter"});
}
// Declines the high-resolution map; any key at the return-to-MAIN prompt.
const std::vector<platform::ScriptedKey> kToMain = keys({"Right", "Enter", "Enter"});

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string_view line : platform::split_lines(text)) lines.emplace_back(line);
  return lines;
}

// The first line of `lines` that starts with `start`.
std::string line_starting(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& line : lines)
    if (line.rfind(start, 0) == 0) return line;
  ADD_FAILURE() << "no line starts with " << start;
  return {};
}

class PermapNames : public map_test::InTempDir {
 protected:
  static void hand_over(const std::string& title, const std::string& data_set = "CARS") {
    write_file(package::kHandOverFile,
               package::hand_over_text({"MAP", data_set, title, "X", "ROUTE.TXT"}));
  }
  // The five shops of the map tests, CHARLIE and ECHO renamed.
  static void write_cars(const std::string& charlie, const std::string& echo) {
    write_file("CARS.DPM", dpm("Cars", {"ALPHA", "BRAVO", charlie, "DELTA", echo},
                               {"SIZE", "QUALITY", "PRICE"}, map_test::kFiveRows));
  }

  // Runs permap to its hand-off; keeps the screens of the reading, of the
  // object list and of the first map menu.
  void run() {
    watch();
    EXPECT_EQ(map_test::run_to_hand_off(h), "MAIN.EXE");
  }
  void watch() {
    h.console.on_present = [this](const platform::TextScreen& screen) {
      if (!first_map && screen.row_text(23).rfind(map_test::kBar, 0) == 0) first_map = screen;
      if (screen.row_text(11).find("READING") != std::string::npos) reading = screen;
      if (screen.row_text(1).find("Select up to 10 OBJECTS") != std::string::npos) objects = screen;
    };
  }

  platform::Headless h;
  std::optional<platform::TextScreen> first_map, reading, objects;
};

TEST_F(PermapNames, TwoDimensionalMapShowsAUtf8NameAsTypedAndReportsItsBytes) {
  hand_over("LABELED 2-D MAP");
  write_cars(kCitroenUtf8, kSkodaUtf8);
  h.console.push(testkit::mark_items({2, 3}));
  h.console.push(print_then_end());
  h.console.push(kToMain);
  run();

  ASSERT_TRUE(first_map);
  const testkit::Rows rows = testkit::rows_of(*first_map);
  EXPECT_EQ(rows[4], std::string(36, ' ') + ".Citroë") << "six characters, the ë whole";
  EXPECT_EQ(first_map->cell(4, 42).ch, 0x89) << "the page's ë";
  EXPECT_EQ(rows[8], std::string(14, ' ') + "Skoda" + std::string(17, ' ') + ".")
      << "Š has no glyph: its base letter stands in";

  const std::vector<std::string> route = lines_of(read_file("ROUTE.TXT"));
  EXPECT_EQ(line_starting(route, "Citro"), kCitroenUtf8 + "      8.000    5.000    0.666    0.030 ")
      << "the vectors report names the object as the file has it";
  // The printed map: the label in the route file's bytes, the line 79
  // characters long with the label at column 38.
  const std::string label_line = line_starting(route, std::string(36, ' ') + ".Citro");
  EXPECT_EQ(label_line, std::string(36, ' ') + ".Citro\xC3\xAB" + std::string(36, ' '));
  EXPECT_EQ(platform::data_text::width(label_line), 79u);
}

TEST_F(PermapNames, ThreeDimensionalTableKeepsItsColumnsAfterAUtf8Label) {
  hand_over("LABELED 3-D MAP");
  write_cars(kCitroenUtf8, kSkodaUtf8);
  h.console.push(testkit::mark_items({1, 2, 3}));
  h.console.push(testkit::mark_items({3, 5}));
  h.console.push(keys({"Enter"}));  // the route prompt
  h.console.push(kToMain);
  run();

  ASSERT_TRUE(objects);
  const testkit::Rows list = testkit::rows_of(*objects);
  const std::string list_edge = std::string(19, ' ') + "│" + std::string(12, ' ');
  EXPECT_EQ(list[6].substr(0, list_edge.size() + 8), list_edge + "Citroën");
  EXPECT_EQ(list[8].substr(0, list_edge.size() + 5), list_edge + "Skoda");

  const std::vector<std::string> all = lines_of(read_file("ROUTE.TXT"));
  EXPECT_EQ(line_starting(all, "ORIGINAL MATRIX"), "ORIGINAL MATRIX FOR Cars [CARS.DPM]");
  EXPECT_EQ(line_starting(all, "Citro"), kCitroenUtf8 + "     30.000    8.000    5.000 ");
  const auto table = std::find(all.begin(), all.end(),
                               "TRANSFORMED CO-ORDINATES OF OBJECTS ON VARIABLES [MEAN=5]");
  ASSERT_NE(table, all.end());
  const std::vector<std::string> route(table, all.end());
  // Citroën cut to six characters at column 1, the colon at 14, the item
  // code from 18, the three coordinates under X, Y and Z.
  const std::string row = line_starting(route, "Citro");
  EXPECT_EQ(std::string(platform::data_text::first(row, 18)), "Citro\xC3\xAB       :   1");
  EXPECT_EQ(platform::data_text::width(row), 76u);
  EXPECT_EQ(std::string(platform::data_text::first(line_starting(route, "\xC5\xA0kod"), 14)),
            "\xC5\xA0koda        :");
}

TEST_F(PermapNames, ACodePage437NameShowsAndReportsAsBefore) {
  hand_over("LABELED 2-D MAP");
  write_cars(kCitroenCp437, "ECHO");
  h.console.push(testkit::mark_items({2, 3}));
  h.console.push(print_then_end());
  h.console.push(kToMain);
  run();

  ASSERT_TRUE(first_map);
  EXPECT_EQ(testkit::rows_of(*first_map)[4], std::string(36, ' ') + ".Citroë");
  EXPECT_EQ(first_map->cell(4, 42).ch, 0x89);
  const std::vector<std::string> route = lines_of(read_file("ROUTE.TXT"));
  EXPECT_EQ(line_starting(route, "Citro"),
            kCitroenCp437 + "      8.000    5.000    0.666    0.030 ");
  EXPECT_EQ(line_starting(route, std::string(36, ' ') + ".Citro"),
            std::string(36, ' ') + ".Citro\x89" + std::string(36, ' '));
}

TEST_F(PermapNames, ReadingScreenShowsTheLastNineCharactersOfAUtf8DataSetName) {
  const std::string name = "Citro\xC3\xABn-Autos";
  hand_over("LABELED 2-D MAP", name);
  write_file(name + ".DPM", dpm("Cars", {"A", "B"}, {"X", "Y"}, {{"1", "2"}, {"3", "4"}}));
  h.console.push(keys({"Esc"}));  // the pick list ignores it; the script then runs out
  watch();
  EXPECT_THROW(permap::run(h.platform), platform::ScriptExhausted);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->row_text(11).substr(53, 10), "o\x89n-Autos ");
}

}  // namespace
