// The generator of the sample data sets: its statistics, read back as
// statplot reads them, and the committed sample files being what it makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "statplot/data_set.h"
#include "statplot/tests/flow_support.h"
#include "testing/temp_dir.h"

namespace statplot_test {
namespace {

// Runs the generator through the shell and returns the raw status of std::system, 0 on success.
// The two paths stand in single quotes, so they must hold none themselves; the name is not quoted
// and has to be one plain word.
int run_tool(const std::string& csv, const std::string& dir, const std::string& name) {
  const std::string command =
      std::string(STATPLOT_DATASET_TOOL) + " '" + csv + "' '" + dir + "' " + name + " >/dev/null";
  return std::system(command.c_str());
}

TEST(StatplotDatasetTool, ComputesTheStatisticsStatplotReads) {
  testsupport::TempDir dir;
  dir.write("tiny.csv",
            "NAME,\"SIZE, CM\",EMPTY\r\nA,1,\r\nB,2,x\r\nC,3,\r\nD,4,\r\nE,10,\r\n12 KG,,\r\n");
  ASSERT_EQ(run_tool(dir.file("tiny.csv"), dir.path(), "TINY"), 0);

  const statplot::FieldList fields = statplot::read_heading(dir.read("TINY.HDG"));
  EXPECT_EQ(fields.last_field, 2);
  EXPECT_EQ(fields.record_count, 6);
  EXPECT_EQ(fields.headings, (std::vector<std::string>{"NAME", "SIZE, CM", "EMPTY"}));
  // An empty cell becomes NA, so the longest text in each column has two characters and the widths
  // are 2 + 1 = 3. With CR LF a record has 3 * 3 + 2 = 11 bytes.
  EXPECT_EQ(fields.widths, (std::vector<int16_t>{3, 3, 3}));
  EXPECT_EQ(fields.record_length, 11);
  // The first two records are bytes 0 to 21; the sixth starts at 5 * 11 = 55.
  EXPECT_EQ(dir.read("TINY.DAT").substr(0, 22), "A  1  NA \r\nB  2  x  \r\n");
  EXPECT_EQ(dir.read("TINY.DAT").substr(55), "NA NA NA \r\n");  // "12 KG" would read as 12

  // The last field is 2, Y is the size and X the names.
  const auto size = statplot::read_field_statistics(dir.read("TINY.ELS"), 2, 1, 0);
  EXPECT_EQ(size.y.name, "SIZE, CM");
  EXPECT_EQ(size.y.number[1], 5);  // N
  EXPECT_EQ(size.y.number[2], 1);  // not used
  EXPECT_EQ(size.y.maximum(), 10);
  EXPECT_EQ(size.y.minimum(), 1);
  EXPECT_EQ(size.y.range(), 9);
  EXPECT_EQ(size.y.mean(), 4);
  EXPECT_FLOAT_EQ(size.y.standard_deviation(), 3.5355339f);  // sqrt(50 / 4)
  EXPECT_FLOAT_EQ(size.y.skew(), 1.6970563f);                // 5 / 12 * 180 / 12.5^1.5
  EXPECT_EQ(size.x.number[1], 0);                            // the names: no number
}

// A cell counts in the statistics exactly when statplot would use its value.
TEST(StatplotDatasetTool, CountsOnlyWhatStatplotReadsAsTheSameNumber) {
  struct Case {
    const char* cell;
    const char* record_text;
    bool counted;
  };
  const Case cases[] = {
      {"2.5", "2.5", true},  {"-1E2", "-1E2", true}, {".5", ".5", true},    {"+5", "+5", false},
      {"0x1A", "NA", false}, {"-inf", "NA", false},  {"nan", "nan", false}, {"12 kg", "NA", false},
  };
  // A fresh folder for each cell keeps an earlier ONE.DAT from standing in for one the tool did
  // not write.
  for (const Case& c : cases) {
    testsupport::TempDir dir;
    dir.write("one.csv", std::string("V\r\n") + c.cell + "\r\n");
    ASSERT_EQ(run_tool(dir.file("one.csv"), dir.path(), "ONE"), 0) << c.cell;
    const std::string record = dir.read("ONE.DAT");
    // The width leaves a blank after the text, so the first blank marks its end.
    EXPECT_EQ(record.substr(0, record.find(' ')), c.record_text) << c.cell;
    const auto v = statplot::read_field_statistics(dir.read("ONE.ELS"), 0, 0, std::nullopt);
    EXPECT_EQ(v.y.number[1], c.counted ? 1 : 0) << c.cell;  // N
  }
}

TEST(StatplotDatasetTool, TheCommittedSampleFilesAreWhatItMakes) {
  for (const std::string name : {"nile", "longley", "garden"}) {
    testsupport::TempDir dir;
    // The CSV names are lower case and the committed outputs upper case, so the tool gets the name
    // in capitals.
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_EQ(run_tool(std::string(STATPLOT_DATA_DIR) + "/" + name + ".csv", dir.path(), upper), 0);
    for (const char* extension : {".HDG", ".DAT", ".ELS"}) {
      // This compares bytes, line ends included: a change in the tool's output needs the sample
      // files made anew.
      EXPECT_EQ(dir.read(upper + extension),
                read_file(std::string(STATPLOT_DATA_DIR) + "/" + upper + extension))
          << upper << extension;
    }
  }
}

}  // namespace
}  // namespace statplot_test
