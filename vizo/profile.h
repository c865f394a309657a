#pragma once
// What VIZO shows of an exported matrix, as text lines: the table of values
// and the profile chart. Pure.
#include <string>
#include <vector>

namespace vizo {

struct Matrix {
  std::string title;
  std::vector<std::string> objects;
  std::vector<std::string> variables;
  std::vector<std::vector<float>> values;  // values[object][variable], 0-based
};

// A heading line, then one row per object: its name and its values.
std::vector<std::string> table_lines(const Matrix& matrix);

// The levels of the chart: each variable is scaled from its lowest value
// (level 0) to its highest (kTopLevel); a variable with one value for all
// objects puts them at the middle level.
constexpr int kTopLevel = 10;
int profile_level(float value, float lowest, float highest);

// The profile chart: a column of marks per variable, each object's mark its
// letter (A, B, ...) at its level, '*' where marks meet; an axis of levels
// on the left, the variable names below, and the letters' legend.
std::vector<std::string> profile_lines(const Matrix& matrix);

}  // namespace vizo
