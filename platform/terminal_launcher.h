#pragma once
// Starting another program in place of this one, and finding programs.
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace platform {

// The first executable regular file named one of `names` (in that order of
// preference), looked for in the current directory when `in_current_directory`,
// then in the folders of PATH. With `any_case`, a directory entry matches a
// name without regard to case, an entry of exactly that name first.
// PATH's relative folders and the current directory named on it are passed
// over: they would reach into the data folder.
// The result is a path that execv can use.
std::optional<std::string> find_executable(const std::vector<std::string>& names,
                                           bool in_current_directory, bool any_case);

// Where the hand-off finds `program` ("MAIN.EXE"). The current directory
// holds data, perhaps unpacked from someone else, so a program there runs
// only when it is named exactly `program`, is owned by this user (or root)
// and is writable by no one else. Otherwise the package's own beside the
// running program (`beside`, its folder), by exactly that name; then PATH,
// without regard to case and with or without ".EXE". A name with a "/" is
// a path and is taken as it stands.
std::optional<std::string> find_program(const std::string& program);
std::optional<std::string> find_program(const std::string& program, const std::string& beside);

class TerminalLauncher : public Launcher {
 public:
  // `program_name` starts the one-line message when the program cannot start.
  explicit TerminalLauncher(std::string program_name) : program_name_(std::move(program_name)) {}
  // Execs the program with no arguments. Not found: a message on standard
  // error and exit status 127; found but not startable: 126.
  [[noreturn]] void exec(const std::string& program) override;
  std::optional<std::string> locate(const std::string& program) override {
    return find_program(program);
  }
  // Runs `program` as a child and waits for it, whatever its exit status,
  // then execs `then`. Meanwhile the signals sent to this program are passed
  // on to the child (the interrupt and quit keys reach it from the terminal
  // anyway), and one that ends programs ends this one too once the child has
  // ended, instead of `then`. When the child stops, this program stops, so
  // that the shell's job control sees it; continued, it continues the child.
  // Killed, it leaves the child a hang-up.
  [[noreturn]] void run_then_exec(const std::string& program, const std::string& then) override;

 private:
  std::string program_name_;
};

}  // namespace platform
