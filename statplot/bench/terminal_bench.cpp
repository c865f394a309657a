// Long output on a real terminal: statplot in a pseudo-terminal runs both
// reports over 32,767 records of 20 fields, from the key that chooses the
// last field to the return prompt. What it shows meanwhile is sampled at
// every arrival of output: how long the terminal went without an update,
// how many record counters and report screens it got, the bytes and the
// time. Not a test: it prints a table.
//
// Usage: statplot_terminal_bench [--statplot BINARY] [--show]
// (--show prints the screen each run ended on)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "package/hand_over.h"
#include "package/names.h"
#include "statplot/bench/bench_data_set.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

namespace keys = testkit::keys;
using Clock = std::chrono::steady_clock;

struct Case {
  const char* name;
  const char* title;
  // Up to the last choice: each key once its screen shows.
  std::vector<std::pair<const char*, std::string_view>> keys_before;
  const char* waiting_text;  // the screen of that last choice
  std::string_view last_key;
};

struct Watch {
  double total_ms = 0;
  double longest_gap_ms = 0;  // between two arrivals of output, after the first
  size_t bytes = 0;
  int arrivals = 0;
  int counters_seen = 0;   // distinct record numbers the counter showed
  int report_screens = 0;  // distinct screens during the output passes
  bool reached = false;
  std::string screen_before, last_screen;
};

Watch watch(const std::string& binary, const std::string& folder, const Case& c) {
  Watch w;
  testkit::PtyScreen term(binary, folder);
  for (const auto& [text, key] : c.keys_before) {
    if (!term.shows(text)) return w;
    term.send(key);
  }
  if (!term.shows(c.waiting_text)) return w;
  w.screen_before = term.screen_text();
  const size_t start_size = term.all_output().size();
  std::set<std::string> counters, screens;
  size_t last_size = start_size;
  const auto start = Clock::now();
  auto last_arrival = start;
  bool first = true;
  term.send(c.last_key);
  w.reached = term.watch_output(
      [&] {
        const size_t size = term.all_output().size();
        if (size != last_size) {
          const auto now = Clock::now();
          if (!first)
            w.longest_gap_ms =
                std::max(w.longest_gap_ms,
                         std::chrono::duration<double, std::milli>(now - last_arrival).count());
          first = false;
          last_arrival = now;
          last_size = size;
          ++w.arrivals;
          const std::string counter_row = term.row(11);
          if (counter_row.find("RECORD #:") != std::string::npos) {
            counters.insert(counter_row);
          } else {
            screens.insert(term.screen_text());
          }
        }
        return term.screen_text().find("Press any key to return to MAIN") != std::string::npos;
      },
      60000);
  w.total_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  w.bytes = term.all_output().size() - start_size;
  w.last_screen = term.screen_text();
  w.counters_seen = static_cast<int>(counters.size());
  w.report_screens = static_cast<int>(screens.size());
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  std::string binary = STATPLOT_BINARY;
  bool show = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--statplot" && i + 1 < argc)
      binary = std::filesystem::absolute(argv[++i]).string();  // runs in another folder
    if (std::string(argv[i]) == "--show") show = true;
  }
  testkit::TempDir folder;
  if (::chdir(folder.path().c_str()) != 0) return 1;
  statplot_bench::write_data_set();
  const Case cases[] = {
      {"one-field report", "HISTOGRAM", {}, "Locate Row[Y] field", keys::kEnter},
      {"scatterplot",
       package::kScatterplotTitle,
       {{"DEFAULT RANGES", keys::kEnter},
        {"Locate Row[Y] field", keys::kEnter},
        {"Locate Column[X] field", keys::kDown}},
       "Locate Column[X] field",
       keys::kEnter},
  };
  std::printf("statplot_terminal_bench: %d records x %d fields, 80 x 25 xterm-256color\n",
              statplot_bench::kRecords, statplot_bench::kFields);
  std::printf("%-18s %9s %11s %9s %9s %9s %9s\n", "report", "ms", "longest gap", "updates",
              "counters", "screens", "bytes");
  int failures = 0;
  for (const Case& c : cases) {
    std::ofstream(package::kHandOverFile, std::ios::binary)
        << package::hand_over_text({"MAIN", "BENCH", "BENCH", c.title, "REPORT.TXT"});
    std::filesystem::remove("REPORT.TXT");
    const Watch w = watch(binary, folder.path(), c);
    if (!w.reached) {
      std::printf("%-18s did not reach the return prompt\n", c.name);
      ++failures;
      continue;
    }
    std::printf("%-18s %9.1f %11.1f %9d %9d %9d %9zu\n", c.name, w.total_ms, w.longest_gap_ms,
                w.arrivals, w.counters_seen, w.report_screens, w.bytes);
    if (show) std::printf("%s\n%s\n", w.screen_before.c_str(), w.last_screen.c_str());
  }
  if (::chdir("/") != 0) return 1;
  return failures == 0 ? 0 : 1;
}
