// Bringing CSV files in, read back through the programs' own readers.
#include "menu/import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "permap/data_matrix.h"
#include "permap/run_state.h"
#include "statplot/data_set.h"

namespace menu {
namespace {

// Feeds short CSV texts to the importers and checks what comes out, either by parsing it with
// permap's and statplot's own readers or by comparing bytes. The matrix tests pass the converted
// text to read_matrix; refused inputs go through refusal, which turns the ImportError into text
// that can be searched. The export test closes the loop by importing its own CSV again. The tests
// share no state and can run in any order; the sample data set test is the one that reads files
// from disk.
permap::RunState read_matrix(const std::string& dpm) {
  permap::RunState state;
  permap::parse_data_matrix(state, dpm);
  return state;
}

// Binary mode keeps every CR LF as stored, which the byte comparisons need. A file that cannot be
// opened gives an empty string, not an error, so it shows up as a mismatch in the caller.
std::string read_test_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Catches ImportError alone, so an exception of another type escapes and fails the test. Accepted
// input gives "(accepted)", which contains none of the expected reasons and is therefore reported
// as a mismatch.
std::string refusal(const std::string& csv) {
  try {
    matrix_from_csv(csv, "T");
  } catch (const ImportError& error) {
    return error.what();
  }
  return "(accepted)";
}

TEST(MatrixImport, GivesTheMatrixPermapReads) {
  // One input mixes quoted and bare fields, blanks around a number, and an exponent: " 8.2 " must
  // read as 8.2 and -1E2 as -100. The heading has three fields but two variables, since the first
  // one stands over the object names.
  const std::string dpm = matrix_from_csv(
      "car,PRICE,\"COMFORT\"\r\nFIESTA,6.1,6.8\r\n\"GOLF GTI\", 8.2 ,-1E2\r\n", "cars.csv");
  const permap::RunState state = read_matrix(dpm);
  EXPECT_EQ(state.data_title, "cars.csv");
  ASSERT_EQ(state.object_count, 2);
  ASSERT_EQ(state.variable_count, 2);
  // Objects and variables count from 1 in the working matrix, so at(2, 1) is GOLF GTI's PRICE.
  EXPECT_EQ(state.working.object_names[1], "FIESTA");
  EXPECT_EQ(state.working.object_names[2], "GOLF GTI");
  EXPECT_EQ(state.working.variable_names[1], "PRICE");
  EXPECT_EQ(state.working.variable_names[2], "COMFORT");
  EXPECT_FLOAT_EQ(state.working.at(1, 1), 6.1f);
  EXPECT_FLOAT_EQ(state.working.at(1, 2), 6.8f);
  EXPECT_FLOAT_EQ(state.working.at(2, 1), 8.2f);
  EXPECT_FLOAT_EQ(state.working.at(2, 2), -100.0f);
}

TEST(MatrixImport, ReadsSemicolonFilesWithDecimalCommas) {
  // With semicolons between the fields the comma is a decimal sign: ONE;1,5;2 holds the two values
  // 1.5 and 2. Line ends are a bare LF here, unlike the CR LF above.
  const permap::RunState state =
      read_matrix(matrix_from_csv("x;A;B\nONE;1,5;2\nTWO;3;0,25\n", "T"));
  EXPECT_FLOAT_EQ(state.working.at(1, 1), 1.5f);
  EXPECT_FLOAT_EQ(state.working.at(2, 2), 0.25f);
}

TEST(MatrixImport, RefusesWhatPermapWouldMisreadNamingTheCell) {
  std::string fifty_one = "x,V\n", fifty = "x,V\n";
  for (int i = 1; i <= 51; ++i) fifty_one += "O" + std::to_string(i) + ",1\n";
  for (int i = 1; i <= 50; ++i) fifty += "O" + std::to_string(i) + ",1\n";
  // Heading and data row grow together, so the number of variables is the one thing wrong with
  // this matrix.
  std::string twenty_one = "x", row = "A";
  for (int j = 1; j <= 21; ++j) {
    twenty_one += ",V" + std::to_string(j);
    row += ",1";
  }
  // Rows and columns in the reasons count as in the CSV, with the heading as row 1 and the object
  // names as column 1. FORD's empty last field is thus row 2, column 3.
  const struct {
    std::string csv;
    std::string reason;
  } cases[] = {
      {"x,PRICE,SIZE\nFORD,1,\nFIAT,2,3\n", "row 2 (FORD), column 3 (SIZE): missing value"},
      {"x,PRICE,SIZE\nFORD,1,2\nFIAT,NA,3\n", "row 3 (FIAT), column 2 (PRICE): missing value"},
      {"x,PRICE\nFORD,cheap\n", "row 2 (FORD), column 2 (PRICE): \"cheap\" is not a number"},
      {"x,PRICE\nFORD,12 kg\n", "\"12 kg\" is not a number"},
      {"x,PRICE\nFORD,0x1A\n", "\"0x1A\" is not a number"},
      {"x,PRICE\nFORD,inf\n", "\"inf\" is not a number"},
      {"x,ANGLE\nFORD,9E+99\n", "row 2 (FORD), column 2 (ANGLE): 9E+99 is too large"},
      {"x,PRICE\nFORD,1,2\n", "row 2 (FORD) has 2 values for 1 variables"},
      {"x,PRICE\n,1\n", "row 2 has no object name"},
      {"x,,B\nA,1,2\n", "column 2 has no name"},
      {"x,\"A,B\"\nO,1\n", "holds a comma"},
      {"x,V\n" + std::string(256, 'N') + ",1\n", "object name is longer than 255 characters"},
      {fifty_one, "51 objects; permap takes at most 50"},
      {twenty_one + "\n" + row + "\n", "21 variables; permap takes at most 20"},
      {"x,PRICE\n", "no objects"},
      {"x\nA\n", "names no variable"},
      {"", "the file is empty"},
  };
  for (const auto& c : cases) {
    const std::string reason = refusal(c.csv);
    // Searches for a part of the message, so a case need only give the words that tell its reason.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.csv << "\ngave: " << reason;
  }
  EXPECT_EQ(read_matrix(matrix_from_csv(fifty, "T")).object_count, 50);
  // Cutting both lines at their last comma drops V21 and its value, which leaves 20 names over 20
  // values: the largest width still accepted, as 50 objects is the largest height.
  EXPECT_EQ(read_matrix(matrix_from_csv(twenty_one.substr(0, twenty_one.rfind(',')) + "\n" +
                                            row.substr(0, row.rfind(',')) + "\n",
                                        "T"))
                .variable_count,
            20);
  // The data is fine here; the comma in the title alone causes the refusal.
  EXPECT_THROW(matrix_from_csv("x,V\nA,1\n", "a, title"), ImportError);
}

TEST(MatrixExport, WritesTheMatrixAsCsvThatImportsBackTheSame) {
  const std::string dpm = matrix_from_csv("x,P,Q\nA,6.1,-0.5\n\"B C\",1E+10,7\n", "Round trip");
  const std::string csv = csv_from_matrix(dpm);
  // The corner field becomes OBJECT whatever the CSV had there (x in this case), B C loses quotes
  // it does not need, and 1E+10 comes back as 1e+10. The second import must still give the same
  // matrix file byte for byte.
  EXPECT_EQ(csv, "OBJECT,P,Q\r\nA,6.1,-0.5\r\nB C,1e+10,7\r\n");
  EXPECT_EQ(matrix_from_csv(csv, "Round trip"), dpm);
}

TEST(MatrixExport, RefusesAMatrixFileThatEndsEarly) {
  // The size line promises 2 by 2, so four numbers, but three follow.
  EXPECT_THROW(csv_from_matrix("Title\r\n2 2\r\nA\r\nB\r\nX\r\nY\r\n1 2 3\r\n"), ImportError);
}

TEST(DataSetImport, KeepsMissingCellsAsStatplotSkipsThem) {
  const statplot::DataSetFiles files = data_set_from_csv("NAME;SIZE\nA;1\nB;\nC;x\n\n");
  const statplot::FieldList fields = statplot::read_heading(files.heading);
  // The blank line at the end of the CSV adds no record.
  EXPECT_EQ(fields.record_count, 3);
  EXPECT_EQ(fields.headings, (std::vector<std::string>{"NAME", "SIZE"}));
  // The empty cell is written as NA, while the text x stays in the record as it was.
  EXPECT_EQ(files.records, "A 1  \r\nB NA \r\nC x  \r\n");
  const auto size = statplot::read_field_statistics(files.statistics, 1, 1, std::nullopt);
  // A's 1 is the one number in SIZE; B's empty cell and C's x both count as missing.
  EXPECT_EQ(size.y.number[1], 1);  // N
  EXPECT_EQ(size.y.number[2], 2);  // missing
}

TEST(DataSetImport, MakesTheSampleDataSetsWeShip) {
  for (const std::string name : {"nile", "longley", "garden"}) {
    std::string upper = name;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string folder = std::string(VARLEN_DATA_DIR) + "/statplot/";
    const statplot::DataSetFiles files = data_set_from_csv(read_test_file(folder + name + ".csv"));
    // Compared byte for byte, so a change to the output format needs the sample files rewritten
    // along with it.
    EXPECT_EQ(files.heading, read_test_file(folder + upper + ".HDG")) << name;
    EXPECT_EQ(files.records, read_test_file(folder + upper + ".DAT")) << name;
    EXPECT_EQ(files.statistics, read_test_file(folder + upper + ".ELS")) << name;
  }
}

TEST(DataSetName, TakesLettersDigitsUnderscoreAndDash) {
  for (const char* good : {"CARS", "my_data-2", "A"}) EXPECT_NO_THROW(check_data_set_name(good));
  for (const char* bad : {"", "a.b", "a/b", "a b", "a,b", "ÄB"})
    EXPECT_THROW(check_data_set_name(bad), ImportError) << bad;
  // Each letter is allowed, so the length of 33 alone causes the refusal.
  EXPECT_THROW(check_data_set_name(std::string(33, 'A')), ImportError);
}

}  // namespace
}  // namespace menu
