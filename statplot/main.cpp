#include "platform/program_options.h"
#include "platform/terminal_main.h"
#include "statplot/statplot.h"
#include "statplot/user_guide.h"

int main(int argc, char** argv) {
  if (auto status = platform::answer_standard_options(argc, argv, "statplot",
                                                      platform::help_text(statplot::user_guide())))
    return *status;
  return platform::run_in_terminal("statplot", statplot::run);
}
