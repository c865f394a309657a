#include "varlenex/browser.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/line_editor.h"
#include "platform/screen.h"
#include "platform/scroll_list.h"
#include "textview/text_view.h"
#include "textview/viewer_loop.h"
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

// A line typed after `prompt` on the key line; Enter or `finish` ends it,
// Esc gives nothing. Typing adds to `text`.
std::optional<std::string> read_prompted(Windows& windows, std::string_view prompt,
                                         const std::string& text, Key finish, bool digits_only) {
  platform::LineKeys keys =
      platform::LineKeys::prompt(platform::TextScreen::kCols - 1 - prompt.size());
  keys.also_ends = finish;
  if (digits_only) keys.characters = platform::LineKeys::Characters::kDigits;
  platform::LineEditor line(keys, text);
  return platform::edit_line(
      line,
      [&](const platform::LineEditor& l) {
        windows.show_key_line(std::string(prompt) + l.text(), true);
      },
      [&] { return windows.wait_key(); });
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
    // A frame takes two rows and two columns, so 3 leaves one cell inside; without a frame 1 is
    // enough.
    const int least = windows.framed() ? 3 : 1;
    // The top left corner stays put, so growth is limited by what lies right of and below it. The
    // chooser window at row 10, column 10 can reach 15 rows by 70 columns on a screen of 25 by 80.
    // A refused size beeps and changes nothing.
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

// The shared text view and key loop (textview/) in the active window: the
// position and the keys are the view's; the window, the prompts and
// resizing are the advisor's.
class DocumentFrame : public textview::ViewerFrame {
 public:
  explicit DocumentFrame(Windows& windows) : windows_(windows) {}

  void draw(textview::TextView& view) override {
    const Windows::Batch batch(windows_);
    windows_.show_key_line(kViewerKeys);
    // The window may have been resized since the last key.
    view.set_size(height(), width());
    view.keep_cursor_visible();
    const uint8_t attribute = windows_.screen_attribute();
    for (int r = 0; r < height(); ++r) {
      windows_.write_field(r, 0, width(), view.visible_line(r));
      windows_.set_field_attribute(r, 0, width(), attribute);
    }
    const auto& match = view.match();
    if (match && match->line >= view.top() && match->line < view.top() + height()) {
      const int start = std::max(match->column - view.left(), 0);
      const int end = std::min(match->column + match->length - view.left(), width());
      if (end > start)
        windows_.set_field_attribute(match->line - view.top(), start, end - start,
                                     reversed(attribute));
    }
    windows_.place_cursor(view.cursor_line() - view.top(), view.cursor_column() - view.left());
  }

  Key next_key() override { return windows_.wait_key(); }

  std::optional<std::string> ask(std::string_view prompt, const std::string& start, Key ends,
                                 bool digits_only) override {
    return read_prompted(windows_, prompt, start, ends, digits_only);
  }

  void not_found(const std::string&) override { windows_.platform().beep(); }

  void resize(textview::TextView& view) override {
    resize_interactively(windows_, [&] { draw(view); });
  }

 private:
  int height() const { return windows_.interior_height(); }
  int width() const { return windows_.interior_width(); }

  Windows& windows_;
};

class Chooser {
 public:
  explicit Chooser(Windows& windows, std::vector<std::string> names)
      : windows_(windows), names_(std::move(names)), list_(static_cast<int>(names_.size())) {
    for (const auto& name : names_) longest_ = std::max(longest_, static_cast<int>(name.size()));
  }

  std::optional<std::string> run() {
    for (;;) {
      render();
      const Key key = windows_.wait_key();
      if (key == kEnter) return names_[static_cast<size_t>(list_.current())];
      if (key == kEsc) return std::nullopt;
      if (key.is_extended()) move(key.scan);
    }
  }

 private:
  static constexpr int kNarrowestColumn = 14;

  int column_width() const {
    return std::min(std::max(longest_ + 2, kNarrowestColumn), windows_.interior_width());
  }
  int columns() const { return std::max(windows_.interior_width() / column_width(), 1); }
  // The names fill the rows of the window, as many to a row as fit.
  void fit() { list_.set_shape(windows_.interior_height(), columns()); }

  void move(uint8_t scan_code) {
    fit();
    switch (scan_code) {
      case scan::kLeft: list_.back(); break;
      case scan::kRight: list_.on(); break;
      case scan::kUp: list_.up(); break;
      case scan::kDown: list_.down(); break;
      case scan::kHome: list_.first(); break;
      case scan::kEnd: list_.last(); break;
      case scan::kPgUp: list_.page_up(); break;
      case scan::kPgDn: list_.page_down(); break;
      case scan::kShiftF10: resize_interactively(windows_, [this] { render(); }); break;
      default: break;
    }
  }

  void render() {
    const Windows::Batch batch(windows_);
    windows_.show_key_line(kChooserKeys);
    fit();
    const int height = windows_.interior_height(), width = windows_.interior_width();
    const int cw = column_width(), cols = columns();
    const uint8_t attribute = windows_.screen_attribute();
    for (int r = 0; r < height; ++r) {
      windows_.write_field(r, 0, width, "");
      windows_.set_field_attribute(r, 0, width, attribute);
      for (int c = 0; c < cols; ++c) {
        const int index = (list_.top() + r) * cols + c;
        if (index >= list_.count()) break;
        windows_.write_field(r, c * cw, cw, " " + names_[static_cast<size_t>(index)]);
        if (index == list_.current()) windows_.set_field_attribute(r, c * cw, cw, kPalette.highlight);
      }
    }
    windows_.place_cursor(list_.window_row(), (list_.current() % cols) * cw);
  }

  Windows& windows_;
  std::vector<std::string> names_;
  int longest_ = 0;
  platform::ScrollList list_;  // the names, `columns()` to a row of the window
};

// Runs `work` in the active window, then gives the window back its size,
// contents and cursor and takes the key line away.
template <class Work>
auto borrowing_window(Windows& windows, Work work) {
  const platform::CellGrid before = windows.copy_interior();
  const int height = windows.outer_height(), width = windows.outer_width();
  auto result = work();
  // The size has to come back first, because the saved contents were copied at that size.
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
    // Turning the failure into an empty result lets callers carry on, for example with a message
    // in place of the text.
    return std::nullopt;
  }
}

void view_text(Windows& windows, std::string_view text) {
  textview::TextView view(text);
  view_in_window(windows, view);
}

void view_in_window(Windows& windows, textview::TextView& view) {
  borrowing_window(windows, [&] {
    DocumentFrame frame(windows);
    textview::run_viewer(view, textview::ViewerKeys::document_window(), frame);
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
  std::unique_ptr<textview::TextLines> lines;
  try {
    lines = textview::lines_of_file(name);
  } catch (const platform::Failure&) {
    return false;
  }
  textview::TextView view(std::move(lines), textview::Glyphs::kAsTheyAre);
  view_in_window(windows, view);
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
