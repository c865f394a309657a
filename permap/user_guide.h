#pragma once
// What permap's users read about it: its --help, and the keys and
// environment that its man page and the README list (platform/program_guide.h).
// A new key of permap's own gets its row in user_guide.cpp; a key of a
// toolkit widget, in toolkit/key_help.cpp.
#include "platform/program_guide.h"

namespace permap {

const platform::ProgramGuide& user_guide();

}  // namespace permap
