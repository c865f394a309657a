#pragma once
// The text screen as permap and statplot use it: 1-based rows and columns,
// PC colour numbers, and the shared widgets (box, reverse message, input
// field, wait for a key, pick list, YES/NO toggle). Each routine comes in
// the form of the program it runs in.
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace toolkit {

using Where = std::source_location;

enum class Program { kPermap, kStatplot };

// Every write is a check point (F1, long output shown on the terminal).
class Screen {
 public:
  Screen(platform::Platform& platform, Program program) : platform_(platform), program_(program) {}

  platform::Platform& platform() { return platform_; }
  Program program() const { return program_; }

  // 1-based; a position off the screen fails with code 5.
  void locate(int row, int col, Where where = Where::current());
  int row() const { return platform_.screen().row() + 1; }
  int col() const { return platform_.screen().col() + 1; }
  void color(int foreground, int background);
  void color(int foreground, int background, int border);
  // The programs' normal colours, 7 on 1.
  void normal_colors();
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
  Program program_;
};

// Single-line frame from (top, left) to (bottom, right); the inside is left alone.
void draw_box(Screen& screen, int top, int bottom, int left, int right,
              Where where = Where::current());
// `text` in 0 on 7 at the cursor, then the normal colours (statplot: border 1 too).
void reverse_message(Screen& screen, std::string_view text, Where where = Where::current());
// A field of `width` light-shade cells at the cursor; returns the whole line
// typed. permap blanks the field afterwards; statplot shows the typed text in it.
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

// permap's pick list: any number of marks; marks[i] for item i (1-based,
// marks[0] unused), 1 kept, 0 dropped.
std::vector<int> pick_list_marks(Screen& screen, std::string_view title,
                                 const std::vector<std::string>& items,
                                 Where where = Where::current());
// statplot's pick list: the 1-based index of the item chosen with Enter or End.
int pick_list_choice(Screen& screen, std::string_view title, const std::vector<std::string>& items,
                     Where where = Where::current());

enum class ToggleLook { kColour, kMonochrome };
// YES/NO field at (row, col) after a question already printed: 1 YES, 0 NO.
int yes_no_toggle(Screen& screen, int row, int col, ToggleLook look = ToggleLook::kColour,
                  Where where = Where::current());

}  // namespace toolkit
