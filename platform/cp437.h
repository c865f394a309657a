#pragma once
// Code page 437, the PC character set all program text is written in, and
// how a terminal shows it: as Unicode in a UTF-8 locale, as ASCII stand-ins
// elsewhere so that boxes and arrows still read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The glyph of a byte: 0 is a blank, 1-31 and 127 are the PC's symbols.
char32_t to_unicode(uint8_t byte);

// The byte whose glyph is `code_point`, for characters typed on a UTF-8
// keyboard; nothing when the code page has no such character. Control
// codes are not glyphs here: code points below 32 give nothing.
std::optional<uint8_t> from_unicode(char32_t code_point);

// A printable ASCII character that stands in for the glyph: box drawing as
// + - |, shades and blocks as #, arrows as v ^ < >, accented letters as
// their base letter, the rest as the nearest ASCII or '?'.
char to_ascii(uint8_t byte);

// Code page 437 text as UTF-8.
std::string to_utf8(std::string_view text);

// One code point as UTF-8.
std::string utf8_of(char32_t code_point);

}  // namespace platform::cp437
