// varlen's import and export commands, run in a fresh folder.
#include "menu/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "permap/data_matrix.h"
#include "permap/run_state.h"
#include "statplot/data_set.h"
#include "testing/temp_dir.h"

namespace menu {
namespace {

using Args = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so each one has its own folder; relative
// names such as "gap.csv" are looked up there.
class VarlenCommand : public ::testing::Test {
 protected:
  testsupport::InTempDir here_;
  const testsupport::TempDir& dir() const { return here_.dir(); }
};

// nullopt is what sends main() on to the menu: without arguments in the current folder, with one
// argument in the folder it names.
TEST_F(VarlenCommand, ArgumentsForTheMenuRunNoCommand) {
  EXPECT_EQ(run_command({}), std::nullopt);
  EXPECT_EQ(run_command({"/some/folder"}), std::nullopt);
}

// Status 2 means the arguments were not understood; a well-formed command that cannot be carried
// out gives 1, as a later test shows.
TEST_F(VarlenCommand, BadUsageGivesStatusTwoWithTheUsage) {
  // Among the cases, --title is refused for a data set and without a value, --matrix and --dataset
  // exclude each other, and two plain words are not taken for a folder.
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
      {"--bogus"},
      {"a", "b"},
  };
  for (const auto& args : cases) {
    const auto result = run_command(args);
    // Ends the test here if there is no result, as the lines below dereference it.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 2) << args[0];
    EXPECT_NE(result->error.find("usage: varlen"), std::string::npos);
  }
}

TEST_F(VarlenCommand, ImportsAMatrixTitledByTheFileUnlessTitled) {
  dir().write("cars.csv", "car,PRICE\nFIESTA,6.1\nGOLF,8.2\n");
  // Both passes write CARS.DPM, so the second also shows that an import replaces an existing
  // matrix.
  for (const bool titled : {false, true}) {
    Args args{"import", "--matrix", dir().file("cars.csv"), "CARS"};
    if (titled) args.insert(args.end(), {"--title", "Small cars"});
    const auto result = run_command(args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0) << result->error;
    EXPECT_EQ(result->output, "CARS.DPM written\n");
    permap::RunState state;
    state.data_set_name = "CARS";
    permap::read_data_matrix(state);
    // Without --title the title is the file's name alone, although the command was given the full
    // path.
    EXPECT_EQ(state.data_title, titled ? "Small cars" : "cars.csv");
    EXPECT_EQ(state.object_count, 2);
  }
}

TEST_F(VarlenCommand, RefusesInOneLineAndWritesNothing) {
  // The last comma leaves SIZE empty for FORD. The expected message counts the heading as row 1,
  // so the gap is in row 2, column 3.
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
       "varlen: the name \"a.b\" may hold only "
       "letters, digits, '_' and '-' (the extension is "
       "added)\n"},
      {{"export-csv", "NONE.DPM"}, "varlen: cannot read NONE.DPM: no such file\n"},
  };
  for (const auto& c : cases) {
    const auto result = run_command(c.args);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 1);
    EXPECT_EQ(result->error, c.reason);
    EXPECT_EQ(result->output, "");
  }
  // The refused import must not leave a matrix behind, not even a partial one.
  EXPECT_EQ(dir().read("GAP.DPM"), "");
}

TEST_F(VarlenCommand, ImportsADataSetStatplotReads) {
  // Separated by tabs despite the .csv name, and the second record has no YIELD. A data set
  // accepts the gap that a matrix import refuses.
  dir().write("g.csv", "PLOT\tYIELD\n1\t2.5\n2\t\n");
  const auto result = run_command({"import", "--dataset", "g.csv", "GARDEN"});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 0) << result->error;
  EXPECT_EQ(result->output, "GARDEN.HDG, GARDEN.DAT and GARDEN.ELS written\n");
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
