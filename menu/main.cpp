// varlen: the package's menu, also started as MAIN.EXE when a program hands
// back; and its import and export commands.
#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "menu/command_line.h"
#include "menu/menu.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/package.h"
#include "platform/temporaries.h"
#include "platform/terminal_printer.h"
#include "platform/terminal_main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::let_file_size_limit_fail_writes();  // the commands' writes fail as on a full disk
  // The commands run without the terminal console: a signal that ends one
  // removes the temporaries it was writing.
  if (!args.empty() && (args[0] == "import" || args[0] == "export-csv" || args[0] == "batch"))
    platform::end_on_signals_removing_temporaries();
  if (!args.empty() && args[0] == "batch") {
    platform::TerminalPrinter printer;  // the route LPT1:
    return batch::main({args.begin() + 1, args.end()}, printer);
  }
  if (auto result = menu::run_command(args)) {
    std::fputs(result->output.c_str(), stdout);
    std::fputs(result->error.c_str(), stderr);
    return result->status;
  }
  if (args.size() == 1) {
    try {
      platform::enter_directory(args[0]);
    } catch (const platform::Failure&) {
      std::fprintf(stderr, "varlen: cannot enter the folder %s\n", args[0].c_str());
      return 1;
    }
  }
  return platform::run_in_terminal("varlen", menu::run);
}
