#include "textview/text_view.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/keys.h"

namespace textview {

namespace scan = platform::scan;

std::string expand_tabs(std::string_view line) {
  constexpr size_t kTabWidth = 8;
  std::string expanded;
  for (char c : line) {
    if (c == '\t') {
      expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
    } else {
      expanded += c;
    }
  }
  return expanded;
}

namespace {

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : platform::split_lines(text)) lines.push_back(expand_tabs(line));
  if (lines.empty()) lines.emplace_back();
  return lines;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where `text` first stands in `line` from `from` on.
size_t find_in(const std::string& line, const std::string& text, size_t from,
               TextView::Case letter_case) {
  if (from > line.size()) return std::string::npos;
  if (letter_case == TextView::Case::kAsTyped) return line.find(text, from);
  const auto found =
      std::search(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), text.begin(),
                  text.end(), [](char a, char b) { return lower(a) == lower(b); });
  return found == line.end() ? std::string::npos : static_cast<size_t>(found - line.begin());
}

}  // namespace

TextView::TextView(std::string_view text)
    : lines_(lines_of(text)), lines_shown_(static_cast<int>(lines_.size())) {
  for (const auto& line : lines_) longest_ = std::max(longest_, static_cast<int>(line.size()));
}

void TextView::set_size(int height, int width) {
  lines_shown_.set_shape(std::max(height, 1));
  width_ = std::max(width, 1);
}

void TextView::column_left() {
  column_ = std::max(column_ - 1, 0);
}

void TextView::column_right() {
  column_ = std::min(column_ + 1, longest_);
}

void TextView::line_end() {
  column_ = static_cast<int>(lines_[static_cast<size_t>(cursor_line())].size());
}

void TextView::text_start() {
  lines_shown_.first();
  column_ = 0;
}

void TextView::text_end() {
  lines_shown_.last();
  column_ = 0;
}

bool TextView::move(uint8_t scan_code) {
  switch (scan_code) {
    case scan::kUp: line_up(); break;
    case scan::kDown: line_down(); break;
    case scan::kLeft: column_left(); break;
    case scan::kRight: column_right(); break;
    case scan::kHome: line_start(); break;
    case scan::kEnd: line_end(); break;
    case scan::kPgUp: page_up(); break;
    case scan::kPgDn: page_down(); break;
    default: return false;
  }
  return true;
}

void TextView::go_to_line(long number) {
  const long line = std::clamp<long>(number - 1, 0, line_count() - 1);
  lines_shown_.go_to(static_cast<int>(line), platform::ScrollList::Reveal::kAtTopIfHidden);
  column_ = 0;
}

void TextView::show_line_at_top(long number) {
  const long line = std::clamp<long>(number - 1, 0, line_count() - 1);
  lines_shown_.go_to(static_cast<int>(line), platform::ScrollList::Reveal::kAtTop);
  column_ = 0;
}

bool TextView::search(const std::string& text, Case letter_case) {
  if (text.empty()) return false;
  const int count = line_count();
  const int from_line = cursor_line();
  for (int k = 0; k <= count; ++k) {
    const int index = (from_line + k) % count;
    const std::string& line = lines_[static_cast<size_t>(index)];
    const size_t from = k == 0 ? static_cast<size_t>(column_) + 1 : 0;
    const size_t found = find_in(line, text, from, letter_case);
    if (found == std::string::npos) continue;
    if (k == count && static_cast<int>(found) > column_) break;
    lines_shown_.go_to(index, platform::ScrollList::Reveal::kAtTopIfHidden);
    column_ = static_cast<int>(found);
    match_ = Match{index, column_, static_cast<int>(text.size())};
    return true;
  }
  return false;
}

void TextView::keep_cursor_visible() {
  lines_shown_.set_shape(lines_shown_.page());
  left_ = std::clamp(left_, column_ - width_ + 1, column_);
}

std::string_view TextView::visible_line(int r) const {
  const int index = top() + r;
  if (index < 0 || index >= line_count()) return {};
  const std::string& line = lines_[static_cast<size_t>(index)];
  if (left_ >= static_cast<int>(line.size())) return {};
  return std::string_view(line).substr(static_cast<size_t>(left_));
}

}  // namespace textview
