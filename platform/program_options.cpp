#include "platform/program_options.h"

#include <cstdio>
#include <string>

#ifndef VARLEN_VERSION
#define VARLEN_VERSION "0"
#endif

namespace platform {

std::string_view package_version() {
  return VARLEN_VERSION;
}

std::optional<OptionAnswer> standard_option_answer(const std::vector<std::string>& args,
                                                   std::string_view name, std::string_view help) {
  if (args.empty()) return std::nullopt;
  const std::string program(name);
  const std::string& option = args[0];
  const bool asks_help = option == "--help" || option == "-h";
  if (!asks_help && option != "--version")
    return OptionAnswer{2, "", program + ": unknown argument " + option + "; try --help\n"};
  if (args.size() > 1)
    return OptionAnswer{
        2, "",
        program + ": unexpected argument " + args[1] + " after " + option + "; try --help\n"};
  if (asks_help) return OptionAnswer{0, std::string(help), ""};
  return OptionAnswer{0, program + " (Varlen-Stat) " + std::string(package_version()) + "\n", ""};
}

std::optional<int> answer_standard_options(int argc, const char* const* argv, std::string_view name,
                                           std::string_view help) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::optional<OptionAnswer> answer = standard_option_answer(args, name, help);
  if (!answer) return std::nullopt;
  std::fwrite(answer->output.data(), 1, answer->output.size(), stdout);
  std::fwrite(answer->error.data(), 1, answer->error.size(), stderr);
  return answer->status;
}

}  // namespace platform
