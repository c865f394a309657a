#pragma once
// A text file read a block at a time instead of whole: where its lines
// start (LineStarts, 8 bytes a line), and the bytes of any one line read
// back when it is wanted. For the viewers, so that a report file of any
// size opens in the time one pass over it takes and in little more memory
// than its line index.
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines of a text given a block at a time, as split_lines finds them
// (at CR LF, a lone LF or a lone CR; text after the last line end is a last
// line, an empty rest after it is no line), and optionally ending at the
// text's first end-of-file mark (code 26), as read_text_file's text does.
class LineStarts {
 public:
  explicit LineStarts(bool ends_at_eof_mark = false);
  // The next block of the text. False once the text has ended at a mark:
  // the rest of the file is not the text's.
  bool add(std::string_view block);
  // After the last block.
  void finish();

  long count() const { return finished_lines_; }
  // Where line `index` (0-based, below count()) starts and where its line
  // end (or the text) starts, as offsets in the text.
  uint64_t start(long index) const { return offset_of(entry(index)); }
  uint64_t end(long index) const;
  // The text's length: up to the mark when it had one.
  uint64_t size() const { return size_; }

 private:
  static constexpr int kChunkBits = 16;
  static constexpr size_t kChunk = size_t{1} << kChunkBits;
  static constexpr uint64_t kOffsetMask = (uint64_t{1} << 62) - 1;
  static uint64_t offset_of(uint64_t entry) { return entry & kOffsetMask; }
  uint64_t entry(long index) const {
    const auto i = static_cast<uint64_t>(index);
    return chunks_[i >> kChunkBits][i & (kChunk - 1)];
  }
  // A line starts at `offset` after a line end of `length` bytes.
  void push(uint64_t offset, uint64_t length) {
    if (free_ == chunk_end_) new_chunk();
    last_ = free_;
    *free_++ = offset | (length << 62);
    ++entries_;
  }
  void new_chunk();

  // Each entry: where a line starts, and in its top two bits the length of
  // the line end before it (the last entry: where the text ends).
  std::vector<std::unique_ptr<uint64_t[]>> chunks_;
  uint64_t* free_ = nullptr;
  uint64_t* chunk_end_ = nullptr;
  uint64_t* last_ = nullptr;
  long entries_ = 0;
  long finished_lines_ = 0;
  uint64_t size_ = 0;
  bool cr_ends_block_ = false;  // the last block ended in a CR
  bool ends_at_eof_mark_;
  bool ended_ = false;
};

// A text file in the current directory, found as find_file finds it, up to
// its first end-of-file mark: its line index is made when it opens (one
// pass in blocks, nothing kept but the index) and each line is read back
// on request. Fails as read_text_file does when it cannot be opened or
// read. A file that changes while open gives what is there now: a line
// past the new end reads as empty or short, never as anything else.
class TextFile {
 public:
  explicit TextFile(const std::string& name,
                    std::source_location where = std::source_location::current());
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  long line_count() const { return lines_.count(); }
  // Line `index` without its line end; valid until the next call.
  std::string_view line(long index);

 private:
  int fd_ = -1;
  LineStarts lines_{true};
  std::string block_;  // file bytes from block_start_
  uint64_t block_start_ = 0;
  size_t block_bytes_ = 0;
};

// Calls `each` with every line of the text file `name` in the current
// directory (found as find_file finds it), split as split_lines splits the
// text read_text_file gives, without holding more of the file than a block
// and the line at hand; stops early when `each` gives false. Fails as
// read_text_file does when the file cannot be opened or read.
void for_each_line(const std::string& name, const std::function<bool(std::string_view)>& each,
                   std::source_location where = std::source_location::current());

}  // namespace platform
