#include "platform/package.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/failure.h"
#include "platform/failure_text.h"
#include "platform/files.h"

namespace platform {

namespace {

bool same_without_case(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal reads as many characters from b as a has. The
  // casts matter because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// stat follows symbolic links, so a link to a regular file counts, while a directory or a dangling
// link does not.
bool is_regular_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// `name` in `folder`: the exact name first, then the first entry (in byte
// order) that matches it without regard to case.
std::optional<std::string> find_in_folder(const std::string& folder, const std::string& name) {
  // A name with a slash is refused, which keeps the search inside the one folder.
  if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
  const std::string prefix = folder + "/";
  if (is_regular_file(prefix + name)) return prefix + name;
  std::vector<std::string> matches;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (same_without_case(entry->d_name, name)) matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
  }
  // readdir promises no order, so sorting makes the choice repeatable: of "Data.dba" and
  // "data.DBA" the first wins, as 'D' sorts before 'd'.
  std::sort(matches.begin(), matches.end());
  for (const auto& match : matches) {
    if (is_regular_file(prefix + match)) return prefix + match;
  }
  return std::nullopt;
}

}  // namespace

std::string program_directory() {
  char path[PATH_MAX];
  // readlink does not end the path with a null, so the string is built from the returned length.
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  std::string binary(path, static_cast<size_t>(length));
  const size_t slash = binary.rfind('/');
  // A binary directly under the root has its slash at 0, where substr would give an empty folder.
  return slash == 0 ? "/" : binary.substr(0, slash);
}

std::string package_share_directory() {
  // An empty value counts as not set.
  if (const char* chosen = std::getenv("VARLEN_SHARE"); chosen != nullptr && *chosen != '\0')
    return chosen;
  const std::string folder = program_directory() + "/../share/varlen";
  char resolved[PATH_MAX];
  // realpath fails when the folder does not exist; the unresolved path is returned then, and
  // lookups in it find nothing.
  if (::realpath(folder.c_str(), resolved) != nullptr) return resolved;
  return folder;
}

std::optional<std::string> find_package_file(const std::string& name) {
  // Drops the leading "./" that the search in "." puts before the name.
  if (auto here = find_in_folder(".", name)) return here->substr(2);
  return find_in_folder(package_share_directory(), name);
}

bool enter_folder_with_package_file(const std::string& name) {
  if (find_in_folder(".", name)) return true;
  const std::string share = package_share_directory();
  if (!find_in_folder(share, name)) return false;
  // This moves the whole process, so relative paths resolve against the share folder from here on.
  return ::chdir(share.c_str()) == 0;
}

std::optional<std::string> package_program(const std::string& name) {
  const std::string path = program_directory() + "/" + name;
  if (is_regular_file(path) && ::access(path.c_str(), X_OK) == 0) return path;
  return std::nullopt;
}

void put_program_directory_on_path() {
  const std::string folder = program_directory();
  const auto path = environment_value("PATH");
  // Nothing is added when the folder already comes first, so repeated calls do not lengthen PATH.
  // The colon in the test keeps "/opt/bin2" from passing for "/opt/bin".
  if (path && (*path == folder || path->starts_with(folder + ":"))) return;
  // An empty PATH gets the folder alone, since a trailing colon would add an empty entry, which
  // means the current directory.
  set_environment_value("PATH", path && !path->empty() ? folder + ":" + *path : folder);
}

std::optional<std::string> environment_value(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void set_environment_value(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void remove_environment_value(const std::string& name) {
  ::unsetenv(name.c_str());
}

namespace {

// Reads the file at `path` block by block, handing each block to `take`.
template <typename Take>
void read_blocks(const std::string& path, Take take) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure(error_code_for_errno(errno));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw Failure(error_code_for_errno(err));
    }
    if (n == 0) break;
    take(std::string_view(buffer, static_cast<size_t>(n)));
  }
  ::close(fd);
}

}  // namespace

std::string read_file_at(const std::string& path) {
  std::string bytes;
  read_blocks(path, [&](std::string_view block) { bytes.append(block); });
  return bytes;
}

std::string read_text_file_at(const std::string& path, std::source_location where) {
  std::string bytes;
  try {
    bytes = read_file_at(path);
  } catch (const Failure& failure) {
    // Thrown again with the same code, but with the caller's location and the path in the message.
    throw Failure(failure.code(), where, path + ": " + failure_words(failure.code()));
  }
  if (const size_t end = bytes.find('\x1A'); end != std::string::npos) bytes.resize(end);
  return bytes;
}

void write_file_at(const std::string& path, const std::string& bytes) {
  replace_file_at(path, bytes);
}

namespace {

// The folder part of a path made absolute, and the name part.
std::pair<std::string, std::string> folder_and_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  char resolved[PATH_MAX];
  return {::realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder,
          slash == std::string::npos ? path : path.substr(slash + 1)};
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
      sa.st_ino == sb.st_ino)
    return true;
  const auto [folder_a, name_a] = folder_and_name(a);
  const auto [folder_b, name_b] = folder_and_name(b);
  return folder_a == folder_b && same_without_case(name_a, name_b);
}

bool path_exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

namespace {

long long modified_ns(const struct stat& st) {
  // The seconds are widened before multiplying, so the product is computed in long long.
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

}  // namespace

long long file_modified_ns(const std::string& name) {
  const auto path = find_in_folder(".", name);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0) return 0;
  return modified_ns(st);
}

long count_file_lines(const std::string& name) {
  long lines = 0;
  char last = '\n';
  read_blocks(find_file(name), [&](std::string_view block) {
    lines += std::count(block.begin(), block.end(), '\n');
    last = block.back();
  });
  return lines + (last != '\n' ? 1 : 0);
}

std::vector<std::string> files_changed_since(const std::string& folder, long long since_ns) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      struct stat st {};
      const std::string path = folder + "/" + entry->d_name;
      // The comparison includes a file stamped exactly at since_ns. A folder that cannot be opened
      // gives an empty list.
      if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && modified_ns(st) >= since_ns)
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> files_in(const std::string& folder) {
  return files_changed_since(folder, 0);
}

long long clock_now_ns() {
  // Modification times are wall-clock times, so a monotonic clock could not be compared with them.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string current_directory() {
  char path[PATH_MAX];
  if (::getcwd(path, sizeof path) == nullptr) return ".";
  return path;
}

void enter_directory(const std::string& folder) {
  // Whatever the reason chdir fails, the caller sees the one code.
  if (::chdir(folder.c_str()) != 0) throw Failure(kPathNotFound);
}

}  // namespace platform
