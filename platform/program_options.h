#pragma once
// The options every program of the package answers before it takes the
// terminal: --help and --version.
#include <optional>
#include <string_view>

namespace platform {

// The package's version, as the build gives it.
std::string_view package_version();

// No arguments: nothing (the program runs). "--help" prints `help` and
// "--version" prints "<name> (Varlen-Stat) <version>" on standard output:
// exit status 0. Anything else: a one-line usage note on standard error
// and 2.
std::optional<int> answer_standard_options(int argc, const char* const* argv, std::string_view name,
                                           std::string_view help);

}  // namespace platform
