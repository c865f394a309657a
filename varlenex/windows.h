#pragma once
// The advisor's window facility: numbered, overlapping text windows drawn on
// the platform's 80 x 25 cell model. Positions are 0-based; every position
// given to an operation is relative to the interior of the active window.
//
// Each window keeps the cells of its interior, so a covered window loses
// nothing; the screen is composed from the window stack, back to front,
// frames drawn from their attributes and titles, after every change. A
// change of cells in the front window's interior, or of the key line's
// text, puts only the cells that changed on the screen; a change of the
// stack (a window made, chosen, taken away, cleared or resized) composes
// the whole screen again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/platform.h"
#include "varlenex/fatal_error.h"

namespace varlenex {

// The frame attribute of a window without a frame.
inline constexpr uint8_t kNoFrame = 0;

class Windows {
 public:
  explicit Windows(platform::Platform& platform);
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;
  ~Windows();

  // Puts a new window in front and makes it active. Frame attribute 0 means
  // no frame; with a frame the title sits centred in the top edge.
  void make_window(int number, uint8_t screen_attribute, uint8_t frame_attribute,
                   std::string_view title, int row, int column, int height, int width);
  // Brings the window with this number to the front and makes it active,
  // with its contents and cursor as they were left.
  void select_window(int number);
  // Takes the active window away; the window that was active when it was
  // made becomes active again.
  void remove_window();
  void clear_window();
  // Line feed (10) starts the next row, carriage return (13) goes back to
  // the row's start; text wraps at the right edge and scrolls the interior
  // when it passes the last row. After a character lands in the last column
  // the wrap waits for the next character, so a full row followed by a line
  // feed gives no empty row.
  void write_text(std::string_view text);
  // The first `length` characters of `text`, blank-filled to `length`; the
  // cells keep their attributes and the cursor does not move.
  void write_field(int row, int column, int length, std::string_view text);
  void set_field_attribute(int row, int column, int length, uint8_t attribute);
  void place_cursor(int row, int column);
  // Waits for a key press, without echo.
  platform::Key wait_key() { return platform_.wait_key(); }

  // Interior size and cursor of the active window.
  int interior_height() const;
  int interior_width() const;
  int cursor_row() const;
  int cursor_column() const;
  int active_number() const;
  uint8_t screen_attribute() const;
  int window_count() const { return static_cast<int>(stack_.size()); }
  // The active window's interior with its cursor; `restore_interior` puts
  // back cells and cursor taken from a window of the same size.
  platform::CellGrid copy_interior() const;
  void restore_interior(const platform::CellGrid& copy);
  // Outer size of the active window, and a new outer size with the same top
  // left corner; the frame is drawn again and the interior is cleared.
  int outer_height() const;
  int outer_width() const;
  int outer_row() const;
  int outer_column() const;
  bool framed() const;
  void resize_window(int height, int width);

  // A one-row prompt or key summary on the screen's last row, over every
  // window, until it is hidden again. A prompt takes the cursor to its end.
  void show_key_line(std::string_view text, bool is_prompt = false);
  void hide_key_line();

  platform::Platform& platform() { return platform_; }

  // While one is open, the changes are composed onto the screen once, when
  // the last one closes, instead of after each: for a whole window redrawn
  // field by field before the next key wait.
  class Batch {
   public:
    explicit Batch(Windows& windows) : windows_(windows) { ++windows_.batches_; }
    ~Batch() {
      if (--windows_.batches_ == 0 && windows_.compose_due_) windows_.compose();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Windows& windows_;
  };

 private:
  struct Window;
  Window& active();
  const Window& active() const;
  void check_field(const Window& window, int row, int column, int length) const;
  void compose();
  // What compose has to put on the screen: everything, or the cells of the
  // active window's interior within a rectangle (screen rows and columns),
  // and the key line's row.
  void changed_everything();
  void changed_cells(const Window& window, int first_row, int last_row, int first_column,
                     int last_column);
  void changed_key_line();

  platform::Platform& platform_;
  std::vector<std::unique_ptr<Window>> stack_;  // back to front
  Window* active_ = nullptr;
  std::optional<std::string> key_line_;
  bool key_line_is_prompt_ = false;
  int batches_ = 0;
  bool compose_due_ = false;
  bool everything_changed_ = true;
  bool key_line_changed_ = false;
  int changed_top_ = 0, changed_bottom_ = -1, changed_left_ = 0, changed_right_ = -1;
};

// Reads one key press without echo and writes its character at the cursor
// of the active window; a key without a character shows as a blank.
platform::Key read_and_echo_key(Windows& windows);
// What confirms a "(y or n)" prompt: a lower-case y; an upper-case Y does not.
inline constexpr platform::Key kConfirmKey = platform::Key::character('y');

}  // namespace varlenex
