// What a program costs while it waits for a key: permap and statplot are
// started in a pseudo-terminal, brought to a key wait, left alone for a
// while, and their scheduler counts read from /proc before and after.
// A wake-up is one time the process was put on a CPU (schedstat's third
// field). Not a test: it prints a table.
//
// Usage: platform_idle_bench [--seconds N] [--permap BINARY] [--statplot BINARY]
// (other binaries: to compare with another build)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

namespace keys = testkit::keys;

struct SchedStat {
  long long cpu_ns = 0;
  long long wakeups = 0;
};

SchedStat sched_stat(pid_t pid) {
  SchedStat stat;
  long long waiting = 0;
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  in >> stat.cpu_ns >> waiting >> stat.wakeups;
  return stat;
}

void write_permap_files(const testkit::TempDir& dir) {
  dir.write("PASALONG.FNM", "MAP\r\nSHOP\r\nLABELED 2-D MAP\r\n\r\nREPORT.TXT\r\n");
  dir.write("SHOP.DPM",
            "Idle check\r\n3 3\r\nALPHA\r\nBETA\r\nGAMMA\r\nTASTE\r\nPRICE\r\nLOOK\r\n"
            "1 2 3\r\n4 5 6\r\n7 8 9\r\n");
}

void write_statplot_files(const testkit::TempDir& dir) {
  dir.write("PASALONG.FNM", "MAIN\r\nSAMPLE\r\nSAMPLE\r\nHISTOGRAM\r\nREPORT.TXT\r\n");
  dir.write("SAMPLE.HDG", "1\r\n4\r\n0\r\n0\r\n14\r\nNAME\r\n6\r\nSCORE\r\n6\r\n");
  dir.write("SAMPLE.DAT", "A     10    \r\nB     12    \r\nC     15    \r\nD     21    \r\n");
  dir.write("SAMPLE.ELS",
            "FIELD,N,MISSING,SUM,SUMSQ,MEDIAN,MAX,MIN,RANGE,VAR,MEAN,SEM,SD,KURT,SKEW,CV\r\n"
            "NAME,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
            "SCORE,4,0,0,0,0,21,10,11,0,14.5,0,4.8,0,0.6,0\r\n");
}

struct Case {
  const char* name;
  const char* binary;
  std::function<void(const testkit::TempDir&)> write_files;
  std::vector<std::string_view> keys;  // typed before the wait that is measured
  const char* waiting_text;
};

}  // namespace

int main(int argc, char** argv) {
  int seconds = 10;
  // Absolute: the programs run in folders of their own.
  std::string permap_path = PERMAP_BINARY, statplot_path = STATPLOT_BINARY;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seconds") seconds = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--permap") permap_path = std::filesystem::absolute(argv[i + 1]).string();
    if (option == "--statplot") statplot_path = std::filesystem::absolute(argv[i + 1]).string();
  }
  const char* permap = permap_path.c_str();
  const char* statplot = statplot_path.c_str();
  const Case cases[] = {
      {"permap pick list", permap, write_permap_files, {}, "Select 2 VARIABLES."},
      {"statplot pick list", statplot, write_statplot_files, {}, "Locate Row[Y] field"},
      {"statplot return prompt",
       statplot,
       write_statplot_files,
       {keys::kDown, keys::kEnter},
       "Press any key to return to MAIN"},
  };
  std::printf("platform_idle_bench: %d s at each key wait\n", seconds);
  std::printf("%-24s %10s %12s\n", "key wait", "wake-ups", "CPU ms");
  int failures = 0;
  for (const Case& c : cases) {
    testkit::TempDir dir;
    c.write_files(dir);
    testkit::PtyScreen screen(c.binary, dir.path());
    for (std::string_view key : c.keys) {
      (void)screen.settled();
      screen.send(key);
    }
    if (!screen.shows(c.waiting_text)) {
      std::printf("%-24s did not reach the wait:\n%s\n", c.name, screen.screen_text().c_str());
      ++failures;
      continue;
    }
    const SchedStat before = sched_stat(screen.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const SchedStat after = sched_stat(screen.pid());
    std::printf("%-24s %10lld %12.3f\n", c.name, after.wakeups - before.wakeups,
                (after.cpu_ns - before.cpu_ns) / 1e6);
  }
  return failures == 0 ? 0 : 1;
}
