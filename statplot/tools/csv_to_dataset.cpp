// Turns a CSV file (a header row of field names, then one row per record)
// into the three files of a statplot data set:
//
//   NAME.HDG  heading file: last field index, record count, field count,
//             0, record length, then per field its name and width
//   NAME.DAT  fixed-length records: each field left-aligned and padded with
//             blanks to its width, CR LF at the end of every record
//   NAME.ELS  field statistics: a heading line of 16 items, then per field
//             its name and 15 numbers (see kStatisticNames)
//
// A cell that is not a number in full is kept when statplot skips it (text
// such as a name) and written as NA otherwise (an empty cell, "12 kg"); the
// statistics are those of the numbers only. The standard deviation divides by N - 1; the skew and
// kurtosis are the bias-adjusted sample forms.
//
// Usage: statplot_dataset INPUT.csv OUTPUT_DIR NAME
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Numbers 1 to 15 of a field; statplot reads 6, 7, 8, 10, 12 and 14.
constexpr const char* kStatisticNames[16] = {
    "FIELD", "N",        "MISSING", "SUM",       "SUM OF SQUARES", "MEDIAN",   "MAXIMUM", "MINIMUM",
    "RANGE", "VARIANCE", "MEAN",    "STD ERROR", "STD DEV",        "KURTOSIS", "SKEW",    "C.V. %",
};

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

// A number that statplot reads as the same value: it must start with one of
// its usable lead characters ("+5" is skipped there) and be decimal ("0x1A"
// reads as 0 there).
std::optional<double> number_in_full(const std::string& text) {
  if (text.empty() ||
      std::string_view("-.0123456789").find(text.front()) == std::string_view::npos ||
      text.find_first_of("xX") != std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// What the record file holds for a cell: a number as it stands; text that
// statplot skips (its first character is not one of "-./0123456789") as it
// stands; anything else, the empty cell included, as NA, so that statplot
// and the statistics use the same values.
std::string record_text(const std::string& cell) {
  if (number_in_full(cell)) return cell;
  const bool skipped = !cell.empty() && std::string_view("-./0123456789").find(cell.front()) ==
                                            std::string_view::npos;
  return skipped ? cell : "NA";
}

struct Statistics {
  double n = 0, missing = 0, sum = 0, sum_of_squares = 0, median = 0, maximum = 0, minimum = 0,
         range = 0, variance = 0, mean = 0, std_error = 0, std_dev = 0, kurtosis = 0, skew = 0,
         cv = 0;
};

Statistics statistics_of(std::vector<double> values, int missing) {
  Statistics s;
  s.missing = missing;
  const size_t n = values.size();
  s.n = static_cast<double>(n);
  if (n == 0) return s;
  std::sort(values.begin(), values.end());
  for (double v : values) {
    s.sum += v;
    s.sum_of_squares += v * v;
  }
  s.minimum = values.front();
  s.maximum = values.back();
  s.range = s.maximum - s.minimum;
  s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  s.mean = s.sum / s.n;
  double m2 = 0, m3 = 0, m4 = 0;
  for (double v : values) {
    const double d = v - s.mean;
    m2 += d * d;
    m3 += d * d * d;
    m4 += d * d * d * d;
  }
  if (n >= 2) {
    s.variance = m2 / (s.n - 1);
    s.std_dev = std::sqrt(s.variance);
    s.std_error = s.std_dev / std::sqrt(s.n);
    if (s.mean != 0) s.cv = 100 * s.std_dev / s.mean;
  }
  if (n >= 3 && s.std_dev > 0) {
    // Sum of cubed standardised deviations, adjusted for the sample size.
    s.skew = s.n / ((s.n - 1) * (s.n - 2)) * (m3 / std::pow(s.std_dev, 3));
  }
  if (n >= 4 && s.std_dev > 0) {
    const double k =
        s.n * (s.n + 1) / ((s.n - 1) * (s.n - 2) * (s.n - 3)) * (m4 / std::pow(s.std_dev, 4));
    s.kurtosis = k - 3 * (s.n - 1) * (s.n - 1) / ((s.n - 2) * (s.n - 3));
  }
  return s;
}

std::string number_text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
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
  for (auto& h : headings) h = trimmed(h);
  const size_t fields = headings.size();

  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    if (trimmed(line).empty()) continue;
    std::vector<std::string> cells = split_csv_line(line);
    cells.resize(fields);
    for (auto& c : cells) c = record_text(trimmed(c));
    rows.push_back(std::move(cells));
  }
  if (fields > 501 || rows.size() > 32767) {
    std::cerr << "statplot_dataset: at most 501 fields and 32767 records\n";
    return 1;
  }

  std::vector<size_t> widths(fields, 2);
  for (const auto& row : rows)
    for (size_t i = 0; i < fields; ++i) widths[i] = std::max(widths[i], row[i].size() + 1);
  size_t record_length = 2;  // CR LF
  for (size_t w : widths) record_length += w;

  std::ostringstream heading;
  heading << fields - 1 << "\r\n"
          << rows.size() << "\r\n"
          << fields << "\r\n0\r\n"
          << record_length << "\r\n";
  for (size_t i = 0; i < fields; ++i) heading << headings[i] << "\r\n" << widths[i] << "\r\n";

  std::string records;
  for (const auto& row : rows) {
    for (size_t i = 0; i < fields; ++i)
      records += row[i] + std::string(widths[i] - row[i].size(), ' ');
    records += "\r\n";
  }

  std::ostringstream els;
  for (int i = 0; i < 16; ++i) els << kStatisticNames[i] << (i < 15 ? "," : "\r\n");
  for (size_t i = 0; i < fields; ++i) {
    std::vector<double> values;
    int missing = 0;
    for (const auto& row : rows) {
      if (auto v = number_in_full(row[i])) {
        values.push_back(*v);
      } else {
        ++missing;
      }
    }
    const Statistics s = statistics_of(values, missing);
    const bool needs_quotes = headings[i].find(',') != std::string::npos;
    els << (needs_quotes ? "\"" + headings[i] + "\"" : headings[i]);
    for (double v :
         {s.n, s.missing, s.sum, s.sum_of_squares, s.median, s.maximum, s.minimum, s.range,
          s.variance, s.mean, s.std_error, s.std_dev, s.kurtosis, s.skew, s.cv}) {
      els << "," << number_text(v);
    }
    els << "\r\n";
  }

  const std::string base = dir + "/" + name;
  if (!write_file(base + ".HDG", heading.str()) || !write_file(base + ".DAT", records) ||
      !write_file(base + ".ELS", els.str())) {
    std::cerr << "statplot_dataset: cannot write " << base << ".*\n";
    return 1;
  }
  std::cout << base << ": " << fields << " fields, " << rows.size() << " records, record length "
            << record_length << "\n";
  return 0;
}
