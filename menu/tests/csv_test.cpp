// CSV text as spreadsheets and R write it.
#include "menu/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace menu
