/*
 * Splits CSV text into rows of cells and builds such text again. read_csv first asks
 * detect_delimiter for the separator, then walks the characters once with a flag for being inside
 * quotes; csv_row joins cells quoted by csv_cell, whose quoting read_csv undoes. Rows of uneven
 * length pass through for the caller to judge.
 */
#include "menu/csv.h"

#include <array>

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

CsvTable read_csv(std::string_view text) {
  CsvTable table;
  table.delimiter = detect_delimiter(text);
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  bool row_has_text = false;
  auto end_row = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    // A row of delimiters alone is kept, as each one sets row_has_text; the empty row after a
    // final line end is dropped.
    if (row_has_text) table.rows.push_back(std::move(row));
    row.clear();
    row_has_text = false;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // This test must come before the one for a closing quote: "a""b" has to give a"b and not end
      // at the second quote.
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
      // In CR LF the CR is passed over and the LF ends the row; a lone CR ends it itself.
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

std::string csv_cell(std::string_view cell, char delimiter) {
  const bool needs_quotes =
      cell.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos ||
      (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
  if (!needs_quotes) return std::string(cell);
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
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
