#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "fuzz/targets/import_checks.h"
#include "menu/csv.h"
#include "menu/import.h"
#include "platform/failure.h"
#include "statplot/data_set.h"

namespace fuzz {
namespace {

// Whether statplot uses a cell as a number: a number in full in the C form
// whose first character is one statplot takes, after the one plus sign the
// import drops ("+5" is 5; "++5" is skipped), and whose value statplot can
// hold.
std::optional<CNumber> used_as_number(std::string cell) {
  if (cell.size() > 1 && cell[0] == '+' && cell[1] != '+' && cell[1] != '-') cell.erase(0, 1);
  const std::optional<CNumber> number = c_number(cell);
  if (!number || cell.front() == '+' || !std::isfinite(number->wide)) return std::nullopt;
  return number;
}

bool near(double read, double expected, double tolerance) {
  return std::fabs(read - expected) <= tolerance;
}

// Numbers 1, 2, 3, 4, 5, 6, 7, 8, 10, 12 and 14 of a field's statistics
// against what statplot's record pass gives for the field, within the
// rounding of its values to singles (the import computes from the cells'
// own digits) and of the statistics to singles.
void check_statistics(const statplot::FieldStatistics& read, std::vector<double> values,
                      int records, const std::string& field) {
  const auto fault = [&](const char* what) {
    broken_because(field + ": the " + what + " statplot reads differs from its records");
  };
  const double n = static_cast<double>(values.size());
  if (read.number[1] != n) fault("count");
  if (read.number[2] != records - n) fault("missing count");
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  double scale = 0, sum = 0, sum_of_magnitudes = 0, sum_of_squares = 0;
  for (double v : values) {
    scale = std::max(scale, std::fabs(v));
    sum += v;
    sum_of_magnitudes += std::fabs(v);
    sum_of_squares += v * v;
  }
  // A single's rounding is within 2^-24 of its size; 1e-6 leaves room for
  // the two roundings and the sums.
  constexpr double kRounding = 1e-6;
  constexpr double kTiny = 1e-30;
  const double tolerance = kRounding * scale + kTiny;
  const size_t count = values.size();
  const double median =
      count % 2 == 1 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
  const double mean = sum / n;
  if (!near(read.number[3], sum, kRounding * sum_of_magnitudes + kTiny)) fault("sum");
  if (!near(read.number[4], sum_of_squares, kRounding * sum_of_squares + kTiny))
    fault("sum of squares");
  if (!near(read.number[5], median, tolerance)) fault("median");
  if (!near(read.maximum(), values.back(), tolerance)) fault("maximum");
  if (!near(read.minimum(), values.front(), tolerance)) fault("minimum");
  if (!near(read.range(), values.back() - values.front(), 2 * tolerance)) fault("range");
  if (!near(read.mean(), mean, tolerance)) fault("mean");
  if (count < 2) return;
  double m2 = 0, m3 = 0;
  for (double v : values) {
    m2 += (v - mean) * (v - mean);
    m3 += (v - mean) * (v - mean) * (v - mean);
  }
  const double deviation = std::sqrt(m2 / (n - 1));
  if (!near(read.standard_deviation(), deviation, 4 * tolerance)) fault("standard deviation");
  // The skew of values that hardly differ is their rounding's, not theirs.
  if (count >= 3 && deviation > 1e-3 * scale) {
    const double skew = n / ((n - 1) * (n - 2)) * (m3 / std::pow(deviation, 3));
    if (!near(read.skew(), skew, 1e-2 + 1e-3 * std::fabs(skew))) fault("skew");
  }
}

}  // namespace

// Input: the dialect options (two bytes), then the CSV file.
int data_set_import(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 2);
  const menu::CsvDialect dialect = dialect_from(parts[0]);
  const std::string& csv = parts[1];

  menu::ImportedDataSet imported;
  try {
    imported = menu::import_data_set(csv, dialect);
  } catch (const menu::ImportError& error) {
    check_message(error.what());
    return 0;
  } catch (const std::exception& error) {
    broken_because(std::string("the data set import failed outside its refusals: ") + error.what());
  }
  for (const std::string& note : imported.notes) check_message(note);
  const statplot::DataSetFiles& files = imported.files;

  // The heading file and the record layout, as statplot reads them.
  statplot::FieldList fields;
  statplot::RecordLayout layout;
  try {
    fields = statplot::read_heading(files.heading);
    layout = statplot::lay_out_fields(fields);
  } catch (const platform::Failure& failure) {
    broken_because("statplot cannot read the imported heading file: error " +
                   std::to_string(failure.code()));
  }
  const menu::CsvTable table = menu::read_csv(csv, dialect);
  const std::vector<std::string> header = named_columns(table);
  const int records = static_cast<int>(table.rows.size()) - 1;
  if (fields.field_count() != static_cast<int>(header.size())) broken("other field count");
  if (fields.record_count != records) broken("other record count");
  for (size_t i = 0; i < header.size(); ++i) {
    if (fields.headings[i] != menu::trimmed(header[i])) broken("a field name changed");
  }
  const size_t length = static_cast<size_t>(fields.record_length);
  if (files.records.size() != length * static_cast<size_t>(records))
    broken("the record file does not hold the records the heading announces");

  // The record pass over every field: the usable values are the cells'
  // numbers, and no record stops statplot.
  std::vector<std::vector<double>> values(header.size());
  for (int r = 0; r < records; ++r) {
    const std::string_view record =
        std::string_view(files.records).substr(static_cast<size_t>(r) * length, length);
    const std::vector<std::string>& row = table.rows[static_cast<size_t>(r) + 1];
    for (int f = 0; f < fields.field_count(); ++f) {
      const std::string where =
          "record " + std::to_string(r + 1) + ", field " + std::to_string(f + 1);
      const std::string_view word = statplot::first_word(layout.field(record, f));
      std::optional<float> read;
      try {
        if (statplot::is_usable(word)) read = statplot::usable_value(word);
      } catch (const platform::Failure& failure) {
        broken_because(where + " stops statplot with error " + std::to_string(failure.code()));
      }
      const std::string cell = menu::with_decimal_point(
          static_cast<size_t>(f) < row.size() ? menu::trimmed(row[static_cast<size_t>(f)]) : "",
          table.decimal);
      const std::optional<CNumber> number = used_as_number(cell);
      if (read.has_value() != number.has_value())
        broken_because(where +
                       (read ? " is used, but its cell is no number: "
                             : " is skipped, but its cell is a number: ") +
                       cell);
      if (!read) continue;
      if (number->normal_single && *read != number->single)
        broken_because(where + ": " + cell + " is read as another single");
      values[static_cast<size_t>(f)].push_back(*read);
    }
  }

  // The statistics, read as singles, agree with the records: of every
  // field of a narrow set, of the first and last eight of a wide one (each
  // reading goes through the whole file, so every number of every field is
  // read each time; two fields a reading, Y and X).
  constexpr int kEnds = 8;
  std::vector<int> checked;
  for (int f = 0; f < fields.field_count(); ++f) {
    if (f < kEnds || f >= fields.field_count() - kEnds) checked.push_back(f);
  }
  for (size_t k = 0; k < checked.size(); k += 2) {
    const int16_t y = static_cast<int16_t>(checked[k]);
    const std::optional<int16_t> x =
        k + 1 < checked.size() ? std::optional<int16_t>(checked[k + 1]) : std::nullopt;
    statplot::ChosenStatistics chosen;
    try {
      chosen = statplot::read_field_statistics(files.statistics, fields.last_field, y, x);
    } catch (const platform::Failure& failure) {
      broken_because("statplot cannot read the statistics file: error " +
                     std::to_string(failure.code()));
    }
    const auto check = [&](const statplot::FieldStatistics& read, int16_t f) {
      const std::string field = "field " + std::to_string(f + 1);
      if (read.name != fields.headings[static_cast<size_t>(f)])
        broken_because(field + ": the statistics file names it " + read.name);
      check_statistics(read, values[static_cast<size_t>(f)], records, field);
    };
    check(chosen.y, y);
    if (x) check(chosen.x, *x);
  }
  return 0;
}

}  // namespace fuzz
