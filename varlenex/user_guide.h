#pragma once
// What varlenex's users read about it: its --help, and the keys and
// environment that its man page and the README list (platform/program_guide.h).
// A new key gets its row in user_guide.cpp; a key of the text view, in
// textview/viewer_key_help.cpp.
#include "platform/program_guide.h"

namespace varlenex {

const platform::ProgramGuide& user_guide();

}  // namespace varlenex
