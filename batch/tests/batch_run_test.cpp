// varlen batch in this process: what it refuses before running, what a
// failed run or a failed route write leaves, what it leaves in the folder,
// the saved maps, and the advisor's job at its edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "platform/headless.h"
#include "platform/package.h"
#include "platform/saved_maps.h"
#include "testing/full_disk.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class BatchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.copy_in(std::string(VARLEN_DATA_DIR) + "/permap/CARS.DPM");
    for (const char* file : {"GARDEN.HDG", "GARDEN.DAT", "GARDEN.ELS"})
      dir_.copy_in(std::string(VARLEN_DATA_DIR) + "/statplot/" + file);
  }
  batch::Outcome run(std::vector<std::string> args) {
    args.insert(args.end(), {"--folder", dir_.path()});
    return batch::run(args, printer_);
  }
  testkit::TempDir dir_;
  platform::HeadlessPrinter printer_;
};

struct Refusal {
  std::vector<std::string> args;
  int status;
  std::string error;
};

TEST_F(BatchRun, RefusesBeforeRunningNamingWhatIsWrong) {
  const std::vector<Refusal> cases = {
      {{"2d-map", "CARS", "--y", "PRICE", "--x", "SPEED"}, 1,
       "varlen batch: CARS has no variable \"SPEED\" (its variables: PRICE, COMFRT, SAFETY, "
       "ECONMY, STYLE, SPACE, RELIAB)\n"},
      {{"2d-map", "CARS", "--y", "PRICE", "--x", "8"}, 1,
       "varlen batch: CARS has no variable 8: its variables are 1 to 7\n"},
      {{"2d-map", "CARS", "--y", "style", "--x", "price"}, 1,
       "varlen batch: --x PRICE comes before --y STYLE in CARS: the map takes its variables in "
       "the data's order\n"},
      {{"2d-map", "CARS", "--y", "1", "--x", "price"}, 1,
       "varlen batch: --y and --x name the same variable PRICE\n"},
      {{"3d-map", "CARS", "--y", "1", "--x", "2", "--z", "3", "--objects",
        "1,2,3,4,5,6,7,8,9,10,11"},
       1,
       "varlen batch: too many objects for --objects: 11 named (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, "
       "11), at most 10\n"},
      {{"3d-map", "CARS", "--y", "1", "--x", "2", "--z", "3", "--objects", "golf,TWINGO"}, 1,
       "varlen batch: CARS has no object \"TWINGO\" (its objects: FIESTA, GOLF, POLO, CORSA, "
       "CLIO, YARIS, JAZZ, MICRA, I20, FABIA, IBIZA, P208)\n"},
      {{"export", "CARS", "--variables", "1,2", "--objects", "golf,2"}, 1,
       "varlen batch: object named twice: 2\n"},
      {{"one-field", "GARDEN", "--field", "RAIN"}, 1,
       "varlen batch: GARDEN has no field \"RAIN\" (its fields: PLOT, VARIETY, WATER LITRES, SUN "
       "HOURS, YIELD KG)\n"},
      {{"mystery", "CARS"}, 2, "varlen batch: unknown job mystery (varlen batch --help lists the jobs)\n"},
      {{"2d-map", "CARS", "--y", "1"}, 2,
       "varlen batch: 2d-map needs --x (varlen batch --help lists the jobs)\n"},
      {{"2d-map", "CARS", "--y", "1", "--x", "2", "--rotate", "ten"}, 2,
       "varlen batch: --rotate needs DEGREES (a number), not \"ten\" (varlen batch --help lists "
       "the jobs)\n"},
      {{"one-field", "GARDEN", "--field", "1", "--print"}, 2,
       "varlen batch: no option --print for one-field (varlen batch --help lists the jobs)\n"},
      {{"one-field", "GARDEN", "--field", "1", "--route", "garden.els"}, 2,
       "varlen batch: --route garden.els holds data of the package (.DPM .HDG .DAT .ELS, "
       "PASALONG.FNM, VARLEN.DBA): the route needs a file of its own (varlen batch --help lists "
       "the jobs)\n"},
      {{"2d-map", "CARS", "--y", "1", "--x", "2", "--route", "CARS.DPM"}, 2,
       "varlen batch: --route CARS.DPM holds data of the package (.DPM .HDG .DAT .ELS, "
       "PASALONG.FNM, VARLEN.DBA): the route needs a file of its own (varlen batch --help lists "
       "the jobs)\n"},
      {{"scatter", "GARDEN", "--y", "3", "--x", "4", "--y-range", "1,0"}, 2,
       "varlen batch: --y-range and --x-range go together: the scatterplot asks for all four "
       "limits or none (varlen batch --help lists the jobs)\n"},
  };
  testkit::for_each_case(cases, [](const Refusal& c) { return c.args; }, [&](const Refusal& c) {
    const auto before = names_in(dir_.path());
    const std::string statistics = dir_.read("GARDEN.ELS");
    const std::string matrix = dir_.read("CARS.DPM");
    const batch::Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(names_in(dir_.path()), before);
    EXPECT_EQ(dir_.read("GARDEN.ELS"), statistics);
    EXPECT_EQ(dir_.read("CARS.DPM"), matrix);
  });
}

// The run's own failure is its error screen as one line; what it wrote to
// the route before it failed stays, in whole lines, after the earlier report.
TEST_F(BatchRun, AFailedRunIsOneErrorLineAndItsRouteKeepsWholeLines) {
  dir_.write("OUT.TXT", "EARLIER\r\n");
  const batch::Outcome outcome = run({"3d-map", "CARS", "--y", "1", "--x", "2", "--z", "3",
                                      "--objects", "corsa", "--route", dir_.file("OUT.TXT")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error,
            "COMPUTATION ERROR 11: division by zero: a 3-D map needs two objects or more; one "
            "was chosen\n");
  const std::string route = dir_.read("OUT.TXT");
  EXPECT_TRUE(route.starts_with("EARLIER\r\nORIGINAL MATRIX FOR "));
  EXPECT_TRUE(route.ends_with("\r\n"));
}

TEST_F(BatchRun, AMissingDataSetFailsAsTheRunDoes) {
  const batch::Outcome outcome = run({"2d-map", "NOPE", "--y", "1", "--x", "2"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error,
            "DISK RELATED ERROR 53: NOPE.DPM: no such file in " + dir_.path() + "\n");
}

// The data set named in another case is the folder's: the report names it
// as the full-screen run, started from the menu's list, does.
TEST_F(BatchRun, ADataSetNamedInAnyCaseIsReportedAsTheFolderNamesIt) {
  const batch::Outcome as_listed = run({"2d-map", "CARS", "--y", "1", "--x", "2"});
  ASSERT_EQ(as_listed.status, 0) << as_listed.error;
  EXPECT_NE(as_listed.output.find("[CARS.DPM]"), std::string::npos);
  EXPECT_EQ(run({"2d-map", "cars", "--y", "1", "--x", "2"}).output, as_listed.output);
  const batch::Outcome report = run({"one-field", "GARDEN", "--field", "3"});
  ASSERT_EQ(report.status, 0) << report.error;
  EXPECT_EQ(run({"one-field", "Garden", "--field", "3"}).output, report.output);
}

// LPT1: is the printer, as in the menu: the report goes to it and to no file
// of that name; a printer that does not answer is the run's error.
TEST_F(BatchRun, TheRouteLpt1IsThePrinter) {
  const batch::Outcome to_file = run({"one-field", "GARDEN", "--field", "3"});
  ASSERT_EQ(to_file.status, 0) << to_file.error;
  const auto before = names_in(dir_.path());
  const batch::Outcome printed = run({"one-field", "GARDEN", "--field", "3", "--route", "LPT1:"});
  EXPECT_EQ(printed.status, 0) << printed.error;
  EXPECT_EQ(printed.output, "");
  EXPECT_EQ(printer_.printed(), to_file.output);
  EXPECT_EQ(names_in(dir_.path()), before);
  EXPECT_FALSE(fs::exists("LPT1:"));

  printer_.fail_open_with(24);
  const batch::Outcome unanswered =
      run({"one-field", "GARDEN", "--field", "3", "--route", "LPT1:"});
  EXPECT_EQ(unanswered.status, 1);
  EXPECT_TRUE(unanswered.error.starts_with("COMPUTATION ERROR 24")) << unanswered.error;
  EXPECT_EQ(names_in(dir_.path()), before);
}

// The export's own failure (its file cannot be written) is the run's error
// line, as the return prompt after the error screen tells it.
TEST_F(BatchRun, AnExportThatCannotBeWrittenIsTheRunsError) {
  fs::create_directory(dir_.file("zzzzzzzz.dpm"));
  const batch::Outcome outcome = run({"export", "CARS", "--variables", "1,2", "--objects", "1,2"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.error.starts_with("DISK RELATED ERROR ")) << outcome.error;
  EXPECT_EQ(std::count(outcome.error.begin(), outcome.error.end(), '\n'), 1) << outcome.error;
}

// --help names every job and every option the jobs take.
TEST(BatchHelp, ListsEveryJobAndOption) {
  platform::HeadlessPrinter printer;
  const batch::Outcome outcome = batch::run({"--help"}, printer);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, batch::kHelp);
  for (const char* word :
       {"2d-map", "3d-map", "export", "one-field", "scatter", "advise", "--y", "--x", "--z",
        "--rotate", "--zoom", "--undo", "--print", "--objects", "--variables", "--field",
        "--y-range", "--x-range", "--answers", "--kb", "--folder", "--route", "--save-maps"}) {
    const bool named = outcome.output.find(std::string(" ") + word) != std::string::npos ||
                       outcome.output.find(std::string("[") + word) != std::string::npos;
    EXPECT_TRUE(named) << word;
  }
}

TEST(BatchErrorLine, TheErrorScreensWordsCodeAndCause) {
  struct Case {
    toolkit::RunEnd end;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{11, "COMPUTATION ERROR # 11", "division by zero"}, "COMPUTATION ERROR 11: division by zero"},
      {{11, "COMPUTATION ERROR!!  11", "field VARIETY holds no numbers"},
       "COMPUTATION ERROR 11: division by zero: field VARIETY holds no numbers"},
      {{61, "DISK RELATED ERROR!!  61", "REPORT.TXT: disk full"},
       "DISK RELATED ERROR 61: the disk is full: REPORT.TXT: disk full"},
  };
  testkit::for_each_case(cases, [](const Case& c) { return c.line; },
                         [](const Case& c) { EXPECT_EQ(batch::error_line(c.end), c.line); });
}

// The run reads its hand-over in memory: the folder's PASALONG.FNM (the
// menu's, with the user's route) is neither read nor replaced, and the
// scratch route is gone afterwards.
TEST_F(BatchRun, LeavesTheFoldersHandOverAndNothingElseBehind) {
  const std::string menus = "STATPLOT\r\nGARDEN\r\nGARDEN\r\nSCATTERPLOT\r\nMINE.TXT\r\n";
  dir_.write("PASALONG.FNM", menus);
  const auto before = names_in(dir_.path());
  const batch::Outcome outcome = run({"2d-map", "CARS", "--y", "1", "--x", "2", "--print"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_TRUE(outcome.output.starts_with("ORIGINAL & UNIT LENGTH VECTORS FOR "));
  EXPECT_EQ(dir_.read("PASALONG.FNM"), menus);
  EXPECT_EQ(names_in(dir_.path()), before);
}

// A route relative to where the command was given, not to --folder.
TEST_F(BatchRun, ARelativeRouteIsTheCallersAndIsAppendedTo) {
  testkit::InTempDir here;
  here.dir().write("R.TXT", "EARLIER\r\n");
  const batch::Outcome outcome =
      run({"one-field", "GARDEN", "--field", "yield kg", "--route", "R.TXT"});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(outcome.output, "");
  const std::string route = here.dir().read("R.TXT");
  EXPECT_TRUE(route.starts_with("EARLIER\r\n                        FREQUENCY HISTOGRAM: YIELD KG"));
  EXPECT_EQ(dir_.read("R.TXT"), "");
  EXPECT_EQ(platform::current_directory(), here.dir().path());
}

// A route that fills up keeps whole lines: the ones written before the
// disk was full, after what it held; the failure is the run's error line
// (the full-screen run's trap on its route) or the append's, never success.
TEST_F(BatchRun, ARouteThatFillsUpKeepsWholeLines) {
  const std::vector<std::string> job{"2d-map", "CARS", "--y", "1", "--x", "2",
                                     "--print", "--print", "--print", "--print"};
  const batch::Outcome whole = run(job);
  ASSERT_EQ(whole.status, 0) << whole.error;
  for (const testkit::FullDiskKind kind : testkit::full_disk_kinds()) {
    SCOPED_TRACE(testkit::name_of(kind));
    testkit::FullDisk disk(kind);
    const std::string earlier = std::string(4000, 'x') + "\r\n";
    platform::write_file_at("OUT.TXT", earlier);
    disk.fill("OUT.TXT", 100);
    std::vector<std::string> args = job;
    args.insert(args.end(), {"--route", platform::current_directory() + "/OUT.TXT"});
    const batch::Outcome outcome = run(args);
    disk.make_room();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(std::count(outcome.error.begin(), outcome.error.end(), '\n'), 1) << outcome.error;
    const std::string route = testkit::read_whole_file("OUT.TXT");
    EXPECT_TRUE(route.ends_with("\r\n"));
    EXPECT_LT(route.size(), earlier.size() + whole.output.size());
    EXPECT_TRUE((earlier + whole.output).starts_with(route));
  }
}

TEST_F(BatchRun, SavesTheHighResolutionMaps) {
  testkit::TempDir maps;
  batch::Outcome outcome = run({"2d-map", "CARS", "--y", "1", "--x", "2", "--save-maps", maps.path()});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(platform::count_saved_maps(maps.path()), 1);
  EXPECT_TRUE(fs::exists(maps.file("permap-001.png")));
  outcome = run({"3d-map", "CARS", "--y", "1", "--x", "2", "--z", "3", "--objects", "1,2,3",
                 "--save-maps", maps.path()});
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_EQ(platform::count_saved_maps(maps.path()), 3);

  outcome = run({"2d-map", "CARS", "--y", "1", "--x", "2", "--save-maps", maps.file("none")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.error, "varlen batch: cannot read the folder " + maps.file("none") + "\n");
}

TEST_F(BatchRun, AdviseStopsAtTheFirstUnansweredQuestion) {
  const std::string kb = std::string(VARLEN_DATA_DIR) + "/varlenex/VARLEN.DBA";
  batch::Outcome outcome = batch::run({"advise", "--answers", "no,yes", "--kb", kb}, printer_);
  EXPECT_EQ(outcome.status, 3);
  EXPECT_EQ(outcome.output,
            "Is it true that you want to describe one variable on its own? no\n"
            "Is it true that you want to compare groups or conditions on one variable? yes\n"
            "Is it true that there are exactly two groups or conditions? \n");
  EXPECT_EQ(outcome.error, "varlen batch: no answer for this question (2 given)\n");

  // Answers past the end of the consultation are a mistake of the script.
  outcome = batch::run({"advise", "--answers", "yes,no,yes,yes", "--kb", kb}, printer_);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.output.find("I think you may want to run: GOODNESS-OF-FIT chi-square test"),
            std::string::npos);
  EXPECT_EQ(outcome.error, "varlen batch: the consultation ended after 3 of the 4 answers given\n");
}

TEST_F(BatchRun, AdviseEndsWithSorryWhenNoRuleFits) {
  dir_.write("TINY.DBA",
             "rule(1,\"Varlen-Stat (c)\",\"ONE VARIABLE\",[1])\n"
             "cond(1,\"you want to describe one variable on its own\")\n");
  const batch::Outcome outcome = batch::run({"advise", "--answers", "n", "--kb", dir_.file("TINY.DBA")}, printer_);
  EXPECT_EQ(outcome.status, 0) << outcome.error;
  EXPECT_TRUE(outcome.output.starts_with(
      "Is it true that you want to describe one variable on its own? no\n\n"
      "Sorry, can't recognize these specs. Try again.\n\nWhy the last question was asked:\n"))
      << outcome.output;
}

}  // namespace
