#include "platform/data_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"

namespace platform::data_text {

namespace {

bool continuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[i]: 1 for ASCII,
// 2 to 4 for a multibyte one, 0 when the bytes there are no valid sequence
// (a stray continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF, or a sequence cut short).
size_t sequence_length(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = at(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (!continuation(at(i + k))) return 0;
  return length;
}

char32_t decode(std::string_view text, size_t i, size_t length) {
  const auto at = [&](size_t k) { return static_cast<char32_t>(static_cast<uint8_t>(text[k])); };
  switch (length) {
    case 1: return at(i);
    case 2: return ((at(i) & 0x1F) << 6) | (at(i + 1) & 0x3F);
    case 3: return ((at(i) & 0x0F) << 12) | ((at(i + 1) & 0x3F) << 6) | (at(i + 2) & 0x3F);
    default:
      return ((at(i) & 0x07) << 18) | ((at(i + 1) & 0x3F) << 12) | ((at(i + 2) & 0x3F) << 6) |
             (at(i + 3) & 0x3F);
  }
}

bool combining_mark(char32_t code_point) {
  return code_point >= 0x300 && code_point <= 0x36F;
}

}  // namespace

bool is_utf8(std::string_view text) {
  bool multibyte = false;
  for (size_t i = 0; i < text.size();) {
    const size_t length = sequence_length(text, i);
    if (length == 0) return false;
    multibyte = multibyte || length > 1;
    i += length;
  }
  return multibyte;
}

std::vector<size_t> boundaries(std::string_view text) {
  std::vector<size_t> starts;
  starts.reserve(text.size() + 1);
  if (!is_utf8(text)) {
    for (size_t i = 0; i <= text.size(); ++i) starts.push_back(i);
    return starts;
  }
  for (size_t i = 0; i < text.size();) {
    const size_t length = sequence_length(text, i);
    if (starts.empty() || !combining_mark(decode(text, i, length))) starts.push_back(i);
    i += length;
  }
  starts.push_back(text.size());
  return starts;
}

size_t width(std::string_view text) {
  return is_utf8(text) ? boundaries(text).size() - 1 : text.size();
}

std::string_view first(std::string_view text, size_t count) {
  if (!is_utf8(text)) return text.substr(0, count);
  const std::vector<size_t> starts = boundaries(text);
  return text.substr(0, starts[std::min(count, starts.size() - 1)]);
}

std::string fitted(std::string_view text, size_t count) {
  // The cut holds min(count, width) characters of the text's own kind; on
  // its own a piece of code page 437 text may look like UTF-8.
  std::string out(first(text, count));
  out.append(count - std::min(count, width(text)), ' ');
  return out;
}

std::string_view without_leading_marks(std::string_view text) {
  if (!is_utf8(text)) return text;
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = sequence_length(text, i);
    if (!combining_mark(decode(text, i, length))) break;
    i += length;
  }
  return text.substr(i);
}

std::u32string code_points(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = sequence_length(text, i);
    if (length == 0) {
      out += U'\uFFFD';
      ++i;
    } else {
      out += decode(text, i, length);
      i += length;
    }
  }
  return out;
}

namespace {

char32_t small_letter(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // Latin-1, but the sign ×
  if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;  // Latin Extended-A, in pairs
  if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
  if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
  if (c == 0x178) return 0xFF;  // Ÿ
  if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace

std::string folded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  if (!is_utf8(text)) {
    for (char c : text) out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return out;
  }
  for (size_t i = 0; i < text.size();) {
    const size_t length = sequence_length(text, i);
    out += cp437::utf8_of(small_letter(decode(text, i, length)));
    i += length;
  }
  return out;
}

}  // namespace platform::data_text
