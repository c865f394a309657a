#pragma once
// Code page 437, the PC character set all program text is written in, and
// how a terminal shows it: as Unicode in a UTF-8 locale, as ASCII stand-ins
// elsewhere so that boxes and arrows still read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Data text (platform/data_text.h) on the screen. Text in code page 437
// stays as it is; UTF-8 text becomes the page's glyphs, one cell a
// character. A character the page lacks gets a stand-in: a Latin letter
// with a diacritic shows as its base letter (Š as S, ł as l, ő as o), a
// typographic quote or dash as its ASCII form (' " -), anything else as
// '?'. A decomposed letter (a base and its combining marks) shows as the
// page's precomposed letter when it has one, else as its base.
std::string screen_text(std::string_view data_text);
// The same for each line of a text (a report file, where each report
// came from its own data), line ends kept.
std::string screen_lines(std::string_view data_text);
std::vector<std::string> screen_texts(const std::vector<std::string>& data_texts);

// True when the screen shows `data_text` as typed: no character of it
// needs a stand-in.
bool shows_as_typed(std::string_view data_text);

// One line that names what the screens show with a stand-in, for a command
// that brought names in: "On the screens Škoda shows as Skoda (no glyph for
// U+0160); the files keep the names as typed." (in UTF-8, for a terminal);
// empty when every name shows as typed.
std::string stand_in_note(const std::vector<std::string>& names);

}  // namespace platform::cp437
