#pragma once
// vizo: the viewer of permap's export. Reads zzzzzzzz.dpm with permap's
// reader, shows the sub-matrix as a table and as a profile chart, offers to
// save it as CSV, and hands back to MAIN.EXE.
#include <string>

#include "platform/platform.h"
#include "vizo/profile.h"

namespace vizo {

inline constexpr const char* kExportFile = "zzzzzzzz.dpm";
inline constexpr const char* kDefaultCsv = "EXPORT.CSV";

// The matrix of a data matrix file's bytes (permap's reader).
Matrix matrix_from_file_text(const std::string& bytes);

// Everything the viewer shows: the title, the table and the chart.
std::string report_text(const Matrix& matrix);

// Runs to the hand-off to MAIN.EXE.
int run(platform::Platform& platform);

}  // namespace vizo
