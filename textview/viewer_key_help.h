#pragma once
// The viewers' keys as the programs' guides list them
// (platform/program_guide.h). A key added to a viewer gets its row here, so
// that --help, the man pages and the README of every program with that
// viewer say it. `where` names the viewer in the program's own words.
#include <string_view>
#include <vector>

#include "platform/program_guide.h"

namespace textview {

// The keys TextView::move takes: every viewer over a TextView has them.
std::vector<platform::KeyHelp> moving_keys(std::string_view where);
// F2 and F3 with their prompts, as both the full-screen viewer and the
// advisor's document viewer read them.
std::vector<platform::KeyHelp> go_and_find_keys(std::string_view where);
// The full-screen viewer's keys (view_text_full_screen): the view's, F2,
// F3, and the keys that leave it.
std::vector<platform::KeyHelp> screen_viewer_keys(std::string_view where);

}  // namespace textview
