#pragma once
// Reading and writing CSV text as spreadsheets and R give it: comma,
// semicolon or tab between cells, double quotes around cells that hold
// them (a doubled quote inside is one quote), CR LF or LF line ends, a
// UTF-8 byte-order mark or none. Numbers in cells are read in the C form
// (a point, or the decimal comma the dialect names), whatever the locale.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/matrix_csv.h"

namespace menu {

// Input that cannot be brought in; the text says why in plain words. The
// package's data error, which its matrix CSV writer fails with too.
using ImportError = package::DataError;

// How a file writes its cells, as the user gives it; what is not given is
// found from the file (read_csv).
struct CsvDialect {
  std::optional<char> delimiter;  // ',', ';' or '\t'
  std::optional<char> decimal;    // '.' or ','
};

struct CsvTable {
  char delimiter = ',';
  // The decimal mark of its numbers: ',' for a semicolon file unless told,
  // '.' otherwise.
  char decimal = '.';
  // Row 0 is the header. Lines with nothing but blanks are left out.
  std::vector<std::vector<std::string>> rows;
  // The number of each row in the file as a spreadsheet counts it (the
  // header is row 1; left-out blank lines are counted, a line end inside
  // a quoted cell is not).
  std::vector<size_t> row_numbers;
};

// The delimiter of a file from its first line: the one of comma, semicolon
// and tab that occurs most often outside quotes; comma when none does.
char detect_delimiter(std::string_view text);

// The text without the UTF-8 byte-order mark a spreadsheet may put first.
std::string_view without_byte_order_mark(std::string_view text);

// Cells are kept as written, quotes removed; a quoted cell may hold line
// ends. A byte-order mark is dropped first. Fails with ImportError for a
// quote left open at the end.
CsvTable read_csv(std::string_view text, const CsvDialect& dialect = {});

// A number cell in the C form: with the decimal comma, a cell with one
// comma and no point has the comma read as a point ("1120,5" -> "1120.5");
// any other cell is kept.
std::string with_decimal_point(std::string_view cell, char decimal);

// The value of a cell that is a number in full in the C form: an optional
// sign, digits with at most one point, an optional exponent (std::from_chars,
// never the locale). Nothing for text, "inf", "nan" and hexadecimal; a
// magnitude beyond the double range gives an infinity of its sign, so that
// the caller can say it is too large, and a tiny one 0.
std::optional<double> number_cell(std::string_view cell);

// Whether a cell that is no number as the table reads it would be one with
// the other decimal mark, with thousands separators ("1.120,5",
// "1,120.5"), or split at another delimiter: the sign of a wrong dialect.
bool number_in_another_dialect(std::string_view cell, const CsvTable& table);

// One cell as a CSV writer writes it (package/matrix_csv.h).
using package::csv_cell;
// A row of cells and CR LF.
std::string csv_row(const std::vector<std::string>& cells, char delimiter = ',');

// Without blanks and tabs at either end.
std::string trimmed(std::string_view text);

}  // namespace menu
