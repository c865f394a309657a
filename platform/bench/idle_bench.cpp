// What a program costs while it waits for a key: each program is started
// in a pseudo-terminal, brought to one of its key waits, left alone for a
// while, and its scheduler counts read from /proc before and after. The
// waits are every kind the package has: the pick lists, permap's map menu,
// help page and each kind of picture (kitty, sixel, inline image,
// braille), statplot's prompts, varlenex's menu and question, the menu,
// its report viewer and vizo.
// A wake-up is one time the process was put on a CPU (schedstat's third
// field). Not a test: it prints a table.
//
// Usage: platform_idle_bench [--seconds N] [--permap BINARY] [--statplot BINARY]
//        [--varlenex BINARY] [--varlen BINARY] [--vizo BINARY]
// (other binaries: to compare with another build)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "testing/kitty_image.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

namespace keys = testkit::keys;
using testkit::PtyScreen;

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

void write_statplot_sample(const testkit::TempDir& dir) {
  dir.write("SAMPLE.HDG", "1\r\n4\r\n0\r\n0\r\n14\r\nNAME\r\n6\r\nSCORE\r\n6\r\n");
  dir.write("SAMPLE.DAT", "A     10    \r\nB     12    \r\nC     15    \r\nD     21    \r\n");
  dir.write("SAMPLE.ELS",
            "FIELD,N,MISSING,SUM,SUMSQ,MEDIAN,MAX,MIN,RANGE,VAR,MEAN,SEM,SD,KURT,SKEW,CV\r\n"
            "NAME,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
            "SCORE,4,0,0,0,0,21,10,11,0,14.5,0,4.8,0,0.6,0\r\n");
}

void write_statplot_files(const testkit::TempDir& dir) {
  dir.write("PASALONG.FNM", "MAIN\r\nSAMPLE\r\nSAMPLE\r\nHISTOGRAM\r\nREPORT.TXT\r\n");
  write_statplot_sample(dir);
}

void write_scatterplot_files(const testkit::TempDir& dir) {
  dir.write("PASALONG.FNM", "MAIN\r\nSAMPLE\r\nSAMPLE\r\nSCATTERPLOT\r\nREPORT.TXT\r\n");
  write_statplot_sample(dir);
}

void write_menu_files(const testkit::TempDir& dir) {
  write_permap_files(dir);
  std::string report;
  for (int line = 1; line <= 200; ++line) report += "report line " + std::to_string(line) + "\r\n";
  dir.write("REPORT.TXT", report);
}

void write_export_file(const testkit::TempDir& dir) {
  dir.write("zzzzzzzz.dpm",
            "Idle check\r\n3 3\r\nALPHA\r\nBETA\r\nGAMMA\r\nTASTE\r\nPRICE\r\nLOOK\r\n"
            "1 2 3\r\n4 5 6\r\n7 8 9\r\n");
}

// A key typed, then what shows that the program took it.
struct Step {
  std::string_view key;
  std::function<bool(const PtyScreen&)> done;
};

std::function<bool(const PtyScreen&)> shows(std::string text) {
  return [text](const PtyScreen& s) {
    for (const std::string& row : s.rows())
      if (row.find(text) != std::string::npos) return true;
    return false;
  };
}

// The picture's image has reached the terminal whole.
bool kitty_image_complete(const PtyScreen& s) {
  return testkit::last_kitty_image(s.all_output()).complete;
}
bool inline_image_complete(const PtyScreen& s) {
  const size_t start = s.all_output().rfind("\x1b]1337;File=");
  return start != std::string::npos && s.all_output().find('\a', start) != std::string::npos;
}
bool sixel_image_complete(const PtyScreen& s) {
  const size_t start = s.all_output().rfind("\x1bP");
  return start != std::string::npos && s.all_output().find("\x1b\\", start) != std::string::npos;
}

enum class Terminal { kPlain, kKitty, kSixel, kIterm2 };

struct Case {
  std::string name;
  std::string binary;
  std::function<void(const testkit::TempDir&)> write_files;
  std::vector<Step> steps;  // from the first screen to the wait that is measured
  std::function<bool(const PtyScreen&)> first_screen;
  Terminal terminal = Terminal::kPlain;
};

// permap from its pick list to the map menu.
std::vector<Step> to_map_menu() {
  return {{keys::kEnter, shows("SELECTED")},
          {keys::kDown, nullptr},
          {keys::kEnter, nullptr},
          {keys::kEnd, shows("ROTATE")}};
}

// permap from its pick list to the first high-resolution map, shown when
// `picture` holds.
std::vector<Step> to_picture(std::function<bool(const PtyScreen&)> picture) {
  std::vector<Step> steps = to_map_menu();
  for (int i = 0; i < 4; ++i) steps.push_back({keys::kRight, nullptr});
  steps.push_back({keys::kEnter, shows("Want High Resolution Graphics?")});
  steps.push_back({keys::kEnter, shows("Select 2 VARIABLES.")});
  steps.push_back({keys::kEnter, nullptr});
  steps.push_back({keys::kDown, nullptr});
  steps.push_back({keys::kEnter, nullptr});
  steps.push_back({keys::kEnd, std::move(picture)});
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 10;
  // Absolute: the programs run in folders of their own.
  std::map<std::string, std::string> binaries = {{"--permap", PERMAP_BINARY},
                                                 {"--statplot", STATPLOT_BINARY},
                                                 {"--varlenex", VARLENEX_BINARY},
                                                 {"--varlen", VARLEN_BINARY},
                                                 {"--vizo", VIZO_BINARY}};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seconds") seconds = std::max(1, std::atoi(argv[i + 1]));
    if (binaries.count(option)) binaries[option] = std::filesystem::absolute(argv[i + 1]).string();
  }
  const std::string permap = binaries["--permap"], statplot = binaries["--statplot"],
                    varlenex = binaries["--varlenex"], varlen = binaries["--varlen"],
                    vizo = binaries["--vizo"];
  const auto permap_start = shows("Select 2 VARIABLES.");
  const auto statplot_start = shows("Locate Row[Y] field");
  const auto varlenex_start = shows("Select option with arrow key");
  const auto menu_start = shows("PACKAGE MENU");
  std::vector<Case> cases = {
      {"permap pick list", permap, write_permap_files, {}, permap_start},
      {"permap map menu", permap, write_permap_files, to_map_menu(), permap_start},
      {"permap help page", permap, write_permap_files,
       [] {
         auto steps = to_map_menu();
         steps.push_back({keys::kF1, shows("Press ANY key to continue!")});
         return steps;
       }(),
       permap_start},
      {"permap picture, kitty", permap, write_permap_files, to_picture(kitty_image_complete),
       permap_start, Terminal::kKitty},
      {"permap picture, sixel", permap, write_permap_files, to_picture(sixel_image_complete),
       permap_start, Terminal::kSixel},
      {"permap picture, inline", permap, write_permap_files, to_picture(inline_image_complete),
       permap_start, Terminal::kIterm2},
      {"permap picture, braille", permap, write_permap_files, to_picture(shows("Show labels?")),
       permap_start},
      {"statplot pick list", statplot, write_statplot_files, {}, statplot_start},
      {"statplot return prompt", statplot, write_statplot_files,
       {{keys::kDown, nullptr}, {keys::kEnter, shows("Press any key to return to MAIN")}},
       statplot_start},
      {"statplot range question", statplot, write_scatterplot_files, {},
       shows("DO YOU WANT DEFAULT RANGES ?")},
      {"statplot range prompt", statplot, write_scatterplot_files,
       {{keys::kRight, nullptr}, {keys::kEnter, shows("ENTER MAXIMUM FOR [Y] AXIS:")}},
       shows("DO YOU WANT DEFAULT RANGES ?")},
      {"varlenex menu", varlenex, [](const testkit::TempDir&) {}, {}, varlenex_start},
      {"varlenex question", varlenex, [](const testkit::TempDir&) {},
       {{keys::kEnter, shows("is now in memory")},
        {keys::kDown, nullptr},
        {keys::kEnter, shows("Is it true that")}},
       varlenex_start},
      {"menu (varlen)", varlen, write_menu_files, {}, menu_start},
      {"menu report viewer", varlen, write_menu_files,
       [] {
         std::vector<Step> steps(5, Step{keys::kDown, nullptr});
         steps.push_back({keys::kDown, shows("READ THE REPORT")});
         steps.push_back({keys::kEnter, shows("line 1 of 200")});
         return steps;
       }(),
       menu_start},
      {"vizo", vizo, write_export_file, {}, shows("PROFILES")},
  };
  std::printf("platform_idle_bench: %d s at each of %zu key waits\n", seconds, cases.size());
  std::printf("%-28s %10s %12s\n", "key wait", "wake-ups", "CPU ms");
  int failures = 0;
  for (const Case& c : cases) {
    testkit::TempDir dir;
    c.write_files(dir);
    std::vector<std::string> environment;
    if (c.terminal == Terminal::kIterm2) environment.push_back("TERM_PROGRAM=iTerm.app");
    PtyScreen screen(c.binary, dir.path(), environment);
    if (c.terminal == Terminal::kKitty) screen.answer("\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\");
    if (c.terminal == Terminal::kSixel) screen.answer("\x1b[c", "\x1b[?62;4;22c");
    bool reached = screen.settles([&] { return c.first_screen(screen); }, "the first screen");
    for (const Step& step : c.steps) {
      if (!reached) break;
      screen.send(step.key);
      reached = step.done ? bool(screen.settles([&] { return step.done(screen); }, c.name))
                          : bool(screen.settled());
    }
    if (!reached) {
      std::printf("%-28s did not reach the wait:\n%s\n", c.name.c_str(),
                  screen.screen_text().c_str());
      ++failures;
      continue;
    }
    const SchedStat before = sched_stat(screen.pid());
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const SchedStat after = sched_stat(screen.pid());
    std::printf("%-28s %10lld %12.3f\n", c.name.c_str(), after.wakeups - before.wakeups,
                (after.cpu_ns - before.cpu_ns) / 1e6);
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
