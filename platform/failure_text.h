#pragma once
// Error codes in plain words, for the line that says what to fix.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// "no such file", "permission denied", "division by zero" ...; "error N"
// for a code without words.
std::string failure_words(int16_t code);

// Text from a file or a user as a message shows it: at most 40 characters,
// with "..." where it is cut (never inside a UTF-8 character), and control
// bytes as escapes (\t, \r, \n, \x00), so that a huge or binary cell gives
// a short, plain line.
std::string text_for_message(std::string_view text);
// The same in double quotes.
std::string quoted_for_message(std::string_view text);

}  // namespace platform
