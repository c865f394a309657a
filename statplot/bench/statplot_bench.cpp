// Times the one-field report over the largest data set statplot can read:
// 32,767 records of 20 fields, run headless in a fresh folder with the
// route going to a file. Not a test: it prints its wall time and peak
// memory; run it under /usr/bin/time -v for the whole process.
//
// Usage: statplot_bench [--keep]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "statplot/data_set_writer.h"
#include "statplot/statplot.h"

namespace {

constexpr int kRecords = 32767;
constexpr int kFields = 20;
constexpr int kWidth = 8;

// A reproducible bell-shaped value for record r, field f.
double value_for(int r, int f) {
  uint32_t state = static_cast<uint32_t>(r) * 2654435761u + static_cast<uint32_t>(f) * 40503u + 1u;
  double sum = 0;
  for (int i = 0; i < 6; ++i) {
    state = state * 1664525u + 1013904223u;
    sum += (state >> 8) / 16777216.0;
  }
  return std::round((50 + 10 * (f + 1) + (sum - 3) * 12) * 100) / 100;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

void write_data_set() {
  statplot::DataSetLayout layout;
  for (int f = 0; f < kFields; ++f)
    layout.fields.push_back({"FIELD" + std::to_string(f + 1), kWidth, ""});
  std::vector<std::vector<std::string>> columns(kFields);
  layout.records.reserve(kRecords);
  for (int r = 1; r <= kRecords; ++r) {
    std::vector<std::string> record;
    for (int f = 0; f < kFields; ++f) {
      record.push_back(number(value_for(r, f)));
      columns[static_cast<size_t>(f)].push_back(record.back());
    }
    layout.records.push_back(std::move(record));
  }
  for (int f = 0; f < kFields; ++f) {
    auto& field = layout.fields[static_cast<size_t>(f)];
    field.statistics = statplot::statistics_line(
        field.heading, statplot::field_statistics(columns[static_cast<size_t>(f)]));
  }
  statplot::write_data_set("BENCH", statplot::data_set_files(layout));
  std::ofstream("PASALONG.FNM", std::ios::binary)
      << "MAIN\r\nBENCH\r\nBENCH\r\nONE-FIELD BENCHMARK\r\nREPORT.TXT\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  // --keep leaves the folder with the data set and the report for a look.
  const bool keep = argc > 1 && std::string(argv[1]) == "--keep";
  char pattern[] = "/tmp/statplot_bench.XXXXXX";
  const char* folder = ::mkdtemp(pattern);
  if (folder == nullptr || ::chdir(folder) != 0) {
    std::perror("statplot_bench: temporary folder");
    return 1;
  }
  write_data_set();

  platform::Headless machine;
  machine.console.push(
      platform::keys({"Enter", "Enter"}));  // the first field, then the return prompt
  const auto start = std::chrono::steady_clock::now();
  std::string next_program;
  try {
    statplot::run(machine.platform);
  } catch (const platform::ProgramEnded& ended) {
    next_program = ended.next_program;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const auto report_bytes = std::filesystem::file_size("REPORT.TXT");
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("records %d, fields %d, report %ju bytes, hand-off to %s\n", kRecords, kFields,
              static_cast<uintmax_t>(report_bytes), next_program.c_str());
  std::printf("one-field report: %.3f s wall, peak resident %ld KiB\n", seconds, usage.ru_maxrss);

  if (keep) {
    std::printf("kept %s\n", folder);
  } else if (::chdir("/") == 0) {
    std::filesystem::remove_all(folder);
  }
  return next_program == "MAIN.EXE" ? 0 : 1;
}
