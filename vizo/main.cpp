#include "platform/program_options.h"
#include "platform/terminal_main.h"
#include "vizo/user_guide.h"
#include "vizo/vizo.h"

int main(int argc, char** argv) {
  if (auto status = platform::answer_standard_options(argc, argv, "vizo", vizo::kHelp))
    return *status;
  return platform::run_in_terminal("vizo", vizo::run);
}
