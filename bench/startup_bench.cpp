// Start-up to the first full screen: each program started in a
// pseudo-terminal until its first screen is complete, ten times.
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

#include "bench/bench_support.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "testing/pty_screen.h"

namespace {

struct Program {
  const char* name;
  const char* binary;
  std::function<void()> set_up;  // files in the current folder
  std::function<bool(const testkit::PtyScreen&)> full;
};

bool any_row_has(const testkit::PtyScreen& s, const char* text) {
  for (const std::string& row : s.rows())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

std::string data_file(const std::string& name) {
  std::ifstream in(std::string(DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main() {
  const Program programs[] = {
      {"permap", PERMAP_BINARY,
       [] {
         bench::write_file("CARS.DPM", data_file("permap/CARS.DPM"));
         bench::write_file(package::kHandOverFile, package::hand_over_text({"MAP", "CARS", package::kTwoDMapTitle, "X", "ROUTE.TXT"}));
       },
       // The pick list with its last variable and its bottom edge.
       [](const testkit::PtyScreen& s) {
         return any_row_has(s, "Select 2 VARIABLES.") && any_row_has(s, "RELIAB") &&
                s.row(11).find("└") != std::string::npos;
       }},
      {"statplot", STATPLOT_BINARY,
       [] {
         for (const char* ext : {".HDG", ".DAT", ".ELS"})
           bench::write_file(std::string("NILE") + ext,
                             data_file(std::string("statplot/NILE") + ext));
         bench::write_file(package::kHandOverFile,
                           package::hand_over_text({"STAT", "NILE", "NILE", "FIELD REPORT", "REPORT.TXT"}));
       },
       [](const testkit::PtyScreen& s) {
         return any_row_has(s, "Locate Row[Y] field") && any_row_has(s, "volume") &&
                s.row(6).find("└") != std::string::npos;
       }},
      {"varlenex", VARLENEX_BINARY, [] {},
       [](const testkit::PtyScreen& s) {
         return any_row_has(s, "Exit from VARLENEX") &&
                any_row_has(s, "Select option with arrow key") &&
                s.row(23).find("└") != std::string::npos;
       }},
  };
  constexpr int kRuns = 10;
  for (const Program& program : programs) {
    bench::FreshFolder folder;
    program.set_up();
    std::vector<double> times;
    size_t bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
      const auto start = std::chrono::steady_clock::now();
      testkit::PtyScreen screen(program.binary, folder.path().string());
      // Looked at after each read, not once the output is quiet: the time
      // is that of the first full screen.
      if (!screen.watch_output([&] { return program.full(screen); }, 10000)) {
        std::fprintf(stderr, "%s: no full screen within 10 s:\n%s\n", program.name,
                     screen.screen_text().c_str());
        return 1;
      }
      times.push_back(bench::seconds_since(start) * 1000);
      bytes = screen.all_output().size();
    }
    bench::result(
        std::string(program.name) + " start-up to first full screen",
        bench::format("median %.1f ms, best %.1f ms, %.0f bytes", bench::median(times),
                      *std::min_element(times.begin(), times.end()), static_cast<double>(bytes)));
  }
  return 0;
}
