#pragma once
// The platform in memory, for tests: a scripted keyboard, a recorded beep,
// a printer that can run out of paper, and a recorded hand-off.
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/graphics_display.h"
#include "platform/platform.h"

namespace platform {

// Thrown when the program waits for a key the script does not have, so a
// test never hangs.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted()
      : std::runtime_error("key script exhausted while the program waits for a key") {}
};

// Thrown by the headless hand-off in place of exec.
struct ProgramEnded {
  std::string next_program;
};

// One scripted key press. `after_polls` holds it back from that many
// non-blocking polls (check points during output), so a test can press a
// key in the middle of a long pass; a blocking wait takes it at once.
struct ScriptedKey {
  Key key;
  int after_polls = 0;
};

// Builds a script from names ("Down", "Enter", "F1", ...) and text: a name
// that is not a key name is typed character by character.
std::vector<ScriptedKey> keys(std::initializer_list<std::string_view> names);
ScriptedKey key_after_polls(std::string_view name, int polls);

class HeadlessConsole : public Console {
 public:
  void push(const std::vector<ScriptedKey>& script);
  void push(ScriptedKey key) { script_.push_back(key); }
  bool script_empty() const { return script_.empty(); }

  void present(const TextScreen& screen) override {
    ++presents_;
    keep_shown_graphics();
    if (on_present) on_present(screen);
  }
  // Lets a test look at screens that are shown only between two waits.
  std::function<void(const TextScreen&)> on_present;
  bool due() override { return true; }
  std::optional<Key> read_key(int timeout_ms) override;
  void beep() override { ++beeps_; }
  void discard_typeahead() override {}
  void shutdown() override { ++shutdowns_; }

  int beeps() const { return beeps_; }
  int shutdowns() const { return shutdowns_; }

  // The display's answer to which graphics modes it shows, named as
  // VARLEN_DISPLAY names them: "ega" (all three, the default), "hercules",
  // "cga" or "none".
  void set_display(std::string_view name);
  bool can_show(DisplayMode mode) override;
  // The graphics picture as the last present showed it; nullptr when none
  // was shown since the last text mode.
  const Framebuffer* shown_framebuffer() const { return shown_ ? &*shown_ : nullptr; }
  // How many different graphics pictures were shown.
  int graphics_presents() const { return graphics_presents_; }

 private:
  void keep_shown_graphics();

  display::Forced display_ = display::Forced::kEgaVga;
  std::optional<Framebuffer> shown_;
  int graphics_presents_ = 0;
  std::deque<ScriptedKey> script_;
  int beeps_ = 0;
  int presents_ = 0;
  int shutdowns_ = 0;
};

class HeadlessPrinter : public Printer {
 public:
  void open(std::source_location where) override;
  void write(std::string_view bytes, std::source_location where) override;
  void close(std::source_location where) override;

  // The next `times` writes fail with out of paper (27).
  void run_out_of_paper(int times) { out_of_paper_ = times; }
  // Opening fails with this code (24 for no printer); 0 opens.
  void fail_open_with(int16_t code) { open_failure_ = code; }
  // Handing over the `job`-th job (1-based, every close of an open job
  // counts) fails with `code`, as a failing spooler does (57); that job
  // is lost.
  void fail_handing_over(int job, int16_t code) {
    failing_job_ = job;
    failing_job_code_ = code;
  }

  // Everything handed over by closed jobs, and what the open job holds.
  const std::string& printed() const { return printed_; }
  int jobs() const { return jobs_; }
  int out_of_paper_reports() const { return out_of_paper_reports_; }

 private:
  std::string job_;
  std::string printed_;
  bool open_ = false;
  int out_of_paper_ = 0;
  int out_of_paper_reports_ = 0;
  int16_t open_failure_ = 0;
  int jobs_ = 0;
  int closes_ = 0;
  int failing_job_ = 0;
  int16_t failing_job_code_ = 0;
};

class RecordingLauncher : public Launcher {
 public:
  [[noreturn]] void exec(const std::string& program) override { throw ProgramEnded{program}; }
  // A file of that name in the current directory, without regard to case.
  std::optional<std::string> locate(const std::string& program) override;
};

// A whole headless machine.
struct Headless {
  HeadlessConsole console;
  HeadlessPrinter printer;
  RecordingLauncher launcher;
  Platform platform{console, printer, launcher};

  // The 25 rows as text, one string per row.
  std::vector<std::string> rows() const;
  // One row without its trailing blanks.
  std::string row(int index) const;
  uint8_t attribute_at(int row, int col) const;
};

}  // namespace platform
