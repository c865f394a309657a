// Times statplot's two reports over the largest data set it can read:
// 32,767 records of 20 fields, run headless with the route going to a file,
// against plain passes that read the record file in large blocks and convert
// the chosen fields (1, 2 or all 20). Not a test: it prints a table.
//
// Every case runs in a fresh process of its own (this program started again),
// so that its peak memory is its own and not that of the process that wrote
// the data set. The CPU time is the one the kernel counts for the process
// (/proc/self/schedstat) from just before the work to just after it; each
// figure is the median of N paired runs, the cases taking turns, and each
// ratio the median of the ratios within a turn.
//
// The reports run on the headless console, but with check points that
// answer as the terminal's do: the display is due again 30 ms after it was
// last shown (platform/output_clock.h). The plain headless console answers
// every check point as due, so that a test can press a key at any record;
// it would time a present and a look at the keyboard twice a record, which
// no run on a terminal does.
//
// Usage: statplot_bench [--keep] [--runs N]
//        statplot_bench case NAME FOLDER      one case, one line of figures
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "package/hand_over.h"
#include "package/names.h"
#include "platform/headless.h"
#include "platform/output_clock.h"
#include "bench/bench_support.h"
#include "statplot/bench/bench_data_set.h"
#include "statplot/statplot.h"

extern char** environ;

namespace {

using namespace statplot_bench;

// Read system calls made so far by this process.
long read_calls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") return value;
  }
  return -1;
}

void write_hand_over(const std::string& title) {
  std::ofstream(package::kHandOverFile, std::ios::binary)
      << package::hand_over_text({"MAIN", "BENCH", "BENCH", title, "REPORT.TXT"});
}

std::string fnv_of_report() {
  // FNV-1a of the report, to compare runs byte for byte.
  std::ifstream in("REPORT.TXT", std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  uint64_t hash = 14695981039346656037ull;
  for (const char c : report) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char text[64];
  std::snprintf(text, sizeof text, "report %zu bytes, fnv %016llx", report.size(),
                static_cast<unsigned long long>(hash));
  return text;
}

// The headless console with the terminal's pace of showing long output.
class TerminalPacedConsole : public platform::HeadlessConsole {
 public:
  void present(const platform::TextScreen& screen) override {
    clock_.shown();
    HeadlessConsole::present(screen);
  }
  bool due() override { return clock_.due(); }
  void begin_batch() override { clock_.shown(); }

 private:
  platform::OutputClock clock_;
};

// The report as a user asks for it: the keys of the field choice and the
// return prompt (for the scatterplot the default ranges, fields 1 and 2).
std::string run_statplot(bool scatterplot) {
  TerminalPacedConsole console;
  platform::HeadlessPrinter printer;
  platform::RecordingLauncher launcher;
  platform::Platform platform{console, printer, launcher};
  if (scatterplot) {
    console.push(platform::keys({"Enter", "Enter", "Down", "Enter", "Enter"}));
  } else {
    console.push(platform::keys({"Enter", "Enter"}));
  }
  try {
    statplot::run(platform);
  } catch (const platform::ProgramEnded& ended) {
    return ended.next_program;
  } catch (const platform::ScriptExhausted&) {
  }
  return "did not end";
}

// What any program must do at least: read the record file in large blocks
// and convert the chosen fields' leading numbers.
std::string plain_pass(int fields_used) {
  const int record_length = kFields * kWidth + 2;
  std::FILE* file = std::fopen("BENCH.DAT", "rb");
  if (file == nullptr) return "no file";
  std::vector<char> block(static_cast<size_t>(record_length) * 1024);
  double sum = 0;
  long used = 0;
  for (;;) {
    const size_t got = std::fread(block.data(), 1, block.size(), file);
    for (size_t at = 0; at + static_cast<size_t>(record_length) <= got; at += record_length) {
      for (int f = 0; f < fields_used; ++f) {
        const char* text = block.data() + at + static_cast<size_t>(f * kWidth);
        float value = 0;
        if (std::from_chars(text, text + kWidth, value).ec == std::errc{}) {
          sum += value;
          ++used;
        }
      }
    }
    if (got < block.size()) break;
  }
  std::fclose(file);
  return std::to_string(used) + " values, sum " + number(sum);
}

struct CaseInfo {
  const char* name;   // as given to "case"
  const char* shown;  // in the table
};
constexpr CaseInfo kCases[] = {
    {"one-field", "one-field report"},   {"plain-1", "plain pass, 1 field"},
    {"scatterplot", "scatterplot"},      {"plain-2", "plain pass, 2 fields"},
    {"plain-20", "plain pass, 20 fields"},
};
constexpr int kCaseCount = static_cast<int>(std::size(kCases));

// One case in this process: prints "cpu_ns peak_kib read_calls outcome".
int run_case(std::string_view name) {
  std::string outcome;
  long long start = 0;
  long reads = 0;
  if (name == "one-field" || name == "scatterplot") {
    const bool scatterplot = name == "scatterplot";
    write_hand_over(scatterplot ? package::kScatterplotTitle : "ONE-FIELD BENCHMARK");
    std::filesystem::remove("REPORT.TXT");  // the route file is appended to
    reads = read_calls();
    start = bench::cpu_ns();
    outcome = run_statplot(scatterplot);
    const long long spent = bench::cpu_ns() - start;
    reads = read_calls() - reads;
    outcome += ", " + fnv_of_report();
    start = spent;
  } else if (name.starts_with("plain-")) {
    int fields = 0;
    std::from_chars(name.data() + 6, name.data() + name.size(), fields);
    reads = read_calls();
    start = bench::cpu_ns();
    outcome = plain_pass(fields);
    start = bench::cpu_ns() - start;
    reads = read_calls() - reads;
  } else {
    std::fprintf(stderr, "statplot_bench: no case %.*s\n", static_cast<int>(name.size()),
                 name.data());
    return 2;
  }
  std::printf("%lld %ld %ld %s\n", start, bench::peak_resident_kib(), reads, outcome.c_str());
  return 0;
}

struct Figures {
  double ms = 0;          // the work
  double process_ms = 0;  // the whole process
  long peak = 0;
  long reads = 0;
  std::string outcome;
};

// Starts this program again for one case and reads its line.
bool spawn_case(const char* self, const char* name, const char* folder, Figures& out) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  char* const argv[] = {const_cast<char*>(self), const_cast<char*>("case"),
                        const_cast<char*>(name), const_cast<char*>(folder), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  ::close(pipe_ends[0]);
  if (spawned != 0) return false;
  siginfo_t ended{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) == 0)
    out.process_ms = static_cast<double>(bench::schedstat_ns(pid)) / 1e6;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  long long ns = 0;
  int used = 0;
  if (std::sscanf(text.c_str(), "%lld %ld %ld %n", &ns, &out.peak, &out.reads, &used) < 3)
    return false;
  out.ms = static_cast<double>(ns) / 1e6;
  out.outcome = text.substr(static_cast<size_t>(used));
  while (!out.outcome.empty() && out.outcome.back() == '\n') out.outcome.pop_back();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "case") {
    if (::chdir(argv[3]) != 0) return 2;
    return run_case(argv[2]);
  }
  bool keep = false;  // leaves the folder with the data set and the report for a look
  int runs = 11;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep") keep = true;
    if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  }
  char pattern[] = "/tmp/statplot_bench.XXXXXX";
  const char* folder = ::mkdtemp(pattern);
  if (folder == nullptr || ::chdir(folder) != 0) {
    std::perror("statplot_bench: temporary folder");
    return 1;
  }
  write_data_set();

  std::string self(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length <= 0) return 1;
  self.resize(static_cast<size_t>(length));

  // One turn runs every case once, so that a slower moment of the machine
  // falls on the report and its reference alike.
  std::vector<std::vector<Figures>> turns;
  bool all_ran = true;
  for (int run = 0; run < runs && all_ran; ++run) {
    std::vector<Figures> turn(kCaseCount);
    for (int c = 0; c < kCaseCount; ++c) {
      if (!spawn_case(self.c_str(), kCases[c].name, folder, turn[static_cast<size_t>(c)])) {
        std::fprintf(stderr, "statplot_bench: case %s failed\n", kCases[c].name);
        all_ran = false;
        break;
      }
    }
    if (all_ran) turns.push_back(std::move(turn));
  }
  if (turns.empty()) return 1;

  const auto median_of = [&](auto&& figure) {
    std::vector<double> values;
    for (const auto& turn : turns) values.push_back(figure(turn));
    return bench::median(values);
  };
  const auto ms_of = [&](int c) {
    return median_of([c](const std::vector<Figures>& t) { return t[c].ms; });
  };
  std::printf(
      "statplot_bench: %d records x %d fields, each case in a fresh process, CPU time of its "
      "work, median of %zu turns;\nthe reports on the headless console with the terminal's "
      "check points (display due every 30 ms)\n",
      kRecords, kFields, turns.size());
  std::printf("%-24s %8s %10s %10s %9s %6s  %s\n", "case", "ms", "ns/record", "process ms",
              "peak KiB", "reads", "outcome");
  for (int c = 0; c < kCaseCount; ++c) {
    const Figures& last = turns.back()[static_cast<size_t>(c)];
    const double ms = ms_of(c);
    const double process_ms =
        median_of([c](const std::vector<Figures>& t) { return t[c].process_ms; });
    const double peak = median_of([c](const std::vector<Figures>& t) { return t[c].peak; });
    std::printf("%-24s %8.3f %10.1f %10.2f %9.0f %6ld  %s\n", kCases[c].shown, ms,
                ms * 1e6 / kRecords, process_ms, peak, last.reads, last.outcome.c_str());
  }
  struct Ratio {
    const char* shown;
    int report, reference;
    const char* goal;
  };
  const Ratio ratios[] = {
      {"one-field / plain pass, 1 field", 0, 1, "  (goal 2.00)"},
      {"one-field / plain pass, 20 fields", 0, 4, ""},
      {"scatterplot / plain pass, 2 fields", 2, 3, "  (goal 1.50)"},
      {"scatterplot / plain pass, 20 fields", 2, 4, ""},
  };
  std::printf("%-36s %8s\n", "ratio (median of the turns)", "x");
  for (const Ratio& r : ratios) {
    const double ratio = median_of([&r](const std::vector<Figures>& t) {
      return t[r.report].ms / t[r.reference].ms;
    });
    std::printf("%-36s %8.2f%s\n", r.shown, ratio, r.goal);
  }

  if (keep) {
    std::printf("kept %s\n", folder);
  } else if (::chdir("/") == 0) {
    std::filesystem::remove_all(folder);
  }
  bool ended = all_ran;
  for (const auto& turn : turns) {
    ended = ended && turn[0].outcome.starts_with(package::kMainProgram) &&
            turn[2].outcome.starts_with(package::kMainProgram);
  }
  return ended ? 0 : 1;
}
