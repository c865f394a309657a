#pragma once
// Writes that run out of room part way, for tests of what a failed write
// leaves behind. Two ways, for the same tests:
// - a small file system of its own (tmpfs), filled up, made the current
//   directory; only where the tests may mount one (root);
// - a file size limit (RLIMIT_FSIZE) on this process, so that a write past
//   the given size fails as on a full disk; anywhere.
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace testkit {

enum class FullDiskKind { kSmallFileSystem, kFileSizeLimit };
const char* name_of(FullDiskKind kind);

// The whole file in the current directory, or "" when it cannot be read.
std::string read_whole_file(const std::string& name);

// The kinds this machine can give: always the size limit, the file system
// too when it can be mounted.
std::vector<FullDiskKind> full_disk_kinds();

// Makes a folder the current directory for its lifetime (a fresh tmpfs, or
// a fresh folder), in which the test prepares its files first; `fill`
// then leaves room for about `room` more bytes in `file` (the size limit
// counts from the file's size then; the file system gives the rest of the
// page that size ends in).
class FullDisk {
 public:
  explicit FullDisk(FullDiskKind kind);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void fill(const std::string& file, long room);
  // Lifts the limit or frees the space again, so the test can go on writing.
  void make_room();

 private:
  FullDiskKind kind_;
  TempDir dir_;
  std::string previous_;
  bool mounted_ = false;
  bool limited_ = false;
};

}  // namespace testkit
