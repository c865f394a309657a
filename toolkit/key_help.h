#pragma once
// The keys of the toolkit's widgets as the programs' guides list them
// (platform/program_guide.h), for every program that uses the widgets. A
// key added to a widget gets its row here. `where` names the widget in the
// program's own words.
#include <string_view>
#include <vector>

#include "platform/program_guide.h"

namespace toolkit {

// The pick list's keys: in multi-mark mode (permap) the items are kept and
// dropped; in single-choice mode (statplot) one is taken.
std::vector<platform::KeyHelp> pick_list_keys(std::string_view where, bool multi_mark);
// The YES/NO toggle's keys.
std::vector<platform::KeyHelp> yes_no_keys();
// The keys of the input field (a line typed with echo).
std::vector<platform::KeyHelp> input_field_keys(std::string_view where);

}  // namespace toolkit
