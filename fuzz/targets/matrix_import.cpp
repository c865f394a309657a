#include <exception>
#include <optional>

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

// The .DPM text, or nothing with the reason in `refusal`.
std::optional<std::string> import_or_refuse(const std::string& csv, const std::string& title,
                                            const menu::CsvDialect& dialect, std::string* refusal) {
  try {
    return menu::matrix_from_csv(csv, title, dialect);
  } catch (const menu::ImportError& error) {
    check_message(error.what());
    *refusal = error.what();
    return std::nullopt;
  } catch (const std::exception& error) {
    broken_because(std::string("the matrix import failed outside its refusals: ") + error.what());
  }
}

// What permap must read for a cell the import took: the single its text
// gives in the C form, as permap reads a number item (a value too small for
// a single is 0, and -0 is 0), and for a normal single the C library's.
void check_value(const std::string& cell, char decimal, float read, const std::string& where) {
  std::string text = menu::with_decimal_point(cell, decimal);
  if (text.starts_with('+')) text.erase(0, 1);
  const std::optional<CNumber> number = c_number(text);
  if (!number) broken_because(where + ": the import took " + cell + ", which is no number");
  float expected = 0;
  try {
    expected = toolkit::parse_number(text);
  } catch (const platform::Failure&) {
    broken_because(where + ": the import took " + cell + ", beyond what permap reads");
  }
  if (number->normal_single && number->single != expected)
    broken_because(where + ": permap's number reading of " + text + " is not the nearest single");
  if (read != expected)
    broken_because(where + ": " + cell + " reads back as " + toolkit::standard_number_text(read));
}

}  // namespace

// Input: the dialect options (two bytes), the title, the CSV file.
int matrix_import(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 3);
  const menu::CsvDialect dialect = dialect_from(parts[0]);
  const std::string& title = parts[1];
  const std::string& csv = parts[2];

  std::string refusal;
  const std::optional<std::string> imported = import_or_refuse(csv, title, dialect, &refusal);
  if (!imported) return 0;
  const std::string& dpm = *imported;

  // permap reads the whole matrix: the counts, names and values of the CSV.
  permap::RunState state;
  try {
    permap::parse_data_matrix(state, dpm);
  } catch (const platform::Failure& failure) {
    broken_because("permap cannot read the imported matrix: error " +
                   std::to_string(failure.code()));
  }
  const menu::CsvTable table = menu::read_csv(csv, dialect);
  const std::vector<std::string> header = named_columns(table);
  if (state.object_count != static_cast<int>(table.rows.size()) - 1 ||
      state.variable_count != static_cast<int>(header.size()) - 1)
    broken("the matrix has other counts than the CSV");
  if (state.data_title != title) broken("the title changed");
  for (int j = 1; j <= state.variable_count; ++j) {
    if (state.working.variable_names[j] != menu::trimmed(header[j]))
      broken("a variable name changed");
  }
  for (int i = 1; i <= state.object_count; ++i) {
    const std::vector<std::string>& row = table.rows[i];
    if (state.working.object_names[i] != menu::trimmed(row.at(0))) broken("an object name changed");
    for (int j = 1; j <= state.variable_count; ++j) {
      const std::string cell = static_cast<size_t>(j) < row.size() ? menu::trimmed(row[j]) : "";
      check_value(cell, table.decimal, state.working.at(i, j),
                  "row " + std::to_string(i) + " column " + std::to_string(j));
    }
  }

  // The matrix written out as CSV comes in again, as a user would bring it
  // in (the delimiter and decimal mark found from the file), the same.
  std::string csv_back;
  try {
    csv_back = menu::csv_from_matrix(dpm);
  } catch (const std::exception& error) {
    broken_because(std::string("the imported matrix cannot be written as CSV: ") + error.what());
  }
  const std::optional<std::string> again = import_or_refuse(csv_back, title, {}, &refusal);
  if (!again) broken_because("the CSV written from an imported matrix is refused: " + refusal);
  if (*again != dpm) broken("the CSV written from an imported matrix imports to another matrix");
  return 0;
}

}  // namespace fuzz
