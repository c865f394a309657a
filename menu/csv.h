#pragma once
// Reading and writing CSV text as spreadsheets and R give it: comma,
// semicolon or tab between cells, double quotes around cells that hold
// them (a doubled quote inside is one quote), CR LF or LF line ends.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace menu {

// Input that cannot be brought in; the text says why in plain words.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CsvTable {
  char delimiter = ',';
  // Row 0 is the header. Lines with nothing but blanks are left out.
  std::vector<std::vector<std::string>> rows;
};

// The delimiter of a file from its first line: the one of comma, semicolon
// and tab that occurs most often outside quotes; comma when none does.
char detect_delimiter(std::string_view text);

// Cells are kept as written, quotes removed; a quoted cell may hold line
// ends. Fails with ImportError for a quote left open at the end.
CsvTable read_csv(std::string_view text);

// One cell as a CSV writer writes it: quoted when it holds the delimiter,
// a quote, a line end, or blanks at either end.
std::string csv_cell(std::string_view cell, char delimiter = ',');
// A row of cells and CR LF.
std::string csv_row(const std::vector<std::string>& cells, char delimiter = ',');

// Without blanks and tabs at either end.
std::string trimmed(std::string_view text);

}  // namespace menu
