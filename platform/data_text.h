#pragma once
// Text that came from a file: a name, a title, a field heading. It is kept
// as the file has it, byte for byte. Such text is UTF-8 when it is valid
// UTF-8 and holds at least one multibyte sequence (a file written by a
// modern editor or imported from a CSV); any other text is code page 437,
// one byte a character (the package's own files, and every plain ASCII
// name). Cuts and widths of data text count characters, so that a cut never
// splits one and the columns after a name keep their place on the screen.
// Program text is always code page 437 and never goes through here.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::data_text {

bool is_utf8(std::string_view text);

// The byte offset at which each character starts, in order, and then
// text.size(): a text of n characters gives n + 1 offsets. In UTF-8 text a
// character is a code point with the combining marks (U+0300-U+036F) that
// follow it, so that a decomposed "e" and its diaeresis stay together.
std::vector<size_t> boundaries(std::string_view text);

// The number of characters.
size_t width(std::string_view text);

// The first `count` characters (all of them when there are fewer).
std::string_view first(std::string_view text, size_t count);

// Exactly `count` characters: cut, or padded with blanks on the right.
std::string fitted(std::string_view text, size_t count);

// `text` without the combining marks it starts with: on their own they
// would join whatever stands before the text once it is put into a line.
std::string_view without_leading_marks(std::string_view text);

// The code points of text that is valid UTF-8 (multibyte or not); a byte
// that does not belong to a valid sequence gives U+FFFD.
std::u32string code_points(std::string_view text);

// `text` in small letters, for names matched without regard to case: the
// ASCII letters, and in UTF-8 text also the capitals of Latin-1, Latin
// Extended-A, Greek and Cyrillic (Ä as ä, Ë as ë, Š as š, Σ as σ, Ж as ж).
// Code page 437 text folds its ASCII letters only. Other bytes stay.
std::string folded(std::string_view text);

}  // namespace platform::data_text
