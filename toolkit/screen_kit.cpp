#include "toolkit/screen_kit.h"

#include <algorithm>
#include <string>

#include "platform/failure.h"
#include "platform/frame.h"
#include "platform/scroll_list.h"

namespace toolkit {

namespace {

using platform::glyph::kBottomLeft, platform::glyph::kBottomRight, platform::glyph::kHorizontal,
    platform::glyph::kLightShade, platform::glyph::kTopLeft, platform::glyph::kTopRight,
    platform::glyph::kVertical;

// With 16 item rows the list frame ends at row 21, which leaves row 22 free for the end-of-list
// message.
constexpr int kMaxWindow = 16;
// An item of up to 18 characters plus its nine-character mark ends at column 59, just inside the
// frame edge at column 60.
constexpr int kItemColumn = 33;
constexpr std::string_view kSelected = " SELECTED";
// As wide as kSelected, so that printing it wipes the word out.
constexpr std::string_view kNoMark = "         ";
constexpr std::string_view kEndOfList =
    " END OF LIST. PRESS [End] KEY TO EXIT. PRESS UP ARROW TO CONTINUE. ";

}  // namespace

void Screen::locate(int row, int col, Where where) {
  platform_.screen().locate(row - 1, col - 1, where);
}

void Screen::color(int foreground, int background) {
  platform_.screen().set_attribute(platform::make_attribute(foreground, background));
}

// The border keeps the low four bits of its number, so 17 gives border colour 1.
void Screen::color(int foreground, int background, int border) {
  color(foreground, background);
  platform_.screen().set_border(static_cast<uint8_t>(border & 0x0F));
}

void Screen::print(std::string_view text, Where where) {
  platform_.screen().print(text);
  // After the write, so that what was just written is what long output shows.
  platform_.check_point(where);
}

void Screen::end_line(Where where) {
  print("\r\n", where);
}

void Screen::clear() {
  platform_.screen().clear();
}

void draw_box(Screen& screen, int top, int bottom, int left, int right, Where where) {
  // Columns 20 and 60 give 39 cells between the corners. The floor of 0 keeps a negative width
  // from turning into a huge size_t.
  const int inner = std::max(0, right - left - 1);
  std::string edge(static_cast<size_t>(inner), static_cast<char>(kHorizontal));
  screen.locate(top, left, where);
  screen.print(std::string(1, static_cast<char>(kTopLeft)) + edge + static_cast<char>(kTopRight),
               where);
  const std::string side(1, static_cast<char>(kVertical));
  for (int row = top + 1; row <= bottom - 1; ++row) {
    screen.locate(row, left, where);
    screen.print(side, where);
    screen.locate(row, right, where);
    screen.print(side, where);
  }
  screen.locate(bottom, left, where);
  screen.print(
      std::string(1, static_cast<char>(kBottomLeft)) + edge + static_cast<char>(kBottomRight),
      where);
}

void reverse_message(Screen& screen, std::string_view text, Where where) {
  screen.color(screen.look().colours.message);
  screen.print(text, where);
  // Both branches restore the normal colours; the page form also sets the border to the normal
  // background.
  if (screen.look().message_sets_border) {
    screen.normal_page();
  } else {
    screen.normal_colors();
  }
}

std::string input_field(Screen& screen, int width, Where where) {
  screen.print(std::string(static_cast<size_t>(width), static_cast<char>(kLightShade)), where);
  const int row = screen.row();
  // The start is worked back from where the shading left the cursor: ten cells ending with the
  // cursor at column 64 began at 54. The field must therefore fit on its row.
  const int start = screen.col() - width;
  screen.locate(row, start, where);
  std::string typed = screen.platform().read_line(where);
  screen.locate(row, start, where);
  // The blanks run one cell past the field, so its right-hand neighbour is cleared too.
  screen.print(std::string(static_cast<size_t>(width + 1), ' '), where);
  screen.end_line(where);
  // When the text is kept, the cursor ends behind it on the field's row; otherwise it stays at the
  // start of the line after the field.
  if (screen.look().input_field_keeps_text) {
    screen.locate(row, start, where);
    screen.print(typed, where);
  }
  return typed;
}

void draw_reading_screen(Screen& screen, std::string_view banner, int field_right,
                         std::string_view label, Where where) {
  screen.locate(8, 23, where);
  reverse_message(screen, banner, where);
  // Both frames take the normal colours that reverse_message has just put back.
  draw_box(screen, 10, 14, 10, 70, where);
  draw_box(screen, 11, 13, 52, field_right, where);
  screen.locate(12, 20, where);
  reverse_message(screen, label, where);
}

void wait_any_key(Screen& screen, Where where) {
  screen.platform().wait_key(where);
}

platform::Key wait_key_on(Screen& screen, int row, int col, Where where) {
  platform::TextScreen& text = screen.platform().screen();
  // The print position as it was, the pending wrap included, whatever way
  // the wait ends (a key, or F1 raised as an event).
  struct Restore {
    platform::TextScreen& text;
    int row, col;
    bool wrap_pending;
    ~Restore() { text.grid().set_cursor(row, col, wrap_pending); }
  } restore{text, text.row(), text.col(), text.wrap_pending()};
  screen.locate(row, col, where);
  return screen.platform().wait_key(where);
}

namespace {

// The state and drawing of one pick list. The two modes differ only in the
// marks and in what Enter and Up do. Where the list stands is a
// platform::ScrollList; the item numbers and window lines here are 1-based.
class PickList {
 public:
  PickList(Screen& screen, std::string_view title, const std::vector<std::string>& items,
           Where where)
      : screen_(screen),
        items_(items),
        list_(static_cast<int>(items.size()), std::min(static_cast<int>(items.size()), kMaxWindow)),
        colours_(screen.look().colours),
        options_(screen.look().pick_list),
        where_(where) {
    if (item_count() < 1) throw platform::Failure(platform::kIllegalFunctionCall, where);
    page_colours(true);
    screen_.clear();
    draw_box(screen_, 1, 3, 1, 79, where_);
    screen_.locate(2, (80 - static_cast<int>(title.size())) / 2, where_);
    reverse_message(screen_, title, where_);
    page_colours(true);
    draw_box(screen_, 4, 5 + window_lines(), 20, 60, where_);
    full_repaint();
  }

  // Returns true when the list closes.
  bool handle(const platform::Key& key) {
    if (!key.is_extended()) {
      if (key.ch == platform::keycode::kEnter) return enter();
      return false;
    }
    switch (key.scan) {
      case platform::scan::kDown: down(); return false;
      case platform::scan::kUp: up(); return false;
      // End closes the list in both modes and leaves the position and marks as they are.
      case platform::scan::kEnd: return true;
      default: return false;
    }
  }

  // The highlighted item, and where its text starts on the screen.
  int current() const { return list_.current() + 1; }
  int current_row() const { return line_row(window_line()); }
  static constexpr int text_column() { return kItemColumn; }
  const std::set<int>& marks() const { return marks_; }

 private:
  int item_count() const { return list_.count(); }
  int window_lines() const { return list_.page(); }
  // The window line of the highlighted item, 1 to window_lines().
  int window_line() const { return list_.window_row() + 1; }
  int first_visible() const { return list_.top() + 1; }
  bool multi_mark() const { return options_.mode == PickListOptions::Mode::kMultiMark; }
  void page_colours(bool with_border) {
    if (with_border) {
      screen_.page_color(colours_.page);
    } else {
      screen_.color(colours_.page);
    }
  }
  void item_colours() { screen_.color(colours_.item); }
  void highlight_colours() { screen_.color(colours_.highlight); }
  int line_row(int k) const { return 4 + k; }
  const std::string& text(int item) const { return items_[static_cast<size_t>(item - 1)]; }

  std::string_view mark_field(int item) const {
    const bool marked = multi_mark() && marks_.contains(item);
    return marked ? kSelected : kNoMark;
  }

  // Leaves the cursor right behind the text, which is where the callers print the mark.
  void print_item(int k, int item) {
    screen_.locate(line_row(k), kItemColumn, where_);
    screen_.print(text(item), where_);
  }

  void full_repaint() {
    item_colours();
    for (int k = 1; k <= window_lines(); ++k) {
      screen_.locate(line_row(k), 21, where_);
      screen_.print(std::string(39, ' '), where_);
    }
    page_colours(false);
    screen_.locate(22, 8, where_);
    screen_.print(std::string(70, ' '), where_);
    for (int k = 1; k <= window_lines(); ++k) {
      const int item = first_visible() + k - 1;
      if (k == window_line()) {
        highlight_colours();
      } else {
        item_colours();
      }
      print_item(k, item);
      item_colours();
      screen_.print(mark_field(item), where_);
    }
    page_colours(false);
  }

  void incremental_repaint(int neighbour_line, int neighbour_item) {
    item_colours();
    print_item(neighbour_line, neighbour_item);
    highlight_colours();
    print_item(window_line(), current());
    item_colours();
    // The mark as it stands: an item kept shows it whichever way the
    // highlight came onto it (moving up has just dropped the mark).
    screen_.print(mark_field(current()), where_);
  }

  void mark_repaint() {
    item_colours();
    print_item(window_line(), current());
    highlight_colours();
    print_item(window_line(), current());
    item_colours();
    screen_.print(kSelected, where_);
  }

  void down() {
    const platform::ScrollList::Moved moved = list_.down();
    if (!moved.current) {
      // On the last item, which stands on the last window line.
      screen_.locate(22, 8, where_);
      reverse_message(screen_, kEndOfList, where_);
      end_of_list_ = true;
      if (options_.page_colours_after_message) page_colours(true);
    } else if (moved.scrolled) {
      full_repaint();
    } else {
      incremental_repaint(window_line() - 1, current() - 1);
    }
  }

  void up() {
    if (multi_mark() && end_of_list_) {
      end_of_list_ = false;
      marks_.erase(item_count());
      full_repaint();
      return;
    }
    // On the first item the window shows items 1 on, drawn in full.
    const platform::ScrollList::Moved moved = list_.up();
    const bool full = !moved.current || moved.scrolled;
    if (multi_mark()) marks_.erase(current());
    if (full) {
      full_repaint();
    } else {
      incremental_repaint(window_line() + 1, current() + 1);
    }
  }

  bool enter() {
    if (multi_mark()) {
      marks_.insert(current());
      mark_repaint();
      return false;
    }
    mark_repaint();
    return true;
  }

  Screen& screen_;
  const std::vector<std::string>& items_;
  platform::ScrollList list_;
  bool end_of_list_ = false;
  std::set<int> marks_;
  Palette colours_;
  PickListOptions options_;
  Where where_;
};

}  // namespace

PickResult pick_list(Screen& screen, std::string_view title, const std::vector<std::string>& items,
                     Where where) {
  PickList list(screen, title, items, where);
  while (!list.handle(wait_key_on(screen, list.current_row(), PickList::text_column(), where))) {
  }
  // The caller clears the screen next; in the normal colours, not in those
  // of the last repaint, so that what follows does not look like an error.
  screen.normal_colors();
  return {list.current(), list.marks()};
}

bool yes_no_toggle(Screen& screen, int row, int col, ToggleRendering rendering, ToggleStart start,
                   Where where) {
  const ToggleOptions& options = screen.look().toggle;
  const bool coloured = rendering == ToggleRendering::kColour;
  auto show = [&](bool yes) {
    const ToggleOptions::Pieces& pieces = yes ? options.yes : options.no;
    screen.locate(row, col, where);
    screen.print(pieces.before, where);
    if (coloured) screen.color(screen.look().colours.message);
    screen.print(pieces.word, where);
    if (coloured) screen.color(options.after);
    screen.print(pieces.after, where);
  };
  bool answer = start == ToggleStart::kYes;
  show(answer);
  for (;;) {
    // The cursor on the chosen word while the toggle waits.
    const ToggleOptions::Pieces& shown = answer ? options.yes : options.no;
    const int word_col = col + static_cast<int>(shown.before.size());
    platform::Key key = wait_key_on(screen, row, word_col, where);
    if (!key.is_extended()) {
      if (key.ch == platform::keycode::kEnter) break;
      continue;
    }
    if (key.scan == platform::scan::kRight) {
      answer = !answer;
      show(answer);
    }
  }
  if (options.normal_colours_on_return) screen.normal_colors();
  return answer;
}

}  // namespace toolkit
