#include "menu/csv.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace menu {

char detect_delimiter(std::string_view text) {
  constexpr std::array<char, 3> kCandidates{',', ';', '\t'};
  std::array<int, 3> counts{};
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    for (size_t i = 0; i < kCandidates.size(); ++i) counts[i] += c == kCandidates[i];
  }
  size_t best = 0;
  for (size_t i = 1; i < kCandidates.size(); ++i) {
    // The strict comparison settles ties in the order of kCandidates, so one comma and one
    // semicolon give the comma.
    if (counts[i] > counts[best]) best = i;
  }
  return counts[best] > 0 ? kCandidates[best] : ',';
}

std::string_view without_byte_order_mark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
  return text;
}

CsvTable read_csv(std::string_view text, const CsvDialect& dialect) {
  text = without_byte_order_mark(text);
  // A file written on DOS may end with its end-of-file byte.
  if (text.ends_with('\x1A')) text.remove_suffix(1);
  CsvTable table;
  table.delimiter = dialect.delimiter.value_or(detect_delimiter(text));
  table.decimal = dialect.decimal.value_or(table.delimiter == ';' ? ',' : '.');
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  bool row_has_text = false;
  size_t row_number = 1;
  auto end_row = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    if (row_has_text) {
      table.rows.push_back(std::move(row));
      table.row_numbers.push_back(row_number);
    }
    ++row_number;
    row.clear();
    row_has_text = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      row_has_text = true;
    } else if (c == table.delimiter) {
      row.push_back(std::move(cell));
      cell.clear();
      row_has_text = true;
    } else if (c == '\n') {
      end_row();
    } else if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') end_row();
    } else {
      cell += c;
      if (c != ' ' && c != '\t') row_has_text = true;
    }
  }
  if (quoted) throw ImportError("a double quote is left open at the end of the file");
  end_row();
  return table;
}

std::string with_decimal_point(std::string_view cell, char decimal) {
  std::string text(cell);
  if (decimal != ',' || text.find('.') != std::string::npos) return text;
  const size_t comma = text.find(',');
  if (comma != std::string::npos && text.find(',', comma + 1) == std::string::npos)
    text[comma] = '.';
  return text;
}

namespace {

constexpr std::string_view kDigits = "0123456789";

// Whether a number beyond the double range (digits, point, exponent) is
// large rather than tiny: where its first significant digit stands.
bool beyond_range_is_large(std::string_view text) {
  const size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view rest = text.substr(e + 1);
    const bool negative = rest.starts_with('-');
    if (rest.starts_with('-') || rest.starts_with('+')) rest.remove_prefix(1);
    for (char c : rest) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
    if (negative) exponent = -exponent;
  }
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  const size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return false;
  const long place =
      first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
  return place + exponent >= 0;
}

// "1.120,5" or "1,120.5": groups of three digits between `separator`s,
// then the decimal part after `decimal`; the number without the separators.
std::optional<double> with_thousands(std::string_view cell, char separator, char decimal) {
  std::string_view sign;
  if (cell.starts_with('-') || cell.starts_with('+')) {
    sign = cell.substr(0, 1);
    cell.remove_prefix(1);
  }
  const size_t mark = cell.find(decimal);
  const std::string_view whole = cell.substr(0, mark);
  if (whole.find(separator) == std::string_view::npos) return std::nullopt;
  std::string plain(sign);
  size_t start = 0;
  for (bool first = true;; first = false) {
    const size_t end = std::min(whole.find(separator, start), whole.size());
    const std::string_view group = whole.substr(start, end - start);
    if (group.empty() || group.size() > 3 || (!first && group.size() != 3) ||
        group.find_first_not_of(kDigits) != std::string_view::npos)
      return std::nullopt;
    plain += group;
    if (end == whole.size()) break;
    start = end + 1;
  }
  if (mark != std::string_view::npos) {
    plain += '.';
    plain += cell.substr(mark + 1);
  }
  return number_cell(plain);
}

}  // namespace

std::optional<double> number_cell(std::string_view cell) {
  if (cell.starts_with('+')) cell.remove_prefix(1);
  if (cell.empty() || cell.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
      cell.front() == '+' || cell.find_first_of(kDigits) == std::string_view::npos)
    return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (end != cell.data() + cell.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    const double size = beyond_range_is_large(cell.substr(cell.starts_with('-') ? 1 : 0))
                            ? std::numeric_limits<double>::infinity()
                            : 0.0;
    return cell.starts_with('-') ? -size : size;
  }
  if (error != std::errc{}) return std::nullopt;
  return value;
}

bool number_in_another_dialect(std::string_view cell, const CsvTable& table) {
  if (number_cell(with_decimal_point(cell, table.decimal))) return false;
  const auto number_with_either_mark = [](std::string_view text) {
    return number_cell(text) || number_cell(with_decimal_point(text, ','));
  };
  if (number_cell(with_decimal_point(cell, ','))) return true;
  if (with_thousands(cell, '.', ',') || with_thousands(cell, ',', '.')) return true;
  for (char other : {',', ';', '\t'}) {
    if (other == table.delimiter || cell.find(other) == std::string_view::npos) continue;
    bool all_numbers = true;
    size_t start = 0;
    for (;;) {
      const size_t end = std::min(cell.find(other, start), cell.size());
      all_numbers =
          all_numbers && number_with_either_mark(trimmed(cell.substr(start, end - start)));
      if (end == cell.size()) break;
      start = end + 1;
    }
    if (all_numbers) return true;
  }
  return false;
}

std::string csv_row(const std::vector<std::string>& cells, char delimiter) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += delimiter;
    line += csv_cell(cells[i], delimiter);
  }
  return line + "\r\n";
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace menu
