#include "varlenex/browser.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "varlenex/advisor_windows.h"
#include "varlenex/text_lines.h"
#include "varlenex/windows.h"

namespace varlenex {

namespace {

namespace scan = platform::scan;
namespace keycode = platform::keycode;

using platform::Key;

constexpr Key kEnter = Key::character(keycode::kEnter);
constexpr Key kEsc = Key::character(keycode::kEsc);
constexpr Key kBackspace = Key::character(keycode::kBackspace);

uint8_t reversed(uint8_t attribute) {
  return static_cast<uint8_t>(((attribute & 0x0F) << 4) | (attribute >> 4));
}

// A line typed after `prompt` on the key line; Enter or `finish` ends it,
// Esc gives nothing.
std::optional<std::string> read_prompted(Windows& windows, const std::string& prompt,
                                         std::string text, Key finish, bool digits_only) {
  for (;;) {
    windows.show_key_line(prompt + text, true);
    const Key key = windows.wait_key();
    if (key == kEnter || key == finish) return text;
    if (key == kEsc) return std::nullopt;
    if (key == kBackspace) {
      if (!text.empty()) text.pop_back();
      continue;
    }
    const bool accepted = digits_only ? key.ch >= '0' && key.ch <= '9' : key.ch >= ' ';
    if (accepted && prompt.size() + text.size() < platform::TextScreen::kCols - 1) {
      text += static_cast<char>(key.ch);
    }
  }
}

// Shift-F10: the cursor keys grow and shrink the active window from its
// top left corner until Shift-F10, Enter or Esc.
void resize_interactively(Windows& windows, const std::function<void()>& redraw) {
  windows.show_key_line(kResizeKeys);
  for (;;) {
    const Key key = windows.wait_key();
    if (key == Key::extended(scan::kShiftF10) || key == kEnter || key == kEsc) return;
    if (!key.is_extended()) continue;
    int height = windows.outer_height(), width = windows.outer_width();
    switch (key.scan) {
      case scan::kUp: --height; break;
      case scan::kDown: ++height; break;
      case scan::kLeft: --width; break;
      case scan::kRight: ++width; break;
      default: continue;
    }
    const int least = windows.framed() ? 3 : 1;
    if (height < least || width < least ||
        windows.outer_row() + height > platform::TextScreen::kRows ||
        windows.outer_column() + width > platform::TextScreen::kCols) {
      windows.platform().beep();
      continue;
    }
    windows.resize_window(height, width);
    redraw();
  }
}

class Viewer {
 public:
  explicit Viewer(Windows& windows, std::string_view text) : windows_(windows) {
    for (std::string_view line : split_lines(text)) lines_.push_back(expand_tabs(line));
    if (lines_.empty()) lines_.emplace_back();
    for (const auto& line : lines_) longest_ = std::max(longest_, static_cast<int>(line.size()));
  }

  void run() {
    for (;;) {
      render();
      const Key key = windows_.wait_key();
      match_.reset();
      if (key == kEsc || key == Key::extended(scan::kF10)) return;
      if (key.is_extended()) move(key.scan);
    }
  }

 private:
  struct Match {
    int line, column, length;
  };

  int height() const { return windows_.interior_height(); }
  int width() const { return windows_.interior_width(); }
  int line_count() const { return static_cast<int>(lines_.size()); }

  void move(uint8_t scan_code) {
    switch (scan_code) {
      case scan::kUp: line_ = std::max(line_ - 1, 0); break;
      case scan::kDown: line_ = std::min(line_ + 1, line_count() - 1); break;
      case scan::kLeft: column_ = std::max(column_ - 1, 0); break;
      case scan::kRight: column_ = std::min(column_ + 1, longest_); break;
      case scan::kHome: column_ = 0; break;
      case scan::kEnd: column_ = static_cast<int>(lines_[static_cast<size_t>(line_)].size()); break;
      case scan::kPgUp:
        line_ = std::max(line_ - height(), 0);
        top_ = std::max(top_ - height(), 0);
        break;
      case scan::kPgDn:
        line_ = std::min(line_ + height(), line_count() - 1);
        top_ = std::min(top_ + height(), std::max(line_count() - height(), 0));
        break;
      case scan::kF2: go_to_line(); break;
      case scan::kF3: search(); break;
      case scan::kShiftF10: resize_interactively(windows_, [this] { render(); }); break;
      default: break;
    }
  }

  void go_to_line() {
    const auto typed = read_prompted(windows_, kGotoPrompt, "", Key::extended(scan::kF2), true);
    if (!typed || typed->empty()) return;
    const long number = std::strtol(typed->c_str(), nullptr, 10);
    line_ = static_cast<int>(std::clamp<long>(number - 1, 0, line_count() - 1));
    column_ = 0;
    bring_line_to_top_if_hidden();
  }

  // The next place after the cursor, going round to the start of the text.
  void search() {
    const auto typed =
        read_prompted(windows_, kSearchPrompt, search_text_, Key::extended(scan::kF3), false);
    if (!typed) return;
    search_text_ = *typed;
    if (search_text_.empty()) return;
    const int count = line_count();
    for (int k = 0; k <= count; ++k) {
      const int index = (line_ + k) % count;
      const std::string& line = lines_[static_cast<size_t>(index)];
      const size_t from = k == 0 ? static_cast<size_t>(column_) + 1 : 0;
      const size_t found = from <= line.size() ? line.find(search_text_, from) : std::string::npos;
      if (found == std::string::npos) continue;
      if (k == count && static_cast<int>(found) > column_) break;
      line_ = index;
      column_ = static_cast<int>(found);
      match_ = Match{line_, column_, static_cast<int>(search_text_.size())};
      bring_line_to_top_if_hidden();
      return;
    }
    windows_.platform().beep();
  }

  void bring_line_to_top_if_hidden() {
    if (line_ < top_ || line_ >= top_ + height()) top_ = line_;
  }

  void keep_cursor_visible() {
    top_ = std::clamp(top_, line_ - height() + 1, line_);
    left_ = std::clamp(left_, column_ - width() + 1, column_);
  }

  void render() {
    windows_.show_key_line(kViewerKeys);
    keep_cursor_visible();
    const uint8_t attribute = windows_.screen_attribute();
    for (int r = 0; r < height(); ++r) {
      const int index = top_ + r;
      std::string_view shown;
      if (index < line_count()) {
        const std::string& line = lines_[static_cast<size_t>(index)];
        if (left_ < static_cast<int>(line.size()))
          shown = std::string_view(line).substr(static_cast<size_t>(left_));
      }
      windows_.write_field(r, 0, width(), shown);
      windows_.set_field_attribute(r, 0, width(), attribute);
    }
    if (match_ && match_->line >= top_ && match_->line < top_ + height()) {
      const int start = std::max(match_->column - left_, 0);
      const int end = std::min(match_->column + match_->length - left_, width());
      if (end > start)
        windows_.set_field_attribute(match_->line - top_, start, end - start, reversed(attribute));
    }
    windows_.place_cursor(line_ - top_, column_ - left_);
  }

  Windows& windows_;
  std::vector<std::string> lines_;
  int longest_ = 0;
  int top_ = 0, left_ = 0, line_ = 0, column_ = 0;
  std::string search_text_;
  std::optional<Match> match_;
};

class Chooser {
 public:
  explicit Chooser(Windows& windows, std::vector<std::string> names)
      : windows_(windows), names_(std::move(names)) {
    for (const auto& name : names_) longest_ = std::max(longest_, static_cast<int>(name.size()));
  }

  std::optional<std::string> run() {
    for (;;) {
      render();
      const Key key = windows_.wait_key();
      if (key == kEnter) return names_[static_cast<size_t>(current_)];
      if (key == kEsc) return std::nullopt;
      if (key.is_extended()) move(key.scan);
    }
  }

 private:
  static constexpr int kNarrowestColumn = 14;
  static constexpr uint8_t kHighlight = 0x70;

  int count() const { return static_cast<int>(names_.size()); }
  int column_width() const {
    return std::min(std::max(longest_ + 2, kNarrowestColumn), windows_.interior_width());
  }
  int columns() const { return std::max(windows_.interior_width() / column_width(), 1); }

  void move(uint8_t scan_code) {
    const int page = columns() * windows_.interior_height();
    int target = current_;
    switch (scan_code) {
      case scan::kLeft: target = current_ - 1; break;
      case scan::kRight: target = current_ + 1; break;
      case scan::kUp: target = current_ - columns(); break;
      case scan::kDown: target = current_ + columns(); break;
      case scan::kHome: target = 0; break;
      case scan::kEnd: target = count() - 1; break;
      case scan::kPgUp: target = std::max(current_ - page, 0); break;
      case scan::kPgDn: target = std::min(current_ + page, count() - 1); break;
      case scan::kShiftF10: resize_interactively(windows_, [this] { render(); }); return;
      default: return;
    }
    if (target >= 0 && target < count()) current_ = target;
  }

  void render() {
    windows_.show_key_line(kChooserKeys);
    const int height = windows_.interior_height(), width = windows_.interior_width();
    const int cw = column_width(), cols = columns();
    const int current_row = current_ / cols;
    top_row_ = std::clamp(top_row_, current_row - height + 1, current_row);
    const uint8_t attribute = windows_.screen_attribute();
    for (int r = 0; r < height; ++r) {
      windows_.write_field(r, 0, width, "");
      windows_.set_field_attribute(r, 0, width, attribute);
      for (int c = 0; c < cols; ++c) {
        const int index = (top_row_ + r) * cols + c;
        if (index >= count()) break;
        windows_.write_field(r, c * cw, cw, " " + names_[static_cast<size_t>(index)]);
        if (index == current_) windows_.set_field_attribute(r, c * cw, cw, kHighlight);
      }
    }
    windows_.place_cursor(current_row - top_row_, (current_ % cols) * cw);
  }

  Windows& windows_;
  std::vector<std::string> names_;
  int longest_ = 0;
  int current_ = 0;
  int top_row_ = 0;
};

// Runs `work` in the active window, then gives the window back its size,
// contents and cursor and takes the key line away.
template <class Work>
auto borrowing_window(Windows& windows, Work work) {
  const platform::CellGrid before = windows.copy_interior();
  const int height = windows.outer_height(), width = windows.outer_width();
  auto result = work();
  if (windows.outer_height() != height || windows.outer_width() != width)
    windows.resize_window(height, width);
  windows.restore_interior(before);
  windows.hide_key_line();
  return result;
}

struct ChooserLayout {
  const char* title;
  const char* pattern;
};

bool browse_chosen_file(Windows& windows, const ChooserLayout& layout) {
  windows.make_window(window_number::kChooser, 0x07, 0x07, layout.title, 10, 10, 10, 60);
  const std::optional<std::string> name = choose_file(windows, layout.pattern);
  windows.remove_window();
  return name && show_document(windows, *name);
}

}  // namespace

std::optional<std::string> read_file_text(const std::string& name) {
  try {
    return platform::read_text_file(name);
  } catch (const platform::Failure&) {
    return std::nullopt;
  }
}

void view_text(Windows& windows, std::string_view text) {
  borrowing_window(windows, [&] {
    Viewer(windows, text).run();
    return true;
  });
}

std::optional<std::string> choose_file(Windows& windows, const std::string& pattern) {
  std::vector<std::string> names = platform::list_files(pattern);
  if (names.empty()) return std::nullopt;
  if (names.size() > kMostFilesListed) names.resize(kMostFilesListed);
  return borrowing_window(windows, [&] { return Chooser(windows, std::move(names)).run(); });
}

bool show_document(Windows& windows, const std::string& name) {
  const std::optional<std::string> text = read_file_text(name);
  if (!text) return false;
  view_text(windows, *text);
  return true;
}

bool browse_help(Windows& windows) {
  return show_document(windows, kHelpFile);
}

bool browse_documents(Windows& windows) {
  return browse_chosen_file(windows,
                            {" SELECT DETAILED DOC (.ASC) FILE or <Esc> to EXIT ", "*.ASC"});
}

bool browse_samples(Windows& windows) {
  return browse_chosen_file(windows,
                            {" SELECT SAMPLE OUTPUT (.OTP) FILE or <Esc> to EXIT ", "*.OTP"});
}

}  // namespace varlenex
