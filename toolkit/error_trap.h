#pragma once
// The one error trap of a program: every run-time failure ends here. It
// shows the red error screen in the screen's look and decides how the run
// goes on: retry the step (printer out of paper), skip it (during a probe
// phase), or abandon to the return-to-MAIN prompt.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/failure.h"
#include "toolkit/run_end.h"
#include "toolkit/screen_kit.h"

namespace toolkit {

// Unwinds to the program's return-to-MAIN prompt after the trap has shown
// its screen. The prompt appears below the message.
struct Abandoned {};

// A failure while the trap itself runs: the program ends with this message
// and the terminal restored.
struct TrapFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The numbers the red screen shows for a call site.
int16_t step_number(const std::source_location& where);
int32_t code_address(const std::source_location& where);

class ErrorTrap {
 public:
  enum class Action { kRetry, kNext, kAbandon };

  explicit ErrorTrap(Screen& screen) : screen_(screen) {}

  // Shows the failure in the program's form and says how to go on.
  Action handle(const platform::Failure& failure);

  // Runs `step` under the trap: again after a retry, not at all after a
  // next, and throws Abandoned after an abandon.
  template <class Step>
  void run(Step&& step) {
    for (;;) {
      try {
        step();
        return;
      } catch (const platform::Failure& failure) {
        // Inside a routed step every failure, a printer's included, goes
        // to that step's refusal.
        if (routed_) throw;
        switch (handle(failure)) {
          case Action::kRetry: continue;
          case Action::kNext: return;
          case Action::kAbandon: throw Abandoned{};
        }
      }
    }
  }

  // A routed step: a failure in `step` shows the first line of the red
  // screen and then runs `refusal` (a plot's refusal line) instead of the
  // code test; the report goes on.
  template <class Step, class Refusal>
  void run_routed(Step&& step, Refusal&& refusal) {
    const bool outer = routed_;
    routed_ = true;
    try {
      step();
      routed_ = outer;
    } catch (const platform::Failure& failure) {
      routed_ = outer;
      show_first_line(failure);
      refusal();
    } catch (...) {
      routed_ = outer;
      throw;
    }
  }

  // A probe phase (the high-resolution map's adapter probe and drawing):
  // failures set the flag and the step is skipped, silently.
  void set_probe_phase(bool on) { probe_phase_ = on; }
  int16_t probe_failed = 0;

  // The last failure the trap abandoned the run on, as its screen showed
  // it: the code, the message line, the cause. None before the first.
  const std::optional<RunEnd>& abandoned() const { return abandoned_; }

 private:
  void show_first_line(const platform::Failure& failure);
  // The line under the return prompt that says what to fix.
  void show_cause(const platform::Failure& failure);
  Screen& screen_;
  bool probe_phase_ = false;
  bool routed_ = false;
  bool in_trap_ = false;
  std::optional<RunEnd> abandoned_;
};

}  // namespace toolkit
