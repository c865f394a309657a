/*
 * Answers a program's command line before its real work starts: an empty result means carry on,
 * and a number is the status to exit with.
 */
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

std::optional<int> answer_standard_options(int argc, const char* const* argv, std::string_view name,
                                           std::string_view help) {
  if (argc <= 1) return std::nullopt;
  const std::string option = argv[1];
  if (argc == 2 && option == "--help") {
    std::fwrite(help.data(), 1, help.size(), stdout);
    return 0;
  }
  if (argc == 2 && option == "--version") {
    // A string_view need not end in a null, so each is printed with its length as an int
    // precision.
    std::printf("%.*s (Varlen-Stat) %.*s\n", static_cast<int>(name.size()), name.data(),
                static_cast<int>(package_version().size()), package_version().data());
    return 0;
  }
  std::fprintf(stderr, "%.*s: unknown argument %s; try --help\n", static_cast<int>(name.size()),
               name.data(), option.c_str());
  return 2;
}

}  // namespace platform
