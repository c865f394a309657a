#pragma once
// How gtest prints a screen cell in a failing comparison: its character and
// attribute, not its bytes. (Keys print through platform/keys.h.)
#include <ostream>

#include "platform/screen.h"

namespace platform {

void PrintTo(const Cell& cell, std::ostream* out);

}  // namespace platform
