#include "statplot/data_set_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/failure.h"
#include "platform/failure_text.h"
#include "platform/files.h"
#include "toolkit/number_text.h"

namespace statplot {

namespace {

// The same characters as codes 45 to 57 in is_usable; the two must stay in step, or the statistics
// would cover other values than the plots do.
constexpr std::string_view kUsableLead = "-./0123456789";

// Sixteen names, matching the 16 items read_field_statistics skips; a name added or dropped here
// would shift everything read after it.
constexpr const char* kStatisticsHeading =
    "FIELD,N,MISSING,SUM,SUM OF SQUARES,MEDIAN,MAXIMUM,MINIMUM,RANGE,VARIANCE,MEAN,STD ERROR,"
    "STD DEV,KURTOSIS,SKEW,C.V. %";

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Nine significant digits, as "%.9g" writes them in the C locale
// (std::to_chars, never the locale's decimal comma).
std::string number_text(double v) {
  char buffer[32];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9);
  return std::string(buffer, written.ptr);
}

// Whether statplot's reader, which takes every number of the files as a
// single, fails on this number text (beyond the single range).
bool beyond_single_range(const std::string& text) {
  try {
    toolkit::parse_number(text);
    return false;
  } catch (const platform::Failure&) {
    return true;
  }
}

// A cell written as a number in full whatever its size: what statplot would
// try to read as one.
bool number_shaped(const std::string& text) {
  if (text.empty() || std::string_view("-.0123456789").find(text.front()) == std::string::npos ||
      text.find_first_not_of("0123456789.eE+-") != std::string::npos)
    return false;
  double v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  return end == text.data() + text.size() &&
         (error == std::errc{} || error == std::errc::result_out_of_range);
}

constexpr const char* kStatisticNames[15] = {
    "count",          "missing count",  "sum",
    "sum of squares", "median",         "maximum",
    "minimum",        "range",          "variance",
    "mean",           "standard error", "standard deviation",
    "kurtosis",       "skew",           "coefficient of variation"};

constexpr const char* kSingleRange =
    " is beyond the single-precision range that statplot reads (at most about 3.4E+38)";

}  // namespace

int DataSetLayout::record_length() const {
  int length = slack;
  for (const auto& field : fields) length += field.width;
  return length;
}

DataSetFiles data_set_files(const DataSetLayout& layout) {
  DataSetFiles files;
  const int record_length = layout.record_length();
  const size_t count = layout.fields.size();
  const int announced = layout.announced_records.value_or(static_cast<int>(layout.records.size()));
  // Last field index, record count, field count, 0, record length: three fields of width 4 with
  // slack 2 give 2, the count, 3, 0 and 14.
  files.heading = std::to_string(static_cast<int>(count) - 1) + "\r\n" + std::to_string(announced) +
                  "\r\n" + std::to_string(count) + "\r\n0\r\n" + std::to_string(record_length) +
                  "\r\n";
  for (const auto& field : layout.fields)
    files.heading += field.heading + "\r\n" + std::to_string(field.width) + "\r\n";

  files.records.reserve(layout.records.size() * static_cast<size_t>(record_length));
  for (const auto& record : layout.records) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
      std::string text = i < record.size() ? record[i] : "";
      // resize both cuts and pads: in width 3, "ABCDE" becomes "ABC" and "A" gains two blanks.
      text.resize(static_cast<size_t>(layout.fields[i].width), ' ');
      bytes += text;
    }
    bytes.resize(static_cast<size_t>(record_length), ' ');
    // The line end overwrites the last two slack bytes, so field text is untouched; with less
    // slack there is no room for it.
    if (layout.slack >= 2) bytes.replace(bytes.size() - 2, 2, "\r\n");
    files.records += bytes;
  }

  files.statistics = std::string(kStatisticsHeading) + "\r\n";
  for (const auto& field : layout.fields) files.statistics += field.statistics + "\r\n";
  return files;
}

std::optional<double> number_in_full(const std::string& text) {
  // "+5" is skipped by statplot, and "0x1A" reads as 0 there.
  if (text.empty() || std::string_view("-.0123456789").find(text.front()) == std::string::npos ||
      text.find_first_of("xX") != std::string::npos)
    return std::nullopt;
  double v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (end != text.data() + text.size()) return std::nullopt;
  // Beyond the double range: a tiny value is 0 to statplot too.
  if (error == std::errc::result_out_of_range && !beyond_single_range(text)) return 0.0;
  if (error != std::errc{} || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string record_text(const std::string& cell) {
  if (number_in_full(cell)) return cell;
  // "12abc" has a usable lead but is no full number, so it becomes NA; "abc" is kept, since its
  // first letter makes statplot skip it.
  const bool skipped = !cell.empty() && kUsableLead.find(cell.front()) == std::string_view::npos;
  return skipped ? cell : "NA";
}

// Figures that need more values than there are stay 0: the spread needs 2, skew 3 and kurtosis 4,
// the last two also a nonzero deviation. For 1, 2, 3, 4 the mean and median are 2.5, the variance
// 5/3, the skew 0 and the kurtosis -1.2.
std::vector<double> field_statistics(const std::vector<std::string>& texts) {
  std::vector<double> values;
  for (const auto& text : texts) {
    if (auto v = number_in_full(text)) values.push_back(*v);
  }
  const double missing = static_cast<double>(texts.size() - values.size());
  double sum = 0, sum_of_squares = 0, median = 0, maximum = 0, minimum = 0, range = 0, variance = 0,
         mean = 0, std_error = 0, std_dev = 0, kurtosis = 0, skew = 0, cv = 0;
  const size_t n = values.size();
  const double count = static_cast<double>(n);
  if (n > 0) {
    std::sort(values.begin(), values.end());
    for (double v : values) {
      sum += v;
      sum_of_squares += v * v;
    }
    minimum = values.front();
    maximum = values.back();
    range = maximum - minimum;
    median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    mean = sum / count;
    double m2 = 0, m3 = 0, m4 = 0;
    for (double v : values) {
      const double d = v - mean;
      m2 += d * d;
      m3 += d * d * d;
      m4 += d * d * d * d;
    }
    if (n >= 2) {
      variance = m2 / (count - 1);
      std_dev = std::sqrt(variance);
      std_error = std_dev / std::sqrt(count);
      if (mean != 0) cv = 100 * std_dev / mean;
    }
    if (n >= 3 && std_dev > 0)
      skew = count / ((count - 1) * (count - 2)) * (m3 / std::pow(std_dev, 3));
    if (n >= 4 && std_dev > 0) {
      const double k = count * (count + 1) / ((count - 1) * (count - 2) * (count - 3)) *
                       (m4 / std::pow(std_dev, 4));
      kurtosis = k - 3 * (count - 1) * (count - 1) / ((count - 2) * (count - 3));
    }
  }
  // The order is fixed by the reader, which takes the maximum from number 6 and the skew from
  // number 14.
  return {count,    missing, sum,       sum_of_squares, median,   maximum, minimum, range,
          variance, mean,    std_error, std_dev,        kurtosis, skew,    cv};
}

std::string statistics_line(const std::string& name, const std::vector<double>& numbers) {
  // The quotes keep a comma in the name from ending the item; layout_from_table refuses names that
  // contain double quotes themselves.
  std::string line = name.find(',') != std::string::npos ? "\"" + name + "\"" : name;
  for (double v : numbers) line += "," + number_text(v);
  return line;
}

DataSetLayout layout_from_table(const std::vector<std::string>& headings,
                                const std::vector<std::vector<std::string>>& rows) {
  const size_t count = headings.size();
  if (count == 0) throw DataSetError("no fields: the first row names none");
  if (count > static_cast<size_t>(kMostFields))
    throw DataSetError(std::to_string(count) + " fields; a data set holds at most " +
                       std::to_string(kMostFields));
  if (rows.size() > static_cast<size_t>(kMostRecords))
    throw DataSetError(std::to_string(rows.size()) + " records; a data set holds at most " +
                       std::to_string(kMostRecords));
  DataSetLayout layout;
  for (size_t i = 0; i < count; ++i) {
    const std::string heading = trimmed(headings[i]);
    if (heading.size() > kLongestHeading)
      throw DataSetError("field " + std::to_string(i + 1) + ": name longer than " +
                         std::to_string(kLongestHeading) + " characters");
    if (heading.find_first_of("\r\n\"") != std::string::npos)
      throw DataSetError("field " + std::to_string(i + 1) +
                         ": a name may not hold a line end or a double quote");
    // statplot's readers stop at it, as a DOS text file ends there.
    if (heading.find('\x1A') != std::string::npos)
      throw DataSetError("field " + std::to_string(i + 1) + " (" +
                         platform::text_for_message(heading) +
                         "): a name may not hold the end-of-file byte 26 (Ctrl-Z), which would "
                         "end the heading file for every reader");
    layout.fields.push_back({heading, 2, ""});
  }
  const auto field_named = [&](size_t i) {
    return "field " + std::to_string(i + 1) + " (" +
           platform::text_for_message(layout.fields[i].heading) + "): ";
  };
  layout.records.reserve(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].size() > count)
      throw DataSetError("record " + std::to_string(r + 1) + " has " +
                         std::to_string(rows[r].size()) + " cells for " + std::to_string(count) +
                         " fields");
    std::vector<std::string> texts(count);
    for (size_t i = 0; i < count; ++i) {
      const std::string cell = i < rows[r].size() ? trimmed(rows[r][i]) : "";
      // statplot reads every field's statistics, so one such value would
      // stop it on every report of the set.
      if (number_shaped(cell) && beyond_single_range(cell))
        throw DataSetError(field_named(i) + "the value " + platform::text_for_message(cell) +
                           kSingleRange);
      texts[i] = record_text(cell);
      layout.fields[i].width =
          std::max(layout.fields[i].width, static_cast<int>(texts[i].size()) + 1);
    }
    layout.records.push_back(std::move(texts));
  }
  if (layout.record_length() > kLongestRecord)
    throw DataSetError("records of " + std::to_string(layout.record_length()) +
                       " bytes; a data set's records hold at most " +
                       std::to_string(kLongestRecord));
  for (size_t i = 0; i < count; ++i) {
    std::vector<std::string> column;
    column.reserve(layout.records.size());
    for (const auto& record : layout.records) column.push_back(record[i]);
    const std::vector<double> numbers = field_statistics(column);
    for (size_t k = 0; k < numbers.size(); ++k) {
      if (std::isfinite(numbers[k]) && !beyond_single_range(number_text(numbers[k]))) continue;
      std::string largest;
      double largest_size = -1;
      for (const auto& text : column) {
        const auto v = number_in_full(text);
        if (v && std::fabs(*v) > largest_size) {
          largest_size = std::fabs(*v);
          largest = text;
        }
      }
      throw DataSetError(field_named(i) + "its " + kStatisticNames[k] + " " +
                         number_text(numbers[k]) + kSingleRange + "; its largest value is " +
                         platform::text_for_message(largest));
    }
    layout.fields[i].statistics = statistics_line(layout.fields[i].heading, numbers);
  }
  return layout;
}

void write_data_set(const std::string& name, const DataSetFiles& files) {
  // The heading last: it names the set, so a set is listed with its new
  // heading only when its records and statistics are in place.
  platform::replace_files({{name + ".DAT", files.records},
                           {name + ".ELS", files.statistics},
                           {name + ".HDG", files.heading}});
}

}  // namespace statplot
