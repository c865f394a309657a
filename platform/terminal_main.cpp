#include "platform/terminal_main.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/files.h"
#include "platform/hand_over_lock.h"
#include "platform/package.h"
#include "platform/terminal_console.h"
#include "platform/terminal_launcher.h"
#include "platform/terminal_printer.h"

namespace platform {

int run_in_terminal(const char* program_name, const std::function<int(Platform&)>& run) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    // A terminal that has hung up already (a program started after it went)
    // ends the program as a hang-up does.
    if (errno == EIO) return 128 + SIGHUP;
    std::fprintf(stderr, "%s: standard input and output must be a terminal\n", program_name);
    return 2;
  }
  // A program started by its path, not from the menu, still hands off to
  // the MAIN.EXE and VIZO.EXE installed beside it.
  put_program_directory_on_path();
  let_file_size_limit_fail_writes();
  keep_hand_over_lock_from_exec();
  std::string failure;
  try {
    // Leaving this block by any way destroys the console, which gives the
    // terminal back before anything is said on standard error.
    TerminalConsole console;
    TerminalPrinter printer;
    TerminalLauncher launcher(program_name);
    Platform platform(console, printer, launcher);
    const int status = run(platform);
    platform.shutdown();
    return status;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (const F1Pressed&) {
    failure = "the F1 event reached no stage loop";
  } catch (...) {
    failure = "stopped by an unexpected exception";
  }
  std::fprintf(stderr, "%s: %s\n", program_name, failure.c_str());
  return 1;
}

}  // namespace platform
