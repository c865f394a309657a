#pragma once
// varlen's subcommands, which run without the terminal:
//   varlen import --matrix FILE.csv NAME [--title TEXT]   -> NAME.DPM
//   varlen import --dataset FILE.csv NAME                 -> NAME.HDG/.DAT/.ELS
//   varlen export-csv NAME.DPM [OUT.csv]                  -> OUT.csv (NAME.csv)
// Output files go to the current directory (OUT.csv where it is named).
#include <optional>
#include <string>
#include <vector>

namespace menu {

struct CommandResult {
  int status = 0;      // 0 done, 1 refused (one line on `error`), 2 bad usage
  std::string output;  // for standard output
  std::string error;   // for standard error
};

// `args` without the program name. Nothing when they ask for the menu:
// no arguments, or one folder to run it in.
std::optional<CommandResult> run_command(const std::vector<std::string>& args);

// What `varlen --help` prints, from the menu's guide (menu/user_guide.h).
extern const std::string kMenuHelp;

// The name without folder and without its last extension: "a/CARS.csv" -> "CARS".
std::string base_name(const std::string& path);
// The name without its folder.
std::string file_part(const std::string& path);

}  // namespace menu
