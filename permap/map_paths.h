#pragma once
// The map stages: what the two-dimensional map needs once its variables
// are chosen, its menu, and the three-dimensional output.
#include "permap/run_state.h"
#include "toolkit/program_shell.h"

namespace permap {

// The chosen Y and X into positions 1 and 2, the working coordinates and
// the vectors report.
void prepare_two_d_map(toolkit::ProgramShell& shell, RunState& state);

// The map menu until END, then the report channel closed.
void two_d_map_stage(toolkit::ProgramShell& shell, RunState& state);

// The three-dimensional coordinates, the coordinate table and the map; its
// restart point is resume_three_d_output (reports.h).
void three_d_map_stage(toolkit::ProgramShell& shell, RunState& state);

}  // namespace permap
