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
  int height() const { return height_; }
  int width() const { return width_; }

  // Up, Down, Left, Right, Home, End, PgUp, PgDn (platform scan codes):
  // true when the key is one of them.
  bool move(uint8_t scan_code);
  // 1-based; clamped to the text. The line comes to the top when hidden.
  void go_to_line(long number);
  // The next place after the cursor where `text` occurs (case as typed),
  // going round to the start. False, and nothing moves, when it is nowhere.
  bool search(const std::string& text);
  // Forgets the last match (any key but a search does).
  void clear_match() { match_.reset(); }

  // Scrolls so that the cursor is inside the window; call before drawing.
  void keep_cursor_visible();

  int line_count() const { return static_cast<int>(lines_.size()); }
  int top() const { return top_; }
  int left() const { return left_; }
  int cursor_line() const { return line_; }
  int cursor_column() const { return column_; }
  const std::optional<Match>& match() const { return match_; }
  // Window row r (0-based) as shown: the line's text from the left column
  // on, uncut (the caller cuts it to the width).
  std::string_view visible_line(int r) const;

 private:
  void bring_line_to_top_if_hidden();

  std::vector<std::string> lines_;
  int longest_ = 0;
  int height_ = 1, width_ = 1;
  int top_ = 0, left_ = 0, line_ = 0, column_ = 0;
  std::optional<Match> match_;
};

}  // namespace textview
