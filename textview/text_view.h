#pragma once
// A read-only view of a text: where it stands (top line, left column,
// cursor) and how the keys move it, without drawing anything. Shared by the
// programs that let the user read a document or a report file; each draws
// `visible_line` into its own window. The view keeps the text's bytes and
// where its lines start, never the lines as shown: a line is made ready
// for the screen (tabs expanded, data text in the page's glyphs) when it is
// shown or searched, so a text of any size costs little more than itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scroll_list.h"

namespace textview {

// Tabs expanded to the next multiple of eight columns.
std::string expand_tabs(std::string_view line);

// The lines a view shows, as their bytes are, without their line ends.
class TextLines {
 public:
  virtual ~TextLines() = default;
  // 0 for an empty text.
  virtual long count() const = 0;
  // Line `index` (0-based, below count()); valid until the next call.
  virtual std::string_view line(long index) = 0;
};

// The lines of a text held in memory (a copy of it), split as
// platform::split_lines splits them.
std::unique_ptr<TextLines> lines_in_memory(std::string text);
// The lines of a text file in the current directory, found as find_file
// finds it, read a block at a time (platform::TextFile): up to its first
// end-of-file mark, as read_text_file reads it. Fails as that does.
std::unique_ptr<TextLines> lines_of_file(const std::string& name);

// How a line's bytes show.
enum class Glyphs {
  kAsTheyAre,  // the bytes are the page's characters (the advisor's documents)
  kDataText,   // each line is data text (platform::cp437::screen_text)
};

class TextView {
 public:
  struct Match {
    int line, column, length;
  };

  // The text's lines with tabs expanded; an empty text is one empty line.
  explicit TextView(std::string_view text);
  // The same for lines from anywhere, shown as `glyphs` says.
  TextView(std::unique_ptr<TextLines> lines, Glyphs glyphs);
  ~TextView();
  TextView(TextView&&) noexcept;
  TextView& operator=(TextView&&) noexcept;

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

  int line_count() const { return line_count_; }
  int top() const { return lines_shown_.top(); }
  int left() const { return left_; }
  int cursor_line() const { return lines_shown_.current(); }
  int cursor_column() const { return column_; }
  const std::optional<Match>& match() const { return match_; }
  // Window row r (0-based) as shown: the line's text from the left column
  // on, uncut (the caller cuts it to the width). Valid until the view
  // moves or another line is asked for beyond the window's rows.
  std::string_view visible_line(int r) const;

 private:
  // Line `index` as shown; valid until the next call that shows a line
  // outside the window.
  std::string_view shown_line(int index) const;
  int longest() const;

  std::unique_ptr<TextLines> lines_;
  Glyphs glyphs_ = Glyphs::kAsTheyAre;
  int line_count_ = 1;
  // The lines shown lately, by line number modulo their count: the window's
  // rows at least, so that a window's lines stay valid together.
  struct Shown {
    int index = -1;
    std::string text;
  };
  mutable std::vector<Shown> shown_;
  mutable std::string scratch_;
  // The longest line as shown: known once every line has been looked at;
  // until then the longest of those seen so far.
  mutable int longest_seen_ = 0;
  mutable bool longest_known_ = false;
  // The cursor's line and the window's first line, over the lines.
  platform::ScrollList lines_shown_;
  int width_ = 1;
  int left_ = 0, column_ = 0;
  std::optional<Match> match_;
};

}  // namespace textview
