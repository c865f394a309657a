#include "testing/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/cp437.h"

extern char** environ;

namespace testkit {

namespace {

using Clock = std::chrono::steady_clock;

int remaining_ms(Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Never negative, because poll() takes a negative timeout as a wait without end.
  return left > 0 ? static_cast<int>(left) : 0;
}

bool starts_with_name(const std::string& entry, std::string_view name) {
  // The "=" has to follow directly, so that TERM does not match an entry such as TERMINFO=x.
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '=';
}

std::string name_of(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

// The child's environment, as the constructor's comment describes.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    const std::string name = name_of(text);
    // Settings that describe the tester's own terminal and locale are left out, so that results do
    // not depend on where the tests run.
    if (name == "TERM" || name == "LANG" || name == "NO_COLOR" || name == "COLUMNS" ||
        name == "LINES" || name.rfind("LC_", 0) == 0 || name.rfind("VARLEN_", 0) == 0) {
      continue;
    }
    env.push_back(std::move(text));
  }
  env.emplace_back("TERM=xterm-256color");
  env.emplace_back("LANG=C.UTF-8");
  env.emplace_back("LC_ALL=C.UTF-8");
  for (const auto& setting : extra) {
    const std::string name = name_of(setting);
    // The old entry goes first, so a setting replaces it instead of standing beside it. A bare
    // name without "=" only removes: "TERM" leaves the child with no TERM at all.
    std::erase_if(env, [&](const std::string& entry) { return starts_with_name(entry, name); });
    if (setting.find('=') != std::string::npos) env.push_back(setting);
  }
  return env;
}

// The pointers lead into the given strings, which must outlive them and stay unchanged until the
// exec. The closing null is the end mark that exec expects.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

int status_of(int wait_status, bool* signalled) {
  if (WIFSIGNALED(wait_status)) {
    if (signalled != nullptr) *signalled = true;
    // The shell's convention: a program ended by SIGKILL, signal 9, gives 137.
    return 128 + WTERMSIG(wait_status);
  }
  return WEXITSTATUS(wait_status);
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // The terminal is non-blocking, so a full input queue shows up as EAGAIN; wait up to 100 ms
      // for space, then try again.
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;  // the program has gone; what it did not read is lost
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

// libvterm's callbacks, which keep the terminal properties a test asks about.
struct EmulatorEvents {
  // These callbacks are handed the PtyScreen as `user`, and return 1 to tell libvterm that the
  // event was handled.
  static int movecursor(VTermPos pos, VTermPos, int visible, void* user) {
    auto* self = static_cast<PtyScreen*>(user);
    self->cursor_row_ = pos.row;
    self->cursor_col_ = pos.col;
    self->cursor_visible_ = visible != 0;
    return 1;
  }
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<PtyScreen*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) self->alternate_screen_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean != 0;
    return 1;
  }
  static int bell(void* user) {
    ++static_cast<PtyScreen*>(user)->bells_;
    return 1;
  }
  // The terminal's answers to the program's queries go back to the program.
  static void output(const char* bytes, size_t length, void* user) {
    write_all(static_cast<PtyScreen*>(user)->master_, std::string_view(bytes, length));
  }
};

PtyScreen::PtyScreen(const std::string& binary, const std::string& cwd,
                     const std::vector<std::string>& environment, int rows, int cols)
    : rows_(rows), cols_(cols) {
  vterm_ = vterm_new(rows, cols);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &EmulatorEvents::output, this);
  screen_ = vterm_obtain_screen(vterm_);
  // Static because libvterm keeps the pointer, not a copy. The order is that of the library's
  // struct, and null entries are events not listened to.
  static const VTermScreenCallbacks kCallbacks = {nullptr,
                                                  nullptr,
                                                  &EmulatorEvents::movecursor,
                                                  &EmulatorEvents::settermprop,
                                                  &EmulatorEvents::bell,
                                                  nullptr,
                                                  nullptr,
                                                  nullptr};
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is made before the fork.
  std::vector<std::string> env = child_environment(environment);
  std::vector<char*> envp = pointers_to(env);
  std::string program = binary;
  char* argv[] = {program.data(), nullptr};

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The child gets the terminal as its standard streams and as its controlling terminal. The size
  // is set from the start, so the program's first question about it is answered correctly.
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed: " + std::string(std::strerror(errno)));
  if (pid_ == 0) {
    const rlimit no_core{0, 0};  // the signal tests end programs with SIGSEGV and SIGABRT
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (::chdir(cwd.c_str()) != 0) {
      static const char kMessage[] = "pty harness: cannot enter the working folder\r\n";
      ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
      (void)ignored;
      ::_exit(126);
    }
    ::execve(program.c_str(), argv, envp.data());
    static const char kMessage[] = "pty harness: cannot start the program\r\n";
    ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    ::_exit(126);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Kept so that program_waits() can open the program's side of the terminal and count unread
  // input.
  if (const char* name = ::ptsname(master_)) slave_name_ = name;
}

PtyScreen::~PtyScreen() {
  if (pid_ > 0 && !reaped_) {
    // The program leads its own session and process group (forkpty), which
    // holds what it started: all of it goes.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) ::close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

void PtyScreen::send(std::string_view bytes) {
  write_all(master_, bytes);
}

void PtyScreen::answer(std::string query, std::string reply) {
  // Scanning starts at the end of the output so far, so only queries that arrive after this call
  // are answered.
  answers_.push_back({std::move(query), std::move(reply), output_.size()});
}

void PtyScreen::answer_queries() {
  for (auto& entry : answers_) {
    // Each occurrence gets its own reply, and the search goes on behind it so that none is
    // answered twice. With a 4-byte query and 10 bytes of output, the next search starts at 7,
    // where a query cut after 3 bytes would begin.
    for (size_t at; (at = output_.find(entry.query, entry.scanned)) != std::string::npos;) {
      write_all(master_, entry.reply);
      entry.scanned = at + entry.query.size();
    }
    // A query cut in two by a read is found once its rest has come.
    if (output_.size() >= entry.query.size())
      entry.scanned = std::max(entry.scanned, output_.size() - entry.query.size() + 1);
  }
}

bool PtyScreen::pump(int timeout_ms) {
  // False means either that nothing came or that the other side has closed; callers look at
  // hung_up_ to tell these apart. Bytes read just before a hang-up still give true.
  if (hung_up_) return false;
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, timeout_ms) <= 0) return false;
  bool got = false;
  char buffer[8192];
  // Reads until the terminal is empty, so one call takes in everything that is ready and not just
  // one buffer.
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<size_t>(n));
      answer_queries();
      vterm_input_write(vterm_, buffer, static_cast<size_t>(n));
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    hung_up_ = true;  // EIO or end: every copy of the terminal's other side is closed
    break;
  }
  return got;
}

bool PtyScreen::contains_text(std::string_view text) const {
  for (int r = 0; r < rows_; ++r) {
    if (row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

bool PtyScreen::program_waits() {
  reap(false);
  // A program that has ended will draw nothing more, so it counts as waiting and its last screen
  // can still be checked.
  if (reaped_ || hung_up_) return true;
  // Bytes typed but not yet taken: the program has not seen the last key.
  const int slave = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave >= 0) {
    // If the count cannot be had, the decision falls to the process state below.
    int unread = 0;
    const bool known = ::ioctl(slave, FIONREAD, &unread) == 0;
    ::close(slave);
    if (known && unread > 0) return false;
  }
  // The third field of /proc/PID/stat is the state; S is an interruptible
  // sleep (a wait for a key or a timer), Z an ended program not yet reaped.
  std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid_) + "/stat").c_str(), "r");
  if (stat == nullptr) return true;  // gone
  char line[512] = {};
  const size_t n = std::fread(line, 1, sizeof line - 1, stat);
  std::fclose(stat);
  const std::string_view text(line, n);
  const size_t name_end = text.rfind(')');  // the name in parentheses may hold blanks
  if (name_end == std::string_view::npos || name_end + 2 >= text.size()) return false;
  // The state letter follows the closing parenthesis and one blank, as in "12 (my prog) S 1",
  // hence the offset of 2.
  const char state = text[name_end + 2];
  return state == 'S' || state == 'Z' || state == 'X';
}

::testing::AssertionResult PtyScreen::settles(const std::function<bool()>& condition,
                                              std::string_view what, int timeout_ms, int quiet_ms) {
  // Success needs three things together: no output for quiet_ms, a program that waits, and a
  // condition that holds. Looking at the condition only then keeps a half-drawn screen from
  // passing.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  auto last_output = Clock::now();
  for (;;) {
    const int quiet_left =
        quiet_ms - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        Clock::now() - last_output)
                                        .count());
    if (quiet_left <= 0) {
      // Quiet long enough: settled if the program waits, else more may come.
      if (program_waits() && condition()) return ::testing::AssertionSuccess();
      // Pretends the last output came 10 ms short of the quiet time, so the next check follows in
      // about 10 ms instead of after another full quiet period.
      last_output = Clock::now() - std::chrono::milliseconds(quiet_ms - 10);
    }
    if (Clock::now() >= deadline) break;
    // The upper bound is kept at 1 or more because std::clamp needs a range that is not reversed,
    // even once the deadline has passed.
    if (pump(std::clamp(quiet_left, 1, std::max(remaining_ms(deadline), 1)))) {
      last_output = Clock::now();
    } else if (hung_up_) {
      // After a hang-up pump() returns at once, so without this pause the loop would spin until
      // the deadline.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return ::testing::AssertionFailure() << "the screen did not settle with " << what << " within "
                                       << timeout_ms << " ms; the screen:\n"
                                       << screen_text();
}

::testing::AssertionResult PtyScreen::shows(std::string_view text, int timeout_ms) {
  return settles([&] { return contains_text(text); }, "\"" + std::string(text) + "\" shown",
                 timeout_ms);
}

::testing::AssertionResult PtyScreen::settled(int timeout_ms) {
  return settles([] { return true; }, "the program waiting", timeout_ms);
}

bool PtyScreen::watch_output(const std::function<bool()>& at_output, int timeout_ms) {
  // Unlike settles(), this calls the condition after each batch of output without waiting for
  // quiet, so it can catch a state that is soon drawn over.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (Clock::now() < deadline) {
    if (pump(std::max(remaining_ms(deadline), 1))) {
      if (at_output()) return true;
    } else if (hung_up_) {
      return false;
    }
  }
  return false;
}

// Gives "" for a cell that holds no character; row() turns that into a blank.
std::string PtyScreen::cell_text(int r, int c) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
  std::string text;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    if (cell.chars[i] == static_cast<uint32_t>(-1)) break;  // right half of a wide character
    text += platform::cp437::utf8_of(cell.chars[i]);
  }
  return text;
}

std::string PtyScreen::row(int r) const {
  std::string text;
  for (int c = 0; c < cols_; ++c) {
    std::string glyph = cell_text(r, c);
    text += glyph.empty() ? " " : glyph;
  }
  // In a row of blanks nothing is found, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> PtyScreen::rows() const {
  std::vector<std::string> all;
  for (int r = 0; r < rows_; ++r) all.push_back(row(r));
  return all;
}

std::string PtyScreen::screen_text() const {
  std::string text;
  for (int r = 0; r < rows_; ++r) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d|", r);
    text += number + row(r) + "\n";
  }
  return text;
}

CellColors PtyScreen::cell_colors(int r, int c) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
  // The colour is taken by value because the conversion to RGB overwrites it. The index has to be
  // read before that, and the default flag comes from the untouched cell.
  auto convert = [&](VTermColor colour, bool is_default) {
    Color out;
    out.is_default = is_default;
    if (VTERM_COLOR_IS_INDEXED(&colour)) out.index = colour.indexed.idx;
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    out.red = colour.rgb.red;
    out.green = colour.rgb.green;
    out.blue = colour.rgb.blue;
    return out;
  };
  CellColors colours;
  colours.fg = convert(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  colours.bg = convert(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
  colours.reverse = cell.attrs.reverse != 0;
  colours.bold = cell.attrs.bold != 0;
  return colours;
}

bool PtyScreen::line_mode() const {
  termios modes{};
  // On Linux the master side reports the settings the program's side has, so this shows whether
  // the program has put line input and echo back.
  if (::tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

void PtyScreen::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The emulator is resized before the program is told, so that the redraw which follows lands on
  // a screen of the new size.
  vterm_set_size(vterm_, rows, cols);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

void PtyScreen::signal(int sig) {
  // Once the child is reaped its process number may be given to another process, so nothing is
  // sent any more.
  if (pid_ > 0 && !reaped_) ::kill(pid_, sig);
}

void PtyScreen::hang_up() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  hung_up_ = true;
}

bool PtyScreen::application_cursor_keys() const {
  const size_t set = output_.rfind("\x1b[?1h");
  const size_t reset = output_.rfind("\x1b[?1l");
  return set != std::string::npos && (reset == std::string::npos || reset < set);
}

void PtyScreen::reap(bool block) {
  if (reaped_) return;
  int status = 0;
  pid_t done;
  do {
    // Without blocking, waitpid gives 0 while the child still runs; nothing is recorded then and a
    // later call asks again.
    done = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == pid_) {
    reaped_ = true;
    exit_status_ = status_of(status, &killed_by_signal_);
  }
}

// Gives the exit code, 128 plus the signal number for a killed program, or -1 when the time runs
// out. A timeout leaves the program running.
int PtyScreen::wait_exit(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    reap(false);
    if (reaped_) break;
    if (Clock::now() >= deadline) return -1;
    // Keep reading, so that a program writing its last screen never blocks.
    if (!pump(std::min(remaining_ms(deadline), 20)) && hung_up_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // The program may have written its last bytes just before it ended, so what is still in the
  // terminal is read before returning.
  while (pump(0)) {
  }
  return exit_status_;
}

ProcessResult run_without_terminal(const std::vector<std::string>& argv, const std::string& cwd,
                                   const std::vector<std::string>& environment, int timeout_ms) {
  // As with the terminal, the strings and pointer lists are made before the fork, so the child
  // only has to set up its streams and start.
  std::vector<std::string> env = child_environment(environment);
  std::vector<char*> envp = pointers_to(env);
  std::vector<std::string> args = argv;
  std::vector<char*> argp = pointers_to(args);

  int out[2];
  // The close-on-exec flag keeps stray pipe ends out of the started program; the copies dup2 makes
  // do not carry it. The parent closes its own write end too, or its read would never see the end
  // of the output.
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::setsid();  // no controlling terminal either
    // The program is looked up along PATH. A folder that cannot be entered and a program that
    // cannot be started both end in status 126.
    if (::chdir(cwd.c_str()) == 0) ::execvpe(argp[0], argp.data(), envp.data());
    ::_exit(126);
  }
  ::close(out[1]);
  ProcessResult result;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  bool timed_out = false;
  char buffer[4096];
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    // The deadline covers the whole run, so steady output does not extend it.
    const int ready = ::poll(&p, 1, remaining_ms(deadline));
    if (ready == 0) {
      timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // The end comes when every holder of the write end has closed it, which includes processes the
    // program itself started.
    if (n <= 0) break;
    result.output.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The -1 for a timeout takes the place of the 137 that the SIGKILL above would give.
  result.status = timed_out ? -1 : status_of(status, nullptr);
  return result;
}

}  // namespace testkit
