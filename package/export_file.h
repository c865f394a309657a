#pragma once
// The export file zzzzzzzz.dpm as permap writes it, read the way it is
// written: line 1 the title, line 2 the object and variable counts, then
// one object name a line, one variable name a line, then the values. The
// names are written without quotes, so each is its whole line ("Golf, GTI"
// and a title "Cars, 1990" stay whole); the values are number items. The
// one reader of the export for vizo, `varlen export-csv` and the menu's
// account of a run; ordinary .DPM files are read free-format
// (package/data_matrix_file.h).
#include <source_location>
#include <string_view>

#include "package/data_matrix_file.h"

namespace package {

// Fails as the .DPM reader does: 62 when the file ends before its names and
// values, 9 for more than 50 objects or 20 variables or a negative count,
// 6 for a count or value beyond its range.
MatrixData read_export(std::string_view bytes,
                       std::source_location where = std::source_location::current());

// Whether a path names the export file (its name without regard to case).
bool is_export_file(std::string_view path);

}  // namespace package
