#pragma once
// Error codes in plain words, for the line that says what to fix.
#include <cstdint>
#include <string>

namespace platform {

// "no such file", "permission denied", "division by zero" ...; "error N"
// for a code without words.
std::string failure_words(int16_t code);

}  // namespace platform
