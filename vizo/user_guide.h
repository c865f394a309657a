#pragma once
// What vizo's users read about it: its --help, and the keys and environment
// that its man page and the README list (platform/program_guide.h). A new
// key of vizo's own gets its row in user_guide.cpp; a key of the viewer, in
// textview/viewer_key_help.cpp; of a toolkit widget, in toolkit/key_help.cpp.
#include "platform/program_guide.h"

namespace vizo {

const platform::ProgramGuide& user_guide();

}  // namespace vizo
