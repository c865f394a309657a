// statplot's one-field report over data sets of 1,000 to 32,767 records of
// 20 fields, headless, with the route going to a file, and R on the same
// values. Each report runs in a fresh process of its own (this program
// started again), so that its peak memory is that of one report; its CPU
// time is the scheduler's (/proc/PID/schedstat), for the report's work alone
// and for the whole process. R is timed as a user runs it (Rscript, start-up
// included) and for the computation alone (its own loop, warm). Medians of
// --runs N runs (11 unless told). Prints "measure<TAB>figure" lines.
//   statplot_sizes_bench [--runs N]
//   statplot_sizes_bench write RECORDS FOLDER   the data set alone, for a look
//   statplot_sizes_bench run FOLDER      one report, one line of figures
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "platform/headless.h"
#include "statplot/bench/bench_data_set.h"
#include "statplot/statplot.h"

extern char** environ;

namespace {

// The data set, and the chosen field's values (the first field) for R.
void write_folder(int records) {
  statplot_bench::write_data_set(records);
  std::string listing;
  for (int r = 1; r <= records; ++r)
    listing += statplot_bench::number(statplot_bench::value_for(r, 0)) + "\n";
  bench::write_file("values.txt", listing);
  bench::write_file(package::kHandOverFile,
                    package::hand_over_text({"MAIN", "BENCH", "BENCH", "ONE FIELD", "REPORT.TXT"}));
}

// One report in this process: "work_ns peak_kib report_bytes".
int run_report() {
  std::filesystem::remove("REPORT.TXT");  // the route file is appended to
  platform::Headless machine;
  machine.console.push(platform::keys({"Enter", "Enter"}));  // the field, the return prompt
  const long long start = bench::cpu_ns();
  try {
    statplot::run(machine.platform);
  } catch (const platform::ProgramEnded& ended) {
    const long long spent = bench::cpu_ns() - start;
    if (ended.next_program != package::kMainProgram) return 1;
    std::printf("%lld %ld %ju\n", spent, bench::peak_resident_kib(),
                static_cast<uintmax_t>(std::filesystem::file_size("REPORT.TXT")));
    return 0;
  } catch (const platform::ScriptExhausted&) {
  }
  std::fprintf(stderr, "statplot did not reach its hand-off:\n");
  for (const std::string& row : machine.rows()) std::fprintf(stderr, "%s\n", row.c_str());
  return 1;
}

struct Child {
  std::string output;
  double process_ms = 0;  // the whole process: schedstat, or with its children
  bool ok = false;
};

// Runs argv with its standard output read back. With `with_children` the
// CPU time is that of the process and everything it waited for (Rscript
// starts R through a shell script), otherwise the process's schedstat.
Child run_child(const std::vector<std::string>& args, bool with_children) {
  Child child;
  int ends[2];
  if (::pipe(ends) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  char buffer[512];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) child.output.append(buffer, n);
  ::close(ends[0]);
  if (spawned != 0) return child;
  siginfo_t ended{};
  if (!with_children && ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) == 0) {
    child.process_ms = bench::schedstat_ms(pid);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  if (with_children) {
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    child.process_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  }
  child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return child;
}

std::optional<std::string> find_rscript() {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    const std::string candidate = (dir.empty() ? "." : dir) + "/Rscript";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "write") {
    std::filesystem::current_path(argv[3]);
    write_folder(std::atoi(argv[2]));
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "run") {
    std::filesystem::current_path(argv[2]);
    return run_report();
  }
  int runs = 11;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  std::string self(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length <= 0) return 1;
  self.resize(static_cast<size_t>(length));
  const std::optional<std::string> rscript = find_rscript();
  if (!rscript) {
    bench::result("R on the same values",
                  "skipped: Rscript is not installed (apt-get install r-base-core)");
  }
  const int r_runs = std::min(runs, 5);  // R's start-up alone is a tenth of a second
  int status = 0;
  for (const int records : {1000, 4000, 16000, 32767}) {
    bench::FreshFolder folder;
    write_folder(records);
    const std::string where = folder.path().string();
    std::vector<double> work, process, peak;
    double bytes = 0;
    for (int run = 0; run < runs; ++run) {
      const Child child = run_child({self, "run", where}, false);
      long long ns = 0;
      long kib = 0;
      uintmax_t report = 0;
      if (!child.ok ||
          std::sscanf(child.output.c_str(), "%lld %ld %ju", &ns, &kib, &report) != 3) {
        status = 1;
        break;
      }
      work.push_back(static_cast<double>(ns) / 1e6);
      process.push_back(child.process_ms);
      peak.push_back(static_cast<double>(kib));
      bytes = static_cast<double>(report);
    }
    if (work.empty()) {
      bench::result("statplot one-field report, " + std::to_string(records) + " records",
                    "failed");
      continue;
    }
    const double work_ms = bench::median(work);
    const double process_ms = bench::median(process);
    bench::result(
        "statplot one-field report, " + std::to_string(records) + " records x 20 fields, headless",
        bench::format("report %.2f ms CPU, whole process %.2f ms CPU, peak resident %.0f KiB",
                      work_ms, process_ms, bench::median(peak)) +
            bench::format(", report %.0f bytes", bytes));
    if (!rscript) continue;
    const std::string script = ONE_FIELD_R;
    std::vector<double> user_ms;
    for (int run = 0; run < r_runs; ++run) {
      const Child r = run_child({*rscript, script, where + "/values.txt", "once"}, true);
      if (r.ok) user_ms.push_back(r.process_ms);
    }
    const Child loop = run_child({*rscript, script, where + "/values.txt"}, true);
    const double per_computation_ms = loop.ok ? std::atof(loop.output.c_str()) * 1e3 : 0;
    if (user_ms.empty() || !loop.ok) {
      bench::result("R on the same " + std::to_string(records) + " values", "Rscript failed");
      continue;
    }
    const double rscript_ms = bench::median(user_ms);
    bench::result(
        "R as a user runs it on the same " + std::to_string(records) +
            " values (Rscript: start-up, scan, quantile type 2, hist, boxplot.stats, stem)",
        bench::format("%.1f ms CPU; statplot's whole process / Rscript = %.3f", rscript_ms,
                      process_ms / rscript_ms));
    bench::result("R's computation alone on the same " + std::to_string(records) +
                      " values (warm loop of the four)",
                  bench::format("%.2f ms CPU; statplot's report / R = %.2f", per_computation_ms,
                                work_ms / per_computation_ms));
  }
  return status;
}
