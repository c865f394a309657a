#pragma once
// Files in the current directory. Reading finds a name without regard to
// case when the exact name is missing (data from DOS has upper-case names);
// writing uses the name as given. Failures carry the error-trap codes.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/where.h"

namespace platform {

// The name to open for reading: `name` itself, or the one directory entry
// that matches it without regard to case. Fails with 53 when there is none.
std::string find_file(const std::string& name, Where where = Where::current());
bool file_exists(const std::string& name);

// The whole file; a text file ends at its first end-of-file mark (code 26).
std::string read_text_file(const std::string& name, Where where = Where::current());

// The lines of a text read whole: split at CR LF, a lone LF or a lone CR.
// Text after the last line end is a last line; an empty rest after it is no
// line.
std::vector<std::string_view> split_lines(std::string_view text);
std::string read_binary_file(const std::string& name, Where where = Where::current());

// Writes to a temporary name, then renames, so that a failure never leaves
// half a file in place of the old one.
void replace_file(const std::string& name, std::string_view bytes, Where where = Where::current());
// The same for a file the user named anywhere: the temporary is made beside
// it. A link at `path` is replaced, never written through.
void replace_file_at(const std::string& path, std::string_view bytes,
                     Where where = Where::current());

// Files that belong together (a data set) replaced all or none: each is
// written to a temporary name of its own; only when all are written whole
// are they renamed, in the order given, with the signals that end a
// program held meanwhile. After a failure the old files stay as they were
// and no temporary is left; a signal that ends the program removes the
// temporaries (platform/temporaries.h).
struct FileToWrite {
  std::string name;
  std::string_view bytes;
};
void replace_files(const std::vector<FileToWrite>& files, Where where = Where::current());

class TemporaryFile;

// A new file in `folder` for a series of names (saved maps): written whole
// as the replaces above write, under a temporary name of its own beside
// them (listed while it exists, in the umask's mode, on the disk before it
// is named), then given the first name asked for that nothing has yet. It
// never replaces a file or a link. Failures are errno values, so that the
// caller can word them (a map that cannot be saved is a notice, not a
// failure); the temporary goes with the object unless it was named.
class NewFile {
 public:
  // `name` gives the temporary's name (".NAME.XXXXXX").
  NewFile(const std::string& folder, const std::string& name, std::string_view bytes);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  // 0 once the bytes are written whole; otherwise the errno that stopped it.
  int error() const { return error_; }
  // Gives the file `name` in its folder: 0, then it is there for good;
  // EEXIST when something has that name; or the errno that stopped it.
  int take_name(const std::string& name);

 private:
  std::string folder_;
  std::unique_ptr<TemporaryFile> file_;
  int error_ = 0;
  bool named_ = false;
};

// The size of a file found as find_file finds it; -1 when there is none.
long long file_size(const std::string& name);

// Names in the current directory matching a DOS pattern (* and ?), without
// regard to case, sorted in ascending byte order.
std::vector<std::string> list_files(std::string_view pattern);
bool matches_pattern(std::string_view name, std::string_view pattern);

// The mode a file made now gets: 0666 less the umask, for every file the
// programs create (reports, exports, maps, data sets).
mode_t new_file_mode();

// A file-size limit (ulimit -f) then makes a write fail as a full disk does
// (code 61) instead of ending the program with SIGXFSZ.
void let_file_size_limit_fail_writes();

// How a program waits while another holds a file it is to append to (a
// route file in the middle of another program's report). The terminal
// console is one: it says what the program waits for, and a signal or a
// lost terminal ends the program meanwhile. Without one the wait blocks.
class FileWait {
 public:
  virtual ~FileWait() = default;
  // Called while `path` is held, with how long this program has waited;
  // returns after a short while, or ends the program.
  virtual void wait_a_while(const std::string& path, std::chrono::milliseconds waited) = 0;
  // The file is this program's now.
  virtual void wait_over() = 0;
};
// The wait in use from now on; nullptr for the blocking one.
void set_file_wait(FileWait* wait);

// Cuts every output file still open back to the end of its last whole line
// (a program ending on a signal). Only calls a signal handler may make.
void cut_open_files_to_whole_lines() noexcept;

// An output file kept open, written through at every write so that what was
// written before a later failure stays, as whole lines: a write that fails
// (disk full, I/O error) cuts the file back to the end of its last whole
// line, the size it had when the failing line began, so that the next
// report appended to it starts on a line of its own. A file opened for
// appending is this program's alone while it is open (an exclusive flock):
// another program's report waits for it, so that two reports never
// interleave and a cut never reaches lines that another program wrote.
class OutputFile {
 public:
  enum class Mode { kReplace, kAppend };
  // `name` is a plain name in the current directory.
  OutputFile(const std::string& name, Mode mode, Where where = Where::current());
  // Any path, for a file named from outside (the printer's file).
  static OutputFile at_path(const std::string& path, Mode mode, Where where = Where::current());
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void write(std::string_view bytes, Where where = Where::current());
  void close();

 private:
  struct AnyPath {};
  OutputFile(AnyPath, const std::string& path, Mode mode, Where where);

  void hold_for_appending(const std::string& path);
  void note_whole_lines_end(off_t end);

  int fd_ = -1;
  int slot_ = -1;              // its place among the files a signal cuts back, if any
  off_t size_ = 0;             // what this object has written, plus what was there
  off_t whole_lines_end_ = 0;  // the size after the last line end
};

// Fixed-length records read by number. Opening a missing file creates it
// empty; a record past the end reads as zero bytes. Records are read from
// the file in large blocks, so a pass over them in order costs one system
// call per block rather than one per record.
class RecordFile {
 public:
  RecordFile(const std::string& name, int record_length, Where where = Where::current());
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  // Record `number` (1-based) into `out`, resized to the record length.
  void read(int32_t number, std::string& out, Where where = Where::current());
  // The same bytes without a copy: a view into the block read, valid until
  // the next read or view.
  std::string_view view(int32_t number, Where where = Where::current());

 private:
  void fill_block_at(off_t offset, Where where);

  int fd_ = -1;
  int record_length_;
  std::string block_;  // file bytes from block_start_; shorter at the end of the file
  std::string spare_;  // a record that view() could not show in the block
  size_t block_bytes_ = 0;
  off_t block_start_ = 0;
  bool block_reaches_end_ = false;
};

// The error code for an errno value from a file operation.
int16_t error_code_for_errno(int err);

}  // namespace platform
