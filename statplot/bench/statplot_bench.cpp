// Times statplot's two reports over the largest data set it can read:
// 32,767 records of 20 fields, run headless in a fresh folder with the
// route going to a file, against a plain pass that reads the record file
// and converts the same fields. Not a test: it prints a table (best of
// several runs, read calls counted from /proc/self/io) and peak memory.
//
// Usage: statplot_bench [--keep] [--runs N]
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "package/hand_over.h"
#include "package/names.h"
#include "platform/headless.h"
#include "statplot/bench/bench_data_set.h"
#include "statplot/statplot.h"

namespace {

using namespace statplot_bench;

void write_hand_over(const std::string& title) {
  std::ofstream(package::kHandOverFile, std::ios::binary)
      << package::hand_over_text({"MAIN", "BENCH", "BENCH", title, "REPORT.TXT"});
}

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

struct Timing {
  double best_ms = 1e30;
  long reads = 0;
  std::string outcome;
};

template <class Run>
Timing time_best_of(int runs, Run&& run) {
  Timing timing;
  for (int i = 0; i < runs; ++i) {
    const long reads_before = read_calls();
    const auto start = std::chrono::steady_clock::now();
    timing.outcome = run();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    timing.reads = read_calls() - reads_before;
    timing.best_ms = std::min(timing.best_ms, ms);
  }
  return timing;
}

std::string run_statplot(const std::string& title, std::initializer_list<std::string_view> keys) {
  write_hand_over(title);
  std::filesystem::remove("REPORT.TXT");
  platform::Headless machine;
  machine.console.push(platform::keys(keys));
  try {
    statplot::run(machine.platform);
  } catch (const platform::ProgramEnded& ended) {
    // FNV-1a of the report, to compare runs byte for byte.
    std::ifstream in("REPORT.TXT", std::ios::binary);
    const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    uint64_t hash = 14695981039346656037ull;
    for (const char c : report) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[64];
    std::snprintf(text, sizeof text, ", report %zu bytes, fnv %016llx", report.size(),
                  static_cast<unsigned long long>(hash));
    return ended.next_program + text;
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

}  // namespace

int main(int argc, char** argv) {
  bool keep = false;  // leaves the folder with the data set and the report for a look
  int runs = 5;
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

  // Keys: the first field, then the return prompt; for the scatterplot the
  // default ranges, fields 1 and 2, then the return prompt.
  const Timing one_field = time_best_of(runs, [] {
    return run_statplot("ONE-FIELD BENCHMARK", {"Enter", "Enter"});
  });
  const Timing scatter = time_best_of(runs, [] {
    return run_statplot(package::kScatterplotTitle, {"Enter", "Enter", "Down", "Enter", "Enter"});
  });
  const Timing plain_one = time_best_of(runs, [] { return plain_pass(1); });
  const Timing plain_two = time_best_of(runs, [] { return plain_pass(2); });
  const Timing plain_all = time_best_of(runs, [] { return plain_pass(kFields); });

  std::printf("statplot_bench: %d records x %d fields, best of %d runs\n", kRecords, kFields, runs);
  std::printf("%-22s %10s %8s %10s  %s\n", "case", "ms", "x plain", "read calls", "outcome");
  const auto row = [](const char* name, const Timing& t, const Timing& plain) {
    std::printf("%-22s %10.2f %8.2f %10ld  %s\n", name, t.best_ms, t.best_ms / plain.best_ms,
                t.reads, t.outcome.c_str());
  };
  row("one-field report", one_field, plain_one);
  row("scatterplot", scatter, plain_two);
  row("plain pass, 1 field", plain_one, plain_one);
  row("plain pass, 2 fields", plain_two, plain_two);
  row("plain pass, 20 fields", plain_all, plain_all);
  std::printf("%-22s %10.2f %8.2f\n", "one-field / 20 fields", one_field.best_ms,
              one_field.best_ms / plain_all.best_ms);
  std::printf("%-22s %10.2f %8.2f\n", "scatterplot / 20 fields", scatter.best_ms,
              scatter.best_ms / plain_all.best_ms);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident %ld KiB\n", usage.ru_maxrss);

  if (keep) {
    std::printf("kept %s\n", folder);
  } else if (::chdir("/") == 0) {
    std::filesystem::remove_all(folder);
  }
  const bool ended =
      one_field.outcome.starts_with(package::kMainProgram) &&
      scatter.outcome.starts_with(package::kMainProgram);
  return ended ? 0 : 1;
}
