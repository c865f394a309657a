#pragma once
// A program run in a pseudo-terminal and read back through a real terminal
// emulator (libvterm): what a person at an 80 x 25 terminal would see, with
// the keys typed as a terminal sends them. For the tests of the real
// binaries; nothing here is part of a program.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/key_script.h"

struct VTerm;
struct VTermScreen;

namespace testkit {

// Bytes a terminal sends for the keys.
namespace keys = testkit::xterm;

struct Color {
  bool is_default = true;                // the terminal's default colour: no colour was set
  int index = -1;                        // palette index 0-255 when set by index, else -1
  uint8_t red = 0, green = 0, blue = 0;  // what the emulator shows, always filled
  bool operator==(const Color&) const = default;
};

struct CellColors {
  Color fg, bg;
  bool reverse = false;
  bool bold = false;
};

class PtyScreen {
 public:
  // Starts `binary` with no arguments in a pseudo-terminal of rows x cols,
  // in folder `cwd`. The environment is this process's, without TERM, LANG,
  // LC_*, NO_COLOR, VARLEN_*, COLUMNS and LINES, then TERM=xterm-256color,
  // LANG=C.UTF-8 and LC_ALL=C.UTF-8, then `environment`: "NAME=VALUE" sets
  // or overrides, a bare "NAME" removes.
  PtyScreen(const std::string& binary, const std::string& cwd,
            const std::vector<std::string>& environment = {}, int rows = 25, int cols = 80);
  // Kills the program if it still runs, and whatever it started.
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Types bytes at the terminal (see keys::).
  void send(std::string_view bytes);

  // From now on, each time the program writes `query` the terminal answers
  // `reply`, before anything libvterm answers itself: for the features of
  // other terminals (pixel graphics, cell sizes) that libvterm lacks.
  void answer(std::string query, std::string reply);

  // The waits. Each reads the program's output until the screen is
  // settled, that is the condition holds, the program has written nothing
  // for `kQuietMs`, it has taken every byte typed at it and it sleeps (waits
  // for a key) or has ended. A test checks a screen only after one of them,
  // so it never looks at a half-drawn screen. Past `timeout_ms` the result
  // is a failure that names what was awaited and prints the screen.
  static constexpr int kQuietMs = 100;
  static constexpr int kTimeoutMs = 15000;
  ::testing::AssertionResult settles(const std::function<bool()>& condition, std::string_view what,
                                     int timeout_ms = kTimeoutMs, int quiet_ms = kQuietMs);
  // Some row contains `text` (UTF-8).
  ::testing::AssertionResult shows(std::string_view text, int timeout_ms = kTimeoutMs);
  // Whatever the screen: the program has done what it was given.
  ::testing::AssertionResult settled(int timeout_ms = kTimeoutMs);

  // For benches that look at every update as it comes: reads the program's
  // output and calls `at_output` after each read that brought bytes, until
  // it returns true (true) or `timeout_ms` passes (false). Not a settled
  // wait: tests use the waits above.
  bool watch_output(const std::function<bool()>& at_output, int timeout_ms = kTimeoutMs);

  // One row (0-based) as UTF-8, trailing blanks trimmed.
  std::string row(int r) const;
  std::vector<std::string> rows() const;
  // Every row, numbered, for failure messages.
  std::string screen_text() const;
  // The character of one cell as UTF-8 ("" for an empty cell).
  std::string cell_text(int r, int c) const;
  CellColors cell_colors(int r, int c) const;

  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  bool cursor_visible() const { return cursor_visible_; }
  // How many times the program rang the terminal's bell.
  int bells() const { return bells_; }
  // True while the program keeps the terminal's alternate screen.
  bool alternate_screen() const { return alternate_screen_; }
  // True while the program keeps the cursor keys in application mode (the
  // keypad mode that curses sets: ESC [ ? 1 h, until ESC [ ? 1 l).
  bool application_cursor_keys() const;
  // The terminal's modes as a shell expects them: canonical input and echo.
  bool line_mode() const;

  // Changes the terminal's size; the program gets SIGWINCH.
  void resize(int rows, int cols);
  void signal(int sig);
  // Closes the terminal's other side, as when its window is closed or the
  // link is lost; the program's terminal hangs up. Nothing is read after.
  void hang_up();
  pid_t pid() const { return pid_; }

  // Waits for the program to end: its exit status, 128 + the signal when a
  // signal ended it, -1 when it is still running after `timeout_ms`.
  int wait_exit(int timeout_ms = 5000);
  bool killed_by_signal() const { return killed_by_signal_; }

  // Every byte the program wrote to the terminal so far.
  const std::string& all_output() const { return output_; }

 private:
  // Reads what is there, waiting at most `timeout_ms` for the first bytes.
  // False when nothing came.
  bool pump(int timeout_ms);
  bool contains_text(std::string_view text) const;
  void answer_queries();
  // True when the program sleeps with no typed byte left unread, or has ended.
  bool program_waits();
  void reap(bool block);

  friend struct EmulatorEvents;

  pid_t pid_ = -1;
  int master_ = -1;
  std::string slave_name_;
  bool hung_up_ = false;
  bool reaped_ = false;
  int exit_status_ = -1;
  bool killed_by_signal_ = false;
  int rows_;
  int cols_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  struct QueryAnswer {
    std::string query, reply;
    size_t scanned = 0;  // output_ before this holds no unanswered query
  };
  std::vector<QueryAnswer> answers_;
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  bool cursor_visible_ = true;
  bool alternate_screen_ = false;
  int bells_ = 0;
};

// A program run with standard input from /dev/null and its standard output
// and error collected: for what a program does without a terminal.
struct ProcessResult {
  int status = -1;     // exit status, 128 + signal, -1 when killed on timeout
  std::string output;  // standard output and standard error together
};
ProcessResult run_without_terminal(const std::vector<std::string>& argv, const std::string& cwd,
                                   const std::vector<std::string>& environment = {},
                                   int timeout_ms = 10000);

}  // namespace testkit
