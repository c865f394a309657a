// Bringing CSV files in, read back through the programs' own readers.
#include "menu/import.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "package/export_file.h"
#include "permap/data_matrix.h"
#include "permap/run_state.h"
#include "platform/failure.h"
#include "platform/failure_text.h"
#include "statplot/data_set.h"
#include "testing/decimal_comma_locale.h"
#include "testing/table_cases.h"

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

std::string refusal(const std::string& csv, const std::string& title = "T") {
  try {
    matrix_from_csv(csv, title);
  } catch (const ImportError& error) {
    return error.what();
  }
  return "(accepted)";
}

std::string data_set_refusal(const std::string& csv, const CsvDialect& dialect = {}) {
  try {
    import_data_set(csv, dialect);
  } catch (const ImportError& error) {
    return error.what();
  }
  return "(accepted)";
}

// What a pure function gives, or why it refused, as one text to compare.
template <typename F>
std::string outcome(F&& make) {
  try {
    return make();
  } catch (const std::exception& error) {
    return std::string("(refused: ") + error.what() + ")";
  }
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
  std::string twenty_one = "x", row = "A";
  for (int j = 1; j <= 21; ++j) {
    twenty_one += ",V" + std::to_string(j);
    row += ",1";
  }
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
      {"x,\"A\"\"B\"\nO,1\n", "holds a double quote"},
      {"x,V\n" + std::string(256, 'N') + ",1\n", "object name is longer than 255 characters"},
      {fifty_one, "51 objects; permap takes at most 50"},
      {twenty_one + "\n" + row + "\n", "21 variables; permap takes at most 20"},
      {"x,PRICE\n", "no objects"},
      {"x\nA\n", "names no variable"},
      {"", "the file is empty"},
  };
  for (const auto& c : cases) {
    const std::string reason = refusal(c.csv);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.csv << "\ngave: " << reason;
  }
  EXPECT_EQ(read_matrix(matrix_from_csv(fifty, "T")).object_count, 50);
  EXPECT_EQ(read_matrix(matrix_from_csv(twenty_one.substr(0, twenty_one.rfind(',')) + "\n" +
                                            row.substr(0, row.rfind(',')) + "\n",
                                        "T"))
                .variable_count,
            20);
  EXPECT_THROW(matrix_from_csv("x,V\nA,1\n", "a \"title\""), ImportError);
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

TEST(MatrixExport, WritesNamesWithSemicolonsOrTabsSoThatTheCommaIsFoundAgain) {
  // Unquoted, the first line's semicolons or tabs outnumber its commas, and
  // an import that finds the delimiter from the file splits at them.
  const struct {
    std::string csv;
    CsvDialect dialect;
  } cases[] = {
      {"x,\"a;b;c\"\nA,1\n", {}},
      {"x,V\tW\tY\tZ,U\nA,1,2\n", {',', {}}},
      {"x;\"P, Q\";R\tS\tT\tU\n\"A;B\";1,5;2\n", {';', {}}},
  };
  for (const auto& c : cases) {
    const std::string dpm = matrix_from_csv(c.csv, "T", c.dialect);
    EXPECT_EQ(outcome([&] { return matrix_from_csv(csv_from_matrix(dpm), "T"); }), dpm) << c.csv;
  }
  EXPECT_EQ(csv_from_matrix(matrix_from_csv("x,\"a;b;c\",V\tW\n\"A;B\",1,2\n", "T")),
            "OBJECT,\"a;b;c\",\"V\tW\"\r\n\"A;B\",1,2\r\n");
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

TEST(MatrixImport, KeepsTitlesAndNamesWithCommasQuotedAsTheReaderReadsThem) {
  const std::string dpm =
      matrix_from_csv("car,\"PRICE, EUR\"\n\"Golf, GTI\",8.2\nFIESTA,6.1\n", "my,data.csv");
  EXPECT_EQ(dpm.substr(0, dpm.find("\r\n 8.2")),
            "\"my,data.csv\"\r\n 2             1 \r\n\"Golf, GTI\"\r\nFIESTA\r\n\"PRICE, EUR\"");
  const permap::RunState state = read_matrix(dpm);
  EXPECT_EQ(state.data_title, "my,data.csv");
  EXPECT_EQ(state.working.object_names[1], "Golf, GTI");
  EXPECT_EQ(state.working.object_names[2], "FIESTA");
  EXPECT_EQ(state.working.variable_names[1], "PRICE, EUR");
  EXPECT_EQ(state.working.at(2, 1), 6.1f);
  // A title beginning with a blank keeps it.
  EXPECT_EQ(read_matrix(matrix_from_csv("x,V\nA,1\n", " lead")).data_title, " lead");
}

TEST(MatrixImport, RefusesOnlyWhatNoMatrixItemCanHoldSayingWhich) {
  const struct {
    std::string csv, title, reason;
  } cases[] = {
      {"x,V\n\"Golf \"\"GTI\"\"\",1\n", "T",
       "object name \"Golf \"GTI\"\" holds a double quote, which a matrix file cannot keep"},
      {"x,V\n\"two\nlines\",1\n", "T",
       "object name \"two\\nlines\" holds a line end, which a matrix file cannot keep"},
      {"x,V\nA\x1A"
       "B,1\n",
       "T",
       "object name \"A\\x1AB\" holds the end-of-file byte 26 (Ctrl-Z), which would end the "
       "matrix file for every reader"},
      {"x,\"V\x1A\"\nA,1\n", "T", "variable name \"V\\x1A\" holds the end-of-file byte 26"},
      {"x,V\nA,1\n", "say \"hi\".csv", "the title \"say \"hi\".csv\" holds a double quote"},
      {"x,V\nA,1\n", "a\rb", "the title \"a\\rb\" holds a line end"},
  };
  for (const auto& c : cases) {
    const std::string reason = refusal(c.csv, c.title);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.csv << "\ngave: " << reason;
  }
}

TEST(MatrixImport, WritesEachValueSoThatItReadsBackAsTheSameSingle) {
  const std::vector<std::string> cells = {
      "11605818", "16777215", "16777217",        "0.1",          "6.1",           "-2.5",
      "123456.7", "1e-8",     "1.2345678e20",    "3.4028235e38", "-3.4028235e38", "1.17549435e-38",
      "7",        "0",        "-0.000123456789", "0.30000001"};
  std::string csv = "x";
  for (size_t j = 0; j < cells.size(); ++j) csv += ",V" + std::to_string(j);
  csv += "\nA";
  for (const auto& cell : cells) csv += "," + cell;
  const std::string dpm = matrix_from_csv(csv + "\n", "T");
  const permap::RunState state = read_matrix(dpm);
  for (size_t j = 0; j < cells.size(); ++j) {
    float exact = 0;
    std::from_chars(cells[j].data(), cells[j].data() + cells[j].size(), exact);
    EXPECT_EQ(state.working.at(1, static_cast<int>(j) + 1), exact) << cells[j];
  }
  // Every value's text reads back the same in IEEE rounding too, so that a
  // reader outside the package gets the same singles (the seven-digit
  // 3.402824E+38 would be infinity there).
  std::vector<std::string> lines;
  for (size_t at = 0; at < dpm.size();) {
    const size_t end = dpm.find("\r\n", at);
    lines.push_back(dpm.substr(at, end - at));
    at = end + 2;
  }
  for (size_t j = 0; j < cells.size(); ++j) {
    std::string text = lines.at(lines.size() - cells.size() + j);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    float read = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), read);
    float exact = 0;
    std::from_chars(cells[j].data(), cells[j].data() + cells[j].size(), exact);
    EXPECT_TRUE(result.ec == std::errc{} && read == exact) << cells[j] << " written " << text;
  }
  // The shortest text, in the frame of the standard number text.
  EXPECT_NE(dpm.find("\r\n 11605818 \r\n 16777215 \r\n 16777216 \r\n .1 \r\n 6.1 \r\n-2.5 \r\n "
                     "123456.7 \r\n 1E-08 \r\n 1.2345678E+20 \r\n 3.4028235E+38 \r\n"
                     "-3.4028235E+38 \r\n"),
            std::string::npos)
      << dpm;
  // And the CSV written back holds the same values.
  EXPECT_EQ(matrix_from_csv(csv_from_matrix(dpm), "T"), dpm);
  EXPECT_NE(csv_from_matrix(dpm).find("A,11605818,16777215,16777216,0.1,6.1,-2.5,"),
            std::string::npos)
      << csv_from_matrix(dpm);
}

TEST(MatrixImport, TakesADelimiterClosingEveryLineAsSpreadsheetsWriteIt) {
  const std::string closed = matrix_from_csv("car;PRICE;SIZE;\r\nGOLF;8,5;4;\r\nPOLO;6;3;\r\n", "T");
  EXPECT_EQ(closed, matrix_from_csv("car;PRICE;SIZE\r\nGOLF;8,5;4\r\nPOLO;6;3\r\n", "T"));
  EXPECT_EQ(read_matrix(closed).variable_count, 2);
  // A value under no name is still refused.
  EXPECT_NE(refusal("car,PRICE,\nGOLF,8,4\n").find("column 3 has no name"), std::string::npos);
}

TEST(MatrixImport, ReadsNamesAndNumbersAfterAByteOrderMark) {
  const permap::RunState state =
      read_matrix(matrix_from_csv("\xEF\xBB\xBF\"car\";PRICE\nGOLF;8,2\n", "T"));
  EXPECT_EQ(state.working.variable_names[1], "PRICE");
  EXPECT_EQ(state.working.at(1, 1), 8.2f);
}

TEST(MatrixImport, TakesTheDelimiterAndDecimalMarkItIsGiven) {
  // The header's commas mislead the guess: semicolons separate the cells.
  const std::string csv = "car;PRICE, EUR;SIZE, M, CM\nGOLF;8,5;4,2\n";
  EXPECT_NE(refusal(csv).find("row 2 (GOLF;8), column 2 (EUR;SIZE): \"5;4\" is not a number "
                              "(another delimiter or decimal mark? see --delimiter and --decimal)"),
            std::string::npos)
      << refusal(csv);
  const permap::RunState state = read_matrix(matrix_from_csv(csv, "T", {';', ','}));
  EXPECT_EQ(state.working.variable_names[2], "SIZE, M, CM");
  EXPECT_EQ(state.working.at(1, 1), 8.5f);
  EXPECT_EQ(state.working.at(1, 2), 4.2f);
  // A decimal comma in a comma file's quoted cells; a point in a semicolon file.
  EXPECT_EQ(read_matrix(matrix_from_csv("x,V\nA,\"2,5\"\n", "T", {{}, ','})).working.at(1, 1),
            2.5f);
  EXPECT_EQ(refusal("x;V\nA;2,5\n"), "(accepted)");
  const std::string point = outcome([] { return matrix_from_csv("x;V\nA;2,5\n", "T", {{}, '.'}); });
  EXPECT_NE(point.find("\"2,5\" is not a number (another delimiter or decimal mark?"),
            std::string::npos)
      << point;
}

TEST(ImportMessages, ShowAHugeOrBinaryCellShortAndPlain) {
  const std::string huge(10 * 1024 * 1024, 'x');
  const std::string reason = refusal("x,PRICE\nFORD," + huge + "\n");
  EXPECT_EQ(reason,
            "row 2 (FORD), column 2 (PRICE): \"" + std::string(40, 'x') + "...\" is not a number");
  EXPECT_EQ(refusal(std::string("x,PRICE\nFO\tRD,a") + '\0' + "b\x7F\n"),
            "row 2 (FO\\tRD), column 2 (PRICE): \"a\\x00b\\x7F\" is not a number");
  const std::string set = data_set_refusal("V\n" + std::string(40000, '1') + "\n");
  EXPECT_LT(set.size(), 200u) << set.substr(0, 300);
}

TEST(ImportMessages, TextIsCutAtFortyCharactersNeverInsideAUtf8Character) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {std::string(40, 'a'), std::string(40, 'a')},
      {std::string(41, 'a'), std::string(40, 'a') + "..."},
      {std::string(38, 'a') + "\xC3\xAB"
                              "b",
       std::string(38, 'a') + "\xC3\xAB"
                              "b"},
      {std::string(40, 'a') + "\xC3\xAB", std::string(40, 'a') + "..."},
      {std::string(39, 'a') + "\xC3\xAB"
                              "b",
       std::string(39, 'a') + "\xC3\xAB"
                              "..."},
      {std::string("\0\t\r\n\x1A", 5), "\\x00\\t\\r\\n\\x1A"},
      {std::string(20, '\0'), "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00..."},
      {"\x80\x80", "\x80\x80"},
  };
  testkit::for_each_case(
      cases, [](const auto& c) { return c.first; },
      [](const auto& c) { EXPECT_EQ(platform::text_for_message(c.first), c.second); });
}

TEST(DataSetImport, ReadsSemicolonFilesWithDecimalCommasAndSaysWhatWasMissing) {
  const ImportedDataSet imported =
      import_data_set("YEAR;FLOW\n1871;1120,5\n1872;1160\n1873;963,25\n1874;\n");
  EXPECT_EQ(imported.files.records,
            "1871 1120.5 \r\n1872 1160   \r\n1873 963.25 \r\n1874 NA     \r\n");
  const auto flow = statplot::read_field_statistics(imported.files.statistics, 1, 1, std::nullopt);
  EXPECT_EQ(flow.y.number[1], 3);  // N
  EXPECT_EQ(flow.y.number[2], 1);  // missing
  EXPECT_FLOAT_EQ(flow.y.mean(), (1120.5f + 1160 + 963.25f) / 3);
  EXPECT_EQ(imported.notes, std::vector<std::string>{"FLOW: 3 numbers, 1 missing (row 5)"});
}

TEST(DataSetImport, TakesWhatSpreadsheetsWriteAtTheEdgesOfAFile) {
  const struct {
    std::string csv, records;
  } cases[] = {
      // A delimiter closing every line: no third field.
      {"a,b,\n1,2,\n3,4,\n", "1 2 \r\n3 4 \r\n"},
      {"a;b;\r\n1,5;2;\r\n", "1.5 2 \r\n"},
      // A plus sign is a number's sign; two signs make no number.
      {"a,b\n+3,-2\n+.5,1\n", "3  -2 \r\n.5 1  \r\n"},
      // The end-of-file byte a DOS program wrote after the last line.
      {"a,b\n1,2\n\x1A", "1 2 \r\n"},
  };
  EXPECT_EQ(import_data_set("a,b\n+-5,1\n2,2\n").notes,
            std::vector<std::string>{"a: 1 number, 1 text (row 2)"});
  for (const auto& c : cases) {
    const ImportedDataSet imported = import_data_set(c.csv);
    EXPECT_EQ(imported.files.records, c.records) << c.csv;
    EXPECT_EQ(statplot::read_heading(imported.files.heading).headings.size(), 2u) << c.csv;
    EXPECT_TRUE(imported.notes.empty()) << c.csv;
  }
}

TEST(DataSetImport, RefusesWhatNoDataSetCanMeanNamingTheRowAsTheFileCountsIt) {
  const struct {
    std::string csv, refusal;
  } cases[] = {
      {"a,b\n1,2\n\n3,4,5\n",
       "row 4 has 3 cells for 2 fields (another delimiter or decimal mark? see --delimiter and "
       "--decimal)"},
      // One column of numbers with decimal commas: the commas split them.
      {"a\n1,5\n2,5\n",
       "row 2 has 2 cells for 1 fields (another delimiter or decimal mark? see --delimiter and "
       "--decimal)"},
      {"a,,b\n1,2,3\n", "column 2 has no name"},
      {"a,b,\n1,2,3\n", "column 3 has no name"},
      {"a,b\n", "the file has its heading row but no rows of data"},
  };
  for (const auto& c : cases) EXPECT_EQ(data_set_refusal(c.csv), c.refusal) << c.csv;
}

TEST(DataSetImport, DropsAByteOrderMarkBeforeTheFirstFieldName) {
  const statplot::DataSetFiles files = data_set_from_csv("\xEF\xBB\xBFx,V\n1,2\n");
  EXPECT_EQ(statplot::read_heading(files.heading).headings, (std::vector<std::string>{"x", "V"}));
  EXPECT_EQ(files.statistics.substr(files.statistics.find("\r\n") + 2, 2), "x,");
}

TEST(DataSetImport, EndsWithALineForEachFieldWithMissingOrTextCells) {
  std::string many = "ID,SCORE\n";
  for (int r = 2; r <= 20; ++r) {
    const bool gap = r <= 4 || r == 6 || r == 8 || r >= 17;
    many += std::to_string(r) + "," + (gap ? "" : "5") + "\n";
  }
  const struct {
    std::string csv;
    std::vector<std::string> notes;
  } cases[] = {
      {"A,B\n1,2\n3,4\n", {}},
      {"NAME,SIZE\nAPPLE,3\nPEAR,NA\nFIG,big\nKIWI,12kg\n",
       {"NAME: 0 numbers, 4 text (rows 2-5)",
        "SIZE: 1 number, 1 missing (row 3), 2 text (rows 4-5)"}},
      {many, {"SCORE: 10 numbers, 9 missing (rows 2-4, 6, 8 and 4 more)"}},
      // Blank lines are left out but counted, as a spreadsheet numbers its rows.
      {"A,B\n\n1,\n\n\n2,N/A\n", {"B: 0 numbers, 2 missing (rows 3, 6)"}},
      {"A,B\n1,.\n2,-\n3,?\n4,NaN\n5\n", {"B: 0 numbers, 5 missing (rows 2-6)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(import_data_set(c.csv).notes, c.notes) << c.csv;
}

TEST(DataSetImport, RefusesAFieldThatReadsAsNumbersOnlyInAnotherDialect) {
  const std::string nile = "YEAR;FLOW\n1871;1120,5\n1872;1160\n1873;963,25\n1874;\n";
  const struct {
    std::string csv;
    CsvDialect dialect;
    std::string reason;
  } cases[] = {
      {nile,
       {{}, '.'},
       "FLOW: 2 of its 3 cells with a value read as numbers only with another delimiter or "
       "decimal mark (row 2: \"1120,5\"); say which with --delimiter and --decimal"},
      {"A\tB\n1,5\t2\n2,5\t3\n", {}, "A: 2 of its 2 cells"},
      {"A;B\n1;1.120,5\n2;2.000,25\n", {}, "B: 2 of its 2 cells"},
      {"A,B\n1,\"1,120.5\"\n2,\"3,000\"\n", {}, "B: 2 of its 2 cells"},
      {"A B,C\n1;2,3\n3;4,5\n", {}, "A B: 2 of its 2 cells"},
  };
  for (const auto& c : cases) {
    const std::string reason = data_set_refusal(c.csv, c.dialect);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.csv << "\ngave: " << reason;
  }
  // Text that only looks like numbers at a glance stays text.
  for (const std::string text : {"DAY;V\n01.02.1871;1\n02.02.1871;2\n",
                                 "DAY,V\n1871-01-01,1\n1871-01-02,2\n", "T,V\n12:30,1\n13:45,2\n"})
    EXPECT_EQ(data_set_refusal(text), "(accepted)") << text;
  EXPECT_EQ(data_set_refusal(nile), "(accepted)");
}

TEST(DataSetImport, RefusesAFieldStatplotCouldNotReadAsSinglesNamingItAndTheValue) {
  const struct {
    std::string csv, reason;
  } cases[] = {
      {"ID,V\n1,1e20\n2,2\n",
       "field 2 (V): its sum of squares 1e+40 is beyond the single-precision range"},
      {"ID,V\n1,1e20\n2,2\n", "its largest value is 1e20"},
      {"ID,V\n1,3e19\n", "field 2 (V): its sum of squares"},
      {"ID,V\n1,4e38\n", "field 2 (V): the value 4e38 is beyond the single-precision range"},
      {"ID,V\n1,1e400\n", "field 2 (V): the value 1e400 is beyond"},
      {"ID,V\n1,-2e200\n", "the value -2e200 is beyond"},
  };
  for (const auto& c : cases) {
    const std::string reason = data_set_refusal(c.csv);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.csv << "\ngave: " << reason;
  }
  // Up to the range, statplot reads every statistic of the set.
  for (const std::string csv : {"V\n1e19\n-1e19\n", "V\n1e-30\n2e-30\n", "V\n1e-400\n1\n"}) {
    const statplot::DataSetFiles files = data_set_from_csv(csv);
    EXPECT_NO_THROW(statplot::read_field_statistics(files.statistics, 0, 0, std::nullopt)) << csv;
  }
}

TEST(ExportFile, ReadsTheExportLineByLineSoNamesKeepTheirCommas) {
  const std::string bytes =
      "Cars, 1990\r\n 2             2 \r\nGolf, GTI\r\nPOLO\r\nPRICE, EUR\r\nSIZE\r\n"
      " 8.2 \r\n 4 \r\n 6.1 \r\n-3 \r\n";
  const package::MatrixData m = package::read_export(bytes);
  EXPECT_EQ(m.title, "Cars, 1990");
  EXPECT_EQ(m.objects, (std::vector<std::string>{"Golf, GTI", "POLO"}));
  EXPECT_EQ(m.variables, (std::vector<std::string>{"PRICE, EUR", "SIZE"}));
  EXPECT_EQ(m.values, (std::vector<std::vector<float>>{{8.2f, 4}, {6.1f, -3}}));
  EXPECT_EQ(csv_from_matrix(bytes, MatrixFile::kExport),
            "OBJECT,\"PRICE, EUR\",SIZE\r\n\"Golf, GTI\",8.2,4\r\nPOLO,6.1,-3\r\n");
  // What permap's own export writer writes reads back whole.
  permap::RunState state = read_matrix(matrix_from_csv(
      "x,\"PRICE, EUR\"\n\"Golf, GTI\",11605818\n\"Polo, 1.4\",1.5\n", "Cars, 1990"));
  state.selected_object_count = 2;
  state.export_variable_count = 1;
  const package::MatrixData back = package::read_export(permap::subset_file_text(state));
  EXPECT_EQ(back.title, "Cars, 1990");
  EXPECT_EQ(back.objects, (std::vector<std::string>{"Golf, GTI", "Polo, 1.4"}));
  EXPECT_EQ(back.variables, std::vector<std::string>{"PRICE, EUR"});
  // Values may be broken into lines any way; line ends of any kind.
  EXPECT_EQ(package::read_export("T\n1,2\nA\nV1\nV2\n1 2\n").values,
            (std::vector<std::vector<float>>{{1, 2}}));
  EXPECT_EQ(package::read_export("T\r\n0 0\r\n").objects.size(), 0u);
}

TEST(ExportFile, FailsAsPermapsReaderDoes) {
  const struct {
    std::string bytes;
    int16_t code;
  } cases[] = {
      {"", platform::kInputPastEnd},
      {"T\r\n", platform::kInputPastEnd},
      {"T\r\n2 1\r\nA\r\n", platform::kInputPastEnd},
      {"T\r\n1 1\r\nA\r\nV\r\n", platform::kInputPastEnd},
      {"T\r\n1 1\r\nA\x1A\r\nV\r\n1\r\n", platform::kInputPastEnd},
      {"T\r\n51 1\r\n", platform::kSubscriptOutOfRange},
      {"T\r\n1 21\r\n", platform::kSubscriptOutOfRange},
      {"T\r\n-1 1\r\n", platform::kSubscriptOutOfRange},
      {"T\r\n99999 1\r\n", platform::kOverflow},
      {"T\r\n1 1\r\nA\r\nV\r\n1e39\r\n", platform::kOverflow},
  };
  for (const auto& c : cases) {
    int16_t code = 0;
    try {
      package::read_export(c.bytes);
    } catch (const platform::Failure& failure) {
      code = failure.code();
    }
    EXPECT_EQ(code, c.code) << c.bytes;
  }
  EXPECT_TRUE(package::is_export_file("zzzzzzzz.dpm"));
  EXPECT_TRUE(package::is_export_file("some/where/ZZZZZZZZ.DPM"));
  EXPECT_FALSE(package::is_export_file("CARS.DPM"));
  EXPECT_FALSE(package::is_export_file("zzzzzzzz.dpm.bak"));
}

// Every number in the files the same under a decimal-comma locale as under C.
TEST(ImportUnderADecimalCommaLocale, GivesTheSameBytesAsUnderC) {
  const std::vector<std::function<std::string()>> outputs = {
      [] { return matrix_from_csv("car,PRICE,COMFORT\nFIESTA,6.1,6.8\nGOLF,8.2,-1E2\n", "T"); },
      [] { return matrix_from_csv("car;PRICE\nFIESTA;6,1\nGOLF;11605818\n", "T"); },
      [] {
        const statplot::DataSetFiles f =
            data_set_from_csv("NAME,SIZE,W\nA,1.5,2\nB,2.25,3\nC,x,4.125\n");
        return f.heading + f.records + f.statistics;
      },
      [] {
        const statplot::DataSetFiles f = data_set_from_csv("YEAR;FLOW\n1871;1120,5\n1872;963,25\n");
        return f.heading + f.records + f.statistics;
      },
      [] { return csv_from_matrix("T\r\n1 2\r\nA\r\nP\r\nQ\r\n 6.8 \r\n-.25 \r\n"); },
      [] {
        return csv_from_matrix("T\r\n1 2\r\nA\r\nP\r\nQ\r\n 6.8 \r\n-.25 \r\n",
                               MatrixFile::kExport);
      },
  };
  std::vector<std::string> under_c;
  for (const auto& make : outputs) under_c.push_back(outcome(make));
  EXPECT_NE(under_c[0].find(" 6.1 \r\n 6.8 \r\n"), std::string::npos) << under_c[0];
  EXPECT_NE(under_c[2].find("SIZE,2,1,3.75,"), std::string::npos) << under_c[2];
  EXPECT_EQ(under_c[4], "OBJECT,P,Q\r\nA,6.8,-0.25\r\n");
  EXPECT_EQ(under_c[5], under_c[4]);
  testkit::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active());
  for (size_t i = 0; i < outputs.size(); ++i) EXPECT_EQ(outcome(outputs[i]), under_c[i]) << i;
}

TEST(DataSetName, TheOfferForAFileIsANameTheImportTakes) {
  const struct {
    std::string typed, offered;
  } cases[] = {
      {"cars.csv", "CARS"},
      {"../exports/Nile flow.csv", "NILE_FLOW"},
      {"M\x81ller daten-2024.v1.csv", "M_LLER_DATEN-2024_V1"},  // the page's u with diaeresis
      {"noext", "NOEXT"},
      {".csv", "_CSV"},
      {"\x81\x81.csv", ""},
      {std::string(40, 'a') + ".csv", std::string(32, 'A')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(offered_data_set_name(c.typed), c.offered) << c.typed;
    if (!c.offered.empty()) {
      EXPECT_NO_THROW(check_data_set_name(c.offered)) << c.typed;
    }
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
