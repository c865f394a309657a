#pragma once
// The call site a step is charged to. A function that may fail takes one as
// its defaulted last argument (`Where where = Where::current()`), so that a
// failure names the program's step and not the helper it happened in.
#include <source_location>

namespace platform {

using Where = std::source_location;

}  // namespace platform
