#include "menu/import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "menu/command_line.h"
#include "package/data_matrix_file.h"
#include "package/export_file.h"
#include "package/matrix_csv.h"
#include "platform/failure.h"
#include "platform/failure_text.h"
#include "toolkit/number_text.h"

namespace menu {

namespace {

using platform::quoted_for_message;
using platform::text_for_message;

constexpr char kEndOfFile = 26;

// A title or name becomes one text item of the matrix file. The reader
// takes an item in double quotes with its commas and leading blanks; what
// no item can hold is refused, saying which.
void check_item(const std::string& what, const std::string& text) {
  if (text.size() > kLongestItem)
    throw ImportError(what + " is longer than " + std::to_string(kLongestItem) + " characters");
  const char* cannot = nullptr;
  if (text.find('"') != std::string::npos)
    cannot = "a double quote, which a matrix file cannot keep";
  else if (text.find_first_of("\r\n") != std::string::npos)
    cannot = "a line end, which a matrix file cannot keep";
  else if (text.find(kEndOfFile) != std::string::npos)
    cannot = "the end-of-file byte 26 (Ctrl-Z), which would end the matrix file for every reader";
  if (cannot != nullptr)
    throw ImportError(what + " " + quoted_for_message(text) + " holds " + cannot);
}

// The item as the matrix file holds it (check_item has passed it).
std::string matrix_item(const std::string& text) {
  const bool quote = text.find(',') != std::string::npos || text.starts_with(' ');
  return quote ? "\"" + text + "\"" : text;
}

std::string where_in(size_t row, const std::string& object, size_t column,
                     const std::string& variable) {
  return "row " + std::to_string(row) + " (" + text_for_message(object) + "), column " +
         std::to_string(column) + " (" + text_for_message(variable) + ")";
}

bool is_missing_mark(const std::string& cell) {
  for (const char* mark : {"", "NA", "na", "N/A", "n/a", "NaN", "nan", ".", "-", "?"}) {
    if (cell == mark) return true;
  }
  return false;
}

std::string dialect_hint(const std::string& cell, const CsvTable& table) {
  return number_in_another_dialect(cell, table)
             ? " (another delimiter or decimal mark? see --delimiter and --decimal)"
             : "";
}

float matrix_value(const std::string& cell, const CsvTable& table, const std::string& where) {
  if (cell.empty() || cell == "NA" || cell == "na" || cell == "." || cell == "?")
    throw ImportError(where + ": missing value; permap would read it as 0");
  const std::string text = with_decimal_point(cell, table.decimal);
  const auto wide = number_cell(text);
  if (!wide)
    throw ImportError(where + ": " + quoted_for_message(cell) + " is not a number" +
                      dialect_hint(cell, table));
  // The single nearest to the text itself, not to a double on the way.
  const std::string_view digits = std::string_view(text).substr(text.starts_with('+') ? 1 : 0);
  float value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (std::fabs(*wide) >= 1)
      throw ImportError(where + ": " + text_for_message(cell) + " is too large");
    value = std::signbit(*wide) ? -0.0f : 0.0f;
  }
  return value;
}

// True when `text` reads as `v` in IEEE rounding too, not only in the
// package's reader, which takes the seven-digit 3.402824E+38 as the largest
// single although it lies past it.
bool reads_back_anywhere(std::string_view text, float v) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  float read = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), read);
  return result.ec == std::errc{} && result.ptr == text.data() + text.size() && read == v;
}

// A value of the matrix file: the standard number text when it reads back
// as the same single (" 6.1 ", " .5 "), else the shortest text that does,
// in the same frame of a sign or blank before and a blank after.
std::string matrix_value_text(float v) {
  const std::string standard = toolkit::standard_number_text(v);
  if (toolkit::parse_number(standard) == v && reads_back_anywhere(standard, v)) return standard;
  std::string text = package::shortest_single_text(v);
  if (const size_t e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return (text.starts_with('-') ? "" : " ") + text + " ";
}

std::string matrix_file_text(const std::string& title, const std::vector<std::string>& objects,
                             const std::vector<std::string>& variables,
                             const std::vector<std::vector<float>>& values) {
  std::string text = matrix_item(title) + "\r\n";
  std::string counts = toolkit::standard_number_text(static_cast<float>(objects.size()));
  // The second count starts in the next 14-column print zone, as in the export.
  counts.resize(((counts.size() / 14) + 1) * 14, ' ');
  counts += toolkit::standard_number_text(static_cast<float>(variables.size()));
  text += counts + "\r\n";
  for (const auto& name : objects) text += matrix_item(name) + "\r\n";
  for (const auto& name : variables) text += matrix_item(name) + "\r\n";
  for (const auto& row : values) {
    for (float v : row) text += matrix_value_text(v) + "\r\n";
  }
  return text;
}

// "row 4", "rows 2-4, 7", "rows 2, 4, 6 and 9 more".
std::string rows_text(const std::vector<size_t>& rows) {
  constexpr size_t kMostRuns = 3;
  std::string text = rows.size() == 1 ? "row " : "rows ";
  size_t i = 0, runs = 0;
  while (i < rows.size() && runs < kMostRuns) {
    size_t end = i;
    while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1) ++end;
    if (runs > 0) text += ", ";
    text += std::to_string(rows[i]);
    if (end > i) text += "-" + std::to_string(rows[end]);
    ++runs;
    i = end + 1;
  }
  if (i < rows.size()) text += " and " + std::to_string(rows.size() - i) + " more";
  return text;
}

std::string plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the cells of one field were, for the notes and the dialect check.
struct FieldCells {
  size_t numbers = 0;
  std::vector<size_t> missing_rows, text_rows;
  size_t in_another_dialect = 0;
  std::string first_in_another_dialect;
  size_t its_row = 0;
};

// The header without the columns a delimiter closing every line makes (as
// spreadsheets write them): a last column with neither a name nor a value
// in any row is none.
std::vector<std::string> named_header(const CsvTable& table) {
  std::vector<std::string> header = table.rows.at(0);
  const auto empty_at = [&](size_t column) {
    for (size_t r = 1; r < table.rows.size(); ++r) {
      if (column < table.rows[r].size() && !trimmed(table.rows[r][column]).empty()) return false;
    }
    return true;
  };
  while (header.size() > 1 && trimmed(header.back()).empty() && empty_at(header.size() - 1))
    header.pop_back();
  return header;
}

// A row's cells up to its last one with a value or within the header.
size_t cells_of(const std::vector<std::string>& row, size_t header_width) {
  size_t n = row.size();
  while (n > header_width && trimmed(row[n - 1]).empty()) --n;
  return n;
}

}  // namespace

std::string matrix_from_csv(std::string_view csv, const std::string& title,
                            const CsvDialect& dialect) {
  const CsvTable table = read_csv(csv, dialect);
  if (table.rows.empty()) throw ImportError("the file is empty");
  const std::vector<std::string> header = named_header(table);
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

  std::vector<std::string> variable_names, object_names;
  std::vector<std::vector<float>> values;
  for (size_t j = 1; j <= variables; ++j) {
    const std::string name = trimmed(header[j]);
    if (name.empty()) throw ImportError("column " + std::to_string(j + 1) + " has no name");
    check_item("variable name", name);
    variable_names.push_back(name);
  }
  for (size_t i = 1; i <= objects; ++i) {
    const auto& row = table.rows[i];
    const size_t row_number = table.row_numbers[i];
    const std::string name = row.empty() ? "" : trimmed(row[0]);
    if (name.empty())
      throw ImportError("row " + std::to_string(row_number) + " has no object name");
    check_item("object name", name);
    object_names.push_back(name);
    if (const size_t values_given = cells_of(row, header.size()) - 1; values_given > variables)
      throw ImportError("row " + std::to_string(row_number) + " (" + text_for_message(name) +
                        ") has " + std::to_string(values_given) + " values for " +
                        std::to_string(variables) + " variables");
    std::vector<float> row_values;
    for (size_t j = 1; j <= variables; ++j) {
      const std::string cell = j < row.size() ? trimmed(row[j]) : "";
      row_values.push_back(
          matrix_value(cell, table, where_in(row_number, name, j + 1, variable_names[j - 1])));
    }
    values.push_back(std::move(row_values));
  }
  return matrix_file_text(title, object_names, variable_names, values);
}

// The cells of a data set's row as its records hold them: trimmed, a number
// in the C form ("+3" as 3, "1120,5" as 1120.5 with a decimal comma).
std::vector<std::string> data_set_cells(const std::vector<std::string>& row, const CsvTable& table) {
  std::vector<std::string> cells;
  for (const auto& raw : row) {
    std::string cell = trimmed(raw);
    std::string point = with_decimal_point(cell, table.decimal);
    // "+3" and "+.5", not "+-5".
    if (point.size() > 1 && point[0] == '+' && point[1] != '-' && point[1] != '+' &&
        statplot::number_in_full(point.substr(1)))
      point.erase(0, 1);
    if (statplot::number_in_full(point)) cell = std::move(point);
    cells.push_back(std::move(cell));
  }
  return cells;
}

ImportedDataSet import_data_set(std::string_view csv, const CsvDialect& dialect) {
  const CsvTable table = read_csv(csv, dialect);
  if (table.rows.empty()) throw ImportError("the file is empty");
  const std::vector<std::string> headings = named_header(table);
  for (size_t i = 0; i < headings.size(); ++i) {
    if (trimmed(headings[i]).empty())
      throw ImportError("column " + std::to_string(i + 1) + " has no name");
  }
  if (table.rows.size() < 2) throw ImportError("the file has its heading row but no rows of data");
  std::vector<FieldCells> fields(headings.size());
  std::vector<std::vector<std::string>> records;
  records.reserve(table.rows.size() - 1);
  for (size_t r = 1; r < table.rows.size(); ++r) {
    std::vector<std::string> cells = data_set_cells(table.rows[r], table);
    cells.resize(cells_of(table.rows[r], headings.size()));
    if (cells.size() > headings.size())
      throw ImportError("row " + std::to_string(table.row_numbers[r]) + " has " +
                        std::to_string(cells.size()) + " cells for " +
                        std::to_string(headings.size()) +
                        " fields (another delimiter or decimal mark? see --delimiter and "
                        "--decimal)");
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string& cell = i < cells.size() ? cells[i] : std::string();
      FieldCells& field = fields[i];
      if (statplot::number_in_full(cell)) {
        ++field.numbers;
      } else if (is_missing_mark(cell)) {
        field.missing_rows.push_back(table.row_numbers[r]);
      } else {
        field.text_rows.push_back(table.row_numbers[r]);
        if (number_in_another_dialect(cell, table) && field.in_another_dialect++ == 0) {
          field.first_in_another_dialect = cell;
          field.its_row = table.row_numbers[r];
        }
      }
    }
    records.push_back(std::move(cells));
  }

  ImportedDataSet imported;
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldCells& field = fields[i];
    const std::string name = text_for_message(trimmed(headings[i]));
    // Most cells that hold a value read as numbers only in another dialect:
    // the file's dialect was taken wrongly, and the field would be lost.
    const size_t with_value = field.numbers + field.text_rows.size();
    if (2 * field.in_another_dialect > with_value)
      throw ImportError(name + ": " + std::to_string(field.in_another_dialect) + " of its " +
                        std::to_string(with_value) +
                        " cells with a value read as numbers only with another delimiter or "
                        "decimal mark (row " +
                        std::to_string(field.its_row) + ": " +
                        quoted_for_message(field.first_in_another_dialect) +
                        "); say which with --delimiter and --decimal");
    if (field.missing_rows.empty() && field.text_rows.empty()) continue;
    std::string note = name + ": " + plural(field.numbers, "number", "numbers");
    if (!field.missing_rows.empty())
      note += ", " + std::to_string(field.missing_rows.size()) + " missing (" +
              rows_text(field.missing_rows) + ")";
    if (!field.text_rows.empty())
      note += ", " + std::to_string(field.text_rows.size()) + " text (" +
              rows_text(field.text_rows) + ")";
    imported.notes.push_back(note);
  }
  try {
    imported.files = statplot::data_set_files(statplot::layout_from_table(headings, records));
  } catch (const statplot::DataSetError& error) {
    throw ImportError(error.what());
  }
  return imported;
}

statplot::DataSetFiles data_set_from_csv(std::string_view csv, const CsvDialect& dialect) {
  return import_data_set(csv, dialect).files;
}

void check_data_set_name(const std::string& name) {
  if (name.empty() || name.size() > 32) throw ImportError("the name must have 1 to 32 characters");
  for (char c : name) {
    // Not std::isalnum, which follows the locale.
    const bool letter_or_digit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter_or_digit && c != '_' && c != '-')
      throw ImportError("the name " + quoted_for_message(name) +
                        " may hold only the letters A to Z, digits, '_' and '-' (the extension "
                        "is added)");
  }
}

std::string offered_data_set_name(const std::string& typed) {
  std::string name = base_name(typed);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!kept) c = '_';
  }
  if (name.size() > 32) name.resize(32);
  if (name.find_first_not_of('_') == std::string::npos) return "";
  return name;
}

}  // namespace menu
