// Start-up to the first full screen: each program started in a
// pseudo-terminal until its first screen is complete, set against a
// trivial ncursesw program that draws a full screen (startup_reference),
// started just before it: 21 such pairs a program, all on the one CPU the
// bench starts on. The figure is the CPU time the process had used
// (/proc/PID/schedstat) when its screen was complete, with its peak
// resident size then.
//
// Usage: startup_bench [--programs FOLDER]
// (FOLDER: permap, statplot, varlenex, varlen and vizo of another build)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "bench/bench_support.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "testing/one_cpu.h"
#include "testing/pty_screen.h"

namespace {

struct Program {
  const char* name;
  std::string binary;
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

// What a start took: CPU ms and peak resident KiB of the process when its
// first screen was complete; negative when it never was.
struct Start {
  double cpu_ms = -1;
  long peak_kib = 0;
  size_t bytes = 0;
};

double cpu_ms_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = -1;
  in >> nanoseconds;
  return nanoseconds / 1e6;
}

long peak_kib_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

Start start(const Program& program, const std::string& folder) {
  testkit::PtyScreen screen(program.binary, folder);
  Start out;
  // Looked at after each read, not once the output is quiet: the time is
  // that of the first full screen.
  if (!screen.watch_output([&] { return program.full(screen); }, 10000)) {
    std::fprintf(stderr, "%s: no full screen within 10 s:\n%s\n", program.name,
                 screen.screen_text().c_str());
    return out;
  }
  out.cpu_ms = cpu_ms_of(screen.pid());
  out.peak_kib = peak_kib_of(screen.pid());
  out.bytes = screen.all_output().size();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const Program reference{"reference", STARTUP_REFERENCE_BINARY, [] {},
                          [](const testkit::PtyScreen& s) {
                            return any_row_has(s, "REFERENCE SCREEN") &&
                                   s.row(24).find("END OF THE REFERENCE SCREEN") !=
                                       std::string::npos &&
                                   s.row(23).find("23") != std::string::npos;
                          }};
  std::vector<Program> programs = {
      {"permap", PERMAP_BINARY,
       [] {
         bench::write_file("CARS.DPM", data_file("permap/CARS.DPM"));
         bench::write_file(package::kHandOverFile,
                           package::hand_over_text(
                               {"MAP", "CARS", package::kTwoDMapTitle, "X", "ROUTE.TXT"}));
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
                           package::hand_over_text(
                               {"STAT", "NILE", "NILE", "FIELD REPORT", "REPORT.TXT"}));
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
      // The menu in a folder of one matrix: its lists and its key line.
      {"varlen", VARLEN_BINARY,
       [] { bench::write_file("CARS.DPM", data_file("permap/CARS.DPM")); },
       [](const testkit::PtyScreen& s) {
         return any_row_has(s, "PACKAGE MENU") && any_row_has(s, "CARS") &&
                s.row(23).find("F10:Quit") != std::string::npos;
       }},
      // vizo on an export of the cars: its table, chart and key line.
      {"vizo", VIZO_BINARY,
       [] { bench::write_file(package::kExportFile, data_file("permap/CARS.DPM")); },
       [](const testkit::PtyScreen& s) {
         return s.row(0).find("VIZO") != std::string::npos && any_row_has(s, "PROFILES") &&
                s.row(23).find("q:End") != std::string::npos;
       }},
  };
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) != "--programs") continue;
    const std::filesystem::path folder = std::filesystem::absolute(argv[i + 1]);
    for (Program& program : programs)
      program.binary = (folder / std::filesystem::path(program.binary).filename()).string();
  }
  constexpr int kPairs = 21;
  const testkit::PinnedToOneCpu one_cpu;
  bench::result("start-up to first full screen",
                "CPU ms (schedstat), median of 21 pairs with the reference started just before, "
                "one CPU");
  for (const Program& program : programs) {
    bench::FreshFolder folder;
    program.set_up();
    std::vector<double> own, base, ratios;
    Start last, last_reference;
    for (int pair = 0; pair < kPairs; ++pair) {
      last_reference = start(reference, folder.path().string());
      last = start(program, folder.path().string());
      if (last.cpu_ms < 0 || last_reference.cpu_ms <= 0) return 1;
      own.push_back(last.cpu_ms);
      base.push_back(last_reference.cpu_ms);
      ratios.push_back(last.cpu_ms / last_reference.cpu_ms);
    }
    bench::result(std::string(program.name) + " start-up to first full screen",
                  bench::format("%.2f ms CPU; ncursesw reference %.2f ms; ratio %.2f",
                                bench::median(own), bench::median(base), bench::median(ratios)) +
                      ", peak resident " + std::to_string(last.peak_kib) + " KiB (reference " +
                      std::to_string(last_reference.peak_kib) + " KiB), " +
                      std::to_string(last.bytes) + " bytes");
  }
  return 0;
}
