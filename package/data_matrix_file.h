#pragma once
// A data matrix file (.DPM) as its readers give it: the title, the object
// and variable names, and the values, without a program's run state.
#include <source_location>
#include <string>
#include <vector>

namespace package {

// The most objects and variables a data matrix may hold.
inline constexpr int kMaxMatrixObjects = 50;
inline constexpr int kMaxMatrixVariables = 20;

struct MatrixData {
  std::string title;
  std::vector<std::string> objects;
  std::vector<std::string> variables;
  std::vector<std::vector<float>> values;  // values[object][variable], 0-based
};

// The .DPM file's bytes read with the free-format item reader: the title,
// the object and variable counts, the object names, the variable names,
// then the values object by object. Fails at `where` with 62 when the file
// ends early, 9 for a negative count or for the 51st object or 21st
// variable name, 6 for a count or value beyond its range.
MatrixData read_data_matrix(std::string bytes,
                            std::source_location where = std::source_location::current());

}  // namespace package
