// A Down key in the advisor's document viewer against one in the menu's
// report viewer, each program as a user runs it, in a pseudo-terminal: the
// same 5,000-line document, scrolled a line a key. The CPU time is the
// program's own (/proc/PID/schedstat) over 200 keys, each pressed once the
// screen shows what the key before brought in; 11 rounds, in turn first.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "testing/pty_screen.h"

namespace {

constexpr int kRounds = 11;
constexpr int kKeys = 200;
constexpr int kBottomRow = 22;  // the last text row of both viewers

std::string document(int lines) {
  std::string text;
  char line[96];
  for (int n = 1; n <= lines; ++n) {
    std::snprintf(line, sizeof line, "%8d  %-14s %12.4f %12.4f %12.4f %12.4f   \r\n", n, "Fiesta",
                  n * 0.5, n * 0.25, n * 0.125, n * 1.5);
    text += line;
  }
  return text;
}

bool bottom_shows(const testkit::PtyScreen& s, int line) {
  char start[16];
  std::snprintf(start, sizeof start, "%8d  ", line);
  return s.row(kBottomRow).find(start) != std::string::npos;
}

// Scrolls until the bottom row shows line 40, then times kKeys Down keys.
double per_key_ms(testkit::PtyScreen& s) {
  for (int i = 0; i < 39; ++i) s.send(testkit::keys::kDown);
  if (!s.settles([&] { return bottom_shows(s, 40); }, "line 40 at the bottom")) return -1;
  const double before = bench::schedstat_ms(s.pid());
  for (int k = 1; k <= kKeys; ++k) {
    s.send(testkit::keys::kDown);
    if (!s.watch_output([&] { return bottom_shows(s, 40 + k); }, 5000)) return -1;
  }
  return (bench::schedstat_ms(s.pid()) - before) / kKeys;
}

double advisor_key_ms(const std::string& folder) {
  testkit::PtyScreen s(VARLENEX_BINARY, folder);
  if (!s.shows("Exit from VARLENEX")) return -1;
  s.send(testkit::keys::kDown);
  s.send(testkit::keys::kDown);
  s.send(testkit::keys::kEnter);  // Browse HELP file
  if (!s.settles([&] { return bottom_shows(s, 22); }, "the help file")) return -1;
  return per_key_ms(s);
}

double menu_key_ms(const std::string& folder) {
  testkit::PtyScreen s(MENU_BINARY, folder);
  if (!s.shows("READ THE REPORT")) return -1;
  for (int i = 0; i < 6; ++i) s.send(testkit::keys::kDown);
  s.send(testkit::keys::kEnter);  // READ THE REPORT
  if (!s.settles([&] { return bottom_shows(s, 22); }, "the report")) return -1;
  return per_key_ms(s);
}

}  // namespace

int main() {
  bench::FreshFolder folder;
  const std::string text = document(5000);
  bench::write_file("AA-HELP.ASC", text);
  bench::write_file("REPORT.TXT", text);
  // With a knowledge base here the advisor stays in this folder.
  std::ifstream base(std::string(DATA_DIR) + "/varlenex/VARLEN.DBA", std::ios::binary);
  bench::write_file("VARLEN.DBA", std::string(std::istreambuf_iterator<char>(base), {}));
  std::vector<double> advisor, menu, ratio;
  for (int round = 0; round < kRounds; ++round) {
    double a, m;
    if (round % 2 == 0) {
      a = advisor_key_ms(folder.path().string());
      m = menu_key_ms(folder.path().string());
    } else {
      m = menu_key_ms(folder.path().string());
      a = advisor_key_ms(folder.path().string());
    }
    if (a < 0 || m < 0) {
      std::fprintf(stderr, "a viewer did not show what was awaited\n");
      return 1;
    }
    advisor.push_back(a);
    menu.push_back(m);
    ratio.push_back(a / m);
  }
  bench::result("advisor's document viewer, a Down key, in a terminal",
                bench::format("%.3f ms CPU; the menu's report viewer %.3f ms: ratio %.2f (goal 1.5)",
                              bench::median(advisor), bench::median(menu), bench::median(ratio)));
  return 0;
}
