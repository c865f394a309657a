#include "batch/batch.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/advise.h"
#include "batch/choices.h"
#include "menu/jobs.h"
#include "package/data_matrix_file.h"
#include "permap/permap.h"
#include "platform/failure_text.h"
#include "platform/files.h"
#include "platform/hand_over_lock.h"
#include "platform/headless.h"
#include "platform/package.h"
#include "platform/saved_maps.h"
#include "platform/scratch_file.h"
#include "statplot/data_set.h"
#include "statplot/statplot.h"
#include "toolkit/run_end.h"

namespace batch {

const char* const kHelp = R"(Usage: varlen batch JOB NAME [OPTIONS]
       varlen batch advise --answers yes,no,... [--kb FILE]

Runs a job of the menu without the full screen: no terminal is needed. The
report is the one the full-screen program appends to its route file for the
same choices, byte for byte (CR LF line ends, the same number forms).

Jobs, on the data set NAME in the current folder:
  2d-map NAME --y VAR --x VAR [--rotate DEGREES] [--zoom YFACTOR,XFACTOR]
         [--undo] [--print] ...
      the labelled 2-D map; the map operations run in the order given, as
      chosen in the map menu; --print appends the map to the route as PRINT
      does.
  3d-map NAME --y VAR --x VAR --z VAR --objects OBJ,OBJ,...
      the labelled 3-D map of up to ten objects.
  export NAME --variables VAR,... --objects OBJ,...
      writes zzzzzzzz.dpm as the export for VIZO does (up to nine variables
      and ten objects), and starts nothing.
  one-field NAME --field FIELD
      the one-field report of a data set (histogram, box plot, stem and leaf).
  scatter NAME --y FIELD --x FIELD [--y-range MAX,MIN --x-range MAX,MIN]
      the scatterplot; without the ranges, the default ranges.
  advise --answers yes,no,...
      a consultation of the advisor's knowledge base (VARLEN.DBA here, else
      the installed one; --kb FILE names another), the answers taken in the
      order the questions come: each question with its answer, then the
      recommendation or the "sorry" ending, then why the last question was
      asked. Too few answers: the first unanswered question, exit 3.

Variables, objects and fields are named as in the data (without regard to
case) or by their 1-based number; in a list, a name that holds a comma goes
in double quotes ("Golf, GTI",POLO). The maps take their variables in the
data's order, as the pick list does: --y before --x before --z. Objects and
export variables are taken in the data's order.

Options:
  --folder DIR      the data set's folder (default: the current one)
  --route FILE      where the report goes, appended to (default "-", the
                    standard output); LPT1: is the printer, as in the menu
                    (VARLEN_LPT1, else lp or lpr); not a data file of the
                    package (.DPM .HDG .DAT .ELS, PASALONG.FNM, VARLEN.DBA)
  --save-maps DIR   2d-map, 3d-map: save the high-resolution maps (with
                    labels, EGA geometry) in DIR as VARLEN_SAVE_MAPS does;
                    a 3-D job saves the 2-D map of --y, --x first, as the
                    high-resolution stage always starts with it
  -h, --help        this help

Exit status: 0 done; 1 the run failed (the error screen's code, words and
cause as one line on standard error) or a choice was refused (named); 2 bad
usage; 3 the advisor asked a question that has no answer.
)";

namespace {

Outcome usage(const std::string& problem) {
  return {2, "", "varlen batch: " + problem + " (varlen batch --help lists the jobs)\n"};
}

Outcome refused(const std::string& reason) {
  return {1, "", "varlen batch: " + reason + "\n"};
}

// The error screen's words as one line: "COMPUTATION ERROR 11" from
// "COMPUTATION ERROR # 11" or "COMPUTATION ERROR!!  11".
std::string plain_words(const std::string& words) {
  std::string text;
  for (char c : words) {
    if (c == '#' || c == '!') c = ' ';
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string error_line(const toolkit::RunEnd& end) {
  std::string line = plain_words(end.words);
  if (end.code != 0) {
    const std::string words = platform::failure_words(static_cast<int16_t>(end.code));
    if (!words.empty() && end.cause.find(words) == std::string::npos) line += ": " + words;
  }
  if (!end.cause.empty()) line += ": " + end.cause;
  return line;
}

namespace {

// The current directory for the object's life.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) : before_(platform::current_directory()) {
    if (!folder.empty()) platform::enter_directory(folder);
  }
  ~InFolder() {
    try {
      platform::enter_directory(before_);
    } catch (const platform::Failure&) {
    }
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::string before_;
};

// An environment variable set (or unset) for the object's life.
class EnvironmentFor {
 public:
  EnvironmentFor(const std::string& name, const std::optional<std::string>& value)
      : name_(name), before_(platform::environment_value(name)) {
    put(value);
  }
  ~EnvironmentFor() { put(before_); }
  EnvironmentFor(const EnvironmentFor&) = delete;
  EnvironmentFor& operator=(const EnvironmentFor&) = delete;

 private:
  void put(const std::optional<std::string>& value) {
    if (value) {
      platform::set_environment_value(name_, *value);
    } else {
      platform::remove_environment_value(name_);
    }
  }
  std::string name_;
  std::optional<std::string> before_;
};

// The hand-over given in memory for the object's life.
class HandOverGiven {
 public:
  explicit HandOverGiven(std::string text) { platform::set_hand_over_text(std::move(text)); }
  ~HandOverGiven() { platform::set_hand_over_text(std::nullopt); }
  HandOverGiven(const HandOverGiven&) = delete;
  HandOverGiven& operator=(const HandOverGiven&) = delete;
};

// The hand-off ends the run; a batch run starts nothing after it. The
// export's listing of VIZO.EXE finds it, since nothing is to start it.
class BatchLauncher : public platform::Launcher {
 public:
  [[noreturn]] void exec(const std::string& program) override {
    throw platform::ProgramEnded{program};
  }
  std::optional<std::string> locate(const std::string& program) override { return program; }
};

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return platform::current_directory() + "/" + path;
}

// The text of a route file that a failed run left: its whole lines.
std::string whole_lines(std::string bytes) {
  const size_t end = bytes.rfind("\r\n");
  bytes.resize(end == std::string::npos ? 0 : end + 2);
  return bytes;
}

// What the job's run needs of the data: the names that choices are made from.
struct Names {
  std::vector<std::string> variables, objects, fields;
};

// The keys of the run for the choices; a refusal names what is wrong.
struct Plan {
  std::vector<platform::ScriptedKey> keys;
  std::string refusal;
  int saved_maps = 0;  // maps the run saves
};

Plan plan_for(const Options& options, const Names& names) {
  Plan plan;
  try {
    plan.keys = key_script(options, names.variables, names.objects, names.fields);
    plan.saved_maps = options.save_maps.empty() ? 0 : (options.job == Job::kThreeDMap ? 2 : 1);
  } catch (const ChoiceError& error) {
    plan.refusal = error.what();
  }
  return plan;
}

// The names the job chooses from, read as the program reads them; nothing
// when they cannot be read (the run then fails as the full-screen one does,
// before any choice, and says why).
std::optional<Names> read_names(const Options& options) {
  Names names;
  try {
    if (is_map_job(options.job)) {
      const package::MatrixData data =
          package::read_data_matrix(platform::read_text_file(options.data_set + ".DPM"));
      names.variables = data.variables;
      names.objects = data.objects;
    } else {
      const statplot::FieldList fields =
          statplot::read_heading(platform::read_text_file(options.data_set + ".HDG"));
      names.fields = fields.headings;
    }
  } catch (const platform::Failure&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return names;
}

const char* menu_label(Job job) {
  switch (job) {
    case Job::kTwoDMap: return "2-D MAP";
    case Job::kThreeDMap: return "3-D MAP";
    case Job::kExport: return "EXPORT FOR VIZO";
    case Job::kOneField: return "ONE-FIELD REPORT";
    case Job::kScatter: return "SCATTERPLOT";
    case Job::kAdvise: return "ADVISOR";
  }
  return "";
}

// Appends `bytes` to the route: the standard output's text, or the file.
// False with `problem` set when the file cannot take them (it then keeps
// its whole lines).
bool deliver(const std::string& route, const std::string& bytes, Outcome& outcome,
             std::string& problem) {
  if (route == "-") {
    outcome.output += bytes;
    return true;
  }
  try {
    platform::OutputFile file =
        platform::OutputFile::at_path(route, platform::OutputFile::Mode::kAppend);
    file.write(bytes);
    file.close();
  } catch (const platform::Failure& failure) {
    problem = "cannot append the report to " + route + ": " +
              platform::failure_words(failure.code());
    return false;
  }
  return true;
}

// The data set as the folder names it (as the menu lists it), so that the
// report names it as the full-screen run's does whatever case it was given in.
std::string as_the_folder_names_it(const std::string& name, Job job) {
  const std::string extension = is_map_job(job) ? ".DPM" : ".HDG";
  if (!platform::file_exists(name + extension)) return name;
  const std::string found = platform::find_file(name + extension);
  return found.substr(0, found.size() - extension.size());
}

Outcome run_program_job(const Options& given, platform::Printer& printer) {
  Options options = given;
  // LPT1: is the printer, as in the menu: the program prints the report
  // itself, as its full-screen run does.
  const bool to_printer = options.route == menu::kPrinterRoute;
  const std::string route =
      options.route == "-" || to_printer ? options.route : absolute(options.route);
  const std::string maps = absolute(options.save_maps);
  InFolder folder(options.folder);
  options.data_set = as_the_folder_names_it(options.data_set, options.job);

  const std::optional<Names> names = read_names(options);
  Plan plan;
  if (names) {
    plan = plan_for(options, *names);
    if (!plan.refusal.empty()) return refused(plan.refusal);
  } else {
    // The run fails at its start; the return prompt takes a key.
    plan.keys = {{platform::Key::character(platform::keycode::kEnter)}};
  }
  long maps_before = 0;
  if (!maps.empty()) {
    maps_before = platform::count_saved_maps(maps);
    if (maps_before < 0) return refused("cannot read the folder " + options.save_maps);
  }

  std::optional<platform::ScratchFile> scratch;
  try {
    scratch.emplace("varlen-batch-route");
  } catch (const platform::Failure& failure) {
    return refused("cannot write in " + platform::current_directory() + ": " +
                   platform::failure_words(failure.code()));
  }
  const menu::Job* job = menu::find_job(menu_label(options.job));
  HandOverGiven hand_over(menu::hand_over_text(
      *job, options.data_set, to_printer ? std::string(menu::kPrinterRoute) : scratch->name()));
  EnvironmentFor save_maps(platform::kSaveMapsVariable,
                           maps.empty() ? std::nullopt : std::optional<std::string>(maps));
  // Nothing a run before left is taken for this run's ending.
  toolkit::take_how_the_run_ended();

  platform::Headless machine;
  BatchLauncher launcher;
  platform::Platform platform(machine.console, printer, launcher);
  machine.console.set_display("ega");
  machine.console.push(plan.keys);
  std::string ended_with;
  try {
    if (is_map_job(options.job)) {
      permap::run(platform);
    } else {
      statplot::run(platform);
    }
  } catch (const platform::ProgramEnded& ended) {
    ended_with = ended.next_program;
  } catch (const platform::ScriptExhausted&) {
    return refused("the run asked for more than the choices given (a fault of varlen batch)");
  }
  const std::optional<toolkit::RunEnd> failure = toolkit::take_how_the_run_ended();

  Outcome outcome;
  std::string report;
  try {
    report = platform::read_file_at(scratch->name());
  } catch (const platform::Failure& read_failure) {
    return refused("cannot read the report back: " + platform::failure_words(read_failure.code()));
  }
  if (failure) report = whole_lines(std::move(report));
  std::string problem;
  const bool delivered = to_printer || deliver(route, report, outcome, problem);
  if (failure) {
    outcome.status = 1;
    outcome.error = error_line(*failure) + "\n";
    return outcome;
  }
  if (!delivered) {
    outcome.status = 1;
    outcome.error = "varlen batch: " + problem + "\n";
    return outcome;
  }
  if (!maps.empty()) {
    const long saved = platform::count_saved_maps(maps) - maps_before;
    if (saved < plan.saved_maps) {
      outcome.status = 1;
      outcome.error = "varlen batch: " + std::to_string(plan.saved_maps - saved) + " of " +
                      std::to_string(plan.saved_maps) + " maps could not be saved in " +
                      options.save_maps + "\n";
    }
  }
  return outcome;
}

}  // namespace

Outcome run(const std::vector<std::string>& args, platform::Printer& printer) {
  if (args.empty()) return usage("a job is needed");
  if (args[0] == "--help" || args[0] == "-h") {
    if (args.size() > 1) return usage("unexpected argument " + args[1] + " after " + args[0]);
    return {0, kHelp, ""};
  }
  Options options;
  if (const std::string problem = parse_options(args, options); !problem.empty())
    return usage(problem);
  try {
    if (options.job == Job::kAdvise) return advise(options);
    return run_program_job(options, printer);
  } catch (const std::bad_alloc&) {
    return refused("not enough memory");
  } catch (const platform::Failure& failure) {
    return refused(platform::failure_words(failure.code()) +
                   (failure.detail().empty() ? "" : ": " + failure.detail()));
  }
}

int main(const std::vector<std::string>& args, platform::Printer& printer) {
  const Outcome outcome = run(args, printer);
  if (!platform::write_standard_output(outcome.output)) {
    std::fputs("varlen batch: cannot write to the standard output\n", stderr);
    return 1;
  }
  std::fputs(outcome.error.c_str(), stderr);
  return outcome.status;
}

}  // namespace batch
