#include "permap/permap.h"
#include "permap/user_guide.h"
#include "platform/program_options.h"
#include "platform/terminal_main.h"

int main(int argc, char** argv) {
  if (auto status = platform::answer_standard_options(argc, argv, "permap",
                                                      platform::help_text(permap::user_guide())))
    return *status;
  return platform::run_in_terminal("permap", permap::run);
}
