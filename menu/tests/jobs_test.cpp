// The hand-over file of every job, read by the programs' own readers; the
// run record; what the menu says about a run.
#include "menu/jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "statplot/data_set.h"
#include "toolkit/item_reader.h"

namespace menu {
namespace {

// Checks three texts the menu produces: the hand-over a job passes to its program, the run record
// kept across the run, and the lines shown afterwards. A job is looked up by its menu label,
// turned into five items, and read back with the toolkit's item reader or statplot's own. The
// record is encoded and decoded again, and the report is worked out by comparing it with an
// AfterRun that describes the state after the run. None of the tests starts a program or touches a
// file.
std::vector<std::string> five_items(const std::string& bytes) {
  toolkit::ItemReader reader(bytes);
  std::vector<std::string> items;
  for (int i = 0; i < 5; ++i) items.push_back(reader.text_item());
  return items;
}

TEST(HandOver, EveryJobWritesFiveItemsWithCrLf) {
  // The title's place depends on the program: permap has it third with an empty fourth item,
  // statplot has the data set name twice and the title fourth. The route is fifth for both. A name
  // with a comma is written in quotation marks, as in the last case.
  const struct {
    const char* job;
    const char* name;
    const char* route;
    const char* text;
  } cases[] = {
      {"2-D MAP", "CARS", "REPORT.TXT", "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nREPORT.TXT\r\n"},
      {"3-D MAP", "cities", "LPT1:", "PERMAP\r\ncities\r\nLABELED 3-D MAP\r\n\r\nLPT1:\r\n"},
      {"EXPORT FOR VIZO", "CARS", "OUT.TXT",
       "PERMAP\r\nCARS\r\nEXPORT FOR VIZO\r\n\r\nOUT.TXT\r\n"},
      {"ONE-FIELD REPORT", "NILE", "REPORT.TXT",
       "STATPLOT\r\nNILE\r\nNILE\r\nONE-FIELD REPORT\r\nREPORT.TXT\r\n"},
      {"SCATTERPLOT", "GARDEN", "R.TXT",
       "STATPLOT\r\nGARDEN\r\nGARDEN\r\nSCATTERPLOT\r\nR.TXT\r\n"},
      {"2-D MAP", "A,B", "REPORT.TXT",
       "PERMAP\r\n\"A,B\"\r\nLABELED 2-D MAP\r\n\r\nREPORT.TXT\r\n"},
  };
  for (const auto& c : cases) {
    const Job* job = find_job(c.job);
    // Stops the test before the null pointer would be dereferenced below.
    ASSERT_NE(job, nullptr) << c.job;
    EXPECT_EQ(hand_over_text(*job, c.name, c.route), c.text) << c.job;
    EXPECT_EQ(route_of_hand_over(c.text), c.route);
  }
}

TEST(HandOver, StatplotReadsItsItemsFromTheScatterplotJob) {
  const statplot::HandOver h =
      statplot::read_hand_over(hand_over_text(*find_job("SCATTERPLOT"), "GARDEN", "REPORT.TXT"));
  // Statplot gets the same name twice, once for the data set and once as the base of its
  // statistics.
  EXPECT_EQ(h.data_set_name, "GARDEN");
  EXPECT_EQ(h.statistics_base, "GARDEN");
  EXPECT_EQ(h.title, "SCATTERPLOT");  // selects the two-field report
  EXPECT_EQ(h.route_device, "REPORT.TXT");
}

// A file the menu lists may be named with a leading blank (" GARDEN.HDG");
// the program must be handed that data set, not "GARDEN".
TEST(HandOver, ADataSetNameWithALeadingBlankReachesTheProgramAsItWas) {
  const statplot::HandOver h =
      statplot::read_hand_over(hand_over_text(*find_job("SCATTERPLOT"), " GARDEN", " R.TXT"));
  EXPECT_EQ(h.data_set_name, " GARDEN");
  EXPECT_EQ(h.statistics_base, " GARDEN");
  EXPECT_EQ(h.route_device, " R.TXT");
}

TEST(HandOver, PermapTakesItsMapTitleExactly) {
  for (const char* label : {"2-D MAP", "3-D MAP", "EXPORT FOR VIZO"}) {
    const Job* job = find_job(label);
    const auto items = five_items(hand_over_text(*job, "CARS", "REPORT.TXT"));
    EXPECT_EQ(items[1], "CARS");
    // Items count from 0 in this vector, so items[2] is the third line of the hand-over.
    EXPECT_EQ(items[2], job->title);
  }
  // The loop compares with the job's own title and would follow any change to it; these two lines
  // pin the wording itself.
  EXPECT_EQ(std::string(find_job("2-D MAP")->title), "LABELED 2-D MAP");
  EXPECT_EQ(std::string(find_job("3-D MAP")->title), "LABELED 3-D MAP");
}

TEST(Route, TakesThePrinterOrAFileHere) {
  const struct {
    const char* route;
    bool fine;
  } cases[] = {{"REPORT.TXT", true}, {"LPT1:", true}, {"my report.txt", true}, {"", false},
               {"../R.TXT", false},  {"A,B", false},  {"A\"B", false},         {"..", false},
               // The folder's data, whose readers a report appended would break.
               {"NILE.ELS", false},  {"nile.dat", false}, {"Cars.Dpm", false}, {"NILE.HDG", false},
               {"zzzzzzzz.dpm", false}, {"pasalong.fnm", false}, {"VARLEN.DBA", false},
               {"NILE.ELS.TXT", true}, {"DAT", true}};
  for (const auto& c : cases) EXPECT_EQ(route_problem(c.route).empty(), c.fine) << c.route;
  EXPECT_EQ(route_of_hand_over("only\r\ntwo\r\n"), std::nullopt);
}

TEST(RunRecord, SurvivesTheRoundTripThroughTheEnvironment) {
  // The stamp needs more than 32 bits, so cutting it to an int on the way would show.
  const RunRecord r{"EXPORT FOR VIZO", "CARS", "REPORT.TXT", 54, 1234567890123LL, 3, 99};
  const auto back = decode_run_record(encode_run_record(r));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->job, r.job);
  EXPECT_EQ(back->data_set, r.data_set);
  EXPECT_EQ(back->route, r.route);
  EXPECT_EQ(back->route_lines, 54);
  EXPECT_EQ(back->export_stamp, 1234567890123LL);
  EXPECT_EQ(back->saved_maps, 3);
  EXPECT_EQ(back->started, 99);
  // This record has all seven fields but an unknown job; the next has a known job but stops after
  // two fields.
  EXPECT_EQ(decode_run_record("NO SUCH JOB\tA\tB\t1\t2\t3\t4"), std::nullopt);
  EXPECT_EQ(decode_run_record("2-D MAP\tA"), std::nullopt);
}

TEST(RunReport, SaysWhatTheRunLeft) {
  RunRecord map{"2-D MAP", "CARS", "REPORT.TXT", 36, 0, -1, 0};
  AfterRun grew;
  grew.route_lines = 54;
  RunRecord fresh = map;
  fresh.route_lines = -1;
  AfterRun none;
  AfterRun one_line;
  one_line.route_lines = 1;
  RunRecord printer = map;
  printer.route = "LPT1:";
  RunRecord export_run{"EXPORT FOR VIZO", "CARS", "REPORT.TXT", 54, 0, 2, 0};
  AfterRun exported;
  exported.route_lines = 54;
  exported.export_written = true;
  exported.export_objects = 3;
  exported.export_variables = 1;
  exported.saved_maps = 4;
  exported.saved_maps_folder = "/maps";
  exported.other_files = {"EXPORT.CSV"};
  AfterRun computation_error;
  computation_error.route_lines = 36;
  computation_error.failure = toolkit::RunEnd{11, "COMPUTATION ERROR!!  11", "division by zero"};
  AfterRun no_printer;
  no_printer.failure = toolkit::RunEnd{24, "COMPUTATION ERROR!!  24", "no printer answers"};
  AfterRun no_csv;
  no_csv.route_lines = 54;
  no_csv.failure = toolkit::RunEnd{70, "VIZO could not save EXPORT.CSV", ""};
  const struct {
    RunRecord record;
    AfterRun after;
    std::vector<std::string> lines;
  } cases[] = {
      {map,
       grew,
       {"Last run: 2-D MAP of CARS.",
        "REPORT.TXT gained 18 lines, now 54 lines. Choose READ THE REPORT."}},
      {fresh,
       one_line,
       {"Last run: 2-D MAP of CARS.",
        "REPORT.TXT gained 1 line, now 1 line. Choose READ THE REPORT."}},
      {fresh, none, {"Last run: 2-D MAP of CARS.", "REPORT.TXT: nothing was written to it."}},
      {printer, none, {"Last run: 2-D MAP of CARS.", "Reports went to the printer (LPT1:)."}},
      {export_run,
       exported,
       {"Last run: EXPORT FOR VIZO of CARS.", "REPORT.TXT: no new lines (54 lines).",
        "Saved maps: 2 new in /maps.", "Export zzzzzzzz.dpm: 3 objects, 1 variable.",
        "Also written: EXPORT.CSV"}},
      {RunRecord{"ADVISOR", "", "REPORT.TXT", -1, 0, -1, 0}, none, {"Back from the advisor."}},
      // A failed run says so first, with the words and the cause its program showed.
      {map,
       computation_error,
       {"The run failed: COMPUTATION ERROR!!  11 (division by zero).", "Last run: 2-D MAP of CARS.",
        "REPORT.TXT: no new lines (36 lines)."}},
      {printer,
       no_printer,
       {"The run failed: COMPUTATION ERROR!!  24 (no printer answers).",
        "Last run: 2-D MAP of CARS.",
        "The report to the printer (LPT1:) is missing or incomplete."}},
      {export_run,
       no_csv,
       {"The run failed: VIZO could not save EXPORT.CSV.", "Last run: EXPORT FOR VIZO of CARS.",
        "REPORT.TXT: no new lines (54 lines)."}},
  };
  for (const auto& c : cases) EXPECT_EQ(run_report(c.record, c.after), c.lines);
}

TEST(CountLines, CountsLineEndsAndAnUnendedLastLine) {
  const struct {
    const char* bytes;
    long lines;
  } cases[] = {{"", 0}, {"a\r\n", 1}, {"a\r\nb", 2}, {"\r\n\r\n", 2}, {"a\nb\n", 2}};
  // CR LF counts as one line end and a lone LF counts too. In "a\r\nb" the unended b makes the
  // second line.
  for (const auto& c : cases) EXPECT_EQ(count_lines(c.bytes), c.lines) << c.bytes;
}

// The table's fields agree: a job that picks data hands it over in its
// program's layout and is handed back to; one without a hand-over file is
// run as the menu's child; and a job's program reads the layout it is given.
TEST(MenuJobs, EachJobsHandOverLayoutComebackAndDataKindAgree) {
  for (const Job& job : jobs()) {
    SCOPED_TRACE(job.label);
    const bool hands_over = job.hand_over != HandOverLayout::kNone;
    EXPECT_EQ(hands_over, job.data != DataKind::kNone);
    EXPECT_EQ(job.comeback == Comeback::kHandsBack, hands_over);
    if (std::string(job.program) == "permap") {
      EXPECT_EQ(job.hand_over, HandOverLayout::kMapTitle);
    }
    if (std::string(job.program) == "statplot") {
      EXPECT_EQ(job.hand_over, HandOverLayout::kStatistics);
    }
  }
}

}  // namespace
}  // namespace menu
