#pragma once
// The one function a program's main() calls: runs the program on the real
// terminal and gives back the process exit status.
#include <functional>

#include "platform/platform.h"

namespace platform {

// Standard input or output not a terminal: a one-line message on standard
// error and 2. Otherwise builds the terminal console, the printer and the
// hand-off, calls `run`, and returns what it returns. The terminal is given
// back on every way out; an exception that escapes `run` is reported on
// standard error after that ("permap: error 53") and gives 1. A hand-off
// does not return here: the next program replaces this one.
int run_in_terminal(const char* program_name, const std::function<int(Platform&)>& run);

}  // namespace platform
