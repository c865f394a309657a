#include "varlenex/browser.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "textview/text_view.h"
#include "varlenex/advisor_windows.h"
#include "varlenex/palette.h"
#include "varlenex/windows.h"

namespace varlenex {

namespace {

namespace scan = platform::scan;
namespace keycode = platform::keycode;

using platform::Key;

constexpr Key kEnter = Key::character(keycode::kEnter);
constexpr Key kEsc = Key::character(keycode::kEsc);
constexpr Key kBackspace = Key::character(keycode::kBackspace);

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

// The shared text view (textview/) in the active window: its position and
// keys are the view's; the window, the prompts and resizing are the advisor's.
class Viewer {
 public:
  explicit Viewer(Windows& windows, std::string_view text) : windows_(windows), view_(text) {}

  void run() {
    bool changed = true;
    for (;;) {
      if (changed) render();
      const Key key = windows_.wait_key();
      // A character key does nothing here but take a found text's mark away.
      changed = key.is_extended() || view_.match().has_value();
      view_.clear_match();
      if (key == kEsc || key == Key::extended(scan::kF10)) return;
      if (key.is_extended()) move(key.scan);
    }
  }

 private:
  int height() const { return windows_.interior_height(); }
  int width() const { return windows_.interior_width(); }
  // The window may have been resized since the last key.
  void fit() { view_.set_size(height(), width()); }

  void move(uint8_t scan_code) {
    fit();
    switch (scan_code) {
      case scan::kF2: go_to_line(); break;
      case scan::kF3: search(); break;
      case scan::kShiftF10: resize_interactively(windows_, [this] { render(); }); break;
      default: view_.move(scan_code); break;
    }
  }

  void go_to_line() {
    const auto typed = read_prompted(windows_, kGotoPrompt, "", Key::extended(scan::kF2), true);
    if (!typed || typed->empty()) return;
    view_.go_to_line(std::strtol(typed->c_str(), nullptr, 10));
  }

  void search() {
    const auto typed =
        read_prompted(windows_, kSearchPrompt, search_text_, Key::extended(scan::kF3), false);
    if (!typed) return;
    search_text_ = *typed;
    if (search_text_.empty()) return;
    if (!view_.search(search_text_)) windows_.platform().beep();
  }

  void render() {
    const Windows::Batch batch(windows_);
    windows_.show_key_line(kViewerKeys);
    fit();
    view_.keep_cursor_visible();
    const uint8_t attribute = windows_.screen_attribute();
    for (int r = 0; r < height(); ++r) {
      windows_.write_field(r, 0, width(), view_.visible_line(r));
      windows_.set_field_attribute(r, 0, width(), attribute);
    }
    const auto& match = view_.match();
    if (match && match->line >= view_.top() && match->line < view_.top() + height()) {
      const int start = std::max(match->column - view_.left(), 0);
      const int end = std::min(match->column + match->length - view_.left(), width());
      if (end > start)
        windows_.set_field_attribute(match->line - view_.top(), start, end - start,
                                     reversed(attribute));
    }
    windows_.place_cursor(view_.cursor_line() - view_.top(), view_.cursor_column() - view_.left());
  }

  Windows& windows_;
  textview::TextView view_;
  std::string search_text_;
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
    const Windows::Batch batch(windows_);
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
        if (index == current_) windows_.set_field_attribute(r, c * cw, cw, kPalette.highlight);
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
  windows.make_window(window_number::kChooser, kPalette.browser, kPalette.browser, layout.title, 10,
                      10, 10, 60);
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
