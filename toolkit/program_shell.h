#pragma once
// The shell of a program built on the toolkit: it owns the platform, the
// screen, the error trap, the report channel and its switch, runs the
// program's stages in order, and is the one place that the run's non-local
// exits reach: the F1 event, the trap's abandon, a failure and running out
// of memory. It ends every run with the return-to-MAIN prompt and the
// hand-off to MAIN.EXE; the package's menu, which is MAIN itself, runs on it
// to its quit (run_as_main).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/error_trap.h"
#include "toolkit/help_context.h"
#include "toolkit/look.h"
#include "toolkit/report_channel.h"
#include "toolkit/run_end.h"
#include "toolkit/screen_kit.h"

namespace toolkit {

using Step = std::function<void()>;

// One stage of a program's flow. While it runs, its help context is
// current; the F1 help resumes a run at the restart point of the stage
// whose help context is current.
struct Stage {
  HelpContext help_context = HelpContext::kNone;
  Step run;
  // Where a restart enters; empty: at `run`'s beginning.
  Step restart = {};
  // Whether the stage belongs to this run; empty: always.
  std::function<bool()> when = {};
};

// What the program's help handler asks for once F1 has been handled.
enum class AfterHelp {
  kResumeStage,   // at the restart point of the current stage
  kReturnToMain,  // to the return-to-MAIN prompt, on a cleared screen
};
// Called when F1 is pressed; empty: F1 is not trapped and reaches the
// program as an ordinary key.
using HelpHandler = std::function<AfterHelp()>;

// The lines a run leaves on its last screen above the return prompt, the
// program's own account of how it went, in the page's glyphs: from `row`
// down at `column`, each cut to `width` characters, the first
// `error_lines` of them in the error colours.
struct ClosingLines {
  std::vector<std::string> lines;
  std::size_t error_lines = 0;
  int row = 10;
  int column = 10;
  std::size_t width = 70;
};

class ProgramShell {
 public:
  ProgramShell(platform::Platform& platform, const Look& look, HelpHandler help = {});
  ProgramShell(const ProgramShell&) = delete;
  ProgramShell& operator=(const ProgramShell&) = delete;

  platform::Platform& platform() { return platform_; }
  Screen& screen() { return screen_; }
  ErrorTrap& trap() { return trap_; }
  ReportChannel& channel() { return channel_; }
  ReportSwitch& report_switch() { return report_switch_; }

  // kNone until the first stage starts; each stage sets its own, and a
  // stage that goes through more than one sets the later ones itself.
  HelpContext help_context() const { return help_context_; }
  void set_help_context(HelpContext context) { help_context_ = context; }

  // The next output pass: flips the switch and reopens the channel, on the
  // screen for the screen pass, on `route_device` for the route pass.
  void switch_report_channel(const std::string& route_device, Where where = Where::current());

  // Runs the stages that belong to this run in order, from the first one's
  // beginning, to the hand-off. A stage may end the run with a hand-off of
  // its own. F1 during a stage without a help context (kNone) resumes at
  // the first stage that has one.
  [[noreturn]] void run(const std::vector<Stage>& stages);

  // The run of the package's menu, which is MAIN itself: the stages run as
  // in `run`, and the run ends when they do, with no prompt and no
  // hand-off. A failure that reaches the shell (out of memory included)
  // shows on the trap's screen with the return prompt below it, and its
  // key returns to MAIN: the stage it came from runs again.
  void run_as_main(const std::vector<Stage>& stages);

  // What the return to MAIN shows above its prompt when the run ends
  // without the trap's message, and the failure the menu is told then: one
  // the program met and said in its own words (none: the run ended well).
  void close_with(ClosingLines lines, std::optional<RunEnd> failed = std::nullopt);

 private:
  // Where the stage loop goes on: stage `index`, at its restart point or
  // at its beginning.
  struct Resume {
    std::size_t index;
    bool at_restart;
  };
  enum class Ending { kFinished, kTrapMessageShown };

  // Runs from `from` to the hand-off; returns only where F1's help asks the
  // run to resume.
  Resume run_from(const std::vector<Stage>& stages, Resume from);
  void run_stages(const std::vector<Stage>& stages, Resume from);
  // After F1: the help handler, then the resume point, or none for the
  // return to MAIN.
  std::optional<Resume> after_help(const std::vector<Stage>& stages);
  // after_help, with a failure of the help handler shown by the trap: then
  // none, and `ending` says the trap's message is on the screen.
  std::optional<Resume> help_then_resume(const std::vector<Stage>& stages, Ending& ending);
  [[noreturn]] void return_to_main(Ending ending);
  // The last screen up to the prompt's key: the trap's message or the
  // closing lines, the prompt. The ending, a printer job's failure included.
  Ending wait_at_return_prompt(Ending ending);
  void show_closing_lines();

  platform::Platform& platform_;
  Screen screen_;
  ErrorTrap trap_;
  ReportChannel channel_;
  // Any value but -1 makes the first pass the screen pass.
  ReportSwitch report_switch_{1};
  HelpHandler help_;
  HelpContext help_context_ = HelpContext::kNone;
  std::size_t stage_index_ = 0;  // the stage running, or the last one run
  ClosingLines closing_;
  std::optional<RunEnd> failed_;
};

}  // namespace toolkit
