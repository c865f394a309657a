#include "menu/command_line.h"

#include <new>

#include "menu/import.h"
#include "platform/failure.h"
#include "platform/failure_text.h"
#include "platform/files.h"
#include "platform/package.h"
#include "platform/program_options.h"
#include "statplot/data_set_writer.h"

namespace menu {

namespace {

CommandResult refused(const std::string& reason) {
  return {1, "", "varlen: " + reason + "\n"};
}

CommandResult usage(const std::string& problem) {
  return {2, "",
          "varlen: " + problem +
              "\nusage: varlen [FOLDER] | import --matrix|--dataset FILE.csv NAME [--title TEXT]"
              " | export-csv NAME.DPM [OUT.csv] | --help | --version\n"};
}

std::string read_input(const std::string& path) {
  try {
    return platform::read_file_at(path);
  } catch (const platform::Failure& failure) {
    throw ImportError("cannot read " + path + ": " + platform::failure_words(failure.code()));
  }
}

void write_output(const std::string& name, const std::string& bytes) {
  try {
    platform::replace_file(name, bytes);
  } catch (const platform::Failure& failure) {
    throw ImportError("cannot write " + name + " in " + platform::current_directory() + ": " +
                      platform::failure_words(failure.code()));
  }
}

CommandResult import(const std::vector<std::string>& args) {
  std::string kind, input, name, title;
  bool has_title = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--matrix" || a == "--dataset") {
      if (!kind.empty()) return usage("give --matrix or --dataset once");
      kind = a;
    } else if (a == "--title") {
      if (i + 1 >= args.size()) return usage("--title needs a text");
      title = args[++i];
      has_title = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return usage("unknown option " + a);
    } else if (input.empty()) {
      input = a;
    } else if (name.empty()) {
      name = a;
    } else {
      return usage("too many arguments");
    }
  }
  if (kind.empty()) return usage("import needs --matrix or --dataset");
  if (input.empty() || name.empty()) return usage("import needs a CSV file and a NAME");
  if (has_title && kind == "--dataset") return usage("--title is for --matrix");
  std::string csv;
  try {
    check_data_set_name(name);
    csv = read_input(input);
  } catch (const ImportError& error) {
    return refused(error.what());
  }
  try {
    if (kind == "--matrix") {
      const std::string dpm = matrix_from_csv(csv, has_title ? title : file_part(input));
      write_output(name + ".DPM", dpm);
      return {0, name + ".DPM written\n", ""};
    }
    const statplot::DataSetFiles files = data_set_from_csv(csv);
    statplot::write_data_set(name, files);
    return {0, name + ".HDG, " + name + ".DAT and " + name + ".ELS written\n", ""};
  } catch (const ImportError& error) {
    return refused(input + ": " + error.what());
  } catch (const platform::Failure& failure) {
    return refused("cannot write " + name + ".* in " + platform::current_directory() + ": " +
                   platform::failure_words(failure.code()));
  }
}

CommandResult export_csv(const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) return usage("export-csv needs NAME.DPM [OUT.csv]");
  const std::string& matrix = args[1];
  const std::string out = args.size() == 3 ? args[2] : base_name(matrix) + ".csv";
  try {
    std::string csv;
    const std::string dpm = read_input(matrix);
    try {
      csv = csv_from_matrix(dpm);
    } catch (const ImportError& error) {
      throw ImportError(matrix + ": " + error.what());
    }
    try {
      platform::write_file_at(out, csv);
    } catch (const platform::Failure& failure) {
      throw ImportError("cannot write " + out + ": " + platform::failure_words(failure.code()));
    }
    return {0, out + " written\n", ""};
  } catch (const ImportError& error) {
    return refused(error.what());
  }
}

}  // namespace

const char* const kMenuHelp = R"(Usage: varlen [FOLDER]
       varlen import --matrix FILE.csv NAME [--title TEXT]
       varlen import --dataset FILE.csv NAME
       varlen export-csv NAME.DPM [OUT.csv]
       varlen --help | --version

varlen is the menu of the Varlen-Stat package (installed also as MAIN.EXE,
the name the programs hand back to). Full screen, in the current folder or
in FOLDER, it lists the data sets there (NAME.DPM matrices for permap;
NAME.HDG with NAME.DAT and NAME.ELS for statplot), the jobs (2-D map, 3-D
map, export for VIZO; one-field report, scatterplot; the advisor) and the
route (a report file, REPORT.TXT unless changed, or LPT1: for the printer).
It writes PASALONG.FNM and starts the program in its place; when the
program hands back, the menu says what the run left and can show the
report file.

Keys:
  Up, Down      move                        Enter   choose
  Esc           back; at the top, quit      F10     quit
  F1            help                        Ctrl-C  end at once (130)
  In the report viewer: Up, Down, PgUp, PgDn, Home, End, Left, Right move,
  F2 goes to a line, F3 searches, F10 or Esc goes back.

import --matrix makes NAME.DPM from a CSV file whose first row names the
variables (its first cell is not used) and whose other rows are an object
name and its values: at most 50 objects and 20 variables, every value a
number (a missing value is refused with its row and column). The title is
the CSV file's name unless --title gives one.
import --dataset makes NAME.HDG, NAME.DAT and NAME.ELS from a CSV file
whose first row names the fields; empty and text cells are kept as missing.
Cells may be separated by commas, semicolons or tabs and may be quoted.
export-csv writes a matrix (zzzzzzzz.dpm, the export, included) as CSV.

Files, in the menu's folder:
  reads   *.DPM, *.HDG (with .DAT, .ELS), the route file
  writes  PASALONG.FNM (five lines, CR LF: the job's program, the data set,
          the map title or statistics file, the title, the route);
          NAME.DPM, NAME.HDG/.DAT/.ELS on import

Environment:
  VARLEN_LPT1        a file that printer (LPT1:) output is appended to
  VARLEN_SAVE_MAPS   a folder of saved maps, counted after a run
  VARLEN_SHARE       the package's folder (samples) instead of
                     <prefix>/share/varlen
  NO_COLOR           a monochrome screen

Exit status: 0 when the menu is quit or a command succeeded; 1 with a
one-line reason on standard error when a command is refused; 2 for bad
usage or without a terminal; 130 after Ctrl-C.
)";

std::string file_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string base_name(const std::string& path) {
  std::string name = file_part(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::optional<CommandResult> run_command(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  const std::string& first = args[0];
  if (first == "import" || first == "export-csv") {
    // Files are written whole or not at all, so running out of memory
    // leaves nothing half-written behind.
    try {
      return first == "import" ? import(args) : export_csv(args);
    } catch (const std::bad_alloc&) {
      return refused(first + ": not enough memory");
    }
  }
  if (first == "--help" && args.size() == 1) return CommandResult{0, kMenuHelp, ""};
  if (first == "--version" && args.size() == 1)
    return CommandResult{
        0, "varlen (Varlen-Stat) " + std::string(platform::package_version()) + "\n", ""};
  if (args.size() == 1 && !first.empty() && first[0] != '-') return std::nullopt;
  return usage("unknown arguments");
}

}  // namespace menu
