#include "textview/screen_viewer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "platform/line_editor.h"
#include "textview/text_view.h"

namespace textview {

namespace {

constexpr int kTitleRow = 0;
constexpr int kFirstTextRow = 1;
// Row 24, not 25: the common 80 x 24 window shows rows 1-24 of the screen.
constexpr int kKeyRow = platform::TextScreen::kRows - 2;
constexpr int kTextRows = kKeyRow - kFirstTextRow;
constexpr int kCols = platform::TextScreen::kCols;

// Fills all columns, with blanks after the text, so nothing of the row's earlier contents stays;
// longer text is cut.
void write_row(platform::TextScreen& screen, int row, std::string_view text, uint8_t attribute) {
  for (int c = 0; c < kCols; ++c) {
    const char ch = c < static_cast<int>(text.size()) ? text[static_cast<size_t>(c)] : ' ';
    screen.set_cell(row, c, {static_cast<uint8_t>(ch), attribute});
  }
}

class FullScreenFrame : public ViewerFrame {
 public:
  FullScreenFrame(platform::Platform& platform, std::string_view title, const toolkit::Look& look,
                  const FullScreenOptions& options)
      : platform_(platform), title_(title), look_(look), options_(options) {}

  void draw(TextView& view) override {
    platform::TextScreen& screen = platform_.screen();
    view.set_size(kTextRows, kCols);
    view.keep_cursor_visible();
    std::string heading = " " + std::string(title_);
    heading += "   line " + std::to_string(view.cursor_line() + 1) + " of " +
               std::to_string(view.line_count());
    write_row(screen, kTitleRow, heading, look_.colours.message.attribute());
    for (int r = 0; r < kTextRows; ++r) {
      write_row(screen, kFirstTextRow + r, view.visible_line(r).substr(0, kCols), look_.colours.normal.attribute());
    }
    if (const auto& match = view.match();
        match && match->line >= view.top() && match->line < view.top() + kTextRows) {
      const int start = std::max(match->column - view.left(), 0);
      const int end = std::min(match->column + match->length - view.left(), kCols);
      for (int c = start; c < end; ++c) {
        const int row = kFirstTextRow + match->line - view.top();
        screen.set_cell(row, c, {screen.cell(row, c).ch, look_.colours.found.attribute()});
      }
    }
    write_row(screen, kKeyRow, note_.empty() ? keys() : std::string_view(note_), look_.colours.message.attribute());
    note_.clear();
    write_row(screen, kKeyRow + 1, "", look_.colours.normal.attribute());
    screen.locate(kFirstTextRow + view.cursor_line() - view.top(),
                  std::clamp(view.cursor_column() - view.left(), 0, kCols - 1));
  }

  platform::Key next_key() override { return platform_.wait_key(); }

  // On the key line; a suggested text shows in the text colours until a
  // key takes it or keeps it.
  std::optional<std::string> ask(std::string_view prompt, const std::string& start,
                                 platform::Key ends, bool digits_only) override {
    platform::LineKeys keys =
        platform::LineKeys::editing_field(static_cast<size_t>(kCols - 1) - prompt.size());
    keys.also_ends = ends;
    if (digits_only) keys.characters = platform::LineKeys::Characters::kDigits;
    platform::LineEditor line(keys, start);
    platform::TextScreen& screen = platform_.screen();
    return platform::edit_line(
        line,
        [&](const platform::LineEditor& l) {
          write_row(screen, kKeyRow, std::string(prompt) + l.text(), look_.colours.message.attribute());
          const int from = static_cast<int>(prompt.size());
          if (l.untouched()) {
            for (int c = from; c < from + static_cast<int>(l.text().size()) && c < kCols; ++c)
              screen.set_cell(kKeyRow, c, {screen.cell(kKeyRow, c).ch, look_.colours.normal.attribute()});
          }
          screen.locate(kKeyRow, std::min(from + static_cast<int>(l.cursor()), kCols - 1));
        },
        [&] { return platform_.wait_key(); });
  }

  void not_found(const std::string& text) override {
    platform_.beep();
    note_ = " Not found: " + text;
  }

  void help() override {
    if (options_.help_text.empty()) return;
    view_text_full_screen(platform_, options_.help_title, options_.help_text, look_);
  }

 private:
  std::string_view keys() const {
    return options_.help_text.empty() ? kScreenViewerKeys : kScreenViewerKeysWithHelp;
  }

  platform::Platform& platform_;
  std::string_view title_;
  const toolkit::Look& look_;
  const FullScreenOptions& options_;
  std::string note_;  // shown on the key line once, in place of the keys
};

}  // namespace

void view_text_full_screen(platform::Platform& platform, std::string_view title,
                           std::string_view text, const toolkit::Look& look,
                           const FullScreenOptions& options) {
  TextView view(text);
  view_full_screen(platform, title, view, look, options);
}

void view_full_screen(platform::Platform& platform, std::string_view title, TextView& view,
                      const toolkit::Look& look, const FullScreenOptions& options) {
  view.set_size(kTextRows, kCols);
  view.show_line_at_top(options.first_line);
  FullScreenFrame frame(platform, title, look, options);
  run_viewer(view, ViewerKeys::full_screen(), frame);
}

void view_file_full_screen(platform::Platform& platform, std::string_view title,
                           const std::string& name, const toolkit::Look& look,
                           const FullScreenOptions& options) {
  TextView view(lines_of_file(name), Glyphs::kDataText);
  view_full_screen(platform, title, view, look, options);
}

}  // namespace textview
