#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/failure.h"
#include "platform/failure_text.h"
#include "platform/temporaries.h"

namespace platform {

namespace {

bool same_without_case(std::string_view a, std::string_view b) {
  // The sizes must match first, because std::equal gets no end for `b`. The casts matter since
  // tolower is undefined for a negative char, which bytes above 127 can be.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> directory_entries() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  // A folder that cannot be opened counts as empty, so find_file then reports a missing file and
  // list_files returns no names.
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(std::move(name));
  }
  closedir(dir);
  return names;
}

// Names are plain names in the current directory.
// What went wrong with a file, in words: "CARS.DPM: no such file in /home/ann".
std::string about(const std::string& name, int16_t code) {
  char folder[4096];
  // getcwd fails when the path does not fit or the folder is gone; the message then says "."
  // rather than hiding the first failure behind a second one.
  const char* here = ::getcwd(folder, sizeof folder) != nullptr ? folder : ".";
  return name + ": " + failure_words(code) + " in " + here;
}

void check_name(const std::string& name, Where where) {
  // An embedded zero byte would cut the name short at c_str() and open some other file. An empty
  // name gives 64, while "DATA/CARS.DPM" gives 76 because of its slash.
  if (name.empty() || name.find('\0') != std::string::npos)
    throw Failure(kBadFileName, where, about(name, kBadFileName));
  if (name.find('/') != std::string::npos)
    throw Failure(kPathNotFound, where, about(name, kPathNotFound));
}

[[noreturn]] void fail_errno(Where where) {
  throw Failure(error_code_for_errno(errno), where);
}

[[noreturn]] void fail_errno(Where where, const std::string& name) {
  // errno is read before about() runs, since the getcwd call in there can overwrite it.
  const int16_t code = error_code_for_errno(errno);
  throw Failure(code, where, about(name, code));
}

// The output files open now, for cut_open_files_to_whole_lines: what a
// signal handler reads is written whole (lock-free atomics).
struct OpenOutput {
  std::atomic<bool> taken{false};
  std::atomic<int> fd{-1};  // set once whole_lines_end holds this file's
  std::atomic<off_t> whole_lines_end{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<off_t>::is_always_lock_free);
constexpr int kOpenOutputs = 16;
OpenOutput g_open_outputs[kOpenOutputs];

FileWait* g_file_wait = nullptr;

}  // namespace

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void let_file_size_limit_fail_writes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

void set_file_wait(FileWait* wait) {
  g_file_wait = wait;
}

void cut_open_files_to_whole_lines() noexcept {
  for (auto& open : g_open_outputs) {
    const int fd = open.fd.load();
    if (fd < 0) continue;
    struct stat st {};
    const off_t end = open.whole_lines_end.load();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= end) continue;
    if (::ftruncate(fd, end) != 0) {
      // best effort, as after a failed write
    }
  }
}

// Several causes share one code because the error trap knows fewer of them; an errno value not
// listed here counts as a device error, 57.
int16_t error_code_for_errno(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL: return kBadFileName;
    default: return kDeviceIoError;
  }
}

std::string find_file(const std::string& name, Where where) {
  check_name(name, where);
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return name;
  // Reached only when the exact name cannot be found, so an exact match wins over one that differs
  // in case. The entry is returned as spelled on disk: asking for "cars.dpm" can give "CARS.DPM",
  // and callers must open that result.
  for (const auto& entry : directory_entries()) {
    if (same_without_case(entry, name)) return entry;
  }
  throw Failure(kFileNotFound, where, about(name, kFileNotFound));
}

// Any Failure from find_file means false, so a malformed name and a missing file look the same to
// the caller.
bool file_exists(const std::string& name) {
  try {
    find_file(name);
    return true;
  } catch (const Failure&) {
    return false;
  }
}

std::string read_binary_file(const std::string& name, Where where) {
  const std::string actual = find_file(name, where);
  int fd = ::open(actual.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail_errno(where, name);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before close, which may set errno itself.
      int err = errno;
      ::close(fd);
      throw Failure(error_code_for_errno(err), where, about(name, error_code_for_errno(err)));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::string read_text_file(const std::string& name, Where where) {
  std::string bytes = read_binary_file(name, where);
  if (auto mark = bytes.find('\x1a'); mark != std::string::npos) bytes.resize(mark);
  return bytes;
}

namespace {

// Writes all of `bytes`; 0 or the errno of the write that failed.
int write_all_or_errno(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Puts `from` at `to` unless something (a file, a link, a folder) is there
// already: EEXIST then. 0 or the errno.
int rename_without_replacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link refuses an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

// A file being written under a temporary name, `folder`.`name`.XXXXXX made
// by mkostemp (O_EXCL: a file or link someone has put in the folder under a
// name we might use is never written through), and then renamed: over the
// file it replaces, or to a name nothing has. `folder` is empty for the
// current directory or ends in '/'. Listed as being written until it is
// renamed or removed, so that a signal that ends the program removes it.
// Each step gives 0 or the errno that stopped it.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  int make(const std::string& folder, const std::string& name) {
    path_ = folder + "." + name + ".XXXXXX";
    SignalsHeld held;  // a signal ends the program before the file or after it is listed
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) return errno;
    listed_.emplace(path_);
    return 0;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (listed_) {
      SignalsHeld held;
      ::unlink(path_.c_str());
      listed_.reset();
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // The mode the umask gives (mkostemp makes the file private).
  int set_mode() { return ::fchmod(fd_, new_file_mode()) != 0 ? errno : 0; }
  int write(std::string_view bytes) { return write_all_or_errno(fd_, bytes); }
  // Everything on the disk and the file closed.
  int sync_and_close() {
    if (::fsync(fd_) != 0) return errno;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) != 0 ? errno : 0;
  }

  // With the signals held by the caller.
  int rename_over(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    listed_.reset();
    return 0;
  }
  int rename_to_a_new_name(const std::string& target) {
    if (const int error = rename_without_replacing(path_, target)) return error;
    listed_.reset();
    return 0;
  }

 private:
  std::string path_;
  int fd_ = -1;
  std::optional<TemporaryBeingWritten> listed_;
};

namespace {

[[noreturn]] void fail_with(int err, Where where) {
  throw Failure(error_code_for_errno(err), where);
}

[[noreturn]] void fail_with(int err, Where where, const std::string& name) {
  const int16_t code = error_code_for_errno(err);
  throw Failure(code, where, about(name, code));
}

// One file of a replace: written whole to a temporary beside `folder``name`,
// then renamed over it. `shown` is the name failures give.
class ReplacingFile {
 public:
  ReplacingFile(const std::string& folder, const std::string& name, const std::string& shown,
                Where where)
      : target_(folder + name), shown_(shown) {
    if (const int error = file_.make(folder, name)) fail_with(error, where, shown_);
  }

  void write_whole(std::string_view bytes, Where where) {
    if (const int error = file_.set_mode()) fail_with(error, where);
    if (const int error = file_.write(bytes)) fail_with(error, where);
    if (const int error = file_.sync_and_close()) fail_with(error, where, shown_);
  }

  // With the signals held by the caller.
  void rename_into_place(Where where) {
    if (const int error = file_.rename_over(target_)) fail_with(error, where, shown_);
  }

 private:
  std::string target_;
  std::string shown_;
  TemporaryFile file_;
};

}  // namespace

NewFile::NewFile(const std::string& folder, const std::string& name, std::string_view bytes)
    : folder_(folder.empty() || folder.back() == '/' ? folder : folder + "/"),
      file_(std::make_unique<TemporaryFile>()) {
  error_ = file_->make(folder_, name);
  if (error_ == 0) error_ = file_->set_mode();
  if (error_ == 0) error_ = file_->write(bytes);
  if (error_ == 0) error_ = file_->sync_and_close();
}

NewFile::~NewFile() = default;

int NewFile::take_name(const std::string& name) {
  if (error_ != 0) return error_;
  if (named_) return EEXIST;
  SignalsHeld held;  // renamed and no longer listed, or neither
  const int error = file_->rename_to_a_new_name(folder_ + name);
  named_ = error == 0;
  return error;
}

void replace_file(const std::string& name, std::string_view bytes, Where where) {
  replace_files({{name, bytes}}, where);
}

void replace_files(const std::vector<FileToWrite>& files, Where where) {
  for (const auto& file : files) check_name(file.name, where);
  std::vector<std::unique_ptr<ReplacingFile>> written;
  for (const auto& file : files) {
    written.push_back(std::make_unique<ReplacingFile>("", file.name, file.name, where));
    written.back()->write_whole(file.bytes, where);
  }
  SignalsHeld held;
  for (auto& file : written) file->rename_into_place(where);
}

void replace_file_at(const std::string& path, std::string_view bytes, Where where) {
  if (path.empty() || path.find('\0') != std::string::npos)
    throw Failure(kBadFileName, where, about(path, kBadFileName));
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..")
    throw Failure(kBadFileName, where, about(path, kBadFileName));
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  ReplacingFile file(folder, name, path, where);
  file.write_whole(bytes, where);
  SignalsHeld held;
  file.rename_into_place(where);
}

long long file_size(const std::string& name) {
  if (!file_exists(name)) return -1;
  struct stat st {};
  if (::stat(find_file(name).c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool matches_pattern(std::string_view name, std::string_view pattern) {
  // Iterative wildcard match with one backtrack point for the last '*'.
  size_t n = 0, p = 0, star = std::string_view::npos, resume = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    // Matching "ABAC" with "*AC": the star first takes nothing, A matches, then C meets B. The
    // match goes back to just after the star, which now takes "A", then "AB", and the remaining
    // "AC" fits. Only the last star needs remembering, as an earlier one has already matched as
    // early as it can.
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> list_files(std::string_view pattern) {
  std::vector<std::string> names;
  for (auto& entry : directory_entries()) {
    struct stat st {};
    // stat follows links, so a link to a regular file is listed; folders, devices and dangling
    // links are not.
    if (::stat(entry.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (matches_pattern(entry, pattern)) names.push_back(std::move(entry));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The comma expression checks the name before the other constructor runs. A check in the body
// would come too late, with the file already created or cut to nothing.
OutputFile::OutputFile(const std::string& name, Mode mode, Where where)
    : OutputFile(AnyPath{}, (check_name(name, where), name), mode, where) {}

OutputFile OutputFile::at_path(const std::string& path, Mode mode, Where where) {
  if (path.empty() || path.find('\0') != std::string::npos) throw Failure(kBadFileName, where);
  return OutputFile(AnyPath{}, path, mode, where);
}

OutputFile::OutputFile(AnyPath, const std::string& path, Mode mode, Where where) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::kAppend ? O_APPEND : O_TRUNC);
  fd_ = ::open(path.c_str(), flags, 0666);
  if (fd_ < 0) fail_errno(where, path);
  // The size counts once the file is ours: another program may have added
  // to it meanwhile.
  if (mode == Mode::kAppend) hold_for_appending(path);
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int err = errno;
    close();
    throw Failure(error_code_for_errno(err), where);
  }
  // Whatever the file held counts as whole: cutting never reaches into it.
  size_ = whole_lines_end_ = S_ISREG(st.st_mode) ? st.st_size : 0;
  for (int i = 0; i < kOpenOutputs; ++i) {
    OpenOutput& open = g_open_outputs[i];
    if (open.taken.exchange(true)) continue;
    open.whole_lines_end.store(whole_lines_end_);
    open.fd.store(fd_);
    slot_ = i;
    break;
  }
}

void OutputFile::hold_for_appending(const std::string& path) {
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  // A file system without locks (errno other than EWOULDBLOCK) is written
  // unheld, as before there were locks.
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (;;) {
    if (g_file_wait == nullptr) {
      if (::flock(fd_, LOCK_EX) == 0 || errno != EINTR) return;
      continue;
    }
    g_file_wait->wait_a_while(
        path, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) break;
  }
  g_file_wait->wait_over();
}

void OutputFile::note_whole_lines_end(off_t end) {
  whole_lines_end_ = end;
  if (slot_ >= 0) g_open_outputs[slot_].whole_lines_end.store(end);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(other.fd_),
      slot_(other.slot_),
      size_(other.size_),
      whole_lines_end_(other.whole_lines_end_) {
  other.fd_ = -1;
  other.slot_ = -1;
}

OutputFile::~OutputFile() {
  close();
}

void OutputFile::write(std::string_view bytes, Where where) {
  if (fd_ < 0) throw Failure(kBadFileNumber, where);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      // Best effort: a file that cannot even be cut keeps its partial line.
      if (::ftruncate(fd_, whole_lines_end_) == 0) size_ = whole_lines_end_;
      throw Failure(error_code_for_errno(err), where);
    }
    const std::string_view written = bytes.substr(0, static_cast<size_t>(n));
    if (const auto end = written.rfind('\n'); end != std::string_view::npos)
      note_whole_lines_end(size_ + static_cast<off_t>(end) + 1);
    size_ += n;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void OutputFile::close() {
  // Out of the open files first, so that a signal never cuts a closed one.
  if (slot_ >= 0) {
    g_open_outputs[slot_].fd.store(-1);
    g_open_outputs[slot_].taken.store(false);
  }
  slot_ = -1;
  if (fd_ >= 0) ::close(fd_);  // lets the file go for the next program
  fd_ = -1;
}

RecordFile::RecordFile(const std::string& name, int record_length, Where where)
    : record_length_(record_length) {
  if (record_length <= 0) throw Failure(kBadFileMode, where);
  std::string actual = name;
  if (!file_exists(name)) {
    check_name(name, where);
    int created = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (created < 0) fail_errno(where);
    ::close(created);
  } else {
    actual = find_file(name, where);
  }
  fd_ = ::open(actual.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) fail_errno(where);
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordFile::read(int32_t number, std::string& out, Where where) {
  // Zeroed first, so whatever part of the record the file does not hold stays zero.
  out.assign(static_cast<size_t>(record_length_), '\0');
  if (number < 1) throw Failure(kBadFileNumber, where);
  const off_t offset = static_cast<off_t>(number - 1) * record_length_;
  const off_t block_end = block_start_ + static_cast<off_t>(block_bytes_);
  const bool inside = offset >= block_start_ && offset + record_length_ <= block_end;
  // Once the block is known to reach the end of the file, a refill could add nothing. In a
  // 300-byte file with 128-byte records, record 3 starts at 256 and gets 44 bytes plus zeros, and
  // record 4 starts at 384 and is all zeros.
  const bool past_end_of_file = block_reaches_end_ && offset >= block_start_;
  if (!inside && !past_end_of_file) fill_block_at(offset, where);
  const off_t available = block_start_ + static_cast<off_t>(block_bytes_) - offset;
  if (available <= 0) return;  // past the end: zero bytes
  const size_t take = std::min(out.size(), static_cast<size_t>(available));
  std::memcpy(out.data(), block_.data() + (offset - block_start_), take);
}

std::string_view RecordFile::view(int32_t number, Where where) {
  if (number >= 1) {
    const off_t offset = static_cast<off_t>(number - 1) * record_length_;
    const auto inside = [&] {
      return offset >= block_start_ &&
             offset + record_length_ <= block_start_ + static_cast<off_t>(block_bytes_);
    };
    if (!inside() && !(block_reaches_end_ && offset >= block_start_)) fill_block_at(offset, where);
    if (inside())
      return {block_.data() + (offset - block_start_), static_cast<size_t>(record_length_)};
  }
  // Before the first record, or reaching past the end of the file.
  read(number, spare_, where);
  return spare_;
}

void RecordFile::fill_block_at(off_t offset, Where where) {
  // Whole records, about 128 KiB of them.
  constexpr size_t kBlockBytes = 128 * 1024;
  const size_t length = static_cast<size_t>(record_length_);
  // Rounded down to whole records so that none straddles two blocks: length 300 gives 436 records,
  // 130800 bytes. A record longer than 128 KiB still gets a block of one.
  block_.resize(std::max<size_t>(1, kBlockBytes / length) * length);
  block_start_ = offset;
  block_bytes_ = 0;
  block_reaches_end_ = false;
  while (block_bytes_ < block_.size()) {
    const ssize_t n = ::pread(fd_, block_.data() + block_bytes_, block_.size() - block_bytes_,
                              offset + static_cast<off_t>(block_bytes_));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Marks the block as empty, so that a later read tries the file again and does not use a
      // partly filled block.
      block_bytes_ = 0;
      fail_errno(where);
    }
    if (n == 0) {
      block_reaches_end_ = true;
      break;
    }
    block_bytes_ += static_cast<size_t>(n);
  }
}

// The result holds views into `text`, not copies, so the text must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF is skipped as a pair, or it would add an empty line: "A\r\nB" gives "A" and "B", while
    // "A\n\nB" gives "A", "" and "B".
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace platform
