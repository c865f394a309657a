// Field names in UTF-8 (a data set imported from a CSV a modern program
// wrote): the field choice and the report's screen pass show them in the
// screen's glyphs, the route keeps their bytes; code page 437 headings show
// as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statplot/tests/flow_support.h"
#include "statplot/tests/test_support.h"
#include "testing/files.h"
#include "testing/screen_picture.h"

namespace statplot_test {
namespace {

const std::string kSize = "H\xC3\xB6he";  // Höhe
const std::vector<TestField> kCarFields = {
    {"MODEL", 8, "MODEL,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
    {kSize + " (cm)", 6, statistics_line(kSize, 420, 360, 60, 390, 25.8199f, 0)},
    {"\xC5\xA0irina \xE2\x82\xAC", 6,
     statistics_line("\xC5\xA0irina", 180, 160, 20, 170, 8.16f, 0)},
    {"Citro\x89n", 6, statistics_line("Citro\x89n", 9, 6, 3, 7.5f, 1.29f, 0)},  // code page 437
};
const std::vector<std::vector<std::string>> kCars = {{"A", "360", "160", "6"},
                                                     {"B", "380", "170", "7"},
                                                     {"C", "400", "170", "8"},
                                                     {"D", "420", "180", "9"}};

TEST(StatplotNames, Utf8FieldNamesShowAsTypedAndTheRouteKeepsTheirBytes) {
  testkit::InTempDir folder;
  write_data_set("SAMPLE", kCarFields, kCars);
  write_hand_over("SCATTERPLOT", "LPT1:");
  Machine machine;
  // Default ranges; Y the third field, X the second; the return prompt.
  machine.console.push(at_waits({"Enter", "Down", "Down", "Enter", "Down", "Enter", "Enter"}));
  EXPECT_EQ(machine.run(), "MAIN.EXE");

  const auto& y_choice = machine.console.screens_at_keys.at(1);
  EXPECT_EQ(y_choice[5], "                   │            Höhe (cm)                  │");
  EXPECT_EQ(y_choice[6], "                   │            Sirina ?                   │")
      << "Š shows as S, the euro sign as ?";
  EXPECT_EQ(y_choice[7], "                   │            Citroën                    │")
      << "a code page 437 heading as it always showed";

  // The screen pass has shown the X axis's name when the printer opens.
  ASSERT_EQ(machine.printer.screens_at_open.size(), 1u);
  const auto& at_route = machine.printer.screens_at_open[0];
  EXPECT_EQ(at_route[14], "          X-AXIS: Höhe");
  const std::string printed = machine.printer.printed();
  EXPECT_NE(printed.find("\r\nY-AXIS: \xC5\xA0irina\r\n"), std::string::npos);
  EXPECT_NE(printed.find("\r\n          X-AXIS: " + kSize + "\r\n"), std::string::npos);
}

TEST(StatplotNames, TheReadingScreenShowsAUtf8TitleAsTyped) {
  testkit::InTempDir folder;
  write_data_set("SAMPLE", kCarFields, kCars);
  write_hand_over(kSize);
  Machine machine;
  std::vector<std::string> reading;
  machine.console.on_poll = [&](int) {
    const auto rows = testkit::rows_of(machine.platform.screen());
    if (rows[11].find("READING") != std::string::npos) reading = rows;
  };
  machine.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(machine.run(), "MAIN.EXE");
  ASSERT_FALSE(reading.empty());
  EXPECT_EQ(reading[7], "                      *** Höhe ZQ 11-23-87 ***");
  EXPECT_NE(testkit::read_file("REPORT.TXT").find("FREQUENCY HISTOGRAM: " + kSize + " [SAMPLE]"),
            std::string::npos);
}

}  // namespace
}  // namespace statplot_test
