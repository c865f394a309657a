#pragma once
// A program run in a pseudo-terminal and read back through a real terminal
// emulator (libvterm): what a person at an 80 x 25 terminal would see, with
// the keys typed as a terminal sends them. For the tests of the real
// binaries; nothing here is part of a program.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace ptytest {

// Bytes a terminal (xterm and its kind) sends for the keys.
namespace keys {
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kPgUp = "\x1b[5~";
inline constexpr std::string_view kPgDn = "\x1b[6~";
inline constexpr std::string_view kIns = "\x1b[2~";
inline constexpr std::string_view kDel = "\x1b[3~";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF4 = "\x1bOS";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF6 = "\x1b[17~";
inline constexpr std::string_view kF7 = "\x1b[18~";
inline constexpr std::string_view kF8 = "\x1b[19~";
inline constexpr std::string_view kF9 = "\x1b[20~";
inline constexpr std::string_view kF10 = "\x1b[21~";
inline constexpr std::string_view kShiftF10 = "\x1b[21;2~";
}  // namespace keys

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
  // Kills the program if it still runs.
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Types bytes at the terminal (see keys::).
  void send(std::string_view bytes);

  // From now on, each time the program writes `query` the terminal answers
  // `reply`, before anything libvterm answers itself: for the features of
  // other terminals (pixel graphics, cell sizes) that libvterm lacks.
  void answer(std::string query, std::string reply);

  // Reads the program's output until some row contains `text` (UTF-8).
  bool wait_for_text(std::string_view text, int timeout_ms = 5000);
  // Reads the program's output until `condition` holds.
  bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000);
  // Reads until the program has written nothing for `quiet_ms`.
  void settle(int quiet_ms = 150, int timeout_ms = 5000);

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
  // The terminal's modes as a shell expects them: canonical input and echo.
  bool line_mode() const;

  // Changes the terminal's size; the program gets SIGWINCH.
  void resize(int rows, int cols);
  void signal(int sig);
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
  void reap(bool block);

  friend struct EmulatorEvents;

  pid_t pid_ = -1;
  int master_ = -1;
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

// Rows joined by line ends: compare screens with EXPECT_EQ(picture(s.rows()),
// picture({...})) so that a failure prints both as pictures with a diff.
std::string picture(const std::vector<std::string>& rows);

// A program run with standard input from /dev/null and its standard output
// and error collected: for what a program does without a terminal.
struct ProcessResult {
  int status = -1;     // exit status, 128 + signal, -1 when killed on timeout
  std::string output;  // standard output and standard error together
};
ProcessResult run_without_terminal(const std::vector<std::string>& argv, const std::string& cwd,
                                   const std::vector<std::string>& environment = {},
                                   int timeout_ms = 10000);

}  // namespace ptytest
