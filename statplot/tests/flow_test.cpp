// Whole runs of statplot on the headless console, in a fresh folder with
// the data set files of the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "statplot/tests/flow_support.h"
#include "statplot/tests/test_support.h"
#include "testing/files.h"
#include "testing/full_disk.h"
#include "testing/golden.h"
#include "testing/screen_picture.h"
#include "toolkit/look.h"

namespace statplot_test {
namespace {

// statplot's colours by role.
const toolkit::Palette kColours = toolkit::Look::statplot().colours;

// Twelve pupils: a name, a score and a weight. Two scores are not usable.
const std::vector<TestField> kPupilFields = {
    {"NAME", 8, "NAME,12,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
    {"SCORE, POINTS", 6, statistics_line("SCORE", 34, 10, 24, 21.1f, 7.709302f, 0.2062829f)},
    {"WEIGHT", 7, statistics_line("WEIGHT", 90.5f, 55, 35.5f, 71.64583f, 11.1531f, 0.351969f)},
};
// The statistics in kPupilFields belong to these rows: the ten usable scores sum to 211, hence the
// mean 21.1, and the twelve weights to 859.75, hence 71.64583. They are written as given, so a
// value changed here needs its statistics, and the golden files, changed as well.
const std::vector<std::vector<std::string>> kPupils = {
    {"ANNE", "10", "61.5"}, {"BEN", "12", "70"}, {"CARL", "15", "82.25"}, {"DORA", "18", "55"},
    {"EMIL", "21", "90.5"}, {"FAY", "22", "64"}, {"GUS", "22", "77"},     {"HANS", "27", "88"},
    {"IDA", "30", "59.5"},  {"JAN", "34", "73"}, {"KIM", "NA", "68"},     {"LEA", "*", "71"},
};

// The return-to-MAIN screen after a run without failure.
constexpr std::string_view kReturnScreen = R"(













                            Press any key to return to MAIN
)";

class StatplotFlow : public ::testing::Test {
 protected:
  void write_pupils(const std::string& title, const std::string& route = "REPORT.TXT") {
    write_data_set("SAMPLE", kPupilFields, kPupils);
    write_hand_over(title, route);
  }

  // Compares with a golden file beside the tests.
  static void expect_golden(const std::string& actual, const std::string& name) {
    EXPECT_TRUE(testkit::matches_golden(actual, golden_file(name)));
  }
  static std::string golden_file(const std::string& name) {
    return std::string(STATPLOT_GOLDEN_DIR) + "/" + name;
  }

  testkit::InTempDir folder_;
  Machine machine_;
};

TEST_F(StatplotFlow, OneFieldReportGoesToTheScreenThenIsAppendedToTheRouteFile) {
  write_pupils("HISTOGRAM");
  machine_.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  const std::string report = testkit::read_file("REPORT.TXT");
  expect_golden(report, "one_field_report.txt");
  EXPECT_TRUE(testkit::screen_is(machine_.rows(), kReturnScreen));
  EXPECT_EQ(machine_.attribute(14, 28), kColours.prompt.attribute());
  EXPECT_EQ(machine_.attribute(1, 1), kColours.normal.attribute());
  EXPECT_EQ(machine_.platform.screen().border(), kColours.normal.background);

  Machine second;
  second.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(second.run(), "MAIN.EXE");
  EXPECT_EQ(testkit::read_file("REPORT.TXT"), report + report);
}

TEST_F(StatplotFlow, TwoFieldReportWithDefaultRanges) {
  write_pupils("SCATTERPLOT");
  machine_.console.push(at_waits({"Enter", "Down", "Down", "Enter", "Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  expect_golden(testkit::read_file("REPORT.TXT"), "two_field_report.txt");
}

TEST_F(StatplotFlow, TwoFieldReportWithTypedRanges) {
  write_pupils("SCATTERPLOT");
  machine_.console.push(
      at_waits({"Right", "Enter", "100", "Enter", "50", "Enter", "40", "Enter", "0", "Enter",
                "Down", "Down", "Enter", "Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  // The dialog as the last limit is entered: the limits typed before stay in their fields.
  EXPECT_TRUE(testkit::screen_is(machine_.console.screens_at_keys.at(13), R"(







                      *** SCATTERPLOT ZQ 06-23-88 ***

 ┌───────────────────────────────────────────────────────────────────────────┐
 │                                                                           │
 │       DO YOU WANT DEFAULT RANGES ?            [ YES NO ]                  │
 │       ENTER MAXIMUM FOR [Y] AXIS: 100                                     │
 │       ENTER MINIMUM FOR [Y] AXIS: 50                                      │
 │       ENTER MAXIMUM FOR [X] AXIS: 40                                      │
 │       ENTER MINIMUM FOR [X] AXIS: 0░░░░░░░░░                              │
 │                                                                           │
 └───────────────────────────────────────────────────────────────────────────┘
)"));
  const std::string report = testkit::read_file("REPORT.TXT");
  EXPECT_NE(report.find("\r\n  100.000 +"), std::string::npos);
  EXPECT_NE(report.find("\r\n   50.000 +---------+"), std::string::npos);
  EXPECT_NE(
      report.find(
          "\r\n      0.000     6.667    13.333    20.000    26.667    33.333    40.000  \r\n"),
      std::string::npos);
}

TEST_F(StatplotFlow, TheFieldChoicesShowTheirPromptsOverTheHeadings) {
  write_pupils("SCATTERPLOT");
  machine_.console.push(at_waits({"Enter", "Down", "Down", "Enter", "Down", "End", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  const auto& y_choice = machine_.console.screens_at_keys.at(1);
  EXPECT_EQ(y_choice[1],
            "│        Locate Row[Y] field by pressing DOWN ARROW. ENTER to select.         │");
  EXPECT_EQ(y_choice[4], "                   │            NAME                       │");
  EXPECT_EQ(y_choice[5], "                   │            SCORE, POINTS              │");
  const auto& x_choice = machine_.console.screens_at_keys.at(4);
  EXPECT_EQ(x_choice[1],
            "│      Locate Column[X] field by pressing DOWN ARROW. ENTER to select.        │");
  // End takes the highlighted field, as Enter does.
  EXPECT_NE(testkit::read_file("REPORT.TXT").find("X-AXIS: SCORE\r\n"), std::string::npos);
}

TEST_F(StatplotFlow, OnlyTheExactTitleSelectsTheTwoFieldReport) {
  for (const std::string title : {"scatterplot", "SCATTERPLOT ", " SCATTERPLOT", "HISTOGRAM"}) {
    write_pupils(title);
    std::remove("REPORT.TXT");
    Machine machine;
    machine.console.push(at_waits({"Down", "Enter", "Enter"}));
    EXPECT_EQ(machine.run(), "MAIN.EXE") << title;
    EXPECT_EQ(machine.console.screens_at_keys.at(0)[1].find("│        Locate Row[Y] field"), 0u)
        << title;
    EXPECT_EQ(testkit::read_file("REPORT.TXT")
                  .find("                        FREQUENCY HISTOGRAM: SCORE [SAMPLE]"),
              0u)
        << title;
  }
}

TEST_F(StatplotFlow, TheScreenPassComesFirstThenThePrinter) {
  write_pupils("HISTOGRAM", "LPT1:");
  machine_.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  ASSERT_EQ(machine_.printer.screens_at_open.size(), 1u);
  const auto& screen = machine_.printer.screens_at_open[0];
  EXPECT_EQ(screen[20], " 01|0258");
  EXPECT_EQ(screen[21], " 02|1227");
  EXPECT_EQ(screen[22], " 03|04");
  EXPECT_EQ(screen[23], "");
  EXPECT_EQ(machine_.printer.jobs(), 1);
  EXPECT_EQ(machine_.printer.printed(), testkit::read_file(golden_file("one_field_report.txt")));
  EXPECT_FALSE(testkit::file_exists("LPT1:"));
}

TEST_F(StatplotFlow, AnyOtherRouteTextIsAFileAppendedTo) {
  write_pupils("HISTOGRAM", "lpt1:");
  machine_.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  EXPECT_EQ(machine_.printer.jobs(), 0);
  EXPECT_EQ(testkit::read_file("lpt1:"), testkit::read_file(golden_file("one_field_report.txt")));
}

TEST_F(StatplotFlow, APrinterOutOfPaperIsAskedForAgain) {
  write_pupils("HISTOGRAM", "LPT1:");
  machine_.printer.run_out_of_paper(2);
  machine_.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  EXPECT_EQ(machine_.printer.out_of_paper_reports(), 2);
  EXPECT_EQ(machine_.printer.printed(), testkit::read_file(golden_file("one_field_report.txt")));
}

// 300 records, so that the record pass can be caught in its middle.
void write_many_records(const std::string& title) {
  std::vector<std::vector<std::string>> records;
  // The scores run through 0 to 36 again and again, which fits the maximum 36 and minimum 0 in the
  // statistics line below.
  for (int i = 0; i < 300; ++i)
    records.push_back({"P" + std::to_string(i), std::to_string(i % 37)});
  write_data_set("SAMPLE",
                 {kPupilFields[0], {"SCORE", 6, statistics_line("SCORE", 36, 0, 36, 18, 10.7f, 0)}},
                 records);
  write_hand_over(title);
}

// The counter of the record pass screen, or -1 when it is not showing.
int counter_on(const std::vector<std::string>& rows) {
  const std::string& row = rows[11];
  const size_t label = row.find("RECORD #:");
  if (label == std::string::npos) return -1;
  const size_t box = row.find("│", label);
  // The number stands right after the box edge, which takes several bytes in UTF-8, so its size is
  // added rather than 1. atoi skips the blanks before the digits.
  return box == std::string::npos ? -1 : std::atoi(row.c_str() + box + std::string("│").size());
}

TEST_F(StatplotFlow, F1DuringTheRecordPassEndsTheRunAtOnce) {
  write_many_records("HISTOGRAM");
  int last_counter = 0;
  machine_.console.on_poll = [&](int poll) {
    last_counter = std::max(last_counter, counter_on(testkit::rows_of(machine_.platform.screen())));
    if (last_counter == 100 && machine_.console.f1_at_poll == 0)
      machine_.console.f1_at_poll = poll + 1;
  };
  machine_.console.push(at_waits({"Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  EXPECT_TRUE(testkit::screen_is(machine_.console.screen_at_f1, R"(







                      *** HISTOGRAM ZQ 11-23-87 ***

         ┌───────────────────────────────────────────────────────────┐
         │                                         ┌─────────────┐   │
         │         READING AND PROCESSING RECORD #:│  100        │   │
         │                                         └─────────────┘   │
         └───────────────────────────────────────────────────────────┘
)"));
  // The return screen has cleared the banner.
  EXPECT_EQ(machine_.attribute(8, 23) & 0xFF, kColours.normal.attribute());
  EXPECT_LE(last_counter, 101);
  EXPECT_FALSE(testkit::file_exists("REPORT.TXT"));
  EXPECT_TRUE(testkit::screen_is(machine_.rows(), kReturnScreen));
}

TEST_F(StatplotFlow, TheRecordPassScreenUsesReverseAndNormalColours) {
  write_many_records("HISTOGRAM");
  std::vector<uint8_t> attributes;
  machine_.console.on_poll = [&](int poll) {
    if (counter_on(testkit::rows_of(machine_.platform.screen())) == 5 && attributes.empty()) {
      const auto& s = machine_.platform.screen();
      attributes = {s.cell(7, 22).attr, s.cell(11, 19).attr, s.cell(11, 55).attr,
                    s.cell(9, 9).attr};
      machine_.console.f1_at_poll = poll + 1;
    }
  };
  machine_.console.push(at_waits({"Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  EXPECT_EQ(attributes,
            (std::vector<uint8_t>{kColours.message.attribute(), kColours.message.attribute(),
                                  kColours.normal.attribute(), kColours.normal.attribute()}));
}

TEST_F(StatplotFlow, F1DuringAPassStopsIt) {
  struct Case {
    const char* what;
    std::function<bool()> trigger;
    bool route_written;
  };
  const std::string golden = testkit::read_file(golden_file("one_field_report.txt"));
  Machine* machine = nullptr;
  const Case cases[] = {
      {"during the screen pass",
       [&] {
         return testkit::rows_of(machine->platform.screen())[0].find("FREQUENCY HISTOGRAM") !=
                std::string::npos;
       },
       false},
      {"during the route pass", [&] { return testkit::read_file("REPORT.TXT").size() > 1000; },
       true},
  };
  for (const Case& c : cases) {
    write_pupils("HISTOGRAM");
    std::remove("REPORT.TXT");
    Machine m;
    machine = &m;
    m.console.on_poll = [&](int poll) {
      if (m.console.f1_at_poll == 0 && c.trigger()) m.console.f1_at_poll = poll + 1;
    };
    m.console.push(at_waits({"Down", "Enter", "Enter"}));
    EXPECT_EQ(m.run(), "MAIN.EXE") << c.what;
    EXPECT_GT(m.console.f1_at_poll, 0) << c.what;
    const std::string route = testkit::read_file("REPORT.TXT");
    if (c.route_written) {
      EXPECT_GT(route.size(), 1000u) << c.what;
      EXPECT_LT(route.size(), golden.size()) << c.what;
      EXPECT_EQ(golden.compare(0, route.size(), route), 0) << c.what;
    } else {
      EXPECT_FALSE(testkit::file_exists("REPORT.TXT")) << c.what;
    }
    EXPECT_TRUE(testkit::screen_is(m.rows(), kReturnScreen));
  }
}

TEST_F(StatplotFlow, F1AtAnyKeyWaitGoesToTheReturnScreen) {
  struct Case {
    const char* what;
    const char* title;
    std::vector<platform::ScriptedKey> script;
  };
  const Case cases[] = {
      {"the YES/NO toggle", "SCATTERPLOT", at_waits({"F1", "Enter"})},
      {"a limit being typed", "SCATTERPLOT", at_waits({"Right", "Enter", "12", "F1", "Enter"})},
      {"the Y field choice", "HISTOGRAM", at_waits({"Down", "F1", "Enter"})},
      {"the X field choice", "SCATTERPLOT", at_waits({"Enter", "Enter", "F1", "Enter"})},
  };
  for (const Case& c : cases) {
    write_pupils(c.title);
    Machine m;
    m.console.push(c.script);
    EXPECT_EQ(m.run(), "MAIN.EXE") << c.what;
    EXPECT_TRUE(m.console.script_empty()) << c.what;
    EXPECT_TRUE(testkit::screen_is(m.rows(), kReturnScreen));
    EXPECT_FALSE(testkit::file_exists("REPORT.TXT")) << c.what;
  }
}

TEST_F(StatplotFlow, TheReturnPromptTakesAnyKey) {
  // F1 has no special meaning at this prompt; like the other keys it is used up and the run goes
  // on to MAIN.
  for (const char* key : {"F1", "Down", "End", "x", "Esc", "F10"}) {
    write_pupils("HISTOGRAM");
    Machine m;
    m.console.push(at_waits({"Enter", key}));
    EXPECT_EQ(m.run(), "MAIN.EXE") << key;
    EXPECT_TRUE(m.console.script_empty()) << key;
  }
}

// The red screen: the trap's lines, the prompt, and the cause centred on row 16.
std::vector<std::string> error_screen(const std::string& message, const std::string& cause) {
  std::vector<std::string> rows(25);
  rows[10] = std::string(34, ' ') + "ERROR LINE IS  #";
  rows[12] = std::string(34, ' ') + message;
  rows[13] = std::string(27, ' ') + " Press any key to return to MAIN";
  rows[15] = std::string((80 - cause.size()) / 2, ' ') + cause;
  return rows;
}

std::string missing(const std::string& name) {
  return name + ": no such file in " + std::filesystem::current_path().string();
}

// Only the score varies; the name and the weight 60 are fillers that keep the records in the shape
// of kPupilFields.
std::vector<std::vector<std::string>> pupil_records_with_score(
    const std::vector<std::string>& scores) {
  std::vector<std::vector<std::string>> records;
  for (const auto& score : scores) records.push_back({"X", score, "60"});
  return records;
}

TEST_F(StatplotFlow, FailuresEndOnTheErrorScreen) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::vector<platform::ScriptedKey> script;
    const char* message;
    std::string cause;
  };
  std::string many_fields = "501\r\n1\r\n0\r\n0\r\n600\r\n";
  for (int i = 0; i <= 501; ++i) many_fields += "F\r\n1\r\n";
  const auto one_field = at_waits({"Down", "Enter", "Enter"});
  const auto same_fields = at_waits({"Enter", "Down", "Enter", "Down", "Enter", "Enter"});
  const auto y_weight_x_score =
      at_waits({"Enter", "Down", "Down", "Enter", "Down", "Enter", "Enter"});
  const Case cases[] = {
      {"no hand-over file",
       [&] {
         write_pupils("HISTOGRAM");
         std::remove("PASALONG.FNM");
       },
       one_field, "DISK RELATED ERROR!!  53", missing("PASALONG.FNM")},
      {"no heading file",
       [&] {
         write_pupils("HISTOGRAM");
         std::remove("SAMPLE.HDG");
       },
       one_field, "DISK RELATED ERROR!!  53", missing("SAMPLE.HDG")},
      {"no statistics file",
       [&] {
         write_pupils("HISTOGRAM");
         std::remove("SAMPLE.ELS");
       },
       one_field, "DISK RELATED ERROR!!  53", missing("SAMPLE.ELS")},
      {"a heading file that ends early",
       [&] {
         write_pupils("HISTOGRAM");
         testkit::write_file("SAMPLE.HDG", "2\r\n12\r\n0\r\n0\r\n23\r\nNAME\r\n8\r\n");
       },
       one_field, "DISK RELATED ERROR!!  62", "the file ends too early"},
      {"a record count beyond 16 bits",
       [&] {
         write_pupils("HISTOGRAM");
         testkit::write_file("SAMPLE.HDG", "0\r\n32768\r\n0\r\n0\r\n8\r\nNAME\r\n8\r\n");
       },
       one_field, "COMPUTATION ERROR!!  6", "a number too large"},
      {"502 fields",
       [&] {
         write_pupils("HISTOGRAM");
         testkit::write_file("SAMPLE.HDG", many_fields);
       },
       one_field, "COMPUTATION ERROR!!  9", "more entries than the table holds"},
      {"widths beyond the record length",
       [&] {
         write_data_set("SAMPLE", kPupilFields, kPupils, -1, -1);
         write_hand_over("HISTOGRAM");
       },
       one_field, "DISK RELATED ERROR!!  50", "the fields do not fit in the record length"},
      // A set replaced only in part: its heading does not belong to its other files.
      {"a heading of more records than the record file holds",
       [&] {
         write_pupils("HISTOGRAM");
         testkit::write_file("SAMPLE.HDG", testkit::crlf({"2", "20", "3", "0", "23", "NAME", "8",
                                                          "SCORE, POINTS", "6", "WEIGHT", "7"}));
       },
       one_field, "DISK RELATED ERROR!!  63",
       "SAMPLE.DAT has 276 bytes, not SAMPLE.HDG's 20 records of 23 bytes"},
      {"a heading of fewer fields than the statistics file holds",
       [&] {
         write_pupils("HISTOGRAM");
         testkit::write_file("SAMPLE.HDG", testkit::crlf({"1", "12", "2", "0", "23", "NAME", "8",
                                                          "SCORE, POINTS", "13"}));
       },
       one_field, "DISK RELATED ERROR!!  63",
       "SAMPLE.ELS has the statistics of more than SAMPLE.HDG's 2 fields"},
      {"a blank chosen field",
       [&] {
         write_data_set("SAMPLE", kPupilFields, pupil_records_with_score({"12", "", "14"}));
         write_hand_over("X");
       },
       one_field, "COMPUTATION ERROR!!  5", "a value the step cannot take"},
      {"no usable value",
       [&] {
         write_data_set("SAMPLE", kPupilFields, pupil_records_with_score({"NA", "kg"}));
         write_hand_over("X");
       },
       one_field, "COMPUTATION ERROR!!  11", "field SCORE, POINTS holds no numbers"},
      {"no record file",
       [&] {
         write_pupils("HISTOGRAM");
         std::remove("SAMPLE.DAT");
       },
       one_field, "COMPUTATION ERROR!!  11", "SAMPLE.DAT holds no records"},
      {"no record file for a scatterplot",
       [&] {
         write_pupils("SCATTERPLOT");
         std::remove("SAMPLE.DAT");
       },
       y_weight_x_score, "COMPUTATION ERROR!!  11", "SAMPLE.DAT holds no records"},
      // The same field for Y and X leaves the X statistics empty: X runs from 0 to 0.
      {"a zero range: the same field for Y and X", [&] { write_pupils("SCATTERPLOT"); },
       same_fields, "COMPUTATION ERROR!!  11",
       "the X axis has no range: its maximum and minimum are both 0"},
      {"a zero range typed for Y", [&] { write_pupils("SCATTERPLOT"); },
       at_waits({"Right", "Enter", "5.5", "Enter", "5.5", "Enter", "40", "Enter", "0", "Enter",
                 "Down", "Enter", "Down", "Down", "Enter", "Enter"}),
       "COMPUTATION ERROR!!  11", "the Y axis has no range: its maximum and minimum are both 5.5"},
      {"a Y field that holds no numbers",
       [&] {
         write_data_set("SAMPLE", kPupilFields, pupil_records_with_score({"NA", "kg"}));
         write_hand_over("SCATTERPLOT");
       },
       at_waits({"Enter", "Down", "Enter", "Down", "Down", "Enter", "Enter"}),
       "COMPUTATION ERROR!!  11", "field SCORE, POINTS holds no numbers"},
      {"an X field that holds no numbers",
       [&] {
         write_data_set("SAMPLE", kPupilFields, pupil_records_with_score({"NA", "kg"}));
         write_hand_over("SCATTERPLOT");
       },
       y_weight_x_score, "COMPUTATION ERROR!!  11", "field SCORE, POINTS holds no numbers"},
      {"numbers in both fields, never in the same record",
       [&] {
         write_data_set("SAMPLE", kPupilFields, {{"A", "12", "NA"}, {"B", "NA", "60"}});
         write_hand_over("SCATTERPLOT");
       },
       y_weight_x_score, "COMPUTATION ERROR!!  11",
       "no record holds numbers in both WEIGHT and SCORE, POINTS"},
      {"limits typed as nothing", [&] { write_pupils("SCATTERPLOT"); },
       at_waits({"Right", "Enter", "Enter", "Enter", "Enter", "Enter", "Down", "Enter", "Down",
                 "Down", "Enter", "Enter"}),
       "COMPUTATION ERROR!!  11", "the Y axis has no range: its maximum and minimum are both 0"},
      {"limits typed beyond single precision", [&] { write_pupils("SCATTERPLOT"); },
       at_waits({"Right", "Enter", "3E38", "Enter", "-3E38", "Enter", "40", "Enter", "0", "Enter",
                 "Down", "Down", "Enter", "Down", "Enter", "Enter"}),
       "COMPUTATION ERROR!!  6", "a number too large"},
      {"a limit typed too large for single precision", [&] { write_pupils("SCATTERPLOT"); },
       at_waits({"Right", "Enter", "40", "Enter", "0", "Enter", "9E99", "Enter", "Enter"}),
       "COMPUTATION ERROR!!  6", "value 9E99 is too large for the maximum of the X axis"},
      {"a single pair",
       [&] {
         write_data_set("SAMPLE", kPupilFields, pupil_records_with_score({"12", "NA"}));
         write_hand_over("SCATTERPLOT");
       },
       y_weight_x_score, "COMPUTATION ERROR!!  11",
       "only one record holds numbers in both WEIGHT and SCORE, POINTS"},
  };
  for (const Case& c : cases) {
    for (const char* name :
         {"PASALONG.FNM", "SAMPLE.HDG", "SAMPLE.DAT", "SAMPLE.ELS", "REPORT.TXT"})
      std::remove(name);
    c.prepare();
    Machine m;
    m.console.push(c.script);
    EXPECT_EQ(m.run(), "MAIN.EXE") << c.what;
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(testkit::rows_are(without_step_number(m.rows()), error_screen(c.message, c.cause)));
    EXPECT_EQ(m.attribute(11, 35), kColours.error.attribute()) << c.what;
    // The trap clears the screen before it sets its red: only the message lines are red.
    EXPECT_EQ(m.attribute(1, 1), kColours.normal.attribute()) << c.what;
    EXPECT_EQ(m.attribute(14, 28), kColours.prompt.attribute()) << c.what;
    EXPECT_EQ(m.console.beeps(), 1) << c.what;
    EXPECT_FALSE(testkit::file_exists("REPORT.TXT")) << c.what;
  }
  EXPECT_TRUE(testkit::file_exists("SAMPLE.DAT"));  // the record file's open created it
}

TEST_F(StatplotFlow, ACellOfManyPointsKeepsTheReportWhole) {
  // 250 pupils of one score and weight, and two others that span the ranges.
  std::vector<std::vector<std::string>> records(250, {"X", "20", "70"});
  records.push_back({"LOW", "10", "55"});
  records.push_back({"HIGH", "34", "90.5"});
  write_data_set("SAMPLE", kPupilFields, records);
  write_hand_over("SCATTERPLOT");
  machine_.console.push(at_waits({"Enter", "Down", "Down", "Enter", "Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  EXPECT_TRUE(testkit::screen_is(machine_.rows(), kReturnScreen));
  const std::string report = read_file("REPORT.TXT");
  EXPECT_EQ(std::count(report.begin(), report.end(), '\xFE'), 1);
  EXPECT_NE(report.find("B      ="), std::string::npos);
}

TEST(StatplotRoutePass, AFullDiskLeavesTheReportCutAtAWholeLine) {
  for (const auto kind : testkit::full_disk_kinds()) {
    SCOPED_TRACE(testkit::name_of(kind));
    testkit::FullDisk disk(kind);
    write_data_set("SAMPLE", kPupilFields, kPupils);
    write_hand_over("HISTOGRAM");
    Machine whole;
    whole.console.push(at_waits({"Down", "Enter", "Enter"}));
    ASSERT_EQ(whole.run(), "MAIN.EXE");
    const std::string report = read_file("REPORT.TXT");
    // Room for the first report and part of the second only.
    disk.fill("REPORT.TXT", 500);
    Machine cut;
    cut.console.push(at_waits({"Down", "Enter", "Enter"}));
    EXPECT_EQ(cut.run(), "MAIN.EXE");
    EXPECT_TRUE(testkit::rows_are(without_step_number(cut.rows()),
                                  error_screen("DISK RELATED ERROR!!  61", "the disk is full")));
    const std::string kept = read_file("REPORT.TXT");
    ASSERT_GT(kept.size(), report.size());
    ASSERT_LT(kept.size(), 2 * report.size());
    EXPECT_EQ(kept, report + report.substr(0, kept.size() - report.size()));
    EXPECT_EQ(kept.substr(kept.size() - 2), "\r\n");
  }
}

TEST_F(StatplotFlow, AFailedStatisticEndsTheRunAfterThePlotOnTheScreen) {
  write_data_set("SAMPLE", kPupilFields, pupil_records_with_score({"12", "NA"}));
  write_hand_over("SCATTERPLOT");
  bool plot_on_screen = false;
  machine_.console.on_poll = [&](int) {
    for (const auto& row : testkit::rows_of(machine_.platform.screen()))
      if (row.find("X-AXIS: SCORE") != std::string::npos) plot_on_screen = true;
  };
  machine_.console.push(at_waits({"Enter", "Down", "Down", "Enter", "Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  EXPECT_TRUE(plot_on_screen);
  EXPECT_FALSE(testkit::file_exists("REPORT.TXT"));
}

TEST_F(StatplotFlow, TheBoxPlotRefusalLetsTheReportGoOn) {
  write_data_set("SAMPLE",
                 {kPupilFields[0], {"V", 4, statistics_line("V", 9, 1, 8, 5.25f, 3.3f, 0)}},
                 {{"A", "1"},
                  {"B", "2"},
                  {"C", "3"},
                  {"D", "4"},
                  {"E", "5"},
                  {"F", "9"},
                  {"G", "9"},
                  {"H", "9"}});
  write_hand_over("HISTOGRAM");
  machine_.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  const std::string report = testkit::read_file("REPORT.TXT");
  const std::string expected_section = testkit::crlf({
      " ",
      "                             BOX AND WHISKER PLOT",
      " ",
      "                    |------------------------------------------------",
      "FIVE OR FEWER CATEGORIES... CAN'T DO BOX & WHISKER PLOT",
      " ",
      "                             STEM AND LEAF PLOT",
  });
  EXPECT_NE(report.find(expected_section), std::string::npos) << report;
  EXPECT_EQ(report.substr(report.size() - 9), " 90|000\r\n");
  EXPECT_TRUE(testkit::screen_is(machine_.rows(), kReturnScreen));
}

TEST_F(StatplotFlow, TheStemAndLeafRefusalEndsTheReport) {
  write_data_set("SAMPLE",
                 {kPupilFields[0], {"V", 8, statistics_line("V", 100002, 100000, 2, 100001, 1, 0)}},
                 {{"A", "100000"}, {"B", "100001"}, {"C", "100002"}});
  write_hand_over("HISTOGRAM");
  machine_.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  const std::string report = testkit::read_file("REPORT.TXT");
  const std::string tail = testkit::crlf({
      " ",
      "                             STEM AND LEAF PLOT",
      " ",
      "NUMBERS TOO BIG... CAN'T DO STEM & LEAF PLOT!!",
  });
  ASSERT_GE(report.size(), tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
  // Q3 is the maximum here, so the box plot is refused too: two routed failures a pass.
  EXPECT_NE(report.find("\r\nFIVE OR FEWER CATEGORIES... CAN'T DO BOX & WHISKER PLOT\r\n"),
            std::string::npos);
  EXPECT_EQ(machine_.console.beeps(), 4);
  EXPECT_TRUE(testkit::screen_is(machine_.rows(), kReturnScreen));
}

TEST_F(StatplotFlow, TheNileSampleDataSet) {
  for (const char* extension : {".HDG", ".DAT", ".ELS"}) {
    testkit::write_file(std::string("NILE") + extension,
                        testkit::read_file(std::string(STATPLOT_DATA_DIR) + "/NILE" + extension));
  }
  write_hand_over("NILE FLOWS", "REPORT.TXT", "NILE", "NILE");
  machine_.console.push(at_waits({"Down", "Enter", "Enter"}));
  EXPECT_EQ(machine_.run(), "MAIN.EXE");
  const std::string report = testkit::read_file("REPORT.TXT");
  EXPECT_EQ(report.find("                        FREQUENCY HISTOGRAM: volume [NILE]\r\n"), 0u);
  EXPECT_NE(report.find("\r\nMAXIMUM=  1370.000 MINIMUM=   456.000 RANGE  =   914.000\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("\r\nAVERAGE=   919.350 STD-DEV=   169.228 SKEW   =     0.327\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("\r\n25th % =   798.000 MEDIAN =   893.500 75th % =  1035.000\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\r\n 3.0 +*                                      1410.110 1443.954    0  "
                        "0.0 100.00\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace statplot_test
