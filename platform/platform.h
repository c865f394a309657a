#pragma once
// Everything a program may use of the machine: the screen model, the
// keyboard with the F1 event, the beep, the printer, pixel graphics and the
// hand-off.
// Files live in platform/files.h and need no object.
#include <deque>
#include <source_location>
#include <string>

#include "platform/console.h"
#include "platform/failure.h"
#include "platform/graphics_drawing.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace platform {

// Raised at a check point after F1 was pressed while the F1 trap was armed.
struct F1Pressed {
  std::source_location where;
};

class Platform {
 public:
  Platform(Console& console, Printer& printer, Launcher& launcher)
      : console_(console), printer_(printer), launcher_(launcher) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }
  Printer& printer() { return printer_; }
  // Pixel graphics for the high-resolution map; text printed on `screen()`
  // while a graphics mode is set lands in its framebuffer.
  FramebufferGraphics& graphics() { return graphics_; }
  const FramebufferGraphics& graphics() const { return graphics_; }

  // While armed, F1 is not handed to the program as a key: the next check
  // point raises F1Pressed instead.
  void arm_f1(bool armed);
  bool f1_armed() const { return f1_armed_; }

  // A place where F1 is noticed and long output is shown: every key poll or
  // wait, every screen or report write, every record of a pass.
  void check_point(std::source_location where = std::source_location::current());
  // The same check point for output that only the display needs, such as
  // a progress counter: `bring_up_to_date` writes it on the screen model
  // just before the display is shown, and not at all when nothing is due.
  template <class Update>
  void check_point_showing(Update&& bring_up_to_date,
                           std::source_location where = std::source_location::current()) {
    if (console_.due()) {
      bring_up_to_date();
      console_.present(screen_);
      take_pending_input();
    }
    raise_f1_if_pending(where);
  }

  // A key if one is waiting, without blocking.
  std::optional<Key> poll_key(std::source_location where = std::source_location::current());
  // Blocks until a key arrives (no busy loop).
  Key wait_key(std::source_location where = std::source_location::current());
  // The same for at most `timeout_ms`; nothing when no key came.
  std::optional<Key> wait_key_for(int timeout_ms,
                                  std::source_location where = std::source_location::current());
  // Line input with echo at the cursor: printable characters echo and are
  // kept, Backspace takes the last one back, Enter ends.
  std::string read_line(std::source_location where = std::source_location::current());

  void beep() { console_.beep(); }
  void present() { console_.present(screen_); }

  // Where a hand-off to `program` would find it; nothing when it is nowhere.
  std::optional<std::string> find_program(const std::string& program) {
    return launcher_.locate(program);
  }
  // Ends this program and starts `program` in the current directory.
  [[noreturn]] void hand_off(const std::string& program);
  // Ends this program's use of the terminal, runs `program` to its end and
  // then starts `then` in this one's place.
  [[noreturn]] void hand_off_and_come_back(const std::string& program, const std::string& then);
  // Gives the terminal back (normal end).
  void shutdown() { console_.shutdown(); }

 private:
  void take_pending_input();
  void raise_f1_if_pending(std::source_location where);
  bool is_trapped_f1(const Key& key) const {
    return f1_armed_ && key.is_extended() && key.scan == scan::kF1;
  }

  Console& console_;
  Printer& printer_;
  Launcher& launcher_;
  TextScreen screen_;
  FramebufferGraphics graphics_{screen_, console_};
  std::deque<Key> typeahead_;
  bool f1_armed_ = false;
  bool f1_pending_ = false;
};

}  // namespace platform
