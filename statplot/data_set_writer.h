#pragma once
// The one writer of the data set files statplot reads (.HDG, .DAT, .ELS).
// Two layers: `data_set_files` lays out given fields and records exactly as
// told (tests use it for files with odd widths or counts); `layout_from_table`
// makes the layout of a table of cells (a CSV file brought in), with widths
// that fit, the texts statplot reads as the cells' values, and the field
// statistics computed from them.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace statplot {

// The three files as bytes.
struct DataSetFiles {
  std::string heading;     // NAME.HDG
  std::string records;     // NAME.DAT
  std::string statistics;  // NAME.ELS
};

struct DataSetField {
  std::string heading;     // one whole line of the heading file
  int width = 1;           // bytes in every record
  std::string statistics;  // its line of the statistics file: name and 15 numbers
};

struct DataSetLayout {
  std::vector<DataSetField> fields;
  // Field texts of each record; each is cut or blank-padded to its width.
  std::vector<std::vector<std::string>> records;
  // The record count the heading announces; empty: as many as there are.
  std::optional<int> announced_records;
  // Bytes after the fields in every record; with 2 or more the record ends
  // in CR LF.
  int slack = 2;

  int record_length() const;
};

DataSetFiles data_set_files(const DataSetLayout& layout);

// A table that cannot become a data set; the text says why in plain words.
class DataSetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The limits statplot's reader keeps.
constexpr int kMostFields = 501;
constexpr int kMostRecords = 32767;
constexpr int kLongestRecord = 32767;
constexpr size_t kLongestHeading = 255;

// What the record file holds for a cell: a number as it stands; text that
// statplot skips (its first character is not one of "-./0123456789") as it
// stands; anything else, the empty cell included, as NA, so that statplot
// and the statistics use the same values.
std::string record_text(const std::string& cell);
// The cell's value when statplot reads it as the same number (read in the
// C form, whatever the locale).
std::optional<double> number_in_full(const std::string& text);

// Numbers 1 to 15 of a field, from its record texts: N, missing, sum, sum of
// squares, median, maximum, minimum, range, variance, mean, standard error,
// standard deviation, kurtosis, skew, coefficient of variation. The
// standard deviation divides by N - 1; skew and kurtosis are the
// bias-adjusted sample forms.
std::vector<double> field_statistics(const std::vector<std::string>& texts);

// The statistics line of a field: its name (quoted when it holds a comma)
// and the 15 numbers, each with nine significant digits in the C form.
std::string statistics_line(const std::string& name, const std::vector<double>& numbers);

// The layout for `headings` and `rows` (cells trimmed of blanks; short rows
// are filled with empty cells). Fails with DataSetError beyond the limits,
// for a heading with a line end, a double quote or the end-of-file byte
// (26), for a row with more cells than there are headings, and for a field
// that statplot could not read: a value or one of its statistics beyond
// the single range (1e20, whose square is 1e40), naming the field and the
// value.
DataSetLayout layout_from_table(const std::vector<std::string>& headings,
                                const std::vector<std::vector<std::string>>& rows);

// Writes NAME.HDG, NAME.DAT and NAME.ELS in the current directory, all or
// none: each under a temporary name, then renamed, the heading last; a
// failure or a signal part way leaves the old set as it was and no
// temporary.
void write_data_set(const std::string& name, const DataSetFiles& files);

}  // namespace statplot
