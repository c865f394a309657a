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
constexpr size_t kBlockBytes = size_t{1} << 17;

[[noreturn]] void fail(int err, const std::string& name, std::source_location where) {
  const int16_t code = error_code_for_errno(err);
  char folder[PATH_MAX];
  const char* here = ::getcwd(folder, sizeof folder) != nullptr ? folder : ".";
  throw Failure(code, where, name + ": " + failure_words(code) + " in " + here);
}

}  // namespace

LineStarts::LineStarts(bool ends_at_eof_mark) : ends_at_eof_mark_(ends_at_eof_mark) {
  push(0);
}

void LineStarts::push(uint64_t offset) {
  const auto i = static_cast<uint64_t>(entries_);
  if ((i >> kChunkBits) == chunks_.size())
    chunks_.push_back(std::make_unique<uint64_t[]>(size_t{1} << kChunkBits));
  ++entries_;
  entry(entries_ - 1) = offset;
}

void LineStarts::line_end_at(uint64_t at, char c) {
  uint64_t length = 1;
  if (c == '\n' && last_cr_ != UINT64_MAX && last_cr_ + 1 == at) {
    --entries_;  // the CR before this LF: one line end of two bytes
    length = 2;
  }
  if (c == '\r') last_cr_ = at;
  uint64_t& closed = entry(entries_ - 1);
  closed = offset_of(closed) | (length << 62);
  push(at + 1);
}

bool LineStarts::add(std::string_view block) {
  if (ended_) return false;
  const char* bytes = block.data();
  const size_t n = block.size();
  const uint64_t base = size_;
  size_t i = 0;
  auto at_special = [&](size_t at) {
    const char c = bytes[at];
    if (c == kEofMark) {
      ended_ = true;
      size_ = base + at;
      return false;
    }
    line_end_at(base + at, c);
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
      const auto bit = static_cast<size_t>(__builtin_ctz(mask));
      mask &= mask - 1;
      if (!at_special(i + bit)) return false;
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
  if (offset_of(entry(entries_ - 1)) != size_) push(size_);
  finished_lines_ = entries_ - 1;
}

uint64_t LineStarts::end(long index) const {
  return offset_of(entry(index + 1)) - (entry(index) >> 62);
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
    for (; i < count && going; ++i) {
      const char c = bytes[i];
      if (c != '\n' && c != '\r' && c != kEofMark) continue;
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
