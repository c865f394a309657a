#pragma once
// What varlen's users read about it: its --help (which the menu's F1 shows
// too), and the keys and environment that its man page and the README list
// (platform/program_guide.h). A new key of the menu's own gets its row in
// user_guide.cpp; a key of the report viewer, in
// textview/viewer_key_help.cpp; of a toolkit widget, in toolkit/key_help.cpp.
#include "platform/program_guide.h"

namespace menu {

const platform::ProgramGuide& user_guide();

}  // namespace menu
