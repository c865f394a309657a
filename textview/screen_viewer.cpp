#include "textview/screen_viewer.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "textview/text_view.h"

namespace textview {

namespace {

namespace scan = platform::scan;
namespace keycode = platform::keycode;

constexpr int kFirstTextRow = 1;
constexpr int kTextRows = platform::TextScreen::kRows - 2;
constexpr int kKeyRow = platform::TextScreen::kRows - 1;
constexpr int kCols = platform::TextScreen::kCols;

void write_row(platform::TextScreen& screen, int row, std::string_view text, uint8_t attribute) {
  for (int c = 0; c < kCols; ++c) {
    const char ch = c < static_cast<int>(text.size()) ? text[static_cast<size_t>(c)] : ' ';
    screen.set_cell(row, c, {static_cast<uint8_t>(ch), attribute});
  }
}

// A line typed after `prompt` on the key line; Enter or the key with scan
// code `finish_scan` ends it, Esc gives nothing.
std::optional<std::string> read_prompted(platform::Platform& platform, const toolkit::Look& look,
                                         std::string_view prompt, std::string text,
                                         uint8_t finish_scan, bool digits_only) {
  for (;;) {
    const std::string shown = std::string(prompt) + text;
    write_row(platform.screen(), kKeyRow, shown, look.colours.message.attribute());
    platform.screen().locate(kKeyRow, std::min<int>(static_cast<int>(shown.size()), kCols - 1));
    const platform::Key key = platform.wait_key();
    if (key.ch == keycode::kEnter || (key.is_extended() && key.scan == finish_scan)) return text;
    if (key.ch == keycode::kEsc) return std::nullopt;
    if (key.ch == keycode::kBackspace) {
      if (!text.empty()) text.pop_back();
      continue;
    }
    const bool accepted = digits_only ? key.ch >= '0' && key.ch <= '9' : key.ch >= ' ';
    if (accepted && shown.size() < static_cast<size_t>(kCols - 1))
      text += static_cast<char>(key.ch);
  }
}

void render(platform::TextScreen& screen, std::string_view title, TextView& view,
            const toolkit::Look& look) {
  view.keep_cursor_visible();
  std::string heading = " " + std::string(title);
  heading += "   line " + std::to_string(view.cursor_line() + 1) + " of " +
             std::to_string(view.line_count());
  write_row(screen, 0, heading, look.colours.message.attribute());
  for (int r = 0; r < kTextRows; ++r) {
    write_row(screen, kFirstTextRow + r, view.visible_line(r).substr(0, kCols),
              look.colours.normal.attribute());
  }
  if (const auto& match = view.match();
      match && match->line >= view.top() && match->line < view.top() + kTextRows) {
    const int start = std::max(match->column - view.left(), 0);
    const int end = std::min(match->column + match->length - view.left(), kCols);
    for (int c = start; c < end; ++c) {
      const int row = kFirstTextRow + match->line - view.top();
      screen.set_cell(row, c, {screen.cell(row, c).ch, look.colours.found.attribute()});
    }
  }
  write_row(screen, kKeyRow, kScreenViewerKeys, look.colours.message.attribute());
  screen.locate(kFirstTextRow + view.cursor_line() - view.top(),
                std::clamp(view.cursor_column() - view.left(), 0, kCols - 1));
}

}  // namespace

void view_text_full_screen(platform::Platform& platform, std::string_view title,
                           std::string_view text, const toolkit::Look& look) {
  TextView view(text);
  view.set_size(kTextRows, kCols);
  std::string search_text;
  for (;;) {
    render(platform.screen(), title, view, look);
    const platform::Key key = platform.wait_key();
    view.clear_match();
    if (key.ch == keycode::kEsc || (key.is_extended() && key.scan == scan::kF10)) return;
    if (!key.is_extended()) continue;
    if (key.scan == scan::kF2) {
      const auto typed = read_prompted(platform, look, kGotoPrompt, "", scan::kF2, true);
      if (typed && !typed->empty()) view.go_to_line(std::strtol(typed->c_str(), nullptr, 10));
    } else if (key.scan == scan::kF3) {
      const auto typed =
          read_prompted(platform, look, kSearchPrompt, search_text, scan::kF3, false);
      if (!typed) continue;
      search_text = *typed;
      if (!search_text.empty() && !view.search(search_text)) platform.beep();
    } else {
      view.move(key.scan);
    }
  }
}

}  // namespace textview
