#pragma once
// Numbers as the programs write and read them: the standard number text,
// the number masks with their choice rule, and the reading of number text.
// All text is plain ASCII (a subset of code page 437).
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace toolkit {

// A blank or '-', at most 7 significant digits with no zero before the point,
// exponent form (1.5E+10) for magnitudes from 1E+07 up or needing more than
// 7 places after the point, and one trailing blank: 12 gives " 12 ".
std::string standard_number_text(float v);

// Writes v right-aligned in the width of `mask`: '#' digit positions, an
// optional '.' with '#' decimals after it, and an optional "^^^^^" (three
// exponent digits) or "^^^^" (two). A value that does not fit is written in
// full after '%', so the text grows. Throws std::invalid_argument for a text
// that is not a mask; the masks are the program's own literals.
std::string format_mask(std::string_view mask, float v);

// "#####.###" for 0 and for 0.001 <= |v| <= 9999, otherwise "#.##^^^^^".
std::string_view choose_mask(float v);

// v in the mask that choose_mask picks for it.
std::string masked_value(float v);

// Reads the number at the start of `text`: leading blanks, an optional sign,
// digits with at most one '.', an optional exponent (E, e, D or d, optional
// sign, digits). Stops quietly at the first character that cannot continue
// the number; no digit at all gives 0. A magnitude too small for a float
// gives 0; one beyond the float range fails with code 6 at `where`, except
// the seven-digit text of the largest single (up to 3.402824E+38), which
// reads as the largest single, so that every number written reads back.
float parse_number(std::string_view text,
                   std::source_location where = std::source_location::current());

// Rounds to the nearest integer, halves away from zero, as storing into a
// 16-bit count does. Outside -32768..32767 (or not a number) fails with
// code 6 at `where`.
int16_t to_int16(double v, std::source_location where = std::source_location::current());

}  // namespace toolkit
