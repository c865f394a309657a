// Bytes the terminal gets for each key: permap is run in a pseudo-terminal
// and typed at as a person would (pick list moves and marks, the map bar,
// a ROTATE redraw), and the bytes it writes for each key are set against
// one refresh of the same change: the screens that permap shows at each
// key wait, taken from a headless run with the same keys, presented one
// after the other by the terminal console in the same pseudo-terminal.
// Not a test: it prints a table.
//
// Usage: permap_frame_bench [--permap BINARY]
#include <unistd.h>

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
#include "permap/permap.h"
#include "platform/headless.h"
#include "platform/terminal_main.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

namespace key = testkit::keys;
using platform::TextScreen;

constexpr const char* kRenderVariable = "PERMAP_FRAME_BENCH_SCREENS";

const std::string kHandOver =
    package::hand_over_text({"MAP", "SHOPS", package::kTwoDMapTitle, "", "REPORT.TXT"});
const char* const kMatrix =
    "Five shops\r\n5 3\r\nNORTH\r\nSOUTH\r\nEAST\r\nWEST\r\nCENTRE\r\n"
    "SIZE\r\nQUALITY\r\nPRICE\r\n"
    "1 7 3\r\n4 2 6\r\n7 5 2\r\n2 8 8\r\n5 5 5\r\n";

struct Step {
  const char* what;
  std::string_view bytes;    // what the terminal sends
  const char* headless;      // the same key for the headless run
  bool long_output = false;  // a report scrolls: not one change
};

const Step kSteps[] = {
    {"pick list: move", key::kDown, "Down"},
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
    {"ROTATE: redraw", key::kEnter, "Enter"},
};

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

std::vector<TextScreen> headless_waits(const testkit::TempDir& dir) {
  const std::string here = dir.path();
  char previous[4096];
  if (::getcwd(previous, sizeof previous) == nullptr || ::chdir(here.c_str()) != 0) return {};
  WaitRecorder console;
  platform::HeadlessPrinter printer;
  platform::RecordingLauncher launcher;
  platform::Platform machine(console, printer, launcher);
  // Each key only for a wait, never for a check point of the output before it.
  for (const Step& step : kSteps) {
    for (platform::ScriptedKey k : platform::keys({step.headless})) {
      k.after_polls = 1 << 30;
      console.push(k);
    }
  }
  try {
    permap::run(machine);
  } catch (const platform::ScriptExhausted&) {
  } catch (const platform::ProgramEnded&) {
  }
  if (::chdir(previous) != 0) std::abort();
  std::remove((here + "/REPORT.TXT").c_str());
  return console.waits;
}

// Screens as bytes: 25 x 80 character and attribute pairs, cursor row,
// column, visibility and the border.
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

std::vector<TextScreen> load_screens(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  constexpr size_t kSize = TextScreen::kRows * TextScreen::kCols * 2 + 4;
  std::vector<TextScreen> screens;
  for (size_t at = 0; at + kSize <= bytes.size(); at += kSize) {
    TextScreen s;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
    for (int r = 0; r < TextScreen::kRows; ++r) {
      for (int c = 0; c < TextScreen::kCols; ++c) {
        const size_t i = static_cast<size_t>(r * TextScreen::kCols + c) * 2;
        s.set_cell(r, c, platform::Cell{byte(i), byte(i + 1)});
      }
    }
    const size_t tail = kSize - 4;
    s.locate(byte(tail), byte(tail + 1));
    s.set_cursor_visible(byte(tail + 2) != 0);
    s.set_border(byte(tail + 3));
    screens.push_back(s);
  }
  return screens;
}

// The baseline: each screen presented once, one key after the other.
int render(const std::string& path) {
  const std::vector<TextScreen> screens = load_screens(path);
  return platform::run_in_terminal("permap_frame_bench", [&](platform::Platform& p) {
    for (const TextScreen& screen : screens) {
      p.screen() = screen;
      p.wait_key();
    }
    return 0;
  });
}

// Bytes written for each step's key, until the output has settled.
std::vector<size_t> bytes_per_key(testkit::PtyScreen& term, const std::vector<Step>& steps) {
  std::vector<size_t> sizes;
  (void)term.settled();
  for (const Step& step : steps) {
    // A person's key comes at any moment, not just after the program's
    // last write: a pause that is no multiple of a wait's time slices.
    ::usleep(70 * 1000);
    const size_t before = term.all_output().size();
    term.send(step.bytes);
    (void)term.settled();
    sizes.push_back(term.all_output().size() - before);
  }
  return sizes;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* screens = std::getenv(kRenderVariable)) return render(screens);
  std::string permap_binary = PERMAP_BINARY;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--permap")
      permap_binary = std::filesystem::absolute(argv[i + 1]).string();  // runs in another folder
  }
  testkit::TempDir dir;
  dir.write(package::kHandOverFile, kHandOver);
  dir.write("SHOPS.DPM", kMatrix);
  const std::vector<TextScreen> waits = headless_waits(dir);
  const std::vector<Step> steps(std::begin(kSteps), std::end(kSteps));
  if (waits.size() < steps.size() + 1) {
    std::printf("permap_frame_bench: the headless run stopped after %zu key waits\n", waits.size());
    return 1;
  }

  testkit::PtyScreen real(permap_binary, dir.path());
  if (!real.shows("Select 2 VARIABLES.")) {
    std::printf("permap did not reach its pick list:\n%s\n", real.screen_text().c_str());
    return 1;
  }
  const std::vector<size_t> real_bytes = bytes_per_key(real, steps);

  const std::string screens_file = dir.file("screens.bin");
  save_screens(std::vector<TextScreen>(waits.begin(), waits.begin() + steps.size() + 1),
               screens_file);
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  self[length] = '\0';
  testkit::PtyScreen baseline(self, dir.path(),
                              {std::string(kRenderVariable) + "=" + screens_file});
  const std::vector<size_t> one_refresh = bytes_per_key(baseline, steps);

  std::printf("permap_frame_bench: bytes to the terminal per key, 80 x 25 xterm-256color\n");
  std::printf("%-26s %10s %12s %8s\n", "key", "permap", "one refresh", "ratio");
  size_t real_sum = 0, refresh_sum = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const double ratio = one_refresh[i] ? double(real_bytes[i]) / double(one_refresh[i]) : 0;
    std::printf("%-26s %10zu %12zu %8.2f%s\n", steps[i].what, real_bytes[i], one_refresh[i], ratio,
                steps[i].long_output ? "  (long output, shown as it goes)" : "");
    if (steps[i].long_output) continue;
    real_sum += real_bytes[i];
    refresh_sum += one_refresh[i];
  }
  std::printf("%-26s %10zu %12zu %8.2f\n", "all single changes", real_sum, refresh_sum,
              refresh_sum ? double(real_sum) / double(refresh_sum) : 0.0);
  return 0;
}
