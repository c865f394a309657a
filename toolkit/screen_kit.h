#pragma once
// The text screen as permap and statplot use it: 1-based rows and columns,
// PC colour numbers, and the shared widgets (box, reverse message, input
// field, wait for a key, pick list, YES/NO toggle). Each widget looks and
// behaves as the screen's look says.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/where.h"
#include "toolkit/look.h"

namespace toolkit {

using platform::Where;

// Every write is a check point (F1, long output shown on the terminal).
class Screen {
 public:
  Screen(platform::Platform& platform, const Look& look) : platform_(platform), look_(look) {}

  platform::Platform& platform() { return platform_; }
  const Look& look() const { return look_; }

  // 1-based; a position off the screen fails with code 5.
  void locate(int row, int col, Where where = Where::current());
  int row() const { return platform_.screen().row() + 1; }
  int col() const { return platform_.screen().col() + 1; }
  void color(int foreground, int background);
  void color(int foreground, int background, int border);
  void color(Colours colours) { color(colours.foreground, colours.background); }
  // `colours` for the whole page: the border takes the background.
  void page_color(Colours colours) {
    color(colours.foreground, colours.background, colours.background);
  }
  // The look's normal colours; the border is left alone.
  void normal_colors() { color(look_.colours.normal); }
  // The normal colours as the whole page, border included.
  void normal_page() { page_color(look_.colours.normal); }
  void print(std::string_view text, Where where = Where::current());
  // Moves to column 1 of the next row, scrolling at the bottom.
  void end_line(Where where = Where::current());
  void print_line(std::string_view text, Where where = Where::current()) {
    print(text, where);
    end_line(where);
  }
  void clear();

 private:
  platform::Platform& platform_;
  Look look_;
};

// Single-line frame from (top, left) to (bottom, right); the inside is left alone.
void draw_box(Screen& screen, int top, int bottom, int left, int right,
              Where where = Where::current());
// `text` in the message colours at the cursor, then the normal colours (as
// the page when the look says so).
void reverse_message(Screen& screen, std::string_view text, Where where = Where::current());
// A field of `width` light-shade cells at the cursor; returns the whole line
// typed. The field is blanked afterwards, and the typed text shown in it
// again when the look keeps it.
std::string input_field(Screen& screen, int width, Where where = Where::current());
// The screen both programs show while they read their data: `banner` in
// reverse at row 8, column 23, a box over rows 10-14 x columns 10-70 with a
// field box over rows 11-13 from column 52 to `field_right`, and `label` in
// reverse at row 12, column 20. The caller writes into the field from
// row 12, column 54.
void draw_reading_screen(Screen& screen, std::string_view banner, int field_right,
                         std::string_view label, Where where = Where::current());
// Waits for a key and discards it.
void wait_any_key(Screen& screen, Where where = Where::current());
// Waits for a key with the terminal's cursor at (row, col), on the current
// item of a list, toggle or menu bar, where screen readers and braille
// displays look; once the key is in, the print position is as it was.
platform::Key wait_key_on(Screen& screen, int row, int col, Where where = Where::current());

// What a pick list leaves with: the 1-based index of the highlighted item,
// and the 1-based numbers of the items kept, in list order. Only a
// multi-mark list keeps items.
struct PickResult {
  int current;
  std::set<int> marks;
};
// A full-screen scrolling list of `items` (at least one) under `title`,
// driven as the look's pick list options say. It leaves in the normal colours.
PickResult pick_list(Screen& screen, std::string_view title, const std::vector<std::string>& items,
                     Where where = Where::current());

// Monochrome shows the state only by where the brackets stand: no colour
// changes (used while a high-resolution map is on the screen).
enum class ToggleRendering { kColour, kMonochrome };
// The answer the toggle stands on first. The programs' questions start on
// YES; a question whose YES replaces a user's file starts on NO, so that
// Enter alone keeps the file.
enum class ToggleStart { kYes, kNo };
// YES/NO field at (row, col) after a question already printed: true for YES.
bool yes_no_toggle(Screen& screen, int row, int col,
                   ToggleRendering rendering = ToggleRendering::kColour,
                   ToggleStart start = ToggleStart::kYes, Where where = Where::current());

}  // namespace toolkit
