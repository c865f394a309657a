// Bytes the terminal gets for each key, for every program and viewer of
// the package: each is run in a pseudo-terminal and typed at as a person
// would, and the bytes it writes for each key are set against a small
// ncursesw program (frame_reference) that draws the same screens and does
// one refresh per change. The screens are those the program shows at each
// key wait, taken from a headless run with the same keys; the real run's
// screen after each key is checked against them ("same" column).
// Not a test: it prints a table.
//
// Usage: frame_bench [--programs FOLDER]
// (FOLDER: permap, statplot, varlenex, varlen and vizo of another build, to
// compare with it)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu.h"
#include "package/hand_over.h"
#include "package/names.h"
#include "permap/permap.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "statplot/statplot.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"
#include "varlenex/advisor.h"
#include "vizo/vizo.h"

namespace {

namespace key = testkit::keys;
using platform::TextScreen;

struct Step {
  const char* what;
  std::string_view bytes;    // what the terminal sends
  const char* headless;      // the same key for the headless run
  bool long_output = false;  // a report scrolls: not one change
};

struct Scenario {
  const char* name;
  std::string binary;
  std::function<void(const testkit::TempDir&)> write_files;
  std::function<int(platform::Platform&)> run;
  const char* first_screen;  // a text of the first key wait's screen
  std::vector<Step> steps;
};

std::string data_file(const std::string& name) {
  std::ifstream in(std::string(DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const kShops =
    "Five shops\r\n5 3\r\nNORTH\r\nSOUTH\r\nEAST\r\nWEST\r\nCENTRE\r\n"
    "SIZE\r\nQUALITY\r\nPRICE\r\n"
    "1 7 3\r\n4 2 6\r\n7 5 2\r\n2 8 8\r\n5 5 5\r\n";

// The advisor's knowledge base and a few of its documents.
void write_advisor_files(const testkit::TempDir& dir) {
  for (const char* name : {"VARLEN.DBA", "AA-HELP.ASC", "ANOVA.ASC", "REGRESS.ASC"})
    dir.write(name, data_file(std::string("varlenex/") + name));
}

std::string report_text() {
  std::string text;
  for (int line = 1; line <= 300; ++line)
    text += "Report line " + std::to_string(line) + " of the runs so far\r\n";
  return text;
}

// Keeps the screen of every key wait.
class WaitRecorder : public platform::HeadlessConsole {
 public:
  void present(const TextScreen& screen) override { last_ = screen; }
  std::optional<platform::Key> read_key(int timeout_ms) override {
    if (timeout_ms != 0) waits.push_back(last_);
    return HeadlessConsole::read_key(timeout_ms);
  }
  std::vector<TextScreen> waits;

 private:
  TextScreen last_;
};

std::vector<TextScreen> headless_waits(const Scenario& scenario, const std::string& folder) {
  char previous[4096];
  if (::getcwd(previous, sizeof previous) == nullptr || ::chdir(folder.c_str()) != 0) return {};
  WaitRecorder console;
  platform::HeadlessPrinter printer;
  platform::RecordingLauncher launcher;
  platform::Platform machine(console, printer, launcher);
  // Each key only for a wait, never for a check point of the output before it.
  for (const Step& step : scenario.steps) {
    for (platform::ScriptedKey k : platform::keys({step.headless})) {
      k.after_polls = 1 << 30;
      console.push(k);
    }
  }
  try {
    scenario.run(machine);
  } catch (const platform::ScriptExhausted&) {
  } catch (const platform::ProgramEnded&) {
  }
  if (::chdir(previous) != 0) std::abort();
  return console.waits;
}

// Screens as bytes: 25 x 80 character and attribute pairs, cursor row,
// column, visibility and the border (frame_reference reads them).
void save_screens(const std::vector<TextScreen>& screens, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const TextScreen& s : screens) {
    for (int r = 0; r < TextScreen::kRows; ++r) {
      for (int c = 0; c < TextScreen::kCols; ++c) out << s.cell(r, c).ch << s.cell(r, c).attr;
    }
    out << static_cast<char>(s.row()) << static_cast<char>(s.col())
        << static_cast<char>(s.cursor_visible()) << static_cast<char>(s.border());
  }
}

// A row of a screen as the terminal shows it: UTF-8, trailing blanks cut.
std::string row_text(const TextScreen& screen, int row) {
  std::string text;
  for (int c = 0; c < TextScreen::kCols; ++c)
    text += platform::cp437::utf8_of(platform::cp437::to_unicode(screen.cell(row, c).ch));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool shows_screen(const testkit::PtyScreen& term, const TextScreen& screen) {
  for (int r = 0; r < TextScreen::kRows; ++r) {
    std::string shown = term.row(r);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    if (shown != row_text(screen, r)) return false;
  }
  return true;
}

struct KeyBytes {
  size_t bytes = 0;
  bool same = false;  // the terminal showed the headless run's screen after it
  std::string sent;   // the bytes themselves
};

// Bytes as C escapes, for FRAME_BENCH_SHOW=1.
std::string escaped(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 0x1b) text += "\\e";
    else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      text += hex;
    } else text += static_cast<char>(c);
  }
  return text;
}

// Bytes written for each step's key, until the output has settled.
std::vector<KeyBytes> bytes_per_key(testkit::PtyScreen& term, const std::vector<Step>& steps,
                                    const std::vector<TextScreen>& waits) {
  std::vector<KeyBytes> sizes;
  (void)term.settled();
  for (size_t i = 0; i < steps.size(); ++i) {
    // A person's key comes at any moment, not just after the program's
    // last write: a pause that is no multiple of a wait's time slices.
    ::usleep(70 * 1000);
    const size_t before = term.all_output().size();
    term.send(steps[i].bytes);
    (void)term.settled();
    sizes.push_back({term.all_output().size() - before,
                     i + 1 < waits.size() && shows_screen(term, waits[i + 1]),
                     term.all_output().substr(before)});
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Scenario> scenarios = {
      {"permap",
       PERMAP_BINARY,
       [](const testkit::TempDir& dir) {
         dir.write(package::kHandOverFile, package::hand_over_text({"MAP", "SHOPS",
                                                                   package::kTwoDMapTitle, "",
                                                                   "REPORT.TXT"}));
         dir.write("SHOPS.DPM", kShops);
       },
       permap::run,
       "Select 2 VARIABLES.",
       {{"pick list: move", key::kDown, "Down"},
        {"pick list: mark", key::kEnter, "Enter"},
        {"pick list: move", key::kDown, "Down"},
        {"pick list: mark", key::kEnter, "Enter"},
        {"pick list: end (report)", key::kEnd, "End", true},
        {"map bar: right", key::kRight, "Right"},
        {"map bar: right", key::kRight, "Right"},
        {"map bar: left", key::kLeft, "Left"},
        {"map bar: left", key::kLeft, "Left"},
        {"ROTATE: prompt", key::kEnter, "Enter"},
        {"ROTATE: type 9", "9", "9"},
        {"ROTATE: type 0", "0", "0"},
        {"ROTATE: redraw", key::kEnter, "Enter"}}},
      {"statplot",
       STATPLOT_BINARY,
       [](const testkit::TempDir& dir) {
         for (const char* ext : {".HDG", ".DAT", ".ELS"})
           dir.write(std::string("NILE") + ext, data_file(std::string("statplot/NILE") + ext));
         dir.write(package::kHandOverFile,
                   package::hand_over_text({"STAT", "NILE", "NILE", "FIELD REPORT", "REPORT.TXT"}));
       },
       statplot::run,
       "Locate Row[Y] field",
       {{"pick list: move", key::kDown, "Down"},
        {"pick list: move", key::kDown, "Down"},
        {"pick list: move back", key::kUp, "Up"},
        {"pick list: choose (report)", key::kEnter, "Enter", true}}},
      {"varlenex",
       VARLENEX_BINARY,
       write_advisor_files,
       varlenex::run,
       "Select option with arrow key",
       {{"menu: load", key::kEnter, "Enter"},
        {"menu: move", key::kDown, "Down"},
        {"menu: consult", key::kEnter, "Enter"},
        {"answers: move", key::kDown, "Down"},
        {"answers: move back", key::kUp, "Up"},
        {"question: no", key::kDown, "Down"},
        {"question: answer", key::kEnter, "Enter"}}},
      {"varlenex document viewer",
       VARLENEX_BINARY,
       write_advisor_files,
       varlenex::run,
       "Select option with arrow key",
       {{"menu: move", key::kDown, "Down"},
        {"menu: move", key::kDown, "Down"},
        {"menu: move", key::kDown, "Down"},
        {"menu: DOC files", key::kEnter, "Enter"},
        {"chooser: move", key::kRight, "Right"},
        {"chooser: open", key::kEnter, "Enter"},
        {"viewer: line down", key::kDown, "Down"},
        {"viewer: line down", key::kDown, "Down"},
        {"viewer: page down", key::kPgDn, "PgDn"},
        {"viewer: line up", key::kUp, "Up"}}},
      {"menu (varlen)",
       VARLEN_BINARY,
       [](const testkit::TempDir& dir) {
         dir.write("SHOPS.DPM", kShops);
         dir.write("REPORT.TXT", report_text());
       },
       menu::run,
       "PACKAGE MENU",
       {{"jobs: move", key::kDown, "Down"},
        {"jobs: move", key::kDown, "Down"},
        {"jobs: move back", key::kUp, "Up"},
        {"jobs: move", key::kDown, "Down"}}},
      {"menu report viewer",
       VARLEN_BINARY,
       [](const testkit::TempDir& dir) {
         dir.write("SHOPS.DPM", kShops);
         dir.write("REPORT.TXT", report_text());
       },
       menu::run,
       "PACKAGE MENU",
       {{"jobs: move", key::kDown, "Down"},
        {"jobs: move", key::kDown, "Down"},
        {"jobs: move", key::kDown, "Down"},
        {"jobs: move", key::kDown, "Down"},
        {"jobs: move", key::kDown, "Down"},
        {"jobs: move", key::kDown, "Down"},
        {"READ THE REPORT", key::kEnter, "Enter"},
        {"viewer: line down", key::kDown, "Down"},
        {"viewer: line down", key::kDown, "Down"},
        {"viewer: page down", key::kPgDn, "PgDn"},
        {"viewer: line up", key::kUp, "Up"},
        {"viewer: end", key::kEnd, "End"}}},
      {"vizo",
       VIZO_BINARY,
       [](const testkit::TempDir& dir) {
         dir.write(package::kExportFile, data_file("permap/CARS.DPM"));
       },
       vizo::run,
       "PROFILES",
       {{"viewer: line down", key::kDown, "Down"},
        {"viewer: line down", key::kDown, "Down"},
        {"viewer: page down", key::kPgDn, "PgDn"},
        {"viewer: line up", key::kUp, "Up"}}},
  };

  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) != "--programs") continue;
    // Absolute: the programs run in folders of their own.
    const std::filesystem::path folder = std::filesystem::absolute(argv[i + 1]);
    for (Scenario& scenario : scenarios)
      scenario.binary = (folder / std::filesystem::path(scenario.binary).filename()).string();
  }
  int status = 0;
  std::printf("frame_bench: bytes to the terminal per key, 80 x 25 xterm-256color,\n"
              "against frame_reference (ncursesw, the same screens, one refresh per change)\n");
  std::printf("%-26s %-28s %8s %10s %7s %5s\n", "program", "key", "program", "reference",
              "ratio", "same");
  size_t all_program = 0, all_reference = 0;
  for (const Scenario& scenario : scenarios) {
    testkit::TempDir dir;
    scenario.write_files(dir);
    const std::vector<TextScreen> waits = headless_waits(scenario, dir.path());
    std::remove(dir.file("REPORT.TXT").c_str());
    scenario.write_files(dir);
    if (waits.size() < scenario.steps.size() + 1) {
      std::printf("%s: the headless run stopped after %zu key waits\n", scenario.name,
                  waits.size());
      status = 1;
      continue;
    }
    testkit::PtyScreen real(scenario.binary, dir.path());
    if (!real.shows(scenario.first_screen)) {
      std::printf("%s did not reach its first screen:\n%s\n", scenario.name,
                  real.screen_text().c_str());
      status = 1;
      continue;
    }
    const std::vector<KeyBytes> program = bytes_per_key(real, scenario.steps, waits);

    const std::string screens_file = dir.file("screens.bin");
    save_screens(std::vector<TextScreen>(waits.begin(), waits.begin() + scenario.steps.size() + 1),
                 screens_file);
    testkit::PtyScreen reference(FRAME_REFERENCE_BINARY, dir.path(),
                                 {"FRAME_REFERENCE_SCREENS=" + screens_file});
    const std::vector<KeyBytes> one_refresh = bytes_per_key(reference, scenario.steps, waits);

    size_t program_sum = 0, reference_sum = 0;
    for (size_t i = 0; i < scenario.steps.size(); ++i) {
      const Step& step = scenario.steps[i];
      const double ratio =
          one_refresh[i].bytes ? double(program[i].bytes) / double(one_refresh[i].bytes) : 0;
      std::printf("%-26s %-28s %8zu %10zu %7.2f %5s%s\n", scenario.name, step.what,
                  program[i].bytes, one_refresh[i].bytes, ratio, program[i].same ? "yes" : "NO",
                  step.long_output ? "  (long output, shown as it goes)" : "");
      if (std::getenv("FRAME_BENCH_SHOW") != nullptr) {
        std::printf("    program:   %s\n", escaped(program[i].sent).c_str());
        std::printf("    reference: %s\n", escaped(one_refresh[i].sent).c_str());
      }
      if (step.long_output) continue;
      program_sum += program[i].bytes;
      reference_sum += one_refresh[i].bytes;
    }
    std::printf("%-26s %-28s %8zu %10zu %7.2f\n", scenario.name, "all single changes", program_sum,
                reference_sum, reference_sum ? double(program_sum) / double(reference_sum) : 0.0);
    all_program += program_sum;
    all_reference += reference_sum;
  }
  std::printf("%-26s %-28s %8zu %10zu %7.2f\n", "every program", "all single changes", all_program,
              all_reference, all_reference ? double(all_program) / double(all_reference) : 0.0);
  return status;
}
