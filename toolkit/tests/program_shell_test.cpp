#include "toolkit/program_shell.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure_text.h"
#include "platform/headless.h"
#include "platform/package.h"
#include "testing/screen_picture.h"
#include "testing/table_cases.h"
#include "toolkit/run_end.h"

namespace {

using platform::Headless;
using platform::keys;
using toolkit::AfterHelp;
using toolkit::Look;
using toolkit::ProgramShell;
using toolkit::RunEnd;
using toolkit::Stage;
using enum toolkit::HelpContext;

// With its outer blanks this is 33 characters, hence substr(27, 33) on row_text(13) in the tests:
// row 14, columns 28 to 60 counted from 1.
constexpr const char* kPrompt = " Press any key to return to MAIN ";

// Runs the shell to its hand-off; the program it hands off to.
std::string run_to_hand_off(ProgramShell& shell, const std::vector<Stage>& stages) {
  // The run finishes by throwing, so the name comes from the exception. Others, such as
  // ScriptExhausted, pass through to the test.
  try {
    shell.run(stages);
  } catch (const platform::ProgramEnded& ended) {
    return ended.next_program;
  }
}

// The screen as it was last shown with the prompt on it.
struct PromptWatch {
  // The callback keeps a pointer to this object, so a watch must not be moved or copied and must
  // outlive the run. Until seen is true at_prompt is an empty default screen, which is why the
  // tests assert seen first.
  explicit PromptWatch(Headless& h) {
    h.console.on_present = [this](const platform::TextScreen& screen) {
      if (screen.row_text(13).find("Press any key") != std::string::npos) {
        seen = true;
        at_prompt = screen;
      }
    };
  }
  bool seen = false;
  platform::TextScreen at_prompt;
};

std::string trimmed(const platform::TextScreen& screen, int row1) {
  // The row counts from 1. On a blank row find_last_not_of returns npos, and adding 1 wraps to 0,
  // so the whole text is erased and the result is empty.
  std::string text = screen.row_text(row1 - 1);
  return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(ToolkitProgramShell, RunsTheStagesThatBelongInOrderWithTheirHelpContexts) {
  Headless h;
  h.console.push(keys({"x"}));
  PromptWatch watch(h);
  ProgramShell shell(h.platform, Look::permap());
  std::vector<std::string> log;
  auto stage = [&](const char* name) {
    return
        [&, name] { log.push_back(name + std::to_string(toolkit::number(shell.help_context()))); };
  };
  const std::vector<Stage> stages = {
      {kNone, stage("start")},
      {kSelection, stage("select")},
      {kTwoDMap, stage("flat"), {}, [] { return false; }},
      {kThreeDMap, stage("deep"), stage("restart"), [] { return true; }},
  };
  EXPECT_EQ(run_to_hand_off(shell, stages), "MAIN.EXE");
  EXPECT_EQ(log, (std::vector<std::string>{"start0", "select1", "deep3"}));
  ASSERT_TRUE(watch.seen);
  EXPECT_EQ(watch.at_prompt.row_text(13).substr(27, 33), kPrompt);
  EXPECT_EQ(trimmed(watch.at_prompt, 1), "");
  EXPECT_EQ(watch.at_prompt.cell(13, 27).attr, Look::permap().colours.prompt.attribute());
}

// A failure, the trap's abandon and running out of memory all end on the red
// screen with the prompt below it; later stages do not run.
TEST(ToolkitProgramShell, FailuresEndOnTheTrapsScreenAboveThePrompt) {
  struct Case {
    std::string what;
    std::function<void(ProgramShell&)> failing;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"failure", [](ProgramShell&) { throw platform::Failure(53); }, "DISK RELATED ERROR #  53"},
      {"abandon",
       [](ProgramShell& shell) { shell.trap().run([] { throw platform::Failure(11); }); },
       "COMPUTATION ERROR #  11"},
      {"out of memory", [](ProgramShell&) { throw std::bad_alloc(); }, "OUT OF MEMORY ! 7"},
  };
  for (const Case& c : cases) {
    Headless h;
    h.console.push(keys({"x"}));
    PromptWatch watch(h);
    ProgramShell shell(h.platform, Look::permap());
    bool later = false;
    const std::vector<Stage> stages = {{kSelection, [&] { c.failing(shell); }},
                                       {kTwoDMap, [&] { later = true; }}};
    EXPECT_EQ(run_to_hand_off(shell, stages), "MAIN.EXE") << c.what;
    EXPECT_FALSE(later) << c.what;
    ASSERT_TRUE(watch.seen) << c.what;
    EXPECT_EQ(trimmed(watch.at_prompt, 13), std::string(34, ' ') + c.message) << c.what;
    EXPECT_EQ(watch.at_prompt.row_text(13).substr(27, 33), kPrompt) << c.what;
    EXPECT_EQ(h.console.beeps(), 1) << c.what;
  }
}

// After the red screen: permap's prompt leaves the red border, statplot's
// sets the normal page again once the prompt is written.
TEST(ToolkitProgramShell, ThePromptBelowTheTrapKeepsOrResetsThePage) {
  struct Case {
    Look look;
    int border_at_prompt;
    std::string message;
  };
  const Look permap = Look::permap(), statplot = Look::statplot();
  for (const Case& c :
       {Case{permap, permap.colours.error.background, "DISK RELATED ERROR #  53"},
        Case{statplot, statplot.colours.normal.background, "DISK RELATED ERROR!!  53"}}) {
    Headless h;
    h.console.push(keys({"x"}));
    PromptWatch watch(h);
    ProgramShell shell(h.platform, c.look);
    EXPECT_EQ(run_to_hand_off(shell, {{kSelection, [] { throw platform::Failure(53); }}}),
              "MAIN.EXE");
    ASSERT_TRUE(watch.seen);
    EXPECT_EQ(trimmed(watch.at_prompt, 13), std::string(34, ' ') + c.message);
    EXPECT_EQ(watch.at_prompt.row_text(13).substr(27, 33), kPrompt);
    EXPECT_EQ(watch.at_prompt.cell(13, 27).attr, c.look.colours.prompt.attribute());
    EXPECT_EQ(watch.at_prompt.border(), c.border_at_prompt) << c.message;
  }
}

// Stages of help contexts 0 to 4 (2 not in this run); F1 is pressed once,
// in stage `pressed_in`, after it has set `context_then` when that is given.
struct ResumeCase {
  int pressed_in;
  std::optional<toolkit::HelpContext> context_then;
  std::vector<std::string> log;
};

TEST(ToolkitProgramShell, HelpResumesAtTheRestartPointOfTheCurrentStage) {
  const std::vector<ResumeCase> cases = {
      {0, {}, {"run0", "help0", "restart1", "run3", "run4"}},  // 0 resumes as 1
      {1, {}, {"run0", "run1", "help1", "restart1", "run3", "run4"}},
      {3, {}, {"run0", "run1", "run3", "help3", "restart3", "run4"}},
      {4, kHiresPicture, {"run0", "run1", "run3", "run4", "help5", "restart4"}},  // 5 resumes as 4
      {3, kTwoDMap, {"run0", "run1", "run3", "help2", "restart1", "run3", "run4"}},
  };
  for (const ResumeCase& c : cases) {
    Headless h;
    h.console.push(keys({"F1", "x"}));
    std::vector<std::string> log;
    ProgramShell* shell = nullptr;
    ProgramShell real(h.platform, Look::permap(), [&] {
      log.push_back("help" + std::to_string(toolkit::number(shell->help_context())));
      return AfterHelp::kResumeStage;
    });
    shell = &real;
    bool pressed = false;
    auto stage = [&](int n) {
      return [&, n] {
        log.push_back("run" + std::to_string(n));
        if (n != c.pressed_in || pressed) return;
        pressed = true;
        if (c.context_then) real.set_help_context(*c.context_then);
        real.platform().wait_key();  // F1 is trapped: it never arrives as a key
        ADD_FAILURE() << "F1 was not trapped";
      };
    };
    auto restart = [&](int n) { return [&, n] { log.push_back("restart" + std::to_string(n)); }; };
    const std::vector<Stage> stages = {
        {kNone, stage(0)},
        {kSelection, stage(1), restart(1)},
        {kTwoDMap, stage(2), restart(2), [] { return false; }},
        {kThreeDMap, stage(3), restart(3)},
        {kHiresScreens, stage(4), restart(4)},
    };
    EXPECT_EQ(run_to_hand_off(real, stages), "MAIN.EXE") << "F1 in stage " << c.pressed_in;
    EXPECT_EQ(log, c.log) << "F1 in stage " << c.pressed_in;
    EXPECT_TRUE(h.platform.f1_armed()) << "the trap on F1 is armed again";
  }
}

TEST(ToolkitProgramShell, HelpAtThePromptResumesTheLastStage) {
  Headless h;
  // Both keys are for blocking waits: the prompt's.
  h.console.push(platform::key_after_polls("F1", 1 << 30));
  h.console.push(platform::key_after_polls("x", 1 << 30));
  std::vector<std::string> log;
  ProgramShell* shell = nullptr;
  ProgramShell real(h.platform, Look::permap(), [&] {
    log.push_back("help" + std::to_string(toolkit::number(shell->help_context())));
    return AfterHelp::kResumeStage;
  });
  shell = &real;
  auto note = [&](std::string what) { return [&log, what] { log.push_back(what); }; };
  const std::vector<Stage> stages = {{kSelection, note("run1"), note("restart1")},
                                     {kTwoDMap, note("run2"), note("restart2")}};
  EXPECT_EQ(run_to_hand_off(real, stages), "MAIN.EXE");
  EXPECT_EQ(log, (std::vector<std::string>{"run1", "run2", "help2", "restart2"}));
}

TEST(ToolkitProgramShell, HelpThatReturnsToMainEndsOnAClearedNormalPage) {
  Headless h;
  h.console.push(keys({"F1"}));
  // The prompt's key: taken only by a blocking wait, never at a check point.
  h.console.push(platform::key_after_polls("F1", 1 << 30));
  PromptWatch watch(h);
  ProgramShell shell(h.platform, Look::statplot(), [] { return AfterHelp::kReturnToMain; });
  bool later = false;
  const std::vector<Stage> stages = {
      {kNone,
       [&] {
         shell.screen().print("HALF A REPORT");
         shell.platform().wait_key();
       }},
      {kNone, [&] { later = true; }},
  };
  EXPECT_EQ(run_to_hand_off(shell, stages), "MAIN.EXE");
  EXPECT_FALSE(later);
  ASSERT_TRUE(watch.seen);
  EXPECT_EQ(trimmed(watch.at_prompt, 1), "");
  EXPECT_EQ(watch.at_prompt.cell(0, 0).attr, Look::statplot().colours.normal.attribute());
  EXPECT_EQ(watch.at_prompt.row_text(13).substr(27, 33), kPrompt);
  // This look leaves the prompt standing, in the normal page colours.
  EXPECT_EQ(h.platform.screen().row_text(13).substr(27, 33), kPrompt);
  EXPECT_EQ(h.platform.screen().attribute(), Look::statplot().colours.normal.attribute());
  EXPECT_EQ(h.platform.screen().border(), Look::statplot().colours.normal.background);
}

TEST(ToolkitProgramShell, AFailingHelpIsShownByTheTrapAboveThePrompt) {
  // F1 in a stage and F1 at the prompt: both times the help fails.
  for (bool at_prompt : {false, true}) {
    SCOPED_TRACE(at_prompt ? "F1 at the prompt" : "F1 in a stage");
    Headless h;
    // Taken only by a blocking wait, so that it reaches the prompt.
    h.console.push(platform::key_after_polls("F1", 1 << 30));
    h.console.push(keys({"x"}));
    ProgramShell shell(h.platform, Look::permap(),
                       []() -> AfterHelp { throw platform::Failure(platform::kFileNotFound); });
    int stage_runs = 0;
    const std::vector<Stage> stages = {{kSelection, [&] {
                                          ++stage_runs;
                                          if (at_prompt)
                                            throw platform::Failure(platform::kDivisionByZero);
                                          shell.platform().wait_key();
                                        }}};
    platform::TextScreen last_prompt;
    h.console.on_present = [&](const platform::TextScreen& screen) {
      if (screen.row_text(13).find("Press any key") != std::string::npos) last_prompt = screen;
    };
    EXPECT_EQ(run_to_hand_off(shell, stages), "MAIN.EXE");
    EXPECT_EQ(stage_runs, 1) << "the stage is not resumed";
    EXPECT_EQ(trimmed(last_prompt, 13), std::string(34, ' ') + "DISK RELATED ERROR #  53");
    EXPECT_EQ(last_prompt.row_text(13).substr(27, 33), kPrompt);
    EXPECT_EQ(h.console.beeps(), at_prompt ? 2 : 1);
    EXPECT_TRUE(h.platform.f1_armed());
  }
}

TEST(ToolkitProgramShell, WithoutAHelpHandlerF1IsAKeyThatThePromptPassesOver) {
  Headless h;
  h.console.push(keys({"F1", "F1"}));
  ProgramShell shell(h.platform, Look::permap());
  std::optional<platform::Key> first;
  const std::vector<Stage> stages = {{kSelection, [&] { first = shell.platform().wait_key(); }}};
  // The prompt passes over the second F1 and waits on: the script runs out.
  EXPECT_THROW(shell.run(stages), platform::ScriptExhausted);
  EXPECT_EQ(first, platform::Key::extended(platform::scan::kF1));

  Headless h2;
  h2.console.push(keys({"F1", "x"}));
  ProgramShell shell2(h2.platform, Look::permap());
  EXPECT_EQ(run_to_hand_off(shell2, {{kSelection, [] {}}}), "MAIN.EXE");
  // This look clears the screen in its leaving colours before the hand-off.
  const toolkit::Colours leaving = Look::permap().return_prompt.leaving;
  EXPECT_EQ(trimmed(h2.platform.screen(), 14), "");
  EXPECT_EQ(h2.platform.screen().attribute(), leaving.attribute());
  EXPECT_EQ(h2.platform.screen().border(), leaving.background);
}

TEST(ToolkitProgramShell, PrinterJobFailingAtTheEndShowsTheTrapAboveThePrompt) {
  Headless h;
  h.console.push(keys({"x"}));
  PromptWatch watch(h);
  h.printer.fail_handing_over(1, platform::kDeviceIoError);
  ProgramShell shell(h.platform, Look::statplot());
  const std::vector<Stage> stages = {{kNone, [&] {
                                        shell.channel().open_route("LPT1:");
                                        shell.channel().write_line("REPORT");
                                      }}};
  EXPECT_EQ(run_to_hand_off(shell, stages), "MAIN.EXE");
  ASSERT_TRUE(watch.seen);
  EXPECT_EQ(trimmed(watch.at_prompt, 13), std::string(34, ' ') + "DISK RELATED ERROR!!  57");
  EXPECT_EQ(watch.at_prompt.row_text(13).substr(27, 33), kPrompt);
}

// The hand-back to MAIN tells the menu how the run ended: the code, the
// trap's message line and its cause line, or nothing after a run that
// ended well (then no value from before is left for the menu to take).
TEST(ToolkitProgramShell, TheHandBackTellsTheMenuHowTheRunEnded) {
  struct Case {
    std::string what;
    Look look;
    std::function<void(Headless&)> prepare;
    std::function<void(ProgramShell&)> stage;
    std::optional<RunEnd> told;
  };
  const auto no_preparing = [](Headless&) {};
  const std::vector<Case> cases = {
      {"a run that ends well", Look::statplot(), no_preparing,
       [](ProgramShell& shell) { shell.channel().open_screen(); }, std::nullopt},
      {"a computation error", Look::statplot(), no_preparing,
       [](ProgramShell&) { throw platform::Failure(platform::kDivisionByZero); },
       RunEnd{11, "COMPUTATION ERROR!!  11", "division by zero"}},
      {"a missing file, with its cause", Look::permap(), no_preparing,
       [](ProgramShell&) {
         throw platform::Failure(platform::kFileNotFound, std::source_location::current(),
                                 "CARS.DPM: no such file in /home/ann");
       },
       RunEnd{53, "DISK RELATED ERROR #  53", "CARS.DPM: no such file in /home/ann"}},
      {"the trap's abandon", Look::permap(), no_preparing,
       [](ProgramShell& shell) { shell.trap().run([] { throw platform::Failure(6); }); },
       RunEnd{6, "COMPUTATION ERROR #  6", "a number too large"}},
      {"out of memory", Look::statplot(), no_preparing,
       [](ProgramShell&) { throw std::bad_alloc(); },
       RunEnd{7, "OUT OF MEMORY !! 7", "not enough memory"}},
      {"no printer answers", Look::statplot(),
       [](Headless& h) { h.printer.fail_open_with(platform::kDeviceTimeout); },
       [](ProgramShell& shell) { shell.channel().open_route("LPT1:"); },
       RunEnd{24, "COMPUTATION ERROR!!  24", platform::failure_words(platform::kDeviceTimeout)}},
      {"the printer job failing at the end", Look::statplot(),
       [](Headless& h) { h.printer.fail_handing_over(1, platform::kDeviceIoError); },
       [](ProgramShell& shell) {
         shell.channel().open_route("LPT1:");
         shell.channel().write_line("REPORT");
       },
       RunEnd{57, "DISK RELATED ERROR!!  57", platform::failure_words(platform::kDeviceIoError)}},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.what; },
      [&](const Case& c) {
        platform::set_environment_value(toolkit::kRunEndVariable, "99\tfrom before\tstale");
        Headless h;
        h.console.push(keys({"x"}));
        c.prepare(h);
        ProgramShell shell(h.platform, c.look);
        EXPECT_EQ(run_to_hand_off(shell, {{kSelection, [&] { c.stage(shell); }}}), "MAIN.EXE");
        EXPECT_EQ(toolkit::take_how_the_run_ended(), c.told);
        EXPECT_FALSE(platform::environment_value(toolkit::kRunEndVariable));
      });
}

// A failure the help key's restart went past: the run ended well.
TEST(ToolkitProgramShell, AFailureThatHelpRestartedPastIsNotTold) {
  Headless h;
  // Both keys are for the prompt's blocking waits.
  h.console.push(platform::key_after_polls("F1", 1 << 30));
  h.console.push(platform::key_after_polls("x", 1 << 30));
  ProgramShell shell(h.platform, Look::permap(), [] { return AfterHelp::kResumeStage; });
  int runs = 0;
  const std::vector<Stage> stages = {{kSelection, [&] {
                                        if (++runs == 1) throw platform::Failure(11);
                                      }}};
  EXPECT_EQ(run_to_hand_off(shell, stages), "MAIN.EXE");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(toolkit::take_how_the_run_ended(), std::nullopt);
}

TEST(ToolkitRunEnd, ReadsBackWhatItWrote) {
  const RunEnd end{53, "DISK RELATED ERROR!!  53", "A\tB.DPM: no such file\r\n"};
  EXPECT_EQ(toolkit::encode_run_end(end), "53\tDISK RELATED ERROR!!  53\tA B.DPM: no such file  ");
  EXPECT_EQ(toolkit::decode_run_end(toolkit::encode_run_end(end)),
            (RunEnd{53, "DISK RELATED ERROR!!  53", "A B.DPM: no such file  "}));
  for (const char* bad :
       {"", "53", "53\twords", "x\twords\tcause", "53\t\tcause", "53\twords\tcause\tmore"})
    EXPECT_EQ(toolkit::decode_run_end(bad), std::nullopt) << bad;
}

}  // namespace

namespace {

// The menu is MAIN: its run ends when its stages do, without the prompt or
// a hand-off; a failure shows on the trap's screen with the prompt below
// it, and the key brings back the stage it came from.
TEST(ToolkitProgramShell, AsMainTheRunEndsWithItsStagesAndAFailureComesBackToTheStage) {
  struct Case {
    std::string what;
    std::function<void()> failing;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a failure", [] { throw platform::Failure(53); }, "DISK RELATED ERROR!!  53"},
      {"out of memory", [] { throw std::bad_alloc(); }, "OUT OF MEMORY !! 7"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.what; },
      [](const Case& c) {
        Headless h;
        h.console.push(keys({"x"}));
        PromptWatch watch(h);
        ProgramShell shell(h.platform, Look::menu());
        std::vector<std::string> log;
        int runs = 0;
        shell.run_as_main({{kNone, [&] { log.push_back("start"); }},
                           {kNone, [&] {
                              log.push_back("menu");
                              if (++runs == 1) c.failing();
                            }}});
        EXPECT_EQ(log, (std::vector<std::string>{"start", "menu", "menu"}));
        ASSERT_TRUE(watch.seen);
        EXPECT_EQ(trimmed(watch.at_prompt, 13), std::string(34, ' ') + c.message);
        EXPECT_EQ(watch.at_prompt.row_text(13).substr(27, 33), kPrompt);
        EXPECT_TRUE(h.console.script_empty());
      });

  Headless quiet;
  PromptWatch watch(quiet);
  ProgramShell shell(quiet.platform, Look::menu());
  int runs = 0;
  shell.run_as_main({{kNone, [&] { ++runs; }}});
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(watch.seen);
}

// The closing lines a program leaves stand above the prompt, a failure's in
// the error colours, and the menu is told the failure they say.
TEST(ToolkitProgramShell, TheClosingLinesStandAboveThePromptAndTheirFailureIsTold) {
  platform::set_environment_value(toolkit::kRunEndVariable, "99\tfrom before\tstale");
  Headless h;
  h.console.push(keys({"x"}));
  PromptWatch watch(h);
  ProgramShell shell(h.platform, Look::menu());
  const RunEnd failed{76, "VIZO could not save no/such.csv", "no such folder"};
  EXPECT_EQ(run_to_hand_off(shell, {{kNone, [&] {
                                       shell.close_with({.lines = {"Cannot save: no such folder.",
                                                                   std::string(80, 'x')},
                                                         .error_lines = 1},
                                                        failed);
                                     }}}),
            "MAIN.EXE");
  ASSERT_TRUE(watch.seen);
  EXPECT_TRUE(testkit::screen_is(testkit::rows_of(watch.at_prompt), R"(









         Cannot save: no such folder.
         xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx


                            Press any key to return to MAIN
)"));
  const toolkit::Palette colours = Look::menu().colours;
  EXPECT_TRUE(testkit::attributes_are(
      watch.at_prompt,
      {{'e', colours.error.attribute()}, {'n', colours.normal.attribute()},
       {'p', colours.prompt.attribute()}},
      R"(









         eeeeeeeeeeeeeeeeeeeeeeeeeeeen
         nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn


                           ppppppppppppppppppppppppppppppppp
)"));
  EXPECT_EQ(toolkit::take_how_the_run_ended(), failed);
}

}  // namespace
