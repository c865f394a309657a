/*
 * Cuts a text into lines, which are views on the caller's characters and must not outlive them,
 * and widens the tabs of a line to blanks.
 */
#include "varlenex/text_lines.h"

namespace varlenex {

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break, so it gives no empty line in between.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string expand_tabs(std::string_view line) {
  constexpr size_t kTabWidth = 8;
  std::string expanded;
  for (char c : line) {
    if (c == '\t') {
      // After "ab" a tab adds 8 - 2 = 6 blanks; at column 8 it adds a full 8.
      expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
    } else {
      expanded += c;
    }
  }
  return expanded;
}

}  // namespace varlenex
