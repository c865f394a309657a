#pragma once
// vizo: the viewer of permap's export. Reads zzzzzzzz.dpm line by line as
// permap writes it (package/export_file.h), shows the sub-matrix as a table
// and as a profile chart, offers to save it as CSV (asking before it
// replaces a file), and hands back to MAIN.EXE.
#include <string>

#include "package/names.h"
#include "platform/platform.h"
#include "vizo/profile.h"

namespace vizo {

using package::kExportFile;
inline constexpr const char* kDefaultCsv = "EXPORT.CSV";

// What `vizo --help` prints, and F1 shows.
extern const std::string kHelp;

// The matrix of the export file's bytes (package::read_export).
Matrix matrix_from_file_text(const std::string& bytes);

// Everything the viewer shows: the title, the table and the chart.
std::string report_text(const Matrix& matrix);

// Runs to the hand-off to MAIN.EXE.
int run(platform::Platform& platform);

}  // namespace vizo
