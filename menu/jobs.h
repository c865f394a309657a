#pragma once
// What the menu offers and hands over, as data: the jobs, the hand-over file
// of a job, the record of a run kept across the programs' hand-offs, and the
// lines that tell what a run left. Pure.
#include <optional>
#include <string>
#include <vector>

#include "package/names.h"
#include "toolkit/run_end.h"

namespace menu {

// What the user chooses for a job: nothing, a .DPM matrix or a data set.
enum class DataKind { kNone, kMatrix, kDataSet };

// What the job's hand-over file carries in items 3 and 4.
enum class HandOverLayout {
  kNone,       // no hand-over file is written
  kMapTitle,   // item 3 the job's title (permap's map title), item 4 empty
  kStatistics  // item 3 the data set (its statistics file), item 4 the job's title
};

// How the menu comes back after the job's program.
enum class Comeback {
  kHandsBack,  // the program hands off to MAIN.EXE itself
  kAsChild     // the program runs as the menu's child; the menu starts again after it
};

struct Job {
  const char* label;    // as the menu lists it
  const char* program;  // "permap", "statplot", "varlenex"
  DataKind data;
  const char* title;  // the map title (permap) or the title (statplot)
  HandOverLayout hand_over;
  Comeback comeback;
};

// 2-D map, 3-D map, export for VIZO, one-field report, scatterplot, advisor.
const std::vector<Job>& jobs();
const Job* find_job(const std::string& label);

using package::kExportFile;
using package::kHandOverFile;
inline constexpr const char* kDefaultRoute = "REPORT.TXT";
inline constexpr const char* kPrinterRoute = "LPT1:";

// PASALONG.FNM for `job` on data set `name` (without extension), five items
// and CR LF (package::hand_over_text) in the job's hand-over layout: the
// program's name, the data set, the map title or the
// statistics file, the title (statplot) or nothing (permap), the route.
// An item with a comma is written in double quotes.
std::string hand_over_text(const Job& job, const std::string& name, const std::string& route);

// The route item of a hand-over file, when it has five items.
std::optional<std::string> route_of_hand_over(const std::string& bytes);

// A route the programs can append to: LPT1:, or a file name in the current
// directory without a comma or a double quote. Empty when it is fine,
// otherwise why not.
std::string route_problem(const std::string& route);

// A data set name the hand-over file can carry (no double quote, no line end).
bool can_hand_over(const std::string& name);

// What the menu knew when it started a program, kept in the environment
// until the program hands back.
struct RunRecord {
  std::string job;       // the job's label
  std::string data_set;  // the data set name, "" for the advisor
  std::string route;
  long route_lines = -1;       // lines of the route file before; -1 when there was none
  long long export_stamp = 0;  // modification time of the export file before, 0 if none
  long saved_maps = -1;        // saved maps in VARLEN_SAVE_MAPS before; -1 when it is not set
  long long started = 0;       // the time the run started (ns)
};
std::string encode_run_record(const RunRecord& record);
std::optional<RunRecord> decode_run_record(const std::string& text);
inline constexpr const char* kRunRecordVariable = "VARLEN_MENU_RUN";

// What was found when the menu came back.
struct AfterRun {
  long route_lines = -1;  // -1: no route file
  bool export_written = false;
  int export_objects = 0, export_variables = 0;
  long saved_maps = -1;
  std::string saved_maps_folder;
  std::vector<std::string> other_files;  // written during the run, besides the above
  // The failure the run ended on, as the program that handed back told it.
  std::optional<toolkit::RunEnd> failure;
};

// The lines the menu shows about the run: the failure it ended on first
// (the one line the menu shows in its error colour), then the job, the
// route file's growth, the saved maps, the export and other files written.
std::vector<std::string> run_report(const RunRecord& record, const AfterRun& after);

// Lines in a file's bytes: line ends, and a last line without one.
long count_lines(const std::string& bytes);

}  // namespace menu
