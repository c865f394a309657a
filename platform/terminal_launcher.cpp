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

#include "platform/package.h"

namespace platform {

namespace {

bool same_without_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> sorted_entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
  }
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
