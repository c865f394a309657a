// CSV text as spreadsheets and R write it.
#include "menu/csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "testing/decimal_comma_locale.h"

namespace menu {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// In "x,y,z";b the quoted commas do not count, so one semicolon wins. Later lines have no say, as
// in a;b;c followed by 1,2,3,4, and text without a delimiter falls back to the comma.
TEST(Csv, TakesTheDelimiterThatTheFirstLineUsesMostOutsideQuotes) {
  const struct {
    const char* text;
    char delimiter;
  } cases[] = {
      {"a,b,c\n1;2", ','}, {"a;b;c\n1,2,3,4", ';'}, {"a\tb\n", '\t'}, {"\"x,y,z\";b\n", ';'},
      {"single\n", ','},   {"a;b,c;d\n", ';'},      {"", ','},
  };
  for (const auto& c : cases) EXPECT_EQ(detect_delimiter(c.text), c.delimiter) << c.text;
}

// Lines that are empty or hold just blanks are dropped, but a line with a lone comma is a row of
// two empty cells. With a semicolon as delimiter, 1,5 stays one cell.
TEST(Csv, ReadsQuotedCellsDoubledQuotesLineEndsAndSkipsBlankLines) {
  const struct {
    const char* text;
    Rows rows;
  } cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
      {"\"x, y\",\"say \"\"hi\"\"\"\n", {{"x, y", "say \"hi\""}}},
      {"\"two\nlines\",b\n", {{"two\nlines", "b"}}},
      {"a,b\n\n   \n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"a;b\n1,5;2\n", {{"a", "b"}, {"1,5", "2"}}},
      {"a,,c\n,\n", {{"a", "", "c"}, {"", ""}}},
      {"a\tb c\n", {{"a", "b c"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_csv(c.text).rows, c.rows) << c.text;
}

TEST(Csv, RefusesAQuoteLeftOpen) {
  // The open quote takes in the line end and the rest of the text, so the reader throws and does
  // not return one overlong cell.
  EXPECT_THROW(read_csv("a,\"b\n1,2\n"), ImportError);
}

// What must be quoted depends on the delimiter in use: a,b needs quotes with a comma but not with
// a semicolon. A leading blank is quoted as well.
TEST(Csv, QuotesACellOnlyWhenItMust) {
  const struct {
    const char* cell;
    char delimiter;
    const char* written;
  } cases[] = {
      {"plain", ',', "plain"},
      {"a,b", ',', "\"a,b\""},
      {"a,b", ';', "a,b"},
      {"a;b", ';', "\"a;b\""},
      {"say \"x\"", ',', "\"say \"\"x\"\"\""},
      {" lead", ',', "\" lead\""},
      {"two\nlines", ',', "\"two\nlines\""},
      {"", ',', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(csv_cell(c.cell, c.delimiter), c.written) << c.cell;
  // What the writer writes, the reader reads back.
  const std::vector<std::string> row{"a,b", "say \"x\"", " lead", "two\nlines", ""};
  EXPECT_EQ(read_csv(csv_row(row)).rows, Rows{row});
}

TEST(Csv, DropsAByteOrderMarkAndNumbersRowsAsTheFileHasThem) {
  const CsvTable table = read_csv("\xEF\xBB\xBFname;V\n\nA;1\n\"B\nC\";2\n   \nD;3");
  EXPECT_EQ(table.delimiter, ';');
  EXPECT_EQ(table.decimal, ',');
  EXPECT_EQ(table.rows, (Rows{{"name", "V"}, {"A", "1"}, {"B\nC", "2"}, {"D", "3"}}));
  EXPECT_EQ(table.row_numbers, (std::vector<size_t>{1, 3, 4, 6}));
  EXPECT_EQ(read_csv("\xEF\xBB\xBF\"x\",y\n").rows, (Rows{{"x", "y"}}));
}

TEST(Csv, TakesTheDelimiterAndDecimalMarkItIsGiven) {
  const struct {
    const char* text;
    CsvDialect dialect;
    char delimiter, decimal;
  } cases[] = {
      {"a,b;c\n", {}, ',', '.'},      {"a;b\n", {}, ';', ','},
      {"a\tb\n", {}, '\t', '.'},      {"a,b;c\n", {';', {}}, ';', ','},
      {"a;b\n", {{}, '.'}, ';', '.'}, {"a,b\n", {'\t', ','}, '\t', ','},
  };
  for (const auto& c : cases) {
    const CsvTable table = read_csv(c.text, c.dialect);
    EXPECT_EQ(table.delimiter, c.delimiter) << c.text;
    EXPECT_EQ(table.decimal, c.decimal) << c.text;
  }
}

TEST(Csv, ReadsNumbersInTheCFormWhateverTheLocale) {
  const struct {
    const char* cell;
    std::optional<double> value;
  } cases[] = {
      {"6.1", 6.1},
      {"-2.5", -2.5},
      {"+7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"1E2", 100},
      {"-1e-3", -0.001},
      {"1e-400", 0},
      {"1e400", INFINITY},
      {"-1e400", -INFINITY},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1,5", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1A", std::nullopt},
      {"12 kg", std::nullopt},
      {"1.2.3", std::nullopt},
      {"++1", std::nullopt},
      {"1e", std::nullopt},
  };
  const auto check = [&] {
    for (const auto& c : cases) EXPECT_EQ(number_cell(c.cell), c.value) << c.cell;
  };
  check();
  testkit::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active());
  check();
  EXPECT_EQ(with_decimal_point("1120,5", ','), "1120.5");
  EXPECT_EQ(with_decimal_point("1120,5", '.'), "1120,5");
  EXPECT_EQ(with_decimal_point("1.120,5", ','), "1.120,5");
  EXPECT_EQ(with_decimal_point("1,2,3", ','), "1,2,3");
}

TEST(Csv, TellsCellsThatAreNumbersOnlyInAnotherDialect) {
  const CsvTable point = read_csv("a,b\n");
  const CsvTable comma = read_csv("a;b\n");
  const struct {
    const char* cell;
    const CsvTable& table;
    bool other;
  } cases[] = {
      {"1,5", point, true},      {"1.120,5", point, true},     {"1,120.5", point, true},
      {"1;2", point, true},      {"3\t4,5", point, true},      {"1.5", point, false},
      {"1.120,5", comma, true},  {"1,120.5", comma, true},     {"1,5", comma, false},
      {"1,2", comma, false},     {"01.02.1871", comma, false}, {"1871-01-01", point, false},
      {"12:30", point, false},   {"kg", point, false},         {"1,2345", point, true},
      {"12;34;56", point, true}, {"", point, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(number_in_another_dialect(c.cell, c.table), c.other)
        << c.cell << " with " << c.table.delimiter;
}

}  // namespace
}  // namespace menu
