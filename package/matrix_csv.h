#pragma once
// A data matrix written out as CSV, for a spreadsheet or R: the one writer
// of `varlen export-csv` and of vizo's saving. Pure: bytes in, bytes out.
// Every value is written in the C form, whatever the locale.
#include <stdexcept>
#include <string>
#include <string_view>

namespace package {

// Data that cannot be brought in or written out; the text says why in
// plain words (the menu's import fails with it too).
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which reader a matrix file takes: an ordinary data matrix (free-format
// items, names in quotes where they hold commas) or permap's export, whose
// names are written one a line without quotes (package/export_file.h).
enum class MatrixFile { kDataMatrix, kExport };

// The CSV text of a data matrix file's bytes: a header row ("OBJECT" and
// the variable names), then one row per object, each value in the shortest
// text that reads back as the same single. Cells with a comma, a semicolon
// or a tab are quoted, so that the import finds the comma again. Fails
// with DataError for a file that cannot be read, saying why.
std::string csv_from_matrix(std::string_view dpm, MatrixFile kind = MatrixFile::kDataMatrix);

// One cell as a CSV writer writes it: quoted when it holds the delimiter,
// a quote, a line end, or blanks at either end.
std::string csv_cell(std::string_view cell, char delimiter = ',');

// The shortest "%g"-like text of the fewest digits, from 6, that reads back
// as the same single; in the C form (std::to_chars), whatever the locale.
std::string shortest_single_text(float v);

}  // namespace package
