#include "platform/terminal_console.h"

// Without the macros, curses names such as move() and clear() do not
// collide with the standard library.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <tuple>

#include "platform/cp437.h"
#include "platform/ending_signals.h"
#include "platform/temporaries.h"

namespace platform {

namespace terminal {

ColourMode choose_colour_mode(bool no_color, bool has_colours, int colours, int colour_pairs) {
  if (no_color || !has_colours) return ColourMode::kMonochrome;
  if (colours >= 16 && colour_pairs >= 256) return ColourMode::kSixteen;
  if (colours >= 8 && colour_pairs >= 64) return ColourMode::kEight;
  return ColourMode::kMonochrome;
}

int curses_colour(int pc_colour) {
  static constexpr int kCursesOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return kCursesOfPc[pc_colour & 0x0F];
}

namespace {

int combinations_of(ColourMode mode) {
  return mode == ColourMode::kSixteen ? 256 : mode == ColourMode::kEight ? 64 : 0;
}

// `index` is bg * n + fg among `combinations` = n * n.
int pair_number(int index, int combinations, int colour_pairs) {
  if (colour_pairs > combinations) return 1 + index;
  constexpr int kWhiteOnBlack = 0x07;  // what pair 0 shows
  if (index == kWhiteOnBlack) return 0;
  return index < kWhiteOnBlack ? index + 1 : index;
}

}  // namespace

bool pair_zero_is_the_terminals(ColourMode mode, int colour_pairs) {
  return mode != ColourMode::kMonochrome && colour_pairs > combinations_of(mode);
}

CellLook look_of(uint8_t attribute, ColourMode mode, int colour_pairs) {
  int fg = attribute & 0x0F;
  int bg = attribute >> 4;
  CellLook look;
  switch (mode) {
    case ColourMode::kMonochrome:
      // As on a monochrome adapter: a light grey background is reverse
      // video, a bright foreground is bold.
      look.reverse = (bg & 0x07) == 0x07;
      look.bold = fg >= 8;
      look.hidden = fg == bg;
      break;
    case ColourMode::kEight:
      look.bold = fg >= 8;
      look.pair = pair_number((bg & 0x07) * 8 + (fg & 0x07), 64, colour_pairs);
      break;
    case ColourMode::kSixteen: look.pair = pair_number(bg * 16 + fg, 256, colour_pairs); break;
  }
  return look;
}

std::optional<Key> key_from_curses(bool is_key_code, uint32_t code, bool linux_console) {
  if (!is_key_code) {
    switch (code) {
      case 0: return std::nullopt;  // would read as the extended-key prefix
      case '\r':
      case '\n': return Key::character(keycode::kEnter);
      case 8:
      case 127: return Key::character(keycode::kBackspace);
      default: break;
    }
    if (code < 32) return Key::character(static_cast<uint8_t>(code));  // Esc, Tab, Ctrl keys
    if (auto byte = cp437::from_unicode(code)) return Key::character(*byte);
    return std::nullopt;
  }
  struct Mapping {
    int curses;
    Key key;
  };
  static const Mapping kKeys[] = {
      {KEY_ENTER, Key::character(keycode::kEnter)},
      {KEY_BACKSPACE, Key::character(keycode::kBackspace)},
      {KEY_BTAB, Key::extended(scan::kShiftTab)},
      {KEY_HOME, Key::extended(scan::kHome)},
      {KEY_UP, Key::extended(scan::kUp)},
      {KEY_PPAGE, Key::extended(scan::kPgUp)},
      {KEY_LEFT, Key::extended(scan::kLeft)},
      {KEY_RIGHT, Key::extended(scan::kRight)},
      {KEY_END, Key::extended(scan::kEnd)},
      {KEY_DOWN, Key::extended(scan::kDown)},
      {KEY_NPAGE, Key::extended(scan::kPgDn)},
      {KEY_IC, Key::extended(scan::kIns)},
      {KEY_DC, Key::extended(scan::kDel)},
      {KEY_F(22), Key::extended(scan::kShiftF10)},
      {kCtrlHomeCode, Key::extended(scan::kCtrlHome)},
      {kCtrlEndCode, Key::extended(scan::kCtrlEnd)},
  };
  const int c = static_cast<int>(code);
  for (const auto& mapping : kKeys) {
    if (mapping.curses == c) return mapping.key;
  }
  if (c >= KEY_F(1) && c <= KEY_F(10))
    return Key::extended(static_cast<uint8_t>(scan::kF1 + c - KEY_F(1)));
  if (linux_console && c == KEY_F(20)) return Key::extended(scan::kShiftF10);
  return std::nullopt;
}

int first_row_shown(int terminal_rows, bool top_row_blank, bool bottom_row_blank,
                    bool cursor_on_bottom_row) {
  if (terminal_rows >= TextScreen::kRows || bottom_row_blank) return 0;
  return cursor_on_bottom_row || top_row_blank ? 1 : 0;
}

int escape_delay_ms(const char* escdelay_setting) {
  constexpr int kDefaultMs = 100;
  if (escdelay_setting == nullptr || escdelay_setting[0] < '0' || escdelay_setting[0] > '9')
    return kDefaultMs;
  char* end = nullptr;
  errno = 0;
  const long ms = std::strtol(escdelay_setting, &end, 10);
  if (errno != 0 || *end != '\0' || ms > 60000) return kDefaultMs;
  return static_cast<int>(ms);
}

}  // namespace terminal

namespace {

using terminal::ColourMode;

// A file another program holds: looked at again this often, and the notice
// shown once the wait has lasted this long.
constexpr int kFileWaitStepMs = 100;
constexpr auto kFileWaitNoticeAfter = std::chrono::milliseconds(500);

// What the signal handlers may touch: set before they are installed or
// only ever written whole.
volatile std::sig_atomic_t g_stop_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_terminal_taken = 0;
// The self-pipe: a handler writes a byte, so that the one wait for a key,
// which also watches the pipe, returns for the signal at once.
int g_wake_read = -1;
int g_wake_write = -1;
char g_restore[256];
size_t g_restore_length = 0;
termios g_saved_modes{};
bool g_have_saved_modes = false;

// Every signal whose default ends the program is caught, so that the
// terminal is given back and files keep their whole lines. Requests to end
// set a flag that the program looks at where it waits or writes, and it
// ends there with 128 + the signal; faults (and a CPU limit, which would
// otherwise be followed by SIGKILL) restore at once and end by the signal
// (the lists in platform/ending_signals.h). The requests are caught always,
// the others and the real-time signals unless the program was started with
// them ignored.
struct sigaction g_previous_action[NSIG];
bool g_handled[NSIG];

void wake_the_wait() {
  if (g_wake_write < 0) return;
  const int saved = errno;
  const char byte = 1;
  ssize_t ignored = ::write(g_wake_write, &byte, 1);  // a full pipe is awake already
  (void)ignored;
  errno = saved;
}

void on_stop_signal(int sig) {
  g_stop_signal = sig;
  wake_the_wait();
}

void on_resize_signal(int) {
  g_resized = 1;
  wake_the_wait();
}

// Only async-signal-safe calls: the cuts, the temporaries' unlinks, one
// write, one tcsetattr, raise.
void on_crash_signal(int sig) {
  cut_open_files_to_whole_lines();
  remove_temporaries_being_written();
  if (g_terminal_taken) {
    ssize_t ignored = ::write(STDOUT_FILENO, g_restore, g_restore_length);
    (void)ignored;
    if (g_have_saved_modes) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
  }
  // SA_RESETHAND has put the default action back; the raised signal is
  // delivered when this handler returns and ends the process as it would have.
  std::raise(sig);
}

void handle(int sig, const struct sigaction& action, bool unless_ignored) {
  if (sig <= 0 || sig >= NSIG || g_handled[sig]) return;
  if (sigaction(sig, &action, &g_previous_action[sig]) != 0) return;
  g_handled[sig] = true;
  if (unless_ignored && g_previous_action[sig].sa_handler == SIG_IGN) {
    sigaction(sig, &g_previous_action[sig], nullptr);
    g_handled[sig] = false;
  }
}

void install_signal_handlers() {
  struct sigaction stop {};
  stop.sa_handler = on_stop_signal;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = 0;  // no SA_RESTART: a blocked read returns to look at the flag
  for (int sig : kEndRequestSignals) handle(sig, stop, false);
  for (int sig : kOtherEndRequestSignals) handle(sig, stop, true);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle(sig, stop, true);
  // Ours rather than curses' own, which it installs only when there is none:
  // a resize then wakes the wait like any other signal.
  struct sigaction resize {};
  resize.sa_handler = on_resize_signal;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  handle(SIGWINCH, resize, false);
  struct sigaction crash {};
  crash.sa_handler = on_crash_signal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND;
  for (int sig : kFaultSignals) handle(sig, crash, false);
}

void restore_signal_handlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g_handled[sig]) continue;
    sigaction(sig, &g_previous_action[sig], nullptr);
    g_handled[sig] = false;
  }
}

// The terminal on standard input has gone: it says it hung up, or it says
// there is input that a read would not give (a read would return 0 or fail
// with EIO).
bool terminal_has_gone(short revents) {
  if (revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  if (!(revents & POLLIN)) return false;
  int waiting = 0;
  if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0) return errno == EIO;
  return waiting == 0;
}

void open_wake_pipe() {
  if (g_wake_read >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
  g_wake_read = ends[0];
  g_wake_write = ends[1];
}

void close_wake_pipe() {
  const int read_end = g_wake_read, write_end = g_wake_write;
  g_wake_write = -1;  // first, so that a late handler writes nothing
  g_wake_read = -1;
  if (write_end >= 0) ::close(write_end);
  if (read_end >= 0) ::close(read_end);
}

void drain_wake_pipe() {
  char bytes[64];
  while (::read(g_wake_read, bytes, sizeof bytes) > 0) {
  }
}

// The bytes that undo what curses did to the screen, worked out now because
// a crash handler cannot ask terminfo. Padding marks ("$<5>") are dropped.
void precompute_restore_string() {
  std::string restore;
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* text = tigetstr(capability);
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) continue;
    for (std::string_view rest = text; !rest.empty();) {
      if (rest.starts_with("$<") && rest.find('>') != std::string_view::npos) {
        rest.remove_prefix(rest.find('>') + 1);
        continue;
      }
      restore += rest.front();
      rest.remove_prefix(1);
    }
  }
  g_restore_length = std::min(restore.size(), sizeof g_restore);
  std::memcpy(g_restore, restore.data(), g_restore_length);
}

// Sequences terminals send that terminfo entries often leave out.
void define_missing_keys() {
  static const struct {
    const char* sequence;
    int code;
  } kSequences[] = {
      {"\033[1~", KEY_HOME},     {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},
      {"\033[4~", KEY_END},      {"\033[F", KEY_END},    {"\033OF", KEY_END},
      {"\033[21;2~", KEY_F(22)}, {"\033[Z", KEY_BTAB},   {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},      {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
      {"\033[A", KEY_UP},        {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},      {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},     {"\033OD", KEY_LEFT},   {"\033[2~", KEY_IC},
      {"\033[3~", KEY_DC},       {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
  };
  // Ctrl-Home and Ctrl-End as xterm and its kin send them, then as rxvt does.
  static const struct {
    const char* sequence;
    int code;
  } kControlSequences[] = {
      {"\033[1;5H", terminal::kCtrlHomeCode},
      {"\033[1;5F", terminal::kCtrlEndCode},
      {"\033[7^", terminal::kCtrlHomeCode},
      {"\033[8^", terminal::kCtrlEndCode},
  };
  for (const auto& entry : kSequences) {
    define_key(entry.sequence, 0);  // drop another meaning the entry may give it
    define_key(entry.sequence, entry.code);
  }
  for (const auto& entry : kControlSequences) {
    define_key(entry.sequence, 0);
    define_key(entry.sequence, entry.code);
  }
}

bool no_color_requested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && value[0] != '\0';
}

}  // namespace

TerminalConsole::TerminalConsole() {
  // The character set only: numbers in files and on the screen keep the C
  // form (a point, never a decimal comma) whatever LANG or LC_ALL say.
  std::setlocale(LC_CTYPE, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  const char* term = std::getenv("TERM");
  linux_console_ = term != nullptr && std::strncmp(term, "linux", 5) == 0;

  g_have_saved_modes = ::tcgetattr(STDIN_FILENO, &g_saved_modes) == 0;
  g_stop_signal = 0;
  g_resized = 0;
  open_wake_pipe();
  // Before curses starts, so that it leaves INT, TERM and WINCH to these handlers.
  install_signal_handlers();

  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    restore_signal_handlers();
    close_wake_pipe();
    throw std::runtime_error(std::string("cannot use the terminal type \"") +
                             (term != nullptr ? term : "") + "\"");
  }
  set_term(screen);
  const char* cursor_address = tigetstr("cup");
  if (cursor_address == nullptr || cursor_address == reinterpret_cast<char*>(-1)) {
    // A full screen cannot be drawn on it (TERM=dumb and the like).
    endwin();
    delscreen(screen);
    restore_signal_handlers();
    close_wake_pipe();
    throw std::runtime_error(std::string("the terminal type \"") + (term != nullptr ? term : "") +
                             "\" cannot place the cursor");
  }
  curses_screen_ = screen;
  active_ = true;

  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(terminal::escape_delay_ms(std::getenv("ESCDELAY")));
  define_missing_keys();

  if (!no_color_requested() && has_colors()) {
    start_color();
    colour_mode_ = terminal::choose_colour_mode(false, true, COLORS, COLOR_PAIRS);
    colour_pairs_ = COLOR_PAIRS;
    // Curses ends every refresh in pair 0: as the terminal's own colours,
    // that costs no colour sequence. No cell is drawn in it then.
    if (terminal::pair_zero_is_the_terminals(colour_mode_, colour_pairs_)) use_default_colors();
  }

  precompute_restore_string();
  g_terminal_taken = 1;
  // The first screen belongs together, as the output of a key does: it goes
  // out whole at the first key wait (or once drawing it has gone on long
  // enough to be due), not as far as the first write has drawn it.
  output_clock_.shown();
  set_file_wait(this);
}

TerminalConsole::~TerminalConsole() {
  set_file_wait(nullptr);
  shutdown();
  if (curses_screen_ != nullptr) delscreen(static_cast<SCREEN*>(curses_screen_));
  restore_signal_handlers();
  close_wake_pipe();
}

void TerminalConsole::shutdown() {
  if (!active_) return;
  if (graphics_shown_) leave_graphics();
  active_ = false;
  g_terminal_taken = 0;
  endwin();
  std::fflush(stdout);
}

void TerminalConsole::exit_if_signalled() {
  const int sig = g_stop_signal;
  if (sig == 0) return;
  cut_open_files_to_whole_lines();
  shutdown();
  remove_temporaries_being_written();
  std::exit(128 + sig);
}

void TerminalConsole::wait_a_while(const std::string& path, std::chrono::milliseconds waited) {
  exit_if_signalled();
  if (active_) {
    if (g_resized) wait_notice_shown_ = false;  // the redraw takes it away
    take_resize();
    if (waited >= kFileWaitNoticeAfter && !wait_notice_shown_ && !graphics_shown_ && !too_small()) {
      // The screen as the program has it, the notice over its bottom line.
      if (last_screen_ != nullptr) present(*last_screen_);
      std::string notice = " Waiting for " + path + ": another program is writing to it. ";
      for (char& c : notice) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
      }
      wattrset(stdscr, A_REVERSE);
      wmove(stdscr, LINES - 1, 0);
      wclrtoeol(stdscr);
      mvwaddnstr(stdscr, LINES - 1, 0, notice.c_str(), -1);
      wattrset(stdscr, A_NORMAL);
      curs_set(0);
      wrefresh(stdscr);
      wait_notice_shown_ = true;
    }
  }
  // Asleep until the next look, a key, a signal or the terminal hanging up.
  // Keys typed meanwhile are kept for the program, but Ctrl-C ends it here.
  pollfd watched[2] = {{STDIN_FILENO, static_cast<short>(active_ ? POLLIN : 0), 0},
                       {g_wake_read, POLLIN, 0}};
  if (::poll(watched, 2, kFileWaitStepMs) > 0) {
    if (watched[1].revents & POLLIN) drain_wake_pipe();
    if (terminal_has_gone(watched[0].revents)) {
      g_stop_signal = SIGHUP;
    } else if (watched[0].revents & POLLIN) {
      wtimeout(stdscr, 0);
      wint_t code = 0;
      for (int status; (status = wget_wch(stdscr, &code)) != ERR;) {
        if (status != KEY_CODE_YES && code == keycode::kCtrlC) g_stop_signal = SIGINT;
        keys_read_while_waiting_.emplace_back(status, code);
      }
    }
  }
  exit_if_signalled();
}

void TerminalConsole::wait_over() {
  if (!wait_notice_shown_) return;
  wait_notice_shown_ = false;
  if (!active_) return;
  // What the terminal showed before, from the last picture.
  repaint_all_ = true;
  const Picture current = shown_;
  draw(current);
}

bool TerminalConsole::due() {
  exit_if_signalled();
  return output_clock_.due();
}

void TerminalConsole::present(const TextScreen& screen) {
  exit_if_signalled();
  last_screen_ = &screen;
  output_clock_.shown();
  if (!active_) return;
  if (present_graphics_if_set()) return;
  Picture next;
  for (int r = 0; r < TextScreen::kRows; ++r) {
    for (int c = 0; c < TextScreen::kCols; ++c) next.cells[r][c] = screen.cell(r, c);
  }
  next.cursor_row = screen.row();
  next.cursor_col = screen.col();
  next.cursor_visible = screen.cursor_visible();
  next.border = screen.border();
  draw(next);
}

// Each pair is set up when a cell first uses it, to the colours its
// number stands for: setting up all 256 at start would cost more than
// drawing the first screen, and a pair no cell has used recolours nothing.
int TerminalConsole::pair_of(const terminal::CellLook& look, uint8_t attribute) {
  if (look.pair <= 0 || static_cast<size_t>(look.pair) >= pair_ready_.size() ||
      pair_ready_[look.pair])
    return look.pair;
  pair_ready_[look.pair] = true;
  const int mask = colour_mode_ == terminal::ColourMode::kSixteen ? 0x0F : 0x07;
  init_extended_pair(look.pair, terminal::curses_colour(attribute & mask),
                     terminal::curses_colour((attribute >> 4) & mask));
  return look.pair;
}

namespace {

// A cell as curses holds it, in its look and colour pair.
cchar_t curses_cell(Cell cell, const terminal::CellLook& look, int pair, bool utf8) {
  wchar_t glyph[2] = {L' ', L'\0'};
  if (!look.hidden) {
    glyph[0] = utf8 ? static_cast<wchar_t>(cp437::to_unicode(cell.ch))
                    : static_cast<wchar_t>(cp437::to_ascii(cell.ch));
  }
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  cchar_t out;
  setcchar(&out, glyph, attrs, 0, &pair);
  return out;
}

}  // namespace

void TerminalConsole::draw_cell(int row, int col, Cell cell) {
  const auto look = terminal::look_of(cell.attr, colour_mode_, colour_pairs_);
  const cchar_t out = curses_cell(cell, look, pair_of(look, cell.attr), utf8_);
  mvwadd_wch(stdscr, origin_row_ + row - view_top_, origin_col_ + col, &out);
}

void TerminalConsole::draw_row(int row, const std::array<Cell, TextScreen::kCols>& cells) {
  // Every glyph is one column wide: the row goes in as it is, in one call.
  // A cell like the one before it (a run of blanks, a box's edge) is
  // copied rather than made again.
  cchar_t out[TextScreen::kCols];
  for (int c = 0; c < TextScreen::kCols; ++c) {
    if (c > 0 && cells[c] == cells[c - 1]) {
      out[c] = out[c - 1];
      continue;
    }
    const auto look = terminal::look_of(cells[c].attr, colour_mode_, colour_pairs_);
    out[c] = curses_cell(cells[c], look, pair_of(look, cells[c].attr), utf8_);
  }
  mvwadd_wchnstr(stdscr, origin_row_ + row - view_top_, origin_col_, out, TextScreen::kCols);
}

void TerminalConsole::paint_surround(uint8_t border) {
  const Cell blank{' ', make_attribute(border, border)};
  const int shown_rows = std::min(LINES, TextScreen::kRows);
  for (int y = 0; y < LINES; ++y) {
    for (int x = 0; x < COLS; ++x) {
      const bool inside = y >= origin_row_ && y < origin_row_ + shown_rows && x >= origin_col_ &&
                          x < origin_col_ + TextScreen::kCols;
      if (!inside) draw_cell(y - origin_row_ + view_top_, x - origin_col_, blank);
    }
  }
}

void TerminalConsole::show_enlarge_request() {
  char request[96];
  std::snprintf(request, sizeof request, "Please enlarge the terminal to 80 x 24 (now %d x %d).",
                COLS, LINES);
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, request, COLS);
  curs_set(0);
  wrefresh(stdscr);
  enlarge_request_shown_ = true;
}

namespace {

bool row_is_blank(const std::array<Cell, TextScreen::kCols>& row) {
  return std::all_of(row.begin(), row.end(), [](Cell c) { return c.ch == ' ' || c.ch == 0; });
}

}  // namespace

int TerminalConsole::choose_view_top(const Picture& next) const {
  const int bottom = TextScreen::kRows - 1;
  return terminal::first_row_shown(LINES, row_is_blank(next.cells[0]),
                                   row_is_blank(next.cells[bottom]),
                                   next.cursor_visible && next.cursor_row == bottom);
}

void TerminalConsole::draw(const Picture& next) {
  if (too_small()) {
    // Keep what the program shows, to draw in full once there is room.
    shown_ = next;
    repaint_all_ = true;
    if (!enlarge_request_shown_) show_enlarge_request();
    return;
  }
  enlarge_request_shown_ = false;
  const int top = choose_view_top(next);
  if (top != view_top_) repaint_all_ = true;
  view_top_ = top;
  const int bottom = std::min(TextScreen::kRows, top + LINES);  // one past the last row shown
  bool drawn = false;
  if (repaint_all_ || next.border != shown_.border) {
    origin_row_ = std::max(0, (LINES - TextScreen::kRows) / 2);
    origin_col_ = (COLS - TextScreen::kCols) / 2;
    paint_surround(next.border);
    for (int r = top; r < bottom; ++r) draw_row(r, next.cells[r]);
    drawn = true;
  } else {
    for (int r = top; r < bottom; ++r) {
      for (int c = 0; c < TextScreen::kCols; ++c) {
        if (next.cells[r][c] == shown_.cells[r][c]) continue;
        draw_cell(r, c, next.cells[r][c]);
        drawn = true;
      }
    }
  }
  const bool cursor_moved = repaint_all_ || next.cursor_row != shown_.cursor_row ||
                            next.cursor_col != shown_.cursor_col ||
                            next.cursor_visible != shown_.cursor_visible;
  if (drawn || cursor_moved) {
    const bool cursor_shown =
        next.cursor_visible && next.cursor_row >= top && next.cursor_row < bottom;
    curs_set(cursor_shown ? 1 : 0);
    if (cursor_shown)
      wmove(stdscr, origin_row_ + next.cursor_row - top, origin_col_ + next.cursor_col);
    wrefresh(stdscr);
  }
  shown_ = next;
  repaint_all_ = false;
}

void TerminalConsole::begin_batch() {
  output_clock_.shown();
}

bool TerminalConsole::too_small() const {
  return LINES < kMinimumRows || COLS < TextScreen::kCols;
}

void TerminalConsole::take_resize() {
  if (!g_resized) return;
  g_resized = 0;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  redraw_whole();
}

void TerminalConsole::redraw_whole() {
  // Everything again at the new size (or the request to enlarge).
  repaint_all_ = true;
  enlarge_request_shown_ = false;
  clearok(curscr, TRUE);
  if (redraw_graphics_after_resize()) return;
  const Picture current = shown_;
  draw(current);
}

std::optional<Key> TerminalConsole::read_key(int timeout_ms) {
  if (!active_) return std::nullopt;
  if (timeout_ms != 0) show_pending_graphics();
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms > 0 ? timeout_ms : 0);
  // Keys that curses has read already come first; only then one wait, in
  // the kernel, on the terminal and the self-pipe together: no wake-ups
  // while nothing happens.
  wtimeout(stdscr, 0);
  for (;;) {
    exit_if_signalled();
    take_resize();
    wint_t code = 0;
    int status = ERR;
    if (keys_read_while_waiting_.empty()) {
      status = wget_wch(stdscr, &code);
    } else {
      std::tie(status, code) = keys_read_while_waiting_.front();
      keys_read_while_waiting_.pop_front();
    }
    if (status != ERR) {
      if (status == KEY_CODE_YES && code == KEY_RESIZE) {
        redraw_whole();
        continue;
      }
      // The terminal is in raw mode, so Ctrl-C comes as a key: it ends the
      // program at once, as the interrupt signal does (files written so far
      // stay, being written through).
      if (status != KEY_CODE_YES && code == keycode::kCtrlC) {
        g_stop_signal = SIGINT;
        exit_if_signalled();
      }
      // Behind the request to enlarge, keys would act on a screen no one sees.
      if (too_small()) continue;
      if (auto key = terminal::key_from_curses(status == KEY_CODE_YES, code, linux_console_))
        return key;
      continue;
    }
    int wait_ms = -1;
    if (timeout_ms == 0) return std::nullopt;
    if (timeout_ms > 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      wait_ms = static_cast<int>(left.count());
    }
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake_read, POLLIN, 0}};
    if (::poll(watched, 2, wait_ms) < 0 && errno != EINTR) return std::nullopt;
    if (watched[1].revents & POLLIN) drain_wake_pipe();
    // A hung-up terminal reports input with the hang-up, and reads give
    // nothing: the program ends as when the hang-up comes as a signal.
    if (terminal_has_gone(watched[0].revents)) g_stop_signal = SIGHUP;
  }
}

void TerminalConsole::beep() {
  if (active_) ::beep();
}

void TerminalConsole::discard_typeahead() {
  keys_read_while_waiting_.clear();
  if (active_) flushinp();
}

}  // namespace platform
