#pragma once
// The hand-over file, the data matrix file (.DPM) and the export file.
#include <string>

#include "package/names.h"
#include "permap/run_state.h"
#include "platform/where.h"

namespace permap {

using platform::Where;

// The .DPM name for a data set name: SURVEY -> SURVEY.DPM, SURVEY.DPM kept,
// SURVEY.TXT -> SURVEY.DPM, survey.dpm -> survey.DPM. A dotted name shorter
// than four characters fails with code 5.
std::string data_matrix_file_name(const std::string& data_set_name, Where where = Where::current());

// Fills map title, data set name and route device from PASALONG.FNM.
void read_hand_over(RunState& state, Where where = Where::current());

// Reads the data matrix named by the data set name into the working matrix
// and its backup copy.
void read_data_matrix(RunState& state, Where where = Where::current());
// The same from the file's bytes.
void parse_data_matrix(RunState& state, std::string bytes, Where where = Where::current());

// The export file text: title, counts, the chosen names and values.
std::string subset_file_text(const RunState& state);
// Writes it to zzzzzzzz.dpm (through a temporary name).
void write_subset_file(const RunState& state, Where where = Where::current());

using package::kExportFile;
using package::kHandOverFile;

}  // namespace permap
