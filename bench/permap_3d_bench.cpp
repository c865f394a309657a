// permap's three-dimensional path on a 50 x 20 data matrix: start-up, three
// variables and ten objects chosen, the coordinate report on the screen and
// to the route file, to the hand-off. Headless, so it is the program's own
// work without a terminal.
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "permap/permap.h"
#include "platform/headless.h"

namespace {

constexpr int kObjects = 50, kVariables = 20;

std::string matrix_file() {
  std::string text = "Fifty objects on twenty scales\r\n" + std::to_string(kObjects) + " " +
                     std::to_string(kVariables) + "\r\n";
  for (int i = 1; i <= kObjects; ++i) text += "OBJECT" + std::to_string(i) + "\r\n";
  for (int j = 1; j <= kVariables; ++j) text += "SCALE" + std::to_string(j) + "\r\n";
  for (int i = 1; i <= kObjects; ++i) {
    for (int j = 1; j <= kVariables; ++j) {
      text += std::to_string(std::lround(50 + 40 * std::sin(i * 0.7 + j * 1.3))) +
              (j == kVariables ? "\r\n" : " ");
    }
  }
  return text;
}

// Marks items 1..count of a pick list and ends it.
void mark_first(std::vector<platform::ScriptedKey>& script, int count) {
  for (int item = 1; item <= count; ++item) {
    if (item > 1) script.push_back(platform::keys({"Down"})[0]);
    script.push_back(platform::keys({"Enter"})[0]);
  }
  script.push_back(platform::keys({"End"})[0]);
}

}  // namespace

int main() {
  bench::FreshFolder folder;
  bench::write_file("BENCH.DPM", matrix_file());
  bench::write_file(package::kHandOverFile,
                    package::hand_over_text({"MAP", "BENCH", package::kThreeDMapTitle, "X", "ROUTE.TXT"}));

  constexpr int kRuns = 20;
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    platform::Headless machine;
    std::vector<platform::ScriptedKey> script;
    mark_first(script, 3);
    mark_first(script, 10);
    // Between the report passes, NO at the high-resolution offer, the return
    // prompt.
    for (const char* name : {"Enter", "Right", "Enter", "Enter"})
      script.push_back(platform::keys({name})[0]);
    machine.console.push(script);
    const auto start = std::chrono::steady_clock::now();
    try {
      permap::run(machine.platform);
      std::fprintf(stderr, "permap returned without a hand-off\n");
      return 1;
    } catch (const platform::ProgramEnded& ended) {
      if (ended.next_program != package::kMainProgram) {
        std::fprintf(stderr, "permap handed off to %s\n", ended.next_program.c_str());
        return 1;
      }
    } catch (const platform::ScriptExhausted&) {
      std::fprintf(stderr, "permap wanted more keys:\n");
      for (const std::string& row : machine.rows()) std::fprintf(stderr, "%s\n", row.c_str());
      return 1;
    }
    times.push_back(bench::seconds_since(start) * 1000);
  }
  bench::result("permap 3-D path, 50 x 20 matrix, 3 variables x 10 objects, headless",
                bench::format("median %.2f ms, best %.2f ms per run, peak resident %.0f KiB",
                              bench::median(times), *std::min_element(times.begin(), times.end()),
                              static_cast<double>(bench::peak_resident_kib())));
  return 0;
}
