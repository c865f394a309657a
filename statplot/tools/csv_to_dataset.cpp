// Turns a CSV file (a header row of field names, then one row per record)
// into the three files of a statplot data set:
//
//   NAME.HDG  heading file: last field index, record count, field count,
//             0, record length, then per field its name and width
//   NAME.DAT  fixed-length records: each field left-aligned and padded with
//             blanks to its width, CR LF at the end of every record
//   NAME.ELS  field statistics: a heading line of 16 items, then per field
//             its name and 15 numbers (statplot/data_set_writer.h)
//
// A cell that is not a number in full is kept when statplot skips it (text
// such as a name) and written as NA otherwise (an empty cell, "12 kg"); the
// statistics are those of the numbers only. The standard deviation divides by N - 1; the skew and
// kurtosis are the bias-adjusted sample forms.
//
// Usage: statplot_dataset INPUT.csv OUTPUT_DIR NAME
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "statplot/data_set_writer.h"

namespace {

std::vector<std::string> split_csv_line(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.push_back(cell);
      cell.clear();
    } else if (c != '\r') {
      cell += c;
    }
  }
  cells.push_back(cell);
  return cells;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: statplot_dataset INPUT.csv OUTPUT_DIR NAME\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "statplot_dataset: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string dir = argv[2];
  const std::string name = argv[3];

  std::string line;
  std::getline(in, line);
  std::vector<std::string> headings = split_csv_line(line);

  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    if (trimmed(line).empty()) continue;
    std::vector<std::string> cells = split_csv_line(line);
    cells.resize(headings.size());
    rows.push_back(std::move(cells));
  }
  try {
    const statplot::DataSetLayout layout = statplot::layout_from_table(headings, rows);
    // The data set's files are written in the current directory.
    if (::chdir(dir.c_str()) != 0) throw std::runtime_error("cannot enter " + dir);
    statplot::write_data_set(name, statplot::data_set_files(layout));
    std::cout << dir << "/" << name << ": " << layout.fields.size() << " fields, "
              << layout.records.size() << " records, record length " << layout.record_length()
              << "\n";
  } catch (const std::exception& error) {
    std::cerr << "statplot_dataset: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
