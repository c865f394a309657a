#include "platform/terminal_launcher.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/package.h"

namespace platform {

namespace {

bool same_without_case(std::string_view a, std::string_view b) {
  // tolower is undefined for negative values, so bytes above 127 go through unsigned char first.
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool is_executable_file(const std::string& path) {
  struct stat st {};
  // A directory can pass the X_OK test too, since its execute bit means search permission; S_ISREG
  // rules that out. stat follows links, so a link to a program counts.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> sorted_entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
  // readdir promises no order. Sorting makes the choice repeatable when several entries differ
  // only in case: MAIN.exe comes before Main.exe.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> find_in(const std::string& directory, const std::string& name,
                                   bool any_case) {
  const std::string prefix = directory.empty() || directory == "." ? "./" : directory + "/";
  if (is_executable_file(prefix + name)) return prefix + name;
  if (!any_case) return std::nullopt;
  for (const auto& entry : sorted_entries(directory.empty() ? "." : directory)) {
    if (same_without_case(entry, name) && is_executable_file(prefix + entry)) return prefix + entry;
  }
  return std::nullopt;
}

bool same_directory(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The absolute folders of PATH other than the current directory (an empty
// entry means the current directory too).
std::vector<std::string> path_directories() {
  std::vector<std::string> directories;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return directories;
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    if (folder.starts_with('/') && !same_directory(folder, ".")) directories.push_back(folder);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return directories;
}

bool owned_by_this_user(const struct stat& st) {
  return st.st_uid == ::geteuid() || st.st_uid == 0;
}

// `name` in the current directory as a program the hand-off may run: a
// regular executable file of exactly that name (a link to one counts when
// the user owns the link), owned by this user or root, that neither the
// group nor others may write.
bool is_trusted_here(const std::string& name) {
  const std::string path = "./" + name;
  struct stat entry {}, file {};
  if (::lstat(path.c_str(), &entry) != 0 || !owned_by_this_user(entry)) return false;
  if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || !owned_by_this_user(file))
    return false;
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) return false;
  return ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> find_executable(const std::vector<std::string>& names,
                                           bool in_current_directory, bool any_case) {
  std::vector<std::string> directories;
  if (in_current_directory) directories.emplace_back(".");
  for (auto& folder : path_directories()) directories.push_back(std::move(folder));
  // Directories are the outer loop, so a later name in an earlier directory wins: for {"lp",
  // "lpr"}, an lpr in the first folder beats an lp in the second.
  for (const auto& directory : directories) {
    for (const auto& name : names) {
      if (auto found = find_in(directory, name, any_case)) return found;
    }
  }
  return std::nullopt;
}

std::optional<std::string> find_program(const std::string& program) {
  return find_program(program, program_directory());
}

std::optional<std::string> find_program(const std::string& program, const std::string& beside) {
  if (program.find('/') != std::string::npos) {
    if (is_executable_file(program)) return program;
    return std::nullopt;
  }
  if (program.empty() || program == "." || program == "..") return std::nullopt;
  if (is_trusted_here(program)) return "./" + program;
  if (!beside.empty() && !same_directory(beside, ".")) {
    if (auto own = find_in(beside, program, false)) return own;
  }
  constexpr std::string_view kExe = ".EXE";
  std::vector<std::string> names{program};
  const bool has_exe =
      program.size() > kExe.size() &&
      same_without_case(std::string_view(program).substr(program.size() - kExe.size()), kExe);
  names.push_back(has_exe ? program.substr(0, program.size() - kExe.size())
                          : program + std::string(kExe));
  return find_executable(names, false, true);
}

void TerminalLauncher::exec(const std::string& program) {
  const auto path = find_program(program);
  if (!path) {
    std::fprintf(stderr, "%s: cannot start %s: not found\n", program_name_.c_str(),
                 program.c_str());
    std::exit(127);
  }
  // A successful execv discards unwritten stdio buffers, so they are flushed while this program
  // still exists.
  std::fflush(nullptr);
  std::string name = path->substr(path->rfind('/') + 1);
  char* argv[] = {name.data(), nullptr};
  ::execv(path->c_str(), argv);
  const int err = errno;
  std::fprintf(stderr, "%s: cannot start %s: %s\n", program_name_.c_str(), program.c_str(),
               std::strerror(err));
  std::exit(126);
}

namespace {

// The program being waited for, and the signal that is to end this one
// once it has ended.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_ending_signal = 0;

// What the waiting program passes on. The job control signals are followed
// besides: the child's stop stops this one, this one's continue continues it.
constexpr int kPassedOn[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                             SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGTSTP, SIGCONT};

// Sent by the terminal to its whole foreground group, the child included.
bool from_the_terminal(int sig, const siginfo_t* info) {
  const bool terminal_kind = sig == SIGINT || sig == SIGQUIT || sig == SIGTSTP || sig == SIGHUP;
  return terminal_kind && info != nullptr && info->si_code == SI_KERNEL;
}

void pass_on(int sig, siginfo_t* info, void*) {
  const int saved = errno;
  const bool terminal = from_the_terminal(sig, info);
  if (!terminal && g_child > 0) ::kill(static_cast<pid_t>(g_child), sig);
  // The interrupt and quit keys are the child's to answer; every other
  // ending signal ends this program too, once the child is gone.
  const bool job_control = sig == SIGTSTP || sig == SIGCONT;
  const bool keys = terminal && (sig == SIGINT || sig == SIGQUIT);
  if (!job_control && !keys && g_ending_signal == 0) g_ending_signal = sig;
  errno = saved;
}

// Waits for `child` to end. When it stops, this program stops too, so that
// the shell sees the job stop and takes the terminal back; continued, it
// continues the child.
void follow(pid_t child) {
  for (;;) {
    int status = 0;
    const pid_t got = ::waitpid(child, &status, WUNTRACED | WCONTINUED);
    if (got < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (WIFSTOPPED(status)) {
      ::raise(SIGSTOP);
      ::kill(child, SIGCONT);
      continue;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) return;
  }
}

// Ends this program by `sig` as its default action would.
[[noreturn]] void end_by(int sig) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(sig, &default_action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

}  // namespace

void TerminalLauncher::run_then_exec(const std::string& program, const std::string& then) {
  const auto path = find_program(program);
  if (path) {
    std::fflush(nullptr);
    constexpr size_t kCount = std::size(kPassedOn);
    struct sigaction passing {};
    passing.sa_sigaction = pass_on;
    passing.sa_flags = SA_SIGINFO;  // no SA_RESTART: waitpid comes back to look
    sigfillset(&passing.sa_mask);
    struct sigaction previous[kCount];
    sigset_t passed, before;
    sigemptyset(&passed);
    for (const int sig : kPassedOn) sigaddset(&passed, sig);
    // Held until the child's pid is known, so that none is lost meanwhile.
    ::sigprocmask(SIG_BLOCK, &passed, &before);
    g_child = 0;
    g_ending_signal = 0;
    for (size_t i = 0; i < kCount; ++i) ::sigaction(kPassedOn[i], &passing, &previous[i]);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
      // The dispositions this program was started with (ignored stays
      // ignored), and the end of the child should this one die unasked.
      for (size_t i = 0; i < kCount; ++i) {
        struct sigaction own = previous[i];
        if (own.sa_handler != SIG_IGN) {
          own = {};
          own.sa_handler = SIG_DFL;
        }
        ::sigaction(kPassedOn[i], &own, nullptr);
      }
      ::prctl(PR_SET_PDEATHSIG, SIGHUP);
      if (::getppid() != parent) ::_exit(129);
      ::sigprocmask(SIG_SETMASK, &before, nullptr);
      std::string name = path->substr(path->rfind('/') + 1);
      char* argv[] = {name.data(), nullptr};
      ::execv(path->c_str(), argv);
      ::_exit(126);
    }
    if (child > 0) g_child = child;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (child > 0) follow(child);
    ::sigprocmask(SIG_BLOCK, &passed, nullptr);
    g_child = 0;
    for (size_t i = 0; i < kCount; ++i) ::sigaction(kPassedOn[i], &previous[i], nullptr);
    if (g_ending_signal != 0) end_by(g_ending_signal);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
  } else {
    std::fprintf(stderr, "%s: cannot start %s: not found\n", program_name_.c_str(),
                 program.c_str());
  }
  exec(then);
  std::abort();  // exec does not return
}

}  // namespace platform
