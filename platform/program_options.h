#pragma once
// The options every program of the package answers before it takes the
// terminal: -h or --help, and --version.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The package's version, as the build gives it.
std::string_view package_version();

struct OptionAnswer {
  int status;          // exit status: 0 answered, 2 bad usage
  std::string output;  // for standard output
  std::string error;   // for standard error: names the argument not taken
};

// `args` without the program's name. No arguments: nothing (the program
// runs). "-h" or "--help" gives `help`, "--version" gives "<name>
// (Varlen-Stat) <version>", status 0. Anything else: a one-line note on
// standard error that names the first argument not taken, and 2.
std::optional<OptionAnswer> standard_option_answer(const std::vector<std::string>& args,
                                                   std::string_view name, std::string_view help);

// standard_option_answer, printed: nothing when the program is to run,
// else its exit status.
std::optional<int> answer_standard_options(int argc, const char* const* argv, std::string_view name,
                                           std::string_view help);

}  // namespace platform
