#pragma once
// permap: the perceptual-map program. Reads the data matrix named in
// PASALONG.FNM, draws the two-dimensional map (title "LABELED 2-D MAP") or
// the three-dimensional one ("LABELED 3-D MAP") with their reports, or for
// any other title exports a chosen sub-matrix for VIZO.EXE.
#include <vector>

#include "permap/run_state.h"
#include "platform/platform.h"
#include "toolkit/program_shell.h"

namespace permap {

// The stages of a run over `state`: start-up (help context 0), the branch on
// the map title with the selection (1), the two-dimensional map menu (2),
// the three-dimensional output (3) and the high-resolution stage (4, and 5
// once a pixel map is shown), each with its restart point.
std::vector<toolkit::Stage> stages(toolkit::ProgramShell& shell, RunState& state);

// Runs permap from start-up to its hand-off, which does not return (the
// headless platform throws ProgramEnded).
int run(platform::Platform& platform);

}  // namespace permap
