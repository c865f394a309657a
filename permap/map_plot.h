#pragma once
// The character-cell maps as plain text lines, the same for the screen, the
// printer and the route file: the two-dimensional frame from -1 to +1 with
// the labels at the working coordinates, and the oblique three-dimensional
// box with drop lines.
#include <string>
#include <string_view>
#include <vector>

#include "permap/run_state.h"

namespace permap {

// Replaces the characters of `line` from 1-based `column` on with `text`,
// for at most `count` positions and never past the end: the line never grows.
// Columns, counts and the cut count characters (platform/data_text.h), so a
// UTF-8 name keeps whole characters and what follows it keeps its column;
// combining marks that a text starts with are left out, as they would join
// the character before the column.
void overlay(std::string& line, int column, std::string_view text, int count);

// The map row (1..rows) of a clamped Norm-Y, and the map column (1..74) of a
// clamped Norm-X; a formula result of 0 becomes 1.
int two_d_map_row(float norm_y, int rows);
int two_d_map_column(float norm_x);

// Norm-Y and Norm-X of objects 1..n beyond +-1 are clamped and stored back
// into `working` (later zooms and rotations start from the clamped values);
// returns the rows + 2 lines of the map, labelled with the object names.
std::vector<std::string> two_d_map_lines(DataMatrix& working, int object_count, int rows);

// The 36 lines of the oblique map: title line, 30 map rows, floor edge,
// X scale and X-axis name. `table` is 1-based in drawing order.
struct ThreeDAxisNames {
  std::string x, y, z;
};
std::vector<std::string> three_d_map_lines(std::string_view data_title,
                                           const ThreeDAxisNames& names,
                                           const std::vector<MapObject>& table);

}  // namespace permap
