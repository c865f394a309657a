#include "package/export_file.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "fuzz/targets/import_checks.h"
#include "menu/csv.h"
#include "menu/import.h"
#include "permap/data_matrix.h"
#include "permap/run_state.h"
#include "platform/failure.h"
#include "toolkit/number_text.h"

namespace fuzz {
namespace {

// Reads an export or refuses it with one of the codes permap's reader
// gives; a matrix read has the shape its counts say.
std::optional<package::MatrixData> read_or_refuse(std::string_view bytes) {
  try {
    package::MatrixData matrix = package::read_export(bytes);
    if (matrix.objects.size() > static_cast<size_t>(permap::kMaxObjects) ||
        matrix.variables.size() > static_cast<size_t>(permap::kMaxVariables) ||
        matrix.values.size() != matrix.objects.size())
      broken("the export reads with a wrong shape");
    for (const auto& row : matrix.values) {
      if (row.size() != matrix.variables.size()) broken("an exported row of a wrong length");
      for (float v : row) {
        if (!std::isfinite(v)) broken("an exported value reads as no number");
      }
    }
    return matrix;
  } catch (const platform::Failure& failure) {
    const int code = failure.code();
    if (code != platform::kInputPastEnd && code != platform::kSubscriptOutOfRange &&
        code != platform::kOverflow)
      broken_because("the export reader failed with error " + std::to_string(code));
    return std::nullopt;
  } catch (const std::exception& error) {
    broken_because(std::string("the export reader failed outside its refusals: ") + error.what());
  }
}

permap::RunState state_of(const package::MatrixData& matrix) {
  permap::RunState state;
  state.data_title = matrix.title;
  const int n = static_cast<int>(matrix.objects.size());
  const int m = static_cast<int>(matrix.variables.size());
  state.working.resize(std::max(n, permap::kWorkingObjects), permap::kMaxVariables);
  for (int i = 1; i <= n; ++i) state.working.object_names[i] = matrix.objects[i - 1];
  for (int j = 1; j <= m; ++j) state.working.variable_names[j] = matrix.variables[j - 1];
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= m; ++j) state.working.at(i, j) = matrix.values[i - 1][j - 1];
  }
  state.object_count = state.selected_object_count = static_cast<int16_t>(n);
  state.variable_count = state.export_variable_count = static_cast<int16_t>(m);
  return state;
}

// What the reader gives for permap's export of `state`: the title and the
// names as they were, each value as its standard number text reads.
void check_reads_back(const permap::RunState& state) {
  const std::optional<package::MatrixData> back = read_or_refuse(permap::subset_file_text(state));
  if (!back) broken("permap's export cannot be read back");
  if (back->title != state.data_title) broken("the exported title changed");
  if (back->objects.size() != static_cast<size_t>(state.selected_object_count) ||
      back->variables.size() != static_cast<size_t>(state.export_variable_count))
    broken("the export reads back with other counts");
  for (size_t i = 0; i < back->objects.size(); ++i) {
    if (back->objects[i] != state.working.object_names[i + 1])
      broken("an exported object name changed");
    for (size_t j = 0; j < back->variables.size(); ++j) {
      const float v = state.working.at(static_cast<int>(i) + 1, static_cast<int>(j) + 1);
      if (back->values[i][j] != toolkit::parse_number(toolkit::standard_number_text(v)))
        broken("an exported value changed");
    }
  }
  for (size_t j = 0; j < back->variables.size(); ++j) {
    if (back->variables[j] != state.working.variable_names[j + 1])
      broken("an exported variable name changed");
  }
}

// The matrix the export writer is given: counts from two bytes, then the
// title and names one a line (any bytes but the line ends and the
// end-of-file mark, which a name read by permap cannot hold; commas,
// quotes and blanks included), values from the raw bits of `value_bytes`.
permap::RunState written_matrix(std::string_view shape, std::string_view value_bytes) {
  const int n =
      shape.empty() ? 0 : static_cast<unsigned char>(shape[0]) % (permap::kMaxObjects + 1);
  const int m =
      shape.size() < 2 ? 0 : static_cast<unsigned char>(shape[1]) % (permap::kMaxVariables + 1);
  std::vector<std::string> lines;
  std::string_view rest = shape.substr(std::min<size_t>(shape.size(), 2));
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    std::string line(rest.substr(0, end));
    std::erase(line, '\r');
    std::erase(line, '\x1a');
    lines.push_back(std::move(line));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  const auto line = [&](size_t k) { return k < lines.size() ? lines[k] : std::string(); };
  package::MatrixData matrix;
  matrix.title = line(0);
  for (int i = 0; i < n; ++i) matrix.objects.push_back(line(1 + static_cast<size_t>(i)));
  for (int j = 0; j < m; ++j) matrix.variables.push_back(line(1 + static_cast<size_t>(n + j)));
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    std::vector<float> row;
    for (int j = 0; j < m; ++j, at += 4) {
      float v = 0;
      if (at + 4 <= value_bytes.size()) std::memcpy(&v, value_bytes.data() + at, 4);
      row.push_back(std::isfinite(v) ? v : 0);
    }
    matrix.values.push_back(std::move(row));
  }
  return state_of(matrix);
}

// The CSV the menu writes of an export holds its names and values.
void check_csv_of(std::string_view bytes, const package::MatrixData& matrix) {
  std::string csv;
  try {
    csv = menu::csv_from_matrix(bytes, menu::MatrixFile::kExport);
  } catch (const std::exception& error) {
    broken_because(std::string("an export read cannot be written as CSV: ") + error.what());
  }
  const menu::CsvTable table = menu::read_csv(csv, {',', '.'});
  std::vector<std::string> header{"OBJECT"};
  header.insert(header.end(), matrix.variables.begin(), matrix.variables.end());
  if (table.rows.at(0) != header) broken("the CSV of an export names other variables");
  // A row of one empty name alone is a blank line, which CSV readers skip.
  if (matrix.variables.empty()) return;
  if (table.rows.size() != matrix.objects.size() + 1) broken("the CSV of an export has other rows");
  for (size_t i = 0; i < matrix.objects.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i + 1];
    if (row.size() != matrix.variables.size() + 1 || row[0] != matrix.objects[i])
      broken("a row of the CSV of an export changed");
    for (size_t j = 0; j < matrix.variables.size(); ++j) {
      const std::optional<CNumber> number = c_number(row[j + 1]);
      if (!number || number->single != matrix.values[i][j])
        broken_because("the CSV of an export writes " + row[j + 1] + " for " +
                       toolkit::standard_number_text(matrix.values[i][j]));
    }
  }
}

}  // namespace

// Input: the bytes of an export file; then, for the writer, the counts
// (two bytes) with the title and names one a line; then the values' bits.
int export_file(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 3);
  if (const auto read = read_or_refuse(parts[0])) {
    // What the reader gives, written again by permap, reads back the same.
    check_reads_back(state_of(*read));
    check_csv_of(parts[0], *read);
  }
  check_reads_back(written_matrix(parts[1], parts[2]));
  return 0;
}

}  // namespace fuzz
