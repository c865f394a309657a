#include "menu/command_line.h"

#include <new>

#include "package/export_file.h"
#include "menu/import.h"
#include "menu/names_shown.h"
#include "menu/user_guide.h"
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
              " [--delimiter comma|semicolon|tab] [--decimal point|comma] [--force]"
              " | export-csv NAME.DPM [OUT.csv] [--force] | batch JOB NAME [OPTIONS] (varlen batch --help)"
              " | -h | --help | --version\n"};
}

std::string read_input(const std::string& path) {
  try {
    return platform::read_file_at(path);
  } catch (const platform::Failure& failure) {
    throw ImportError("cannot read " + path + ": " + platform::failure_words(failure.code()));
  }
}

// The message adds the current directory because the name alone does not show where the write was
// tried.
void write_output(const std::string& name, const std::string& bytes) {
  try {
    platform::replace_file(name, bytes);
  } catch (const platform::Failure& failure) {
    throw ImportError("cannot write " + name + " in " + platform::current_directory() + ": " +
                      platform::failure_words(failure.code()));
  }
}

// "A, B and C".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// The name an output takes: a file here whose name differs only in case is
// the one replaced, so that no second file that the programs could take for
// it appears beside it.
std::string output_name(const std::string& name) {
  return platform::file_exists(name) ? platform::find_file(name) : name;
}

// Refuses to write over the input, and over files already here unless
// `force`. `outputs` are names in the current directory, as output_name
// gives them.
void check_outputs(const std::string& input, const std::vector<std::string>& outputs, bool force) {
  std::vector<std::string> here;
  for (const auto& name : outputs) {
    if (platform::same_file(input, name))
      throw ImportError(input + " is " + name + " itself: the import would replace its own input");
    if (platform::file_exists(name)) here.push_back(name);
  }
  if (!here.empty() && !force)
    throw ImportError(listed(here) + (here.size() == 1 ? " is" : " are") +
                      " here already; give --force to replace " +
                      (here.size() == 1 ? "it" : "them"));
}

struct DialectWords {
  const char* word;
  char mark;
};
constexpr DialectWords kDelimiters[] = {{"comma", ','}, {"semicolon", ';'}, {"tab", '\t'}};
constexpr DialectWords kDecimals[] = {{"point", '.'}, {"comma", ','}};

template <size_t N>
std::optional<char> mark_named(const DialectWords (&words)[N], const std::string& word) {
  for (const auto& w : words) {
    if (word == w.word) return w.mark;
  }
  return std::nullopt;
}

CommandResult import(const std::vector<std::string>& args) {
  std::string kind, input, name, title;
  bool has_title = false, force = false;
  CsvDialect dialect;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--matrix" || a == "--dataset") {
      if (!kind.empty()) return usage("give --matrix or --dataset once");
      kind = a;
    } else if (a == "--title") {
      if (i + 1 >= args.size()) return usage("--title needs a text");
      title = args[++i];
      has_title = true;
    } else if (a == "--delimiter") {
      if (i + 1 >= args.size() || !(dialect.delimiter = mark_named(kDelimiters, args[i + 1])))
        return usage("--delimiter takes comma, semicolon or tab");
      ++i;
    } else if (a == "--decimal") {
      if (i + 1 >= args.size() || !(dialect.decimal = mark_named(kDecimals, args[i + 1])))
        return usage("--decimal takes point or comma");
      ++i;
    } else if (a == "--force") {
      force = true;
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
      std::string dpm;
      try {
        dpm = matrix_from_csv(csv, has_title ? title : file_part(input), dialect);
      } catch (const ImportError& error) {
        throw ImportError(input + ": " + error.what());
      }
      const std::string out = output_name(name + ".DPM");
      check_outputs(input, {out}, force);
      write_output(out, dpm);
      return {0, out + " written\n" + stand_in_line_of_matrix(dpm), ""};
    }
    ImportedDataSet imported;
    try {
      imported = import_data_set(csv, dialect);
    } catch (const ImportError& error) {
      throw ImportError(input + ": " + error.what());
    }
    // A data set here under another case of its name is the one replaced.
    std::string stem = name;
    for (const char* ext : {".HDG", ".DAT", ".ELS"}) {
      if (const std::string found = output_name(name + ext); found != name + ext) {
        stem = found.substr(0, found.size() - 4);
        break;
      }
    }
    check_outputs(
        input, {output_name(stem + ".HDG"), output_name(stem + ".DAT"), output_name(stem + ".ELS")},
        force);
    statplot::write_data_set(stem, imported.files);
    std::string said = stem + ".HDG, " + stem + ".DAT and " + stem + ".ELS written\n" +
                       stand_in_line_of_data_set(imported.files);
    for (const auto& note : imported.notes) said += note + "\n";
    return {0, said, ""};
  } catch (const ImportError& error) {
    return refused(error.what());
  } catch (const platform::Failure& failure) {
    return refused("cannot write " + name + ".* in " + platform::current_directory() + ": " +
                   platform::failure_words(failure.code()));
  }
}

CommandResult export_csv(const std::vector<std::string>& args) {
  std::vector<std::string> paths;
  bool force = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--force") {
      force = true;
    } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
      return usage("unknown option " + args[i]);
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.empty() || paths.size() > 2) return usage("export-csv needs NAME.DPM [OUT.csv]");
  const std::string& matrix = paths[0];
  const std::string out = paths.size() == 2 ? paths[1] : base_name(matrix) + ".csv";
  try {
    std::string csv;
    const std::string dpm = read_input(matrix);
    try {
      csv = csv_from_matrix(dpm,
                            package::is_export_file(matrix) ? MatrixFile::kExport : MatrixFile::kDataMatrix);
    } catch (const ImportError& error) {
      throw ImportError(matrix + ": " + error.what());
    }
    if (platform::same_file(matrix, out))
      throw ImportError(out + " is the matrix " + matrix +
                        " itself: name another file for the CSV");
    if (platform::path_exists(out) && !force)
      throw ImportError(out + " is there already; give --force to replace it");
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

const std::string kMenuHelp = platform::help_text(user_guide());

std::string file_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A leading dot does not start an extension: .csv stays whole, while a.b.csv becomes a.b.
std::string base_name(const std::string& path) {
  std::string name = file_part(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::optional<CommandResult> run_command(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  const std::string& first = args[0];
  if ((first == "import" || first == "export-csv") && args.size() == 2 &&
      (args[1] == "--help" || args[1] == "-h"))
    return CommandResult{0, kMenuHelp, ""};  // the help names both commands' options
  if (first == "import" || first == "export-csv") {
    // Files are written whole or not at all, so running out of memory
    // leaves nothing half-written behind.
    try {
      return first == "import" ? import(args) : export_csv(args);
    } catch (const std::bad_alloc&) {
      return refused(first + ": not enough memory");
    }
  }
  const bool asks_help = first == "--help" || first == "-h";
  if ((asks_help || first == "--version") && args.size() > 1)
    return usage("unexpected argument " + args[1] + " after " + first);
  if (asks_help) return CommandResult{0, kMenuHelp, ""};
  if (first == "--version")
    return CommandResult{
        0, "varlen (Varlen-Stat) " + std::string(platform::package_version()) + "\n", ""};
  if (first.empty()) return usage("an empty argument where the folder goes");
  if (first[0] == '-') return usage("unknown option " + first);
  if (args.size() == 1) return std::nullopt;
  return usage("unexpected argument " + args[1] + " after the folder " + first);
}

}  // namespace menu
