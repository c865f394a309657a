#pragma once
// What an import tells of the names it brought in: the line that follows
// "written" when some of them show on the 256-glyph screens with a stand-in
// (platform/cp437.h says which), so that the user knows before a screen
// shows "Skoda" for "Škoda". The files keep every name as it was.
#include <string>
#include <string_view>

#include "statplot/data_set_writer.h"

namespace menu {

// The note and a line end, or "" when every name shows as typed. For a
// matrix file: its title, object and variable names.
std::string stand_in_line_of_matrix(std::string_view dpm);
// For a data set: its field headings.
std::string stand_in_line_of_data_set(const statplot::DataSetFiles& files);

}  // namespace menu
