#include "toolkit/program_shell.h"

#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "package/names.h"
#include "toolkit/run_end.h"

namespace toolkit {

namespace {

constexpr std::string_view kReturnPrompt = " Press any key to return to MAIN ";

bool belongs(const Stage& stage) {
  return !stage.when || stage.when();
}

}  // namespace

ProgramShell::ProgramShell(platform::Platform& platform, const Look& look, HelpHandler help)
    : platform_(platform),
      screen_(platform, look),
      trap_(screen_),
      channel_(screen_, trap_),
      help_(std::move(help)) {}

void ProgramShell::switch_report_channel(const std::string& route_device, Where where) {
  toolkit::switch_report_channel(report_switch_, channel_, route_device, where);
}

void ProgramShell::close_with(ClosingLines lines, std::optional<RunEnd> failed) {
  closing_ = std::move(lines);
  failed_ = std::move(failed);
}

void ProgramShell::run_as_main(const std::vector<Stage>& stages) {
  platform_.arm_f1(static_cast<bool>(help_));
  Resume from{0, false};
  for (;;) {
    Ending ending = Ending::kFinished;
    try {
      try {
        run_stages(stages, from);
        return;
      } catch (const std::bad_alloc&) {
        throw platform::Failure(platform::kOutOfMemory);
      }
    } catch (const platform::F1Pressed&) {
      if (const auto resume = help_then_resume(stages, ending)) {
        from = *resume;
        continue;
      }
    } catch (const Abandoned&) {
      ending = Ending::kTrapMessageShown;
    } catch (const platform::Failure& failure) {
      trap_.handle(failure);
      ending = Ending::kTrapMessageShown;
    }
    // MAIN has no MAIN to hand back to: the key goes back into its stage.
    platform_.arm_f1(false);
    wait_at_return_prompt(ending);
    platform_.arm_f1(static_cast<bool>(help_));
    from = Resume{stage_index_, false};
  }
}

void ProgramShell::run(const std::vector<Stage>& stages) {
  platform_.arm_f1(static_cast<bool>(help_));
  Resume from{0, false};
  for (;;) from = run_from(stages, from);
}

ProgramShell::Resume ProgramShell::run_from(const std::vector<Stage>& stages, Resume from) {
  Ending ending = Ending::kFinished;
  bool help_pressed = false;
  try {
    try {
      run_stages(stages, from);
    } catch (const std::bad_alloc&) {
      throw platform::Failure(platform::kOutOfMemory);
    }
  } catch (const platform::F1Pressed&) {
    help_pressed = true;
  } catch (const Abandoned&) {
    ending = Ending::kTrapMessageShown;
  } catch (const platform::Failure& failure) {
    trap_.handle(failure);
    ending = Ending::kTrapMessageShown;
  }
  if (help_pressed) {
    if (const auto resume = help_then_resume(stages, ending)) return *resume;
  }
  // F1 can still come while the prompt waits, when it is not a key there.
  for (;;) {
    try {
      return_to_main(ending);
    } catch (const platform::F1Pressed&) {
      ending = Ending::kFinished;
      if (const auto resume = help_then_resume(stages, ending)) return *resume;
    }
  }
}

std::optional<ProgramShell::Resume> ProgramShell::help_then_resume(const std::vector<Stage>& stages,
                                                                   Ending& ending) {
  // Outside the handlers above, so that a failure of the help itself (a
  // missing document) reaches the trap like any other and its message
  // stays above the prompt.
  try {
    return after_help(stages);
  } catch (const Abandoned&) {
    ending = Ending::kTrapMessageShown;
  } catch (const platform::Failure& failure) {
    trap_.handle(failure);
    ending = Ending::kTrapMessageShown;
  }
  platform_.arm_f1(true);
  return std::nullopt;
}

void ProgramShell::run_stages(const std::vector<Stage>& stages, Resume from) {
  for (std::size_t i = from.index; i < stages.size(); ++i) {
    const Stage& stage = stages[i];
    if (!belongs(stage)) continue;
    stage_index_ = i;
    help_context_ = stage.help_context;
    const bool restart = i == from.index && from.at_restart && stage.restart;
    if (restart) {
      stage.restart();
    } else {
      stage.run();
    }
  }
}

std::optional<ProgramShell::Resume> ProgramShell::after_help(const std::vector<Stage>& stages) {
  if (!help_ || help_() == AfterHelp::kReturnToMain) return std::nullopt;
  // Trapped again for the stage that resumes.
  platform_.arm_f1(true);
  // The last stage of this run whose help context is reached; before any
  // (kNone) the first stage that has a help context.
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const HelpContext context = stages[i].help_context;
    if (!belongs(stages[i]) || context == HelpContext::kNone) continue;
    if (context <= help_context_ || !found) found = i;
    if (context > help_context_) break;
  }
  if (!found) return std::nullopt;
  return Resume{*found, true};
}

ProgramShell::Ending ProgramShell::wait_at_return_prompt(Ending ending) {
  const ReturnPromptLook& look = screen_.look().return_prompt;
  // A printer job reaches its spooler only now; its failure is the trap's
  // message above the prompt.
  if (close_at_end_of_run(channel_, trap_)) ending = Ending::kTrapMessageShown;
  if (look.f1_is_a_key) platform_.arm_f1(false);
  if (ending == Ending::kFinished) {
    if (look.normal_page_before_clear) screen_.normal_page();
    screen_.clear();
    show_closing_lines();
  }
  screen_.locate(look.row, look.column);
  screen_.color(screen_.look().colours.prompt);
  screen_.print(kReturnPrompt);
  if (look.normal_page_after_prompt) screen_.normal_page();
  if (look.f1_is_a_key) {
    wait_any_key(screen_);
  } else {
    // F1 belongs to the help key, never the end of the run.
    while (platform_.wait_key() == platform::Key::extended(platform::scan::kF1)) {
    }
  }
  return ending;
}

void ProgramShell::show_closing_lines() {
  int row = closing_.row;
  for (std::size_t i = 0; i < closing_.lines.size(); ++i) {
    const bool error = i < closing_.error_lines;
    screen_.locate(row++, closing_.column);
    if (error) screen_.color(screen_.look().colours.error);
    screen_.print(std::string_view(closing_.lines[i]).substr(0, closing_.width));
    if (error) screen_.normal_colors();
  }
}

void ProgramShell::return_to_main(Ending ending) {
  const ReturnPromptLook& look = screen_.look().return_prompt;
  ending = wait_at_return_prompt(ending);
  screen_.page_color(look.leaving);
  if (look.clear_on_leaving) screen_.clear();
  // The menu says a failed run failed, with the words of the trap's screen
  // or the program's own.
  tell_how_the_run_ended(ending == Ending::kTrapMessageShown ? trap_.abandoned() : failed_);
  platform_.hand_off(package::kMainProgram);
}

}  // namespace toolkit
