#include "textview/text_view.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp437.h"
#include "platform/data_text.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/keys.h"

namespace textview {

namespace scan = platform::scan;

std::string expand_tabs(std::string_view line) {
  constexpr size_t kTabWidth = 8;
  std::string expanded;
  for (char c : line) {
    if (c == '\t') {
      // Counts from the expanded length, so earlier tabs in the line are included.
      expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
    } else {
      expanded += c;
    }
  }
  return expanded;
}

namespace {

class LinesInMemory : public TextLines {
 public:
  explicit LinesInMemory(std::string text) : text_(std::move(text)) {
    index_.add(text_);
    index_.finish();
  }
  long count() const override { return index_.count(); }
  std::string_view line(long index) override {
    const uint64_t start = index_.start(index);
    return std::string_view(text_).substr(start, index_.end(index) - start);
  }

 private:
  std::string text_;
  platform::LineStarts index_;
};

class LinesOfFile : public TextLines {
 public:
  explicit LinesOfFile(const std::string& name) : file_(name) {}
  long count() const override { return file_.line_count(); }
  std::string_view line(long index) override { return file_.line(index); }

 private:
  platform::TextFile file_;
};

// True when the line shows as its bytes are: no tab, and as data text no
// byte outside ASCII either.
bool shows_as_it_is(std::string_view line, Glyphs glyphs) {
  if (glyphs == Glyphs::kAsTheyAre) return line.find('\t') == std::string_view::npos;
  constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
  constexpr uint64_t kTabs = kOnes * '\t';
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i tabs = _mm_set1_epi8('\t');
  for (; i + 16 <= line.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    if (_mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, tabs))) != 0) return false;
  }
#endif
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, line.data() + i, sizeof word);
    const uint64_t tab = word ^ kTabs;
    if (((word | ((tab - kOnes) & ~tab)) & kHigh) != 0) return false;
  }
  for (; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '\t' || c >= 0x80) return false;
  }
  return true;
}

// Data text on the screen as platform::cp437::screen_text shows it, with
// only the runs beyond ASCII converted: a character is a base and the marks
// after it, so a cut before an ASCII byte never parts one; each run goes
// with the ASCII byte before it, which may be the base of its first mark.
std::string screen_text_of(std::string_view line) {
  if (!platform::data_text::is_utf8(line)) return std::string(line);
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size()) {
    size_t run = i;
    while (run < line.size() && static_cast<unsigned char>(line[run]) < 0x80) ++run;
    if (run == line.size()) {
      out.append(line.substr(i));
      break;
    }
    const size_t piece = run > i ? run - 1 : run;
    out.append(line.substr(i, piece - i));
    size_t end = run;
    while (end < line.size() && static_cast<unsigned char>(line[end]) >= 0x80) ++end;
    out += platform::cp437::screen_text(line.substr(piece, end - piece));
    i = end;
  }
  return out;
}

// The line as shown, in `out`.
void show(std::string_view line, Glyphs glyphs, std::string& out) {
  if (glyphs == Glyphs::kDataText) {
    out = screen_text_of(line);
    if (out.find('\t') != std::string::npos) out = expand_tabs(out);
  } else {
    out = expand_tabs(line);
  }
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where `text` first stands in `line` from `from` on.
size_t find_in(std::string_view line, const std::string& text, size_t from,
               TextView::Case letter_case) {
  if (from > line.size()) return std::string::npos;
  if (letter_case == TextView::Case::kAsTyped) return line.find(text, from);
  const char first = lower(text.empty() ? '\0' : text[0]);
  if (first >= 'a' && first <= 'z') {
    // Only where the first letter stands, in either case, is the rest compared.
    const size_t last_start = line.size() >= text.size() ? line.size() - text.size() : 0;
    if (line.size() < text.size()) return std::string::npos;
    size_t at = from;
    auto rest_matches = [&](size_t start) {
      size_t k = 1;
      while (k < text.size() && lower(line[start + k]) == lower(text[k])) ++k;
      return k == text.size();
    };
#if defined(__SSE2__)
    const __m128i case_bit = _mm_set1_epi8(0x20), wanted = _mm_set1_epi8(first);
    for (; at + 16 <= last_start + 1; at += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + at));
      auto mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, case_bit), wanted)));
      while (mask != 0) {
        const size_t start = at + static_cast<size_t>(__builtin_ctz(mask));
        mask &= mask - 1;
        if (rest_matches(start)) return start;
      }
    }
#endif
    for (; at <= last_start; ++at) {
      const bool first_letter =
          (static_cast<unsigned char>(line[at]) | 0x20) == static_cast<unsigned char>(first);
      if (first_letter && rest_matches(at)) return at;
    }
    return std::string::npos;
  }
  const auto found =
      std::search(line.begin() + static_cast<std::ptrdiff_t>(from), line.end(), text.begin(),
                  text.end(), [](char a, char b) { return lower(a) == lower(b); });
  return found == line.end() ? std::string::npos : static_cast<size_t>(found - line.begin());
}

}  // namespace

std::unique_ptr<TextLines> lines_in_memory(std::string text) {
  return std::make_unique<LinesInMemory>(std::move(text));
}

std::unique_ptr<TextLines> lines_of_file(const std::string& name) {
  return std::make_unique<LinesOfFile>(name);
}

TextView::TextView(std::string_view text)
    : TextView(lines_in_memory(std::string(text)), Glyphs::kAsTheyAre) {}

TextView::TextView(std::unique_ptr<TextLines> lines, Glyphs glyphs)
    : lines_(std::move(lines)),
      glyphs_(glyphs),
      line_count_(static_cast<int>(std::max<long>(lines_->count(), 1))),
      lines_shown_(line_count_) {
  set_size(1, 1);
}

TextView::~TextView() = default;
TextView::TextView(TextView&&) noexcept = default;
TextView& TextView::operator=(TextView&&) noexcept = default;

std::string_view TextView::shown_line(int index) const {
  if (index < 0 || index >= line_count_ || lines_->count() == 0) return {};
  Shown& slot = shown_[static_cast<size_t>(index) % shown_.size()];
  if (slot.index != index) {
    const std::string_view raw = lines_->line(index);
    if (shows_as_it_is(raw, glyphs_)) {
      slot.text.assign(raw);
    } else {
      show(raw, glyphs_, slot.text);
    }
    slot.index = index;
    longest_seen_ = std::max(longest_seen_, static_cast<int>(slot.text.size()));
  }
  return slot.text;
}

int TextView::longest() const {
  if (longest_known_) return longest_seen_;
  for (long i = 0; i < lines_->count(); ++i) {
    const std::string_view raw = lines_->line(i);
    int width = static_cast<int>(raw.size());
    if (!shows_as_it_is(raw, glyphs_)) {
      show(raw, glyphs_, scratch_);
      width = static_cast<int>(scratch_.size());
    }
    longest_seen_ = std::max(longest_seen_, width);
  }
  longest_known_ = true;
  return longest_seen_;
}

void TextView::set_size(int height, int width) {
  lines_shown_.set_shape(std::max(height, 1));
  const size_t slots = std::max<size_t>(64, 2 * static_cast<size_t>(std::max(height, 1)));
  if (shown_.size() < slots) {
    shown_.assign(slots, Shown{});
  }
  width_ = std::max(width, 1);
}

void TextView::column_left() {
  column_ = std::max(column_ - 1, 0);
}

void TextView::column_right() {
  // Past every line seen so far only if some line is longer still.
  column_ = column_ + 1 <= longest_seen_ ? column_ + 1 : std::min(column_ + 1, longest());
}

void TextView::line_end() {
  column_ = static_cast<int>(shown_line(cursor_line()).size());
}

void TextView::text_start() {
  lines_shown_.first();
  column_ = 0;
}

void TextView::text_end() {
  lines_shown_.last();
  column_ = 0;
}

bool TextView::move(uint8_t scan_code) {
  switch (scan_code) {
    case scan::kUp: line_up(); break;
    case scan::kDown: line_down(); break;
    case scan::kLeft: column_left(); break;
    case scan::kRight: column_right(); break;
    case scan::kHome: line_start(); break;
    case scan::kEnd: line_end(); break;
    case scan::kPgUp: page_up(); break;
    case scan::kPgDn: page_down(); break;
    default: return false;
  }
  return true;
}

void TextView::go_to_line(long number) {
  const long line = std::clamp<long>(number - 1, 0, line_count() - 1);
  lines_shown_.go_to(static_cast<int>(line), platform::ScrollList::Reveal::kAtTopIfHidden);
  column_ = 0;
}

void TextView::show_line_at_top(long number) {
  const long line = std::clamp<long>(number - 1, 0, line_count() - 1);
  lines_shown_.go_to(static_cast<int>(line), platform::ScrollList::Reveal::kAtTop);
  column_ = 0;
}

bool TextView::search(const std::string& text, Case letter_case) {
  if (text.empty()) return false;
  const int count = line_count();
  const int from_line = cursor_line();
  for (int k = 0; k <= count; ++k) {
    const int index = (from_line + k) % count;
    std::string_view line = lines_->count() == 0 ? std::string_view() : lines_->line(index);
    if (!shows_as_it_is(line, glyphs_)) {
      show(line, glyphs_, scratch_);
      line = scratch_;
    }
    const size_t from = k == 0 ? static_cast<size_t>(column_) + 1 : 0;
    const size_t found = find_in(line, text, from, letter_case);
    if (found == std::string::npos) continue;
    if (k == count && static_cast<int>(found) > column_) break;
    lines_shown_.go_to(index, platform::ScrollList::Reveal::kAtTopIfHidden);
    column_ = static_cast<int>(found);
    match_ = Match{index, column_, static_cast<int>(text.size())};
    return true;
  }
  return false;
}

void TextView::keep_cursor_visible() {
  lines_shown_.set_shape(lines_shown_.page());
  left_ = std::clamp(left_, column_ - width_ + 1, column_);
}

std::string_view TextView::visible_line(int r) const {
  const int index = top() + r;
  if (index < 0 || index >= line_count()) return {};
  const std::string_view line = shown_line(index);
  if (left_ >= static_cast<int>(line.size())) return {};
  return line.substr(static_cast<size_t>(left_));
}

}  // namespace textview
