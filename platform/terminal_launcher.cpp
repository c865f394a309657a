/*
 * Resolves a program name to an executable path and hands the process over to it, with or without
 * running another program first. Both launcher methods resolve through find_program, which builds
 * the alternative spellings and lets find_executable try them directory by directory. The searches
 * keep no state, so a file added or removed between two calls changes the answer. Control does not
 * come back from either launcher method: the process becomes the next program or exits with 127 or
 * 126.
 */
#include "platform/terminal_launcher.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::vector<std::string> path_directories() {
  std::vector<std::string> directories;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return directories;
  std::string_view rest = path;
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    std::string_view folder = rest.substr(0, colon);
    // Empty entries are skipped, so "/bin::/usr/bin" gives two folders and the current directory
    // is searched only when the caller asks for it.
    if (!folder.empty()) directories.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return directories;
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
  if (program.find('/') != std::string::npos) {
    if (is_executable_file(program)) return program;
    return std::nullopt;
  }
  if (program.empty()) return std::nullopt;
  constexpr std::string_view kExe = ".EXE";
  std::vector<std::string> names{program};
  // "MAIN.EXE" also tries "MAIN", and "vizo" also tries "vizo.EXE". The strict size test keeps a
  // bare ".EXE" from being cut to an empty name.
  const bool has_exe =
      program.size() > kExe.size() &&
      same_without_case(std::string_view(program).substr(program.size() - kExe.size()), kExe);
  names.push_back(has_exe ? program.substr(0, program.size() - kExe.size())
                          : program + std::string(kExe));
  return find_executable(names, true, true);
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

void TerminalLauncher::run_then_exec(const std::string& program, const std::string& then) {
  const auto path = find_program(program);
  if (path) {
    std::fflush(nullptr);
    // The signals are ignored before the fork, so an interrupt meant for the child cannot end this
    // process. The child puts the old handling back because ignored signals stay ignored across
    // execv.
    struct sigaction ignore {
    }, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);
    const pid_t child = ::fork();
    if (child == 0) {
      ::sigaction(SIGINT, &old_int, nullptr);
      ::sigaction(SIGQUIT, &old_quit, nullptr);
      std::string name = path->substr(path->rfind('/') + 1);
      char* argv[] = {name.data(), nullptr};
      ::execv(path->c_str(), argv);
      ::_exit(126);
    }
    if (child > 0) {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
  } else {
    std::fprintf(stderr, "%s: cannot start %s: not found\n", program_name_.c_str(),
                 program.c_str());
  }
  exec(then);
  std::abort();  // exec does not return
}

}  // namespace platform
