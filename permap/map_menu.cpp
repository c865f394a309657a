#include "permap/map_menu.h"

#include <cmath>

#include "permap/coordinates.h"
#include "permap/map_plot.h"
#include "platform/keys.h"
#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"

namespace permap {

using toolkit::to_single;

// At 90 degrees a point at X = 1, Y = 0 moves to about X = 0, Y = -1, from the right edge to the
// bottom.
void rotate_map(DataMatrix& working, int object_count, float degrees) {
  const float theta = to_single(6.28318531 * degrees / 360);
  const double sine = std::sin(double{theta}), cosine = std::cos(double{theta});
  for (int j = 1; j <= object_count; ++j) {
    // Both coordinates are copied before either is stored; otherwise the new X would be computed
    // from the already turned Y.
    const double y = working.at(j, kNormY), x = working.at(j, kNormX);
    working.at(j, kNormY) = to_single(-x * sine + cosine * y);
    working.at(j, kNormX) = to_single(cosine * x + sine * y);
  }
}

// A factor of 0 puts the objects on that axis's zero line, and a negative one mirrors them.
// Results beyond 1 stay in the matrix until the next drawing clamps them.
void zoom_map(DataMatrix& working, int object_count, float y_factor, float x_factor) {
  for (int j = 1; j <= object_count; ++j) {
    working.at(j, kNormY) = to_single(double{y_factor} * working.at(j, kNormY));
    working.at(j, kNormX) = to_single(double{x_factor} * working.at(j, kNormX));
  }
}

namespace {

int item_column(int item) {
  return 3 + 10 * (item - 1);
}

void show_item(toolkit::Screen& screen, int row, int item, const std::vector<std::string>& items,
               toolkit::Colours colours) {
  screen.color(colours);
  screen.locate(row, item_column(item));
  screen.print(items[item - 1]);
}

}  // namespace

int choice_bar(toolkit::Screen& screen, int row, const std::vector<std::string>& items) {
  const int count = static_cast<int>(items.size());
  screen.locate(row, screen.col());
  screen.print(std::string(78, ' '));
  screen.locate(row, 1);
  screen.print("[ ");
  for (int i = 1; i <= count; ++i) {
    screen.locate(row, item_column(i));
    screen.print(items[i - 1]);
  }
  screen.print(" ]");

  const toolkit::Palette& colours = screen.look().colours;
  int current = 1;
  show_item(screen, row, current, items, colours.highlight);
  for (;;) {
    const platform::Key key = toolkit::wait_key_on(screen, row, item_column(current));
    if (!key.is_extended()) {
      if (key.ch != platform::keycode::kEnter) continue;
      screen.normal_page();
      return current;
    }
    if (key.scan != platform::scan::kRight && key.scan != platform::scan::kLeft) continue;
    show_item(screen, row, current, items, colours.normal);
    if (key.scan == platform::scan::kRight) {
      current = current == count ? 1 : current + 1;
    } else {
      current = current == 1 ? count : current - 1;
    }
    show_item(screen, row, current, items, colours.highlight);
  }
}

void draw_two_d_map(toolkit::ProgramShell& shell, RunState& state, int rows) {
  // A check point just before the clear lets the console catch up now, so
  // that the terminal gets the cleared and redrawn map as one change (only
  // the cells that differ) and never a blank frame in between.
  shell.platform().check_point();
  shell.screen().clear();
  for (const std::string& line : two_d_map_lines(state.working, state.object_count, rows))
    shell.channel().write_line(line);
}

namespace {

constexpr int kBarRow = 24;
// The values count from 1 in the order of kMenuItems, matching the index choice_bar returns. A new
// item needs the same place in both lists.
enum MenuItem { kRotate = 1, kZoom, kUndo, kPrint, kEnd };
const std::vector<std::string> kMenuItems{"* ROTATE ", "* ZOOM ", "* UNDO ", "*  PRINT ", "* END "};

// The prompt at column 1 of `row`, then a 4-wide input field; the typed
// text read as a number (text that is not a number gives 0). `purpose`
// names the number on the error screen when it is too large.
float prompted_number(toolkit::Screen& screen, int row, std::string_view prompt,
                      std::string_view purpose) {
  screen.locate(row, 1);
  screen.print(prompt);
  return toolkit::parse_number(toolkit::input_field(screen, 4), purpose);
}

// Draws the taller map on the route device, then reopens the channel on the screen so that the
// menu's next redraw does not go to the route.
void print_map(toolkit::ProgramShell& shell, RunState& state) {
  shell.channel().close();
  shell.channel().open_route(state.route_device);
  draw_two_d_map(shell, state, kPaperMapRows);
  shell.channel().close();
  shell.channel().open_screen();
}

}  // namespace

void run_map_menu(toolkit::ProgramShell& shell, RunState& state) {
  toolkit::Screen& screen = shell.screen();
  screen.normal_page();
  // Rebuilding here means that entering the menu again starts without the earlier rotations and
  // zooms.
  build_two_d_coordinates(state.working, state.object_count);
  shell.channel().close();
  shell.channel().open_screen();
  draw_two_d_map(shell, state, kScreenMapRows);

  for (;;) {
    switch (choice_bar(screen, kBarRow, kMenuItems)) {
      case kRotate:
        rotate_map(state.working, state.object_count,
                   prompted_number(screen, 22, "ENTER ANGLE OF ROTATION IN DEGREES: ", "an angle"));
        break;
      case kZoom: {
        // Two separate statements fix the order of the prompts; as arguments of one call, their
        // evaluation order would be unspecified.
        const float y_factor = prompted_number(
            screen, 22, "ENTER ZOOM FACTOR FOR Y AXIS: ", "a zoom factor of the Y axis");
        const float x_factor = prompted_number(
            screen, 23, "ENTER ZOOM FACTOR FOR X AXIS: ", "a zoom factor of the X axis");
        // Clamping makes zooms irreversible: 0.8 doubled is 1.6, is drawn and stored as 1, and a
        // following factor of 0.5 gives 0.5, not 0.8.
        zoom_map(state.working, state.object_count, y_factor, x_factor);
        break;
      }
      // Goes back to the menu's starting coordinates, dropping the whole chain of rotations and
      // zooms and not just the last step.
      case kUndo: build_two_d_coordinates(state.working, state.object_count); break;
      case kPrint: print_map(shell, state); break;
      case kEnd: shell.channel().close(); return;
    }
    draw_two_d_map(shell, state, kScreenMapRows);
  }
}

}  // namespace permap
