// statplot's one-field report over data sets of 1,000 to 32,767 records,
// headless, with the route going to a file. Each size runs in a process of
// its own, so the peak resident size is that of one report:
//   statplot_sizes_bench write RECORDS FOLDER   writes the data set and values.txt
//   statplot_sizes_bench run FOLDER             runs the report, prints the figures
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "platform/headless.h"
#include "statplot/statplot.h"

namespace {

constexpr int kWidth = 8;

// A reproducible bell-shaped value for record r, in hundredths.
double value_for(int r) {
  uint32_t state = static_cast<uint32_t>(r) * 2654435761u + 1u;
  double sum = 0;
  for (int i = 0; i < 6; ++i) {
    state = state * 1664525u + 1013904223u;
    sum += (state >> 8) / 16777216.0;
  }
  return std::round((60 + (sum - 3) * 12) * 100) / 100;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

void write_data_set(int records) {
  std::vector<double> values;
  std::string dat, listing;
  for (int r = 1; r <= records; ++r) {
    const double v = value_for(r);
    values.push_back(v);
    std::string text = number(v);
    text.resize(kWidth, ' ');
    dat += text + "\r\n";
    listing += number(v) + "\n";
  }
  double sum = 0, low = 1e30, high = -1e30;
  for (double v : values) sum += v, low = std::min(low, v), high = std::max(high, v);
  const double mean = sum / records;
  double squares = 0, cubes = 0;
  for (double v : values) squares += (v - mean) * (v - mean), cubes += std::pow(v - mean, 3);
  const double sd = std::sqrt(squares / (records - 1));
  const double skew = records / double(records - 1) / (records - 2) * cubes / (sd * sd * sd);

  bench::write_file("BENCH.HDG", "0\r\n" + std::to_string(records) + "\r\n1\r\n0\r\n" +
                                     std::to_string(kWidth + 2) + "\r\nVALUE\r\n" +
                                     std::to_string(kWidth) + "\r\n");
  bench::write_file("BENCH.DAT", dat);
  bench::write_file(
      "BENCH.ELS",
      "FIELD,N,MISSING,SUM,SUMSQ,MEDIAN,MAX,MIN,RANGE,VAR,MEAN,SEM,SD,KURT,SKEW,CV\r\n"
      "VALUE," +
          std::to_string(records) + ",0," + number(sum) + ",0,0," + number(high) + "," +
          number(low) + "," + number(high - low) + ",0," + number(mean) + ",0," + number(sd) +
          ",0," + number(skew) + ",0\r\n");
  bench::write_file(package::kHandOverFile,
                    package::hand_over_text({"MAIN", "BENCH", "BENCH", "ONE FIELD", "REPORT.TXT"}));
  bench::write_file("values.txt", listing);
}

int run_report() {
  std::filesystem::remove("REPORT.TXT");  // the route file is appended to
  platform::Headless machine;
  machine.console.push(platform::keys({"Enter", "Enter"}));  // the field, the return prompt
  const auto start = std::chrono::steady_clock::now();
  try {
    statplot::run(machine.platform);
  } catch (const platform::ProgramEnded& ended) {
    const double seconds = bench::seconds_since(start);
    if (ended.next_program != package::kMainProgram) return 1;
    std::printf("%.4f %ld %ju\n", seconds, bench::peak_resident_kib(),
                static_cast<uintmax_t>(std::filesystem::file_size("REPORT.TXT")));
    return 0;
  } catch (const platform::ScriptExhausted&) {
  }
  std::fprintf(stderr, "statplot did not reach its hand-off:\n");
  for (const std::string& row : machine.rows()) std::fprintf(stderr, "%s\n", row.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 4) {
    std::filesystem::current_path(argv[3]);
    write_data_set(std::atoi(argv[2]));
    return 0;
  }
  if (mode == "run" && argc == 3) {
    std::filesystem::current_path(argv[2]);
    return run_report();
  }
  std::fprintf(stderr, "usage: %s write RECORDS FOLDER | run FOLDER\n", argv[0]);
  return 2;
}
