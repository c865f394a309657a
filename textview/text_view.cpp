/*
 * Holds a text as tab-expanded lines with a cursor and a window over them, all counted from 0.
 * Paging, jumps and searches may move the window themselves, but single steps move only the
 * cursor. A caller therefore sets the size, changes the position, calls keep_cursor_visible and
 * only then reads the rows.
 */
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
      // Counts from the expanded length, so earlier tabs in the line are included.
      expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
    } else {
      expanded += c;
    }
  }
  return expanded;
}

TextView::TextView(std::string_view text) {
  for (std::string_view line : platform::split_lines(text)) lines_.push_back(expand_tabs(line));
  // At least one line must exist: the cursor indexes lines_ directly, and search divides by the
  // count.
  if (lines_.empty()) lines_.emplace_back();
  for (const auto& line : lines_) longest_ = std::max(longest_, static_cast<int>(line.size()));
}

void TextView::set_size(int height, int width) {
  // A size below 1 would put the lower clamp bound in keep_cursor_visible above the upper one.
  height_ = std::max(height, 1);
  width_ = std::max(width, 1);
}

bool TextView::move(uint8_t scan_code) {
  switch (scan_code) {
    case scan::kUp: line_ = std::max(line_ - 1, 0); break;
    case scan::kDown: line_ = std::min(line_ + 1, line_count() - 1); break;
    case scan::kLeft: column_ = std::max(column_ - 1, 0); break;
    // The limit is the longest line, so the cursor may stand past the end of a shorter one.
    case scan::kRight: column_ = std::min(column_ + 1, longest_); break;
    case scan::kHome: column_ = 0; break;
    case scan::kEnd: column_ = static_cast<int>(lines_[static_cast<size_t>(line_)].size()); break;
    case scan::kPgUp:
      line_ = std::max(line_ - height_, 0);
      // Cursor and window move by the same amount, which keeps the cursor on its row until a limit
      // stops one of them.
      top_ = std::max(top_ - height_, 0);
      break;
    case scan::kPgDn:
      line_ = std::min(line_ + height_, line_count() - 1);
      top_ = std::min(top_ + height_, std::max(line_count() - height_, 0));
      break;
    default: return false;
  }
  return true;
}

void TextView::go_to_line(long number) {
  // Clamped as a long before narrowing, so a huge number cannot wrap into a wrong line.
  line_ = static_cast<int>(std::clamp<long>(number - 1, 0, line_count() - 1));
  column_ = 0;
  bring_line_to_top_if_hidden();
}

bool TextView::search(const std::string& text) {
  if (text.empty()) return false;
  const int count = line_count();
  // Runs count + 1 times: the cursor's line is searched first after the cursor and last from its
  // start. A sole match under the cursor is thus found again.
  for (int k = 0; k <= count; ++k) {
    const int index = (line_ + k) % count;
    const std::string& line = lines_[static_cast<size_t>(index)];
    const size_t from = k == 0 ? static_cast<size_t>(column_) + 1 : 0;
    const size_t found = from <= line.size() ? line.find(text, from) : std::string::npos;
    if (found == std::string::npos) continue;
    if (k == count && static_cast<int>(found) > column_) break;
    line_ = index;
    column_ = static_cast<int>(found);
    match_ = Match{line_, column_, static_cast<int>(text.size())};
    bring_line_to_top_if_hidden();
    return true;
  }
  return false;
}

void TextView::bring_line_to_top_if_hidden() {
  if (line_ < top_ || line_ >= top_ + height_) top_ = line_;
}

void TextView::keep_cursor_visible() {
  top_ = std::clamp(top_, line_ - height_ + 1, line_);
  // With width 80, column 85 and left 0, the bounds are 6 and 85, so left becomes 6.
  left_ = std::clamp(left_, column_ - width_ + 1, column_);
}

std::string_view TextView::visible_line(int r) const {
  const int index = top_ + r;
  if (index < 0 || index >= line_count()) return {};
  const std::string& line = lines_[static_cast<size_t>(index)];
  if (left_ >= static_cast<int>(line.size())) return {};
  return std::string_view(line).substr(static_cast<size_t>(left_));
}

}  // namespace textview
