// varlen batch against the same work in the headless full-screen run (the
// program's run on the headless console, its hand-over file written, the
// keys scripted; no terminal start-up in either):
//   - a 2-D map of a 50-object matrix, printed to the route, its
//     high-resolution map saved (VARLEN_SAVE_MAPS / --save-maps);
//   - a one-field report of 32,767 records x 20 fields.
// Best and median of the runs, and the ratio batch / full-screen run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "bench/bench_support.h"
#include "menu/jobs.h"
#include "package/names.h"
#include "permap/permap.h"
#include "platform/headless.h"
#include "platform/package.h"
#include "statplot/bench/bench_data_set.h"
#include "statplot/statplot.h"

namespace {

constexpr int kObjects = 50;
constexpr int kVariables = 5;

void write_matrix() {
  std::string dpm = "Fifty objects\r\n" + std::to_string(kObjects) + " " +
                    std::to_string(kVariables) + "\r\n";
  for (int i = 1; i <= kObjects; ++i) dpm += "OBJ" + std::to_string(i) + "\r\n";
  for (int v = 1; v <= kVariables; ++v) dpm += "VAR" + std::to_string(v) + "\r\n";
  for (int i = 1; i <= kObjects; ++i) {
    for (int v = 1; v <= kVariables; ++v) {
      const int value = (i * 37 + v * 11) % 97;
      dpm += std::to_string(1 + value / 10) + "." + std::to_string(value % 10) + " ";
    }
    dpm += "\r\n";
  }
  bench::write_file("BIG.DPM", dpm);
}

struct Timing {
  double best_ms = 1e30, median_ms = 0;
  bool ok = true;
};

template <class Work>
Timing time_runs(int runs, Work&& work) {
  Timing t;
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    std::filesystem::remove("REPORT.TXT");
    std::filesystem::remove_all("maps");
    std::filesystem::create_directory("maps");
    const auto start = std::chrono::steady_clock::now();
    t.ok = work() && t.ok;
    times.push_back(bench::seconds_since(start) * 1000);
  }
  t.median_ms = bench::median(times);
  for (double ms : times) t.best_ms = std::min(t.best_ms, ms);
  return t;
}

// The full-screen program's run, headless: the hand-over file as the menu
// writes it, the keys a user presses; true when it handed back to MAIN.
template <class Run>
bool headless_run(const char* job, const std::string& data_set,
                  const std::vector<std::string_view>& keys, Run run) {
  bench::write_file(package::kHandOverFile,
                    menu::hand_over_text(*menu::find_job(job), data_set, "REPORT.TXT"));
  platform::Headless machine;
  std::vector<platform::ScriptedKey> script;
  for (std::string_view name : keys) {
    const auto one = platform::keys({name});
    script.insert(script.end(), one.begin(), one.end());
  }
  machine.console.push(script);
  try {
    run(machine.platform);
  } catch (const platform::ProgramEnded& ended) {
    return ended.next_program == package::kMainProgram;
  }
  return false;
}

void row(const char* name, const Timing& full, const Timing& batch) {
  std::printf("%-44s %9.2f %9.2f %9.2f %9.2f %7.2f%s\n", name, full.best_ms, full.median_ms,
              batch.best_ms, batch.median_ms, batch.median_ms / full.median_ms,
              full.ok && batch.ok ? "" : "  (a run failed)");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  bench::FreshFolder folder;
  write_matrix();
  statplot_bench::write_data_set();
  const std::string maps = (folder.path() / "maps").string();
  platform::HeadlessPrinter printer;  // the route is a file: nothing is printed

  // Y and X marked, PRINT, END, the offer taken, Y and X marked again,
  // labels, no second map, the return prompt.
  const Timing map_full = time_runs(runs, [&] {
    platform::set_environment_value("VARLEN_SAVE_MAPS", maps);
    const bool ok = headless_run(
        "2-D MAP", "BIG",
        {"Enter", "Down", "Enter", "End", "Right", "Right", "Right", "Enter", "Right", "Right",
         "Right", "Right", "Enter", "Enter", "Enter", "Down", "Enter", "End", "Enter", "Right",
         "Enter", "Enter"},
        permap::run);
    platform::remove_environment_value("VARLEN_SAVE_MAPS");
    return ok && std::filesystem::exists("maps/permap-001.png");
  });
  const Timing map_batch = time_runs(runs, [&] {
    const batch::Outcome outcome = batch::run({"2d-map", "BIG", "--y", "1", "--x", "2", "--print",
                                               "--save-maps", maps, "--route", "REPORT.TXT"},
                                              printer);
    return outcome.status == 0 && std::filesystem::exists("maps/permap-001.png");
  });
  const Timing field_full = time_runs(runs, [&] {
    return headless_run("ONE-FIELD REPORT", "BENCH", {"Enter", "Enter"}, statplot::run);
  });
  const Timing field_batch = time_runs(runs, [&] {
    return batch::run({"one-field", "BENCH", "--field", "1", "--route", "REPORT.TXT"}, printer)
               .status == 0;
  });

  std::printf("batch_bench: varlen batch against the headless full-screen run, %d runs each\n",
              runs);
  std::printf("%-44s %9s %9s %9s %9s %7s\n", "work", "full best", "median", "batch best",
              "median", "ratio");
  row("2-D map, 50 objects, printed, map saved", map_full, map_batch);
  row("one-field report, 32767 records x 20 fields", field_full, field_batch);
  std::printf("(ms; ratio = batch median / full-screen median)\n");
  return map_full.ok && map_batch.ok && field_full.ok && field_batch.ok ? 0 : 1;
}
