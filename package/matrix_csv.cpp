#include "package/matrix_csv.h"

#include <charconv>
#include <vector>

#include "package/data_matrix_file.h"
#include "package/export_file.h"
#include "platform/failure.h"

namespace package {

namespace {

// A row of the CSV of a matrix. A cell with a semicolon or a tab is quoted
// as one with a comma is: a reader that finds the delimiter from the first
// line (the import's, a spreadsheet's) would else take the one it sees most.
std::string matrix_csv_row(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    // Unquoted, the cell holds no double quote to double.
    const std::string cell = csv_cell(cells[i]);
    const bool quoted = cell.starts_with('"');
    line += !quoted && cell.find_first_of(";\t") != std::string::npos ? '"' + cell + '"' : cell;
  }
  return line + "\r\n";
}

}  // namespace

std::string shortest_single_text(float v) {
  char text[32];
  std::to_chars_result written{};
  for (int digits = 6; digits <= 9; ++digits) {
    written = std::to_chars(text, text + sizeof text, static_cast<double>(v),
                            std::chars_format::general, digits);
    float back = 0;
    std::from_chars(text, written.ptr, back);
    if (back == v) break;
  }
  return std::string(text, written.ptr);
}

std::string csv_cell(std::string_view cell, char delimiter) {
  const bool needs_quotes =
      cell.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos ||
      (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!needs_quotes) return std::string(cell);
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csv_from_matrix(std::string_view dpm, MatrixFile kind) {
  MatrixData matrix;
  try {
    matrix = kind == MatrixFile::kExport ? read_export(dpm) : read_data_matrix(std::string(dpm));
  } catch (const platform::Failure& failure) {
    switch (failure.code()) {
      case platform::kInputPastEnd:
        throw DataError("the matrix file ends before all its names and values");
      case platform::kSubscriptOutOfRange:
        throw DataError("the matrix has more than " + std::to_string(kMaxMatrixObjects) +
                        " objects or " + std::to_string(kMaxMatrixVariables) + " variables");
      default:
        throw DataError("the matrix file cannot be read (error " + std::to_string(failure.code()) +
                        ")");
    }
  }
  std::vector<std::string> header{"OBJECT"};
  header.insert(header.end(), matrix.variables.begin(), matrix.variables.end());
  std::string csv = matrix_csv_row(header);
  for (size_t i = 0; i < matrix.objects.size(); ++i) {
    std::vector<std::string> row{matrix.objects[i]};
    for (float v : matrix.values[i]) row.push_back(shortest_single_text(v));
    csv += matrix_csv_row(row);
  }
  return csv;
}

}  // namespace package
