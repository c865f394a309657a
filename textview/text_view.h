#pragma once
// A read-only view of a text: where it stands (top line, left column,
// cursor) and how the keys move it, without drawing anything. Shared by the
// programs that let the user read a document or a report file; each draws
// `visible_line` into its own window.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scroll_list.h"

namespace textview {

// Tabs expanded to the next multiple of eight columns.
std::string expand_tabs(std::string_view line);

class TextView {
 public:
  struct Match {
    int line, column, length;
  };

  // The text's lines with tabs expanded; an empty text is one empty line.
  explicit TextView(std::string_view text);

  // The window the text is shown in, in rows and columns.
  void set_size(int height, int width);
  int height() const { return lines_shown_.page(); }
  int width() const { return width_; }

  // The cursor's moves. A page moves the cursor and the window together.
  void line_up() { lines_shown_.up(); }
  void line_down() { lines_shown_.down(); }
  void page_up() { lines_shown_.page_up(); }
  void page_down() { lines_shown_.page_down(); }
  void column_left();
  void column_right();
  void line_start() { column_ = 0; }
  void line_end();
  // The first line, or the last with the last page full; column 0.
  void text_start();
  void text_end();
  // Up, Down, Left, Right, Home, End, PgUp, PgDn (platform scan codes):
  // true when the key is one of them.
  bool move(uint8_t scan_code);
  // 1-based; clamped to the text. The line comes to the top when hidden.
  void go_to_line(long number);
  // The same, and the line comes to the top even when it was shown.
  void show_line_at_top(long number);
  enum class Case {
    kAsTyped,  // "alpha" finds alpha only
    kAny,      // "alpha" finds ALPHA and Alpha too (the letters A to Z)
  };
  // The next place after the cursor where `text` occurs, going round to
  // the start. False, and nothing moves, when it is nowhere.
  bool search(const std::string& text, Case letter_case = Case::kAsTyped);
  // Forgets the last match (any key but a search does).
  void clear_match() { match_.reset(); }

  // Scrolls so that the cursor is inside the window; call before drawing.
  void keep_cursor_visible();

  int line_count() const { return static_cast<int>(lines_.size()); }
  int top() const { return lines_shown_.top(); }
  int left() const { return left_; }
  int cursor_line() const { return lines_shown_.current(); }
  int cursor_column() const { return column_; }
  const std::optional<Match>& match() const { return match_; }
  // Window row r (0-based) as shown: the line's text from the left column
  // on, uncut (the caller cuts it to the width).
  std::string_view visible_line(int r) const;

 private:
  std::vector<std::string> lines_;
  int longest_ = 0;
  // The cursor's line and the window's first line, over the lines.
  platform::ScrollList lines_shown_;
  int width_ = 1;
  int left_ = 0, column_ = 0;
  std::optional<Match> match_;
};

}  // namespace textview
