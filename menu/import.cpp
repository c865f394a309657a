/*
 * Converts between CSV text and the package's file formats in memory, wording refusals as
 * ImportError. For a matrix, the CSV table is checked and copied into a permap::RunState, from
 * which permap produces the file text; the way back lets permap parse the file into such a state
 * and builds CSV rows from it. Data sets go through statplot's own layout and writer functions.
 * The working matrix is filled from index 1, so cell j of a CSV row belongs to variable j, cell 0
 * being the object name.
 */
#include "menu/import.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "permap/data_matrix.h"
#include "permap/run_state.h"
#include "platform/failure.h"

namespace menu {

namespace {

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// A name becomes one text item of the matrix file, written without quotes.
void check_item(const std::string& what, const std::string& text) {
  if (text.size() > kLongestItem)
    throw ImportError(what + " is longer than " + std::to_string(kLongestItem) + " characters");
  if (text.find_first_of(",\"\r\n") != std::string::npos)
    throw ImportError(what + " " + quoted(text) +
                      " holds a comma, a double quote or a line end, which the matrix file "
                      "cannot keep");
}

std::string where_in(size_t row, const std::string& object, size_t column,
                     const std::string& variable) {
  return "row " + std::to_string(row) + " (" + object + "), column " + std::to_string(column) +
         " (" + variable + ")";
}

// Turns one trimmed cell into a single-precision value or throws with its place in the table.
// strtod must use up the whole cell, so 12kg is refused; the finite test refuses inf and nan,
// which strtod accepts, and the search for x and p keeps out hexadecimal numbers.
float matrix_value(std::string cell, char delimiter, const std::string& where) {
  if (cell.empty() || cell == "NA" || cell == "na" || cell == "." || cell == "?")
    throw ImportError(where + ": missing value; permap would read it as 0");
  // With semicolons between cells, 3,5 becomes 3.5. Just the first comma is changed, and just when
  // there is no point, so 1.234,5 and 1,234,5 keep a comma that stops strtod, and the cell is
  // refused.
  if (delimiter == ';' && cell.find('.') == std::string::npos) {
    if (const size_t comma = cell.find(','); comma != std::string::npos) cell[comma] = '.';
  }
  char* end = nullptr;
  const double v = std::strtod(cell.c_str(), &end);
  if (cell.find_first_of("xXpP") != std::string::npos || end != cell.c_str() + cell.size() ||
      !std::isfinite(v))
    throw ImportError(where + ": " + quoted(cell) + " is not a number");
  // The range is tested on the double, since converting a value beyond float's range is undefined.
  if (std::fabs(v) > FLT_MAX) throw ImportError(where + ": " + cell + " is too large");
  return static_cast<float>(v);
}

// The shortest text that reads back as the same single-precision value.
std::string float_text(float v) {
  char text[32];
  // Six digits are enough for 0.1; nine always bring a float back exactly, so the loop need go no
  // further.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(text, nullptr) == v) break;
  }
  return text;
}

}  // namespace

std::string matrix_from_csv(std::string_view csv, const std::string& title) {
  const CsvTable table = read_csv(csv);
  if (table.rows.empty()) throw ImportError("the file is empty");
  const auto& header = table.rows[0];
  const size_t variables = header.size() > 0 ? header.size() - 1 : 0;
  const size_t objects = table.rows.size() - 1;
  if (variables == 0) throw ImportError("the header row names no variable after its first cell");
  if (objects == 0) throw ImportError("no objects: the file has only its header row");
  if (variables > static_cast<size_t>(kMostVariables))
    throw ImportError(std::to_string(variables) + " variables; permap takes at most " +
                      std::to_string(kMostVariables));
  if (objects > static_cast<size_t>(kMostObjects))
    throw ImportError(std::to_string(objects) + " objects; permap takes at most " +
                      std::to_string(kMostObjects));
  check_item("the title", title);

  permap::RunState state;
  state.data_title = title;
  state.working.resize(static_cast<int>(objects), static_cast<int>(variables));
  for (size_t j = 1; j <= variables; ++j) {
    const std::string name = trimmed(header[j]);
    if (name.empty()) throw ImportError("column " + std::to_string(j + 1) + " has no name");
    check_item("variable name", name);
    state.working.variable_names[j] = name;
  }
  for (size_t i = 1; i <= objects; ++i) {
    const auto& row = table.rows[i];
    // Counting starts at 1 with the header as row 1, so the first object is row 2.
    const size_t row_number = i + 1;
    const std::string name = row.empty() ? "" : trimmed(row[0]);
    if (name.empty())
      throw ImportError("row " + std::to_string(row_number) + " has no object name");
    check_item("object name", name);
    state.working.object_names[i] = name;
    // The name test above has already turned away an empty row, so size() - 1 cannot wrap round.
    if (row.size() - 1 > variables)
      throw ImportError("row " + std::to_string(row_number) + " (" + name + ") has " +
                        std::to_string(row.size() - 1) + " values for " +
                        std::to_string(variables) + " variables");
    for (size_t j = 1; j <= variables; ++j) {
      // A short row reads as empty cells, which matrix_value refuses as missing, so each variable
      // gets a value or the import fails.
      const std::string cell = j < row.size() ? trimmed(row[j]) : "";
      state.working.at(static_cast<int>(i), static_cast<int>(j)) =
          matrix_value(cell, table.delimiter,
                       where_in(row_number, name, j + 1, state.working.variable_names[j]));
    }
  }
  // The counts cover the whole table; the limits tested above keep them well inside int16_t.
  state.selected_object_count = static_cast<int16_t>(objects);
  state.export_variable_count = static_cast<int16_t>(variables);
  return permap::subset_file_text(state);
}

statplot::DataSetFiles data_set_from_csv(std::string_view csv) {
  const CsvTable table = read_csv(csv);
  if (table.rows.empty()) throw ImportError("the file is empty");
  // The test for an empty table must come first: begin() + 1 and rows[0] both need a header row.
  const std::vector<std::vector<std::string>> records(table.rows.begin() + 1, table.rows.end());
  try {
    return statplot::data_set_files(statplot::layout_from_table(table.rows[0], records));
  } catch (const statplot::DataSetError& error) {
    throw ImportError(error.what());
  }
}

std::string csv_from_matrix(std::string_view dpm) {
  permap::RunState state;
  try {
    permap::parse_data_matrix(state, std::string(dpm));
  } catch (const platform::Failure& failure) {
    // permap reports a bad file by error code; the codes for a matrix that ends early or is too
    // big are put in words, and others keep their number.
    switch (failure.code()) {
      case platform::kInputPastEnd:
        throw ImportError("the matrix file ends before all its names and values");
      case platform::kSubscriptOutOfRange:
        throw ImportError("the matrix has more than " + std::to_string(kMostObjects) +
                          " objects or " + std::to_string(kMostVariables) + " variables");
      default:
        throw ImportError("the matrix file cannot be read (error " +
                          std::to_string(failure.code()) + ")");
    }
  }
  std::vector<std::string> header{"OBJECT"};
  for (int j = 1; j <= state.variable_count; ++j) header.push_back(state.working.variable_names[j]);
  std::string csv = csv_row(header);
  for (int i = 1; i <= state.object_count; ++i) {
    std::vector<std::string> row{state.working.object_names[i]};
    for (int j = 1; j <= state.variable_count; ++j)
      row.push_back(float_text(state.working.at(i, j)));
    csv += csv_row(row);
  }
  return csv;
}

void check_data_set_name(const std::string& name) {
  if (name.empty() || name.size() > 32) throw ImportError("the name must have 1 to 32 characters");
  for (char c : name) {
    // isalnum is undefined for negative char values, hence the cast. Refusing dots and slashes
    // means a name cannot point to another folder.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
      throw ImportError("the name " + quoted(name) +
                        " may hold only letters, digits, '_' and '-' (the extension is added)");
  }
}

}  // namespace menu
