// varlen's import and export commands, run in a fresh folder.
#include "menu/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "permap/data_matrix.h"
#include "permap/run_state.h"
#include "statplot/data_set.h"
#include "testing/temp_dir.h"

namespace menu {
namespace {

using Args = std::vector<std::string>;

class VarlenCommand : public ::testing::Test {
 protected:
  testkit::InTempDir here_;
  const testkit::TempDir& dir() const { return here_.dir(); }
};

// nullopt is what sends main() on to the menu: without arguments in the current folder, with one
// argument in the folder it names.
TEST_F(VarlenCommand, ArgumentsForTheMenuRunNoCommand) {
  EXPECT_EQ(run_command({}), std::nullopt);
  EXPECT_EQ(run_command({"/some/folder"}), std::nullopt);
}

TEST_F(VarlenCommand, BadUsageGivesStatusTwoWithTheUsage) {
  const std::vector<Args> cases = {
      {"import"},
      {"import", "--matrix", "a.csv"},
      {"import", "--matrix", "--dataset", "a.csv", "A"},
      {"import", "--dataset", "a.csv", "A", "--title", "T"},
      {"import", "--matrix", "a.csv", "A", "extra"},
      {"import", "--matrix", "a.csv", "A", "--title"},
      {"import", "--bogus", "a.csv", "A"},
      {"export-csv"},
      {"export-csv", "A.DPM", "B.csv", "C"},
      {"export-csv", "A.DPM", "--fast"},
      {"import", "--matrix", "a.csv", "A", "--delimiter", "pipe"},
      {"import", "--matrix", "a.csv", "A", "--delimiter"},
      {"import", "--dataset", "a.csv", "A", "--decimal", "dot"},
      {"--bogus"},
      {"a", "b"},
  };
  for (const auto& args : cases) {
    const auto result = run_command(args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 2) << args[0];
    EXPECT_NE(result->error.find("usage: varlen"), std::string::npos);
    EXPECT_NE(result->error.find("| batch JOB NAME"), std::string::npos);
  }
}

TEST_F(VarlenCommand, HelpAsDashHAndTheArgumentNotTakenNamed) {
  for (const Args& help : {Args{"--help"}, Args{"-h"}, Args{"import", "--help"},
                           Args{"export-csv", "-h"}}) {
    const auto result = run_command(help);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0) << help.back();
    EXPECT_EQ(result->output, kMenuHelp) << help.back();
  }
  const struct {
    Args args;
    std::string first_line;
  } cases[] = {
      {{"--bogus"}, "varlen: unknown option --bogus"},
      {{"-x", "folder"}, "varlen: unknown option -x"},
      {{"a", "b"}, "varlen: unexpected argument b after the folder a"},
      {{"--help", "extra"}, "varlen: unexpected argument extra after --help"},
      {{"-h", "--version"}, "varlen: unexpected argument --version after -h"},
      {{"--version", "x"}, "varlen: unexpected argument x after --version"},
      {{""}, "varlen: an empty argument where the folder goes"},
  };
  for (const auto& c : cases) {
    const auto result = run_command(c.args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 2);
    EXPECT_EQ(result->error.substr(0, result->error.find('\n')), c.first_line);
  }
}

TEST_F(VarlenCommand, ImportsAMatrixTitledByTheFileUnlessTitled) {
  dir().write("cars.csv", "car,PRICE\nFIESTA,6.1\nGOLF,8.2\n");
  for (const bool titled : {false, true}) {
    Args args{"import", "--matrix", dir().file("cars.csv"), "CARS"};
    // The second import replaces the first one's CARS.DPM: only when told.
    if (titled) args.insert(args.end(), {"--title", "Small cars", "--force"});
    const auto result = run_command(args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0) << result->error;
    EXPECT_EQ(result->output, "CARS.DPM written\n");
    permap::RunState state;
    state.data_set_name = "CARS";
    permap::read_data_matrix(state);
    EXPECT_EQ(state.data_title, titled ? "Small cars" : "cars.csv");
    EXPECT_EQ(state.object_count, 2);
  }
}

TEST_F(VarlenCommand, RefusesInOneLineAndWritesNothing) {
  dir().write("gap.csv", "car,PRICE,SIZE\nFORD,1,\n");
  const struct {
    Args args;
    std::string reason;
  } cases[] = {
      {{"import", "--matrix", "gap.csv", "GAP"},
       "varlen: gap.csv: row 2 (FORD), column 3 (SIZE): missing value; permap would read it as "
       "0\n"},
      {{"import", "--matrix", "none.csv", "X"}, "varlen: cannot read none.csv: no such file\n"},
      {{"import", "--dataset", "gap.csv", "a.b"},
       "varlen: the name \"a.b\" may hold only the letters A to Z, digits, '_' and '-' (the "
       "extension is added)\n"},
      {{"export-csv", "NONE.DPM"}, "varlen: cannot read NONE.DPM: no such file\n"},
  };
  for (const auto& c : cases) {
    const auto result = run_command(c.args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 1);
    EXPECT_EQ(result->error, c.reason);
    EXPECT_EQ(result->output, "");
  }
  EXPECT_EQ(dir().read("GAP.DPM"), "");
}

TEST_F(VarlenCommand, ImportsADataSetStatplotReads) {
  dir().write("g.csv", "PLOT\tYIELD\n1\t2.5\n2\t\n");
  const auto result = run_command({"import", "--dataset", "g.csv", "GARDEN"});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 0) << result->error;
  EXPECT_EQ(result->output,
            "GARDEN.HDG, GARDEN.DAT and GARDEN.ELS written\nYIELD: 1 number, 1 missing (row 3)\n");
  const statplot::FieldList fields = statplot::read_heading(dir().read("GARDEN.HDG"));
  EXPECT_EQ(fields.headings, (std::vector<std::string>{"PLOT", "YIELD"}));
  EXPECT_EQ(fields.record_count, 2);
  EXPECT_NE(dir().read("GARDEN.DAT"), "");
  EXPECT_NE(dir().read("GARDEN.ELS"), "");
}

TEST_F(VarlenCommand, ExportsAMatrixToCsvNamedAfterItOrAsAsked) {
  // The second line gives 2 objects and 1 variable; the names A, B and V follow, then one value
  // for each object, which become the two rows of the CSV file.
  dir().write("zzzzzzzz.dpm", "Export\r\n 2             1 \r\nA\r\nB\r\nV\r\n 1.5 \r\n-2 \r\n");
  auto result = run_command({"export-csv", "zzzzzzzz.dpm"});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 0) << result->error;
  EXPECT_EQ(dir().read("zzzzzzzz.csv"), "OBJECT,V\r\nA,1.5\r\nB,-2\r\n");
  // A second argument names the output file; without it the first call replaced the extension with
  // .csv.
  result = run_command({"export-csv", dir().file("zzzzzzzz.dpm"), dir().file("out.csv")});
  EXPECT_EQ(result->status, 0) << result->error;
  EXPECT_EQ(dir().read("out.csv"), "OBJECT,V\r\nA,1.5\r\nB,-2\r\n");
}

TEST_F(VarlenCommand, ReplacesAFileThatIsHereOnlyWithForce) {
  dir().write("cars.csv", "car,PRICE\nFIESTA,6.1\n");
  dir().write("nile.csv", "YEAR,FLOW\n1871,1120\n");
  const struct {
    Args args;
    std::string refusal;
    std::string file, kept;
  } cases[] = {
      {{"import", "--matrix", "cars.csv", "CARS"},
       "varlen: CARS.DPM is here already; give --force to replace it\n",
       "CARS.DPM",
       "the sample\r\n"},
      {{"import", "--matrix", "cars.csv", "cars"},
       "varlen: CARS.DPM is here already; give --force to replace it\n",
       "CARS.DPM",
       "the sample\r\n"},
      {{"import", "--dataset", "nile.csv", "NILE"},
       "varlen: NILE.ELS is here already; give --force to replace it\n",
       "NILE.ELS",
       "old statistics\r\n"},
      {{"export-csv", "CARS2.DPM", "out.csv"},
       "varlen: out.csv is there already; give --force to replace it\n",
       "out.csv",
       "a spreadsheet\r\n"},
  };
  ASSERT_EQ(run_command({"import", "--matrix", "cars.csv", "CARS2"})->status, 0);
  for (const auto& c : cases) {
    dir().write(c.file, c.kept);
    auto result = run_command(c.args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 1) << c.args[1];
    EXPECT_EQ(result->error, c.refusal);
    EXPECT_EQ(dir().read(c.file), c.kept);
    Args forced = c.args;
    forced.push_back("--force");
    result = run_command(forced);
    EXPECT_EQ(result->status, 0) << result->error;
    EXPECT_NE(dir().read(c.file), c.kept);
  }
  EXPECT_EQ(dir().read("cars.DPM"), "");  // the name as given goes to the file found
}

TEST_F(VarlenCommand, NeverWritesOverItsInputByAnyName) {
  dir().write("cars.csv", "car,PRICE\nFIESTA,6.1\n");
  ASSERT_EQ(run_command({"import", "--matrix", "cars.csv", "C2"})->status, 0);
  const std::string matrix = dir().read("C2.DPM");
  ASSERT_EQ(::symlink("C2.DPM", "link.dpm"), 0);
  ASSERT_EQ(::link("C2.DPM", "hard.dpm"), 0);
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  const struct {
    Args args;
    std::string refusal;
  } cases[] = {
      {{"export-csv", "C2.DPM", "C2.DPM", "--force"},
       "varlen: C2.DPM is the matrix C2.DPM itself: name another file for the CSV\n"},
      {{"export-csv", "C2.DPM", "c2.dpm", "--force"},
       "varlen: c2.dpm is the matrix C2.DPM itself: name another file for the CSV\n"},
      {{"export-csv", "C2.DPM", "sub/../link.dpm", "--force"},
       "varlen: sub/../link.dpm is the matrix C2.DPM itself: name another file for the CSV\n"},
      {{"export-csv", "hard.dpm", dir().file("C2.DPM"), "--force"},
       "varlen: " + dir().file("C2.DPM") +
           " is the matrix hard.dpm itself: name another file for the CSV\n"},
  };
  for (const auto& c : cases) {
    const auto result = run_command(c.args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 1) << c.args[2];
    EXPECT_EQ(result->error, c.refusal);
    EXPECT_EQ(dir().read("C2.DPM"), matrix);
  }
  // An input read as CSV that is the output itself is refused as well.
  dir().write("SAME.DPM", "x,V\nA,1\n");
  const auto same = run_command({"import", "--matrix", "SAME.DPM", "same", "--force"});
  EXPECT_EQ(same->error,
            "varlen: SAME.DPM is SAME.DPM itself: the import would replace its own input\n");
  EXPECT_EQ(dir().read("SAME.DPM"), "x,V\nA,1\n");
}

TEST_F(VarlenCommand, TakesTheDelimiterAndDecimalMarkItIsGiven) {
  // The heading's commas outnumber the semicolons between the cells.
  dir().write("flow.csv", "YEAR;FLOW, M3/S, MEAN\n1871;1120,5\n1872;963,25\n");
  auto result = run_command({"import", "--dataset", "flow.csv", "F"});
  EXPECT_EQ(result->status, 1);
  EXPECT_EQ(result->error,
            "varlen: flow.csv: YEAR;FLOW: 2 of its 2 cells with a value read as numbers only "
            "with another delimiter or decimal mark (row 2: \"1871;1120\"); say which with "
            "--delimiter and --decimal\n");
  result = run_command({"import", "--dataset", "flow.csv", "NILE", "--delimiter", "semicolon",
                        "--decimal", "comma"});
  ASSERT_EQ(result->status, 0) << result->error;
  EXPECT_EQ(result->output, "NILE.HDG, NILE.DAT and NILE.ELS written\n");
  EXPECT_EQ(statplot::read_heading(dir().read("NILE.HDG")).headings,
            (std::vector<std::string>{"YEAR", "FLOW, M3/S, MEAN"}));
  EXPECT_EQ(dir().read("NILE.DAT"), "1871 1120.5 \r\n1872 963.25 \r\n");
  // Told the wrong decimal mark, the import says so instead of losing the field.
  result = run_command({"import", "--dataset", "flow.csv", "WRONG", "--delimiter", "semicolon",
                        "--decimal", "point"});
  EXPECT_EQ(result->status, 1);
  EXPECT_EQ(result->error,
            "varlen: flow.csv: FLOW, M3/S, MEAN: 2 of its 2 cells with a value read as numbers "
            "only with another delimiter or decimal mark (row 2: \"1120,5\"); say which with "
            "--delimiter and --decimal\n");
  EXPECT_EQ(dir().read("WRONG.HDG"), "");
}

TEST_F(VarlenCommand, ExportsTheExportWithCommasInItsNames) {
  dir().write(
      "zzzzzzzz.dpm",
      "Cars, 1990\r\n 2             1 \r\nGolf, GTI\r\nPOLO\r\nPRICE\r\n 8.2 \r\n 6.1 \r\n");
  const auto result = run_command({"export-csv", "zzzzzzzz.dpm", "cars.csv"});
  ASSERT_EQ(result->status, 0) << result->error;
  EXPECT_EQ(dir().read("cars.csv"), "OBJECT,PRICE\r\n\"Golf, GTI\",8.2\r\nPOLO,6.1\r\n");
  // An ordinary matrix keeps the free-format reader: a quoted name is one item.
  dir().write("CARS.DPM", "Cars\r\n1 1\r\n\"Golf, GTI\"\r\nPRICE\r\n8.2\r\n");
  ASSERT_EQ(run_command({"export-csv", "CARS.DPM", "c.csv"})->status, 0);
  EXPECT_EQ(dir().read("c.csv"), "OBJECT,PRICE\r\n\"Golf, GTI\",8.2\r\n");
}

TEST(VarlenNames, BaseAndFileParts) {
  EXPECT_EQ(base_name("a/b/CARS.csv"), "CARS");
  EXPECT_EQ(base_name("CARS"), "CARS");
  // A leading dot does not start an extension, so the name is kept whole and does not become
  // empty.
  EXPECT_EQ(base_name(".hidden"), ".hidden");
  EXPECT_EQ(file_part("a/b/CARS.csv"), "CARS.csv");
}

}  // namespace
}  // namespace menu
