#include "testing/full_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testkit {

namespace {

constexpr const char* kFiller = ".filler";
constexpr long kPage = 4096;
// Big enough for a test's data set files, small enough to fill at once.
constexpr const char* kSmallSize = "size=256k";

bool can_mount() {
  if (::geteuid() != 0) return false;
  TempDir probe;
  if (::mount("tmpfs", probe.path().c_str(), "tmpfs", 0, kSmallSize) != 0) return false;
  ::umount(probe.path().c_str());
  return true;
}

long size_of(const std::string& file) {
  struct stat st {};
  // A missing file counts as 0 bytes, so fill() can be asked about a file that is yet to be made.
  return ::stat(file.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

}  // namespace

const char* name_of(FullDiskKind kind) {
  return kind == FullDiskKind::kSmallFileSystem ? "a full small file system" : "a file size limit";
}

std::string read_whole_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<FullDiskKind> full_disk_kinds() {
  // Static, so the trial mount happens once per process however often the kinds are asked for.
  static const bool mountable = can_mount();
  std::vector<FullDiskKind> kinds{FullDiskKind::kFileSizeLimit};
  if (mountable) kinds.push_back(FullDiskKind::kSmallFileSystem);
  return kinds;
}

FullDisk::FullDisk(FullDiskKind kind)
    : kind_(kind), previous_(std::filesystem::current_path().string()) {
  if (kind_ == FullDiskKind::kSmallFileSystem) {
    if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, kSmallSize) != 0)
      throw std::runtime_error("cannot mount a small file system");
    mounted_ = true;
  }
  if (::chdir(dir_.path().c_str()) != 0) throw std::runtime_error("cannot enter " + dir_.path());
  // A write past the limit raises SIGXFSZ; the program sees EFBIG instead.
  std::signal(SIGXFSZ, SIG_IGN);
}

FullDisk::~FullDisk() {
  // Must come before leaving the folder, because the filler is removed by its relative name. The
  // unmount in turn has to wait until the folder is no longer the current directory.
  make_room();
  if (::chdir(previous_.c_str()) != 0) std::abort();
  if (mounted_) ::umount(dir_.path().c_str());
  std::signal(SIGXFSZ, SIG_DFL);
}

void FullDisk::fill(const std::string& file, long room) {
  if (kind_ == FullDiskKind::kFileSizeLimit) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // With 100 bytes in the file and room for 50, writes stop at byte 150. Only the soft limit
    // moves, so make_room() can raise it to the hard one again.
    limit.rlim_cur = static_cast<rlim_t>(size_of(file) + room);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
    limited_ = true;
    return;
  }
  // Every page taken, then as many pages given back as `room` asks for.
  const int fd = ::open(kFiller, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot make the filler");
  static const std::string page(kPage, 'f');
  long written = 0;
  for (;;) {
    const ssize_t n = ::write(fd, page.data(), page.size());
    if (n <= 0) break;
    written += n;
  }
  // The file's last page has room already: count pages of the size it may reach.
  const auto pages = [](long bytes) { return (bytes + kPage - 1) / kPage; };
  const long size = size_of(file);
  // For 5000 bytes and room 4000, the file may grow from 2 pages to 3, so the filler gives back
  // one page.
  const long keep = written - (pages(size + room) - pages(size)) * kPage;
  if (keep < 0 || ::ftruncate(fd, keep) != 0) throw std::runtime_error("cannot free room");
  ::close(fd);
}

void FullDisk::make_room() {
  if (limited_) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    limited_ = false;
  }
  if (mounted_) ::unlink(kFiller);
}

}  // namespace testkit
