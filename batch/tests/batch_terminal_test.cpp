// varlen batch against the full-screen programs: for each job, the real
// permap or statplot binary driven in a pseudo-terminal as a user drives it
// (each screen awaited before its keys), and the real varlen binary run
// with the same choices as `varlen batch` with no terminal (standard input
// /dev/null, TERM unset). The route files, both appended to the same
// earlier report, must be the same bytes; so must the export file; a
// failed run leaves the same whole lines and one error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/jobs.h"
#include "testing/pty_screen.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace key = testkit::keys;

constexpr char kEarlier[] = "AN EARLIER REPORT\r\n";
// The batch runs: standard input /dev/null, output a pipe, TERM unset, and
// a decimal-comma locale, which the report's numbers must not follow.
const std::vector<std::string> kNoTerminal{"TERM", "LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"};
// The end of a map run: the offer declined when the program makes it,
// then the return prompt.
constexpr char kToTheEnd[] = "<to the end>";

struct Step {
  std::string wait;  // a text of the screen the keys are for
  std::string keys;
};

struct Case {
  std::string what;
  const char* program;
  const char* job;  // the menu's label
  std::string data_set;
  std::vector<std::string> files;  // data files, from the data folder or written
  std::vector<Step> steps;
  std::vector<std::string> batch;  // after "varlen batch"
  std::string error;               // the batch run's standard error; empty: success
  bool export_file = false;
};

std::string repeat(std::string_view k, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += k;
  return s;
}
std::string operator+(std::string_view a, const std::string& b) {
  return std::string(a) + b;
}
// A multi-mark pick list: marks at these 1-based items, then End.
std::string marks(std::vector<int> items) {
  std::string s;
  int at = 1;
  for (int item : items) {
    s += repeat(key::kDown, item - at) + std::string(key::kEnter);
    at = item;
  }
  return s + std::string(key::kEnd);
}
std::string item(int n) {  // a single-choice pick list
  return repeat(key::kDown, n - 1) + std::string(key::kEnter);
}
std::string bar(int n) {  // the map menu's bar
  return repeat(key::kRight, n - 1) + std::string(key::kEnter);
}
std::string typed(const std::string& text) {
  return text + std::string(key::kEnter);
}

constexpr char kBar[] = "* ROTATE";
constexpr char kAngle[] = "ENTER ANGLE OF ROTATION IN DEGREES:";
constexpr char kZoomY[] = "ENTER ZOOM FACTOR FOR Y AXIS:";
constexpr char kZoomX[] = "ENTER ZOOM FACTOR FOR X AXIS:";

// Three objects on a variable with the same value for each: the map's
// normalisation divides by zero.
constexpr char kFlat[] = "Flat ratings\r\n3 2\r\nA\r\nB\r\nC\r\nV1\r\nV2\r\n1 5\r\n2 5\r\n3 5\r\n";

std::vector<Case> cases() {
  const std::vector<std::string> cars{"permap/CARS.DPM"};
  const std::vector<std::string> garden{"statplot/GARDEN.HDG", "statplot/GARDEN.DAT",
                                        "statplot/GARDEN.ELS"};
  return {
      {"2-D: rotate, zoom, print, undo, print",
       PERMAP_BINARY, "2-D MAP", "CARS", cars,
       {{"Select 2 VARIABLES.", marks({1, 2})},
        {kBar, bar(1)}, {kAngle, typed("30")},
        {kBar, bar(2)}, {kZoomY, typed("2")}, {kZoomX, typed("1.5")},
        {kBar, bar(4)}, {kBar, bar(3)}, {kBar, bar(4)}, {kBar, bar(5)},
        {kToTheEnd, ""}},
       {"2d-map", "CARS", "--y", "price", "--x", "COMFRT", "--rotate", "30", "--zoom", "2,1.5",
        "--print", "--undo", "--print"}, "", false},
      {"2-D: print, zoom, rotate, print; by numbers",
       PERMAP_BINARY, "2-D MAP", "CARS", cars,
       {{"Select 2 VARIABLES.", marks({2, 5})},
        {kBar, bar(4)}, {kBar, bar(2)}, {kZoomY, typed("0.5")}, {kZoomX, typed("2")},
        {kBar, bar(1)}, {kAngle, typed("-45")}, {kBar, bar(4)}, {kBar, bar(5)},
        {kToTheEnd, ""}},
       {"2d-map", "CARS", "--y", "2", "--x", "style", "--print", "--zoom", "0.5,2", "--rotate",
        "-45", "--print"}, "", false},
      {"2-D of 30 objects: the legend and the one-character labels",
       PERMAP_BINARY, "2-D MAP", "CITIES", {"permap/CITIES.DPM"},
       {{"Select 2 VARIABLES.", marks({1, 3})}, {kBar, bar(4)}, {kBar, bar(5)}, {kToTheEnd, ""}},
       {"2d-map", "CITIES", "--y", "1", "--x", "3", "--print"}, "", false},
      {"3-D",
       PERMAP_BINARY, "3-D MAP", "CARS", cars,
       {{"Select 3 VARIABLES.", marks({1, 2, 4})},
        {"Select up to 10 OBJECTS.", marks({2, 3, 5, 6})},
        {"PRESS ANY KEY TO ROUTE TO", std::string(key::kEnter)},
        {kToTheEnd, ""}},
       {"3d-map", "CARS", "--y", "PRICE", "--x", "comfrt", "--z", "4", "--objects",
        "yaris,golf,clio,POLO"}, "", false},
      {"export",
       PERMAP_BINARY, "EXPORT FOR VIZO", "CARS", cars,
       {{"Select up to NINE variables.", marks({1, 5, 6})},
        {"Select up to 10 OBJECTS.", marks({1, 3, 5})}},
       {"export", "CARS", "--variables", "price,style,6", "--objects", "1,polo,5"},
       "", true},
      {"one-field report",
       STATPLOT_BINARY, "ONE-FIELD REPORT", "GARDEN", garden,
       {{"Locate Row[Y] field", item(5)}, {kToTheEnd, ""}},
       {"one-field", "GARDEN", "--field", "yield kg"}, "", false},
      {"scatterplot, default ranges",
       STATPLOT_BINARY, "SCATTERPLOT", "GARDEN", garden,
       {{"DO YOU WANT DEFAULT RANGES", std::string(key::kEnter)},
        {"Locate Row[Y] field", item(5)},
        {"Locate Column[X] field", item(4)},
        {kToTheEnd, ""}},
       {"scatter", "GARDEN", "--y", "5", "--x", "SUN HOURS"}, "", false},
      {"scatterplot, ranges given",
       STATPLOT_BINARY, "SCATTERPLOT", "GARDEN", garden,
       {{"DO YOU WANT DEFAULT RANGES", key::kRight + std::string(key::kEnter)},
        {"ENTER MAXIMUM FOR [Y] AXIS:", typed("12")},
        {"ENTER MINIMUM FOR [Y] AXIS:", typed("0")},
        {"ENTER MAXIMUM FOR [X] AXIS:", typed("10.5")},
        {"ENTER MINIMUM FOR [X] AXIS:", typed("2")},
        {"Locate Row[Y] field", item(5)},
        {"Locate Column[X] field", item(4)},
        {kToTheEnd, ""}},
       {"scatter", "GARDEN", "--y", "5", "--x", "4", "--y-range", "12,0", "--x-range", "10.5,2"}, "", false},
      {"error: a variable with one value for every object",
       PERMAP_BINARY, "2-D MAP", "FLAT", {"FLAT.DPM"},
       {{"Select 2 VARIABLES.", marks({1, 2})},
        {"variable V2 has the same value for every object", ""},
        {kToTheEnd, ""}},
       {"2d-map", "FLAT", "--y", "V1", "--x", "V2"},
       "COMPUTATION ERROR 11: division by zero: variable V2 has the same value for every object\n",
       false},
      {"error: a 3-D map of one object, after the matrix listing",
       PERMAP_BINARY, "3-D MAP", "CARS", cars,
       {{"Select 3 VARIABLES.", marks({1, 2, 3})},
        {"Select up to 10 OBJECTS.", marks({4})},
        {"a 3-D map needs two objects or more; one was chosen", ""},
        {kToTheEnd, ""}},
       {"3d-map", "CARS", "--y", "1", "--x", "2", "--z", "3", "--objects", "CORSA"},
       "COMPUTATION ERROR 11: division by zero: a 3-D map needs two objects or more; one was "
       "chosen\n",
       false},
      {"error: a field that holds no numbers",
       STATPLOT_BINARY, "ONE-FIELD REPORT", "GARDEN", garden,
       {{"Locate Row[Y] field", item(2)}, {"field VARIETY holds no numbers", ""}, {kToTheEnd, ""}},
       {"one-field", "GARDEN", "--field", "variety"},
       "COMPUTATION ERROR 11: division by zero: field VARIETY holds no numbers\n", false},
      {"error: a scatterplot of a field that holds no numbers",
       STATPLOT_BINARY, "SCATTERPLOT", "GARDEN", garden,
       {{"DO YOU WANT DEFAULT RANGES", std::string(key::kEnter)},
        {"Locate Row[Y] field", item(5)},
        {"Locate Column[X] field", item(2)},
        {"field VARIETY holds no numbers", ""},
        {kToTheEnd, ""}},
       {"scatter", "GARDEN", "--y", "5", "--x", "variety"},
       "COMPUTATION ERROR 11: division by zero: field VARIETY holds no numbers\n", false},
  };
}

void lay_out(const testkit::TempDir& dir, const Case& c) {
  for (const std::string& file : c.files) {
    if (file == "FLAT.DPM") {
      dir.write(file, kFlat);
    } else {
      dir.copy_in(std::string(VARLEN_DATA_DIR) + "/" + file);
    }
  }
}

// The full-screen run; the route file it left.
void run_full_screen(const Case& c, const testkit::TempDir& dir) {
  lay_out(dir, c);
  dir.write("REPORT.TXT", kEarlier);
  dir.write(package::kHandOverFile,
            menu::hand_over_text(*menu::find_job(c.job), c.data_set, "REPORT.TXT"));
  dir.write("MAIN.EXE", "#!/bin/sh\necho main > MAIN.EXE.ran\n", true);
  dir.write("VIZO.EXE", "#!/bin/sh\necho vizo > VIZO.EXE.ran\n", true);
  PtyScreen term(c.program, dir.path());
  for (const Step& step : c.steps) {
    if (step.wait == kToTheEnd) {
      ASSERT_TRUE(term.settles(
          [&] {
            const std::string shown = term.screen_text();
            return shown.find("Want High Resolution") != std::string::npos ||
                   shown.find("Press any key to return to MAIN") != std::string::npos;
          },
          "the high-resolution offer or the return prompt"));
      if (term.screen_text().find("Want High Resolution") != std::string::npos) {
        term.send(key::kRight);
        term.send(key::kEnter);
        ASSERT_TRUE(term.shows("Press any key to return to MAIN"));
      }
      term.send(key::kEnter);
      continue;
    }
    ASSERT_TRUE(term.shows(step.wait));
    term.send(step.keys);
  }
  ASSERT_EQ(term.wait_exit(), 0);
  EXPECT_EQ(dir.read(c.export_file ? "VIZO.EXE.ran" : "MAIN.EXE.ran"),
            c.export_file ? "vizo\n" : "main\n");
}

TEST(BatchAgainstFullScreen, TheRouteIsTheFullScreenRunsByteForByte) {
  testkit::for_each_case(cases(), [](const Case& c) { return c.what; }, [](const Case& c) {
    testkit::TempDir full, batch;
    run_full_screen(c, full);
    if (::testing::Test::HasFatalFailure()) return;

    lay_out(batch, c);
    batch.write("OUT.TXT", kEarlier);
    std::vector<std::string> argv{VARLEN_BINARY, "batch"};
    argv.insert(argv.end(), c.batch.begin(), c.batch.end());
    if (!c.export_file) argv.insert(argv.end(), {"--route", "OUT.TXT"});
    const testkit::ProcessResult result = testkit::run_without_terminal(argv, batch.path(), kNoTerminal);
    // Standard output is empty with a route file: what is there is the error.
    EXPECT_EQ(result.output, c.error);
    EXPECT_EQ(result.status, c.error.empty() ? 0 : 1);

    const std::string report = full.read("REPORT.TXT");
    if (c.error.empty() && !c.export_file) {
      EXPECT_GT(report.size(), std::string(kEarlier).size());
    }
    EXPECT_TRUE(report.ends_with("\r\n"));
    EXPECT_EQ(batch.read("OUT.TXT"), report);
    if (c.export_file) {
      EXPECT_FALSE(full.read(package::kExportFile).empty());
      EXPECT_EQ(batch.read(package::kExportFile), full.read(package::kExportFile));
    }
    // Nothing of the batch run is left in the folder but the report.
    EXPECT_EQ(batch.read(package::kHandOverFile), "");
  });
}

// The route "-": the same bytes on the standard output, nothing on error.
TEST(BatchAgainstFullScreen, TheStandardOutputRouteGetsTheSameReport) {
  const Case c = cases()[0];
  testkit::TempDir full, batch;
  run_full_screen(c, full);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  lay_out(batch, c);
  std::vector<std::string> argv{VARLEN_BINARY, "batch"};
  argv.insert(argv.end(), c.batch.begin(), c.batch.end());
  const testkit::ProcessResult result = testkit::run_without_terminal(argv, batch.path(), kNoTerminal);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(kEarlier + result.output, full.read("REPORT.TXT"));
}

// A consultation through the advisor's screens, and the same answers to
// `varlen batch advise`: the same questions in the same order, the same
// recommendation, and the WHY window's text of the last question.
TEST(BatchAgainstFullScreen, AdviseAsksWhatTheAdvisorsScreensAsk) {
  testkit::TempDir dir;
  for (const char* file : {"VARLEN.DBA", "AA-TERMS.ASC"})
    dir.copy_in(std::string(VARLEN_DATA_DIR) + "/varlenex/" + file);
  PtyScreen s(VARLENEX_BINARY, dir.path());
  ASSERT_TRUE(s.shows("Select option with arrow key"));
  s.send(key::kEnter);
  ASSERT_TRUE(s.shows("is now in memory."));
  s.send(key::kDown + std::string(key::kEnter));
  const std::string yes(key::kEnter), no = key::kDown + std::string(key::kEnter);
  const std::string why = key::kDown + std::string(key::kDown) + std::string(key::kEnter);
  const std::vector<std::pair<std::string, std::string>> questions = {
      {"describe one variable on its own", no},
      {"compare groups or conditions", yes},
      {"there are exactly two groups", yes},
      {"the same or matched cases were measured", yes},
      {"the scores are only ranks", no},
      {"the differences within each case look roughly normal", why},
  };
  for (const auto& [question, answer] : questions) {
    ASSERT_TRUE(s.shows(question));
    s.send(answer);
  }
  ASSERT_TRUE(s.shows("I try to show that:"));
  // The WHY window's lines, inside its frame, without trailing blanks.
  std::vector<std::string> why_lines;
  for (int r = 15; r < 23; ++r) {
    std::string line = s.row(r);
    const std::string bar = "│";
    if (line.starts_with(bar)) line = line.substr(bar.size());
    if (line.ends_with(bar)) line.resize(line.size() - bar.size());
    line.erase(line.find_last_not_of(' ') + 1);
    why_lines.push_back(line);
  }
  s.send(key::kEsc);
  ASSERT_TRUE(s.shows("GLOSSARY"));
  s.send(key::kF10);
  ASSERT_TRUE(s.shows("Use Arrow Keys To Select Option"));
  s.send(key::kEnter);  // yes
  ASSERT_TRUE(s.shows("I think you may want to run: PAIRED T-TEST"));
  // The consultation as the main window shows it, from the first question
  // to the recommendation, inside the window's frame.
  std::vector<std::string> asked;
  for (const std::string& row : s.rows()) {
    std::string line = row;
    const std::string frame = "│";
    if (line.starts_with(frame)) line = line.substr(frame.size());
    if (line.ends_with(frame)) line.resize(line.size() - frame.size());
    line.erase(line.find_last_not_of(' ') + 1);
    if (asked.empty() && !line.starts_with("Is it true that ")) continue;
    asked.push_back(line);
    if (line.starts_with("I think you may want to run:")) break;
  }
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), "I think you may want to run: PAIRED T-TEST");

  const testkit::ProcessResult result = testkit::run_without_terminal(
      {VARLEN_BINARY, "batch", "advise", "--answers", "no,yes,yes,yes,no,yes"}, dir.path(),
      kNoTerminal);
  EXPECT_EQ(result.status, 0) << result.output;
  std::vector<std::string> lines;
  for (size_t start = 0; start < result.output.size();) {
    const size_t end = result.output.find('\n', start);
    lines.push_back(result.output.substr(start, end - start));
    start = end == std::string::npos ? result.output.size() : end + 1;
  }
  ASSERT_GT(lines.size(), asked.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(asked.size())),
            asked);
  const auto explanation =
      std::find(lines.begin(), lines.end(), "Why the last question was asked:");
  ASSERT_NE(explanation, lines.end());
  // The WHY window shows the explanation from its first line.
  std::vector<std::string> shown(explanation + 1, lines.end());
  for (std::string& line : shown) line.erase(line.find_last_not_of(' ') + 1);
  shown.resize(why_lines.size());
  EXPECT_EQ(shown, why_lines);
  s.send(key::kEsc);
}

}  // namespace
