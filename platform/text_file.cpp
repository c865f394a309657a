#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/failure.h"
#include "platform/failure_text.h"
#include "platform/files.h"

namespace platform {

namespace {

constexpr char kEofMark = '\x1a';
constexpr size_t kBlockBytes = size_t{1} << 16;

[[noreturn]] void fail(int err, const std::string& name, std::source_location where) {
  const int16_t code = error_code_for_errno(err);
  char folder[PATH_MAX];
  const char* here = ::getcwd(folder, sizeof folder) != nullptr ? folder : ".";
  throw Failure(code, where, name + ": " + failure_words(code) + " in " + here);
}

// The first CR, LF or end-of-file mark at `from` or after it; `n` when none.
size_t next_line_end(const char* bytes, size_t from, size_t n) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), mark = _mm_set1_epi8(kEofMark);
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                      _mm_cmpeq_epi8(v, mark));
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0)
      return i + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r' || c == kEofMark) return i;
  }
  return n;
}

}  // namespace

LineStarts::LineStarts(bool ends_at_eof_mark) : ends_at_eof_mark_(ends_at_eof_mark) {
  push(0, 0);
}

void LineStarts::new_chunk() {
  chunks_.push_back(std::make_unique_for_overwrite<uint64_t[]>(kChunk));
  free_ = chunks_.back().get();
  chunk_end_ = free_ + kChunk;
}

bool LineStarts::add(std::string_view block) {
  if (ended_) return false;
  const char* bytes = block.data();
  const size_t n = block.size();
  if (n == 0) return true;
  const uint64_t base = size_;
  size_t i = 0;
  size_t skip = SIZE_MAX;  // the LF of a CR LF already counted
  if (cr_ends_block_ && bytes[0] == '\n') {
    // The LF of a CR LF cut by the block: one line end of two bytes.
    *last_ = (base + 1) | (uint64_t{2} << 62);
    skip = 0;
  }
  cr_ends_block_ = false;
  // A CR, LF or mark at `at`; false at the mark.
  auto at_special = [&](size_t at) {
    if (at == skip) return true;
    const char c = bytes[at];
    if (c == '\n') {
      push(base + at + 1, 1);
    } else if (c == '\r') {
      if (at + 1 < n && bytes[at + 1] == '\n') {
        push(base + at + 2, 2);
        skip = at + 1;
      } else {
        push(base + at + 1, 1);
        cr_ends_block_ = at + 1 == n;
      }
    } else {
      ended_ = true;
      size_ = base + at;
      return false;
    }
    return true;
  };
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  const __m128i mark = _mm_set1_epi8(ends_at_eof_mark_ ? kEofMark : '\n');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                      _mm_cmpeq_epi8(v, mark));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
    while (mask != 0) {
      const auto bit = static_cast<unsigned>(__builtin_ctz(mask));
      mask &= mask - 1;
      const size_t at = i + bit;
      if (bytes[at] == '\r' && at + 1 < n && bytes[at + 1] == '\n') {
        // The common CR LF at once, its LF taken off the hits.
        push(base + at + 2, 2);
        skip = at + 1;
        mask &= ~(2u << bit);
        continue;
      }
      if (!at_special(at)) return false;
    }
  }
#endif
  for (; i < n; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r' || (c == kEofMark && ends_at_eof_mark_)) {
      if (!at_special(i)) return false;
    }
  }
  size_ = base + n;
  return true;
}

void LineStarts::finish() {
  if (offset_of(*last_) != size_) push(size_, 0);
  finished_lines_ = entries_ - 1;
}

uint64_t LineStarts::end(long index) const {
  const uint64_t next = entry(index + 1);
  return offset_of(next) - (next >> 62);
}

TextFile::TextFile(const std::string& name, std::source_location where) {
  const std::string actual = find_file(name, where);
  fd_ = ::open(actual.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) fail(errno, name, where);
  block_.resize(kBlockBytes);
  for (;;) {
    const ssize_t n = ::read(fd_, block_.data(), block_.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd_);
      fail(err, name, where);
    }
    if (n == 0 || !lines_.add(std::string_view(block_.data(), static_cast<size_t>(n)))) break;
  }
  lines_.finish();
}

TextFile::~TextFile() {
  ::close(fd_);
}

std::string_view TextFile::line(long index) {
  const uint64_t start = lines_.start(index), end = lines_.end(index);
  const size_t length = static_cast<size_t>(end - start);
  if (start < block_start_ || end > block_start_ + block_bytes_) {
    if (block_.size() < length) block_.resize(length);
    block_start_ = start;
    block_bytes_ = 0;
    while (block_bytes_ < block_.size()) {
      const ssize_t n = ::pread(fd_, block_.data() + block_bytes_, block_.size() - block_bytes_,
                                static_cast<off_t>(start + block_bytes_));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      block_bytes_ += static_cast<size_t>(n);
    }
  }
  const size_t from = static_cast<size_t>(start - block_start_);
  if (from >= block_bytes_) return {};
  return std::string_view(block_.data() + from, std::min(length, block_bytes_ - from));
}

void for_each_line(const std::string& name, const std::function<bool(std::string_view)>& each,
                   std::source_location where) {
  const std::string actual = find_file(name, where);
  const int fd = ::open(actual.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno, name, where);
  std::string block(kBlockBytes, '\0');
  std::string pending;  // the start of a line that goes on in the next block
  bool after_cr = false, going = true;
  while (going) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      fail(err, name, where);
    }
    if (n == 0) break;
    const char* bytes = block.data();
    const auto count = static_cast<size_t>(n);
    size_t start = 0, i = 0;
    if (after_cr && bytes[0] == '\n') start = i = 1;  // the LF of a CR LF cut by the block
    after_cr = false;
    for (; going; ++i) {
      i = next_line_end(bytes, i, count);
      if (i == count) break;
      const char c = bytes[i];
      std::string_view line(bytes + start, i - start);
      if (!pending.empty()) {
        pending.append(line);
        line = pending;
      }
      if (c == kEofMark) {
        if (!line.empty()) each(line);
        going = false;
        break;
      }
      going = each(line);
      pending.clear();
      if (c == '\r') {
        if (i + 1 < count && bytes[i + 1] == '\n') {
          ++i;
        } else if (i + 1 == count) {
          after_cr = true;
        }
      }
      start = i + 1;
    }
    if (going && start < count) pending.append(bytes + start, count - start);
    if (!going) pending.clear();
  }
  ::close(fd);
  if (!pending.empty()) each(pending);
}

}  // namespace platform
