#pragma once
// Lines of a text file as read whole.
#include <string>
#include <string_view>
#include <vector>

namespace varlenex {

// Splits at CR LF, a lone LF or a lone CR. Text after the last line end is
// a last line; an empty rest after it is no line.
std::vector<std::string_view> split_lines(std::string_view text);

// Tabs expanded to the next multiple of eight columns.
std::string expand_tabs(std::string_view line);

}  // namespace varlenex
