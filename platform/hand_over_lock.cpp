#include "platform/hand_over_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/files.h"

namespace platform {

namespace {

// The descriptor VARLEN_HAND_OVER_LOCK names, when it is open on this
// folder's lock file; -1 otherwise (a name left over from elsewhere).
int inherited_lock() {
  const char* value = std::getenv(kHandOverLockVariable);
  if (value == nullptr || *value == '\0') return -1;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  if (*end != '\0' || fd < 0 || fd > 1'000'000) return -1;
  struct stat held {}, here {};
  if (::fstat(static_cast<int>(fd), &held) != 0 || ::stat(kHandOverLockFile, &here) != 0)
    return -1;
  if (held.st_dev != here.st_dev || held.st_ino != here.st_ino) return -1;
  return static_cast<int>(fd);
}

std::optional<std::string>& hand_over_text() {
  static std::optional<std::string> text;
  return text;
}

}  // namespace

void set_hand_over_text(std::optional<std::string> text) {
  hand_over_text() = std::move(text);
}

HandOverLock::~HandOverLock() {
  if (fd_ < 0) return;
  // Not exec'd after all (a launcher that came back): the lock ends here.
  if (inherited_lock() == fd_) ::unsetenv(kHandOverLockVariable);
  ::close(fd_);
}

bool HandOverLock::try_take() {
  if (fd_ >= 0) return true;
  int fd = ::open(kHandOverLockFile, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, new_file_mode());
  // Someone else's lock file, which this user may read only: it locks alike.
  if (fd < 0 && errno == EACCES) fd = ::open(kHandOverLockFile, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return true;  // no lock here at all
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return true;
    }
    if (errno == EINTR) continue;
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return !busy;  // a file system without flock: unlocked, as before
  }
}

void HandOverLock::pass_on() {
  if (fd_ < 0) return;
  const int flags = ::fcntl(fd_, F_GETFD);
  if (flags < 0 || ::fcntl(fd_, F_SETFD, flags & ~FD_CLOEXEC) != 0) return;
  ::setenv(kHandOverLockVariable, std::to_string(fd_).c_str(), 1);
}

std::string read_hand_over_file(const std::string& name, std::source_location where) {
  if (hand_over_text()) {
    release_hand_over_lock();
    return *hand_over_text();
  }
  try {
    std::string text = read_text_file(name, where);
    release_hand_over_lock();
    return text;
  } catch (...) {
    release_hand_over_lock();
    throw;
  }
}

void release_hand_over_lock() {
  const int fd = inherited_lock();
  ::unsetenv(kHandOverLockVariable);
  if (fd >= 0) ::close(fd);
}

void keep_hand_over_lock_from_exec() {
  const int fd = inherited_lock();
  if (fd < 0) return;
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

}  // namespace platform
