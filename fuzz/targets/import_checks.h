#pragma once
// What the targets of the CSV import and the export share: the dialect
// options taken from an input's bytes, the plain-line rule for messages,
// and an independent reading of number text to hold the import to.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "menu/csv.h"

namespace fuzz {

// The options a user may give (--delimiter, --decimal), from the first two
// bytes of `options`: none or comma, semicolon, tab; none or point, comma.
inline menu::CsvDialect dialect_from(std::string_view options) {
  menu::CsvDialect dialect;
  if (!options.empty()) {
    static constexpr char kDelimiters[] = {',', ';', '\t'};
    const int pick = static_cast<unsigned char>(options[0]) % 4;
    if (pick > 0) dialect.delimiter = kDelimiters[pick - 1];
  }
  if (options.size() > 1) {
    const int pick = static_cast<unsigned char>(options[1]) % 3;
    if (pick > 0) dialect.decimal = pick == 1 ? '.' : ',';
  }
  return dialect;
}

[[noreturn]] inline void broken_because(const std::string& what) {
  broken(what.c_str());
}

// A message is one short plain line whatever the input held: no control
// bytes (they are shown as escapes) and no cell in full.
inline void check_message(std::string_view message) {
  constexpr size_t kLongestMessage = 400;
  if (message.empty()) broken("an empty message");
  if (message.size() > kLongestMessage)
    broken_because("a message of " + std::to_string(message.size()) + " characters");
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      broken_because("a control byte in the message: " + std::string(message));
  }
}

// A number in full in the C form as the C library reads it: an optional
// sign, digits with a point, an optional exponent; nothing else (no blanks,
// hexadecimal, "inf" or "nan"). Read with strtod and strtof (the targets
// never set a locale, so they read the C form), never through the
// package's own number code, so that the targets hold that code to them.
// The CSV's header as the columns it names: a last column with neither a
// name nor a value in any row (a delimiter closing every line) is none.
inline std::vector<std::string> named_columns(const menu::CsvTable& table) {
  std::vector<std::string> header = table.rows.at(0);
  const auto empty_column = [&](size_t column) {
    for (size_t r = 1; r < table.rows.size(); ++r) {
      if (column < table.rows[r].size() && !menu::trimmed(table.rows[r][column]).empty())
        return false;
    }
    return true;
  };
  while (header.size() > 1 && menu::trimmed(header.back()).empty() &&
         empty_column(header.size() - 1))
    header.pop_back();
  return header;
}

struct CNumber {
  double wide = 0;
  float single = 0;
  bool normal_single = false;  // within the single range and not subnormal
};

inline std::optional<CNumber> c_number(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos ||
      text.find_first_of("0123456789") == std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  CNumber number;
  number.wide = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  number.single = std::strtof(text.c_str(), &end);
  number.normal_single = std::isnormal(number.single) || number.single == 0;
  // A zero from a text with a nonzero digit is a value too small, not 0.
  if (number.single == 0 && std::isnormal(number.wide)) number.normal_single = false;
  return number;
}

}  // namespace fuzz
