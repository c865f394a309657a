#pragma once
// permap: the perceptual-map program. Reads the data matrix named in
// PASALONG.FNM, draws the two-dimensional map (title "LABELED 2-D MAP") or
// the three-dimensional one ("LABELED 3-D MAP") with their reports, or for
// any other title exports a chosen sub-matrix for VIZO.EXE.
#include "platform/platform.h"

namespace permap {

// Runs permap from start-up to its hand-off, which does not return (the
// headless platform throws ProgramEnded).
int run(platform::Platform& platform);

}  // namespace permap
