#pragma once
// What a program's screen and keyboard are shown through: a real terminal,
// or the headless console of the tests.
#include <optional>

#include "platform/keys.h"
#include "platform/screen.h"

namespace platform {

class Console {
 public:
  virtual ~Console() = default;
  // Brings the display up to date with the screen model.
  virtual void present(const TextScreen& screen) = 0;
  // True when long output has gone on long enough that the display (and the
  // keyboard, for F1) should be looked at again.
  virtual bool due() = 0;
  // Output from now on belongs together (what a key just taken causes):
  // it is shown at the next wait, or once long output has gone on long
  // enough to be due, not at the first write.
  virtual void begin_batch() {}
  // timeout_ms 0 polls; a positive timeout blocks at most that long; a
  // negative one blocks until a key comes.
  virtual std::optional<Key> read_key(int timeout_ms) = 0;
  virtual void beep() = 0;
  // Drops keys typed ahead (before a hand-off).
  virtual void discard_typeahead() = 0;
  // Gives the terminal back as it was found. Safe to call more than once.
  virtual void shutdown() = 0;
};

// The printer "LPT1:".
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void open(std::source_location where) = 0;  // 24 when there is no printer
  virtual void write(std::string_view bytes, std::source_location where) = 0;  // 27 out of paper
  virtual void close(std::source_location where) = 0;  // hands the job over; 57 on failure
};

// Starts another program in place of this one.
class Launcher {
 public:
  virtual ~Launcher() = default;
  // The console has been shut down when this is called. Does not return on
  // a real system.
  [[noreturn]] virtual void exec(const std::string& program) = 0;
};

}  // namespace platform
