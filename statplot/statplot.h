#pragma once
// statplot: the statistical graphs program. Reads the data set named in
// PASALONG.FNM, writes the scatterplot report (title "SCATTERPLOT") or the
// one-field report to the screen and then to the route device, and starts
// MAIN.EXE in its place.
#include "platform/platform.h"

namespace statplot {

// Runs the whole program on `platform`. It ends by the hand-off to MAIN.EXE,
// which does not return (the headless platform throws ProgramEnded).
int run(platform::Platform& platform);

}  // namespace statplot
