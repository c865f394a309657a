// What every program answers before it takes the terminal.
#include "platform/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/table_cases.h"

namespace platform {
namespace {

TEST(ProgramOptions, HelpVersionAndTheArgumentNotTakenNamed) {
  const std::string version = "vizo (Varlen-Stat) " + std::string(package_version()) + "\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output, error;
  };
  const Case cases[] = {
      {{"--help"}, 0, "HELP TEXT\n", ""},
      {{"-h"}, 0, "HELP TEXT\n", ""},
      {{"--version"}, 0, version, ""},
      {{"--bogus"}, 2, "", "vizo: unknown argument --bogus; try --help\n"},
      {{"-x"}, 2, "", "vizo: unknown argument -x; try --help\n"},
      {{"zzzzzzzz.dpm"}, 2, "", "vizo: unknown argument zzzzzzzz.dpm; try --help\n"},
      {{"--help", "extra"}, 2, "", "vizo: unexpected argument extra after --help; try --help\n"},
      {{"-h", "--version"}, 2, "", "vizo: unexpected argument --version after -h; try --help\n"},
      {{"--version", "x", "y"}, 2, "", "vizo: unexpected argument x after --version; try --help\n"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.args; },
      [](const Case& c) {
        const auto answer = standard_option_answer(c.args, "vizo", "HELP TEXT\n");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_EQ(answer->output, c.output);
        EXPECT_EQ(answer->error, c.error);
      });
  EXPECT_FALSE(standard_option_answer({}, "vizo", "HELP TEXT\n"));
}

}  // namespace
}  // namespace platform
