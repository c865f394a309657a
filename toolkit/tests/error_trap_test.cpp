#include "toolkit/error_trap.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "testing/files.h"
#include "toolkit/report_channel.h"

namespace {

using platform::Failure;
using platform::Headless;
using toolkit::ErrorTrap;
using toolkit::Look;
using toolkit::Screen;

// Takes rows and columns counted from 1, as the toolkit does, and converts them for row_text and
// substr.
std::string at(const Headless& h, int row1, int col1, size_t count) {
  return h.platform.screen().row_text(row1 - 1).substr(static_cast<size_t>(col1 - 1), count);
}

std::string trimmed_from(const Headless& h, int row1, int col1) {
  std::string text = h.platform.screen().row_text(row1 - 1).substr(static_cast<size_t>(col1 - 1));
  // On a blank row the search gives npos, and adding 1 wraps it to 0, so the whole text is erased
  // and the result is empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The default argument is evaluated at the call, so the failure carries the line that calls this
// helper.
Failure failure_here(int16_t code, std::source_location where = std::source_location::current()) {
  return Failure(code, where);
}

TEST(ToolkitErrorTrap, MessageGroupsFollowTheCode) {
  struct Case {
    int16_t code;
    Look look;
    std::string third_line;
    ErrorTrap::Action action;
  };
  const std::vector<Case> cases = {
      {7, Look::permap(), "OUT OF MEMORY ! 7", ErrorTrap::Action::kAbandon},
      {27, Look::permap(), "CHECK  PRINTER!!!", ErrorTrap::Action::kRetry},
      {11, Look::permap(), "COMPUTATION ERROR #  11", ErrorTrap::Action::kAbandon},
      {24, Look::permap(), "COMPUTATION ERROR #  24", ErrorTrap::Action::kAbandon},
      {53, Look::permap(), "DISK RELATED ERROR #  53", ErrorTrap::Action::kAbandon},
      {57, Look::permap(), "DISK RELATED ERROR #  57", ErrorTrap::Action::kAbandon},
      {28, Look::permap(), "DISK RELATED ERROR #  28", ErrorTrap::Action::kAbandon},
      {7, Look::statplot(), "OUT OF MEMORY !! 7", ErrorTrap::Action::kAbandon},
      {27, Look::statplot(), "CHECK PRINTER!!!", ErrorTrap::Action::kRetry},
      {5, Look::statplot(), "COMPUTATION ERROR!!  5", ErrorTrap::Action::kAbandon},
      {62, Look::statplot(), "DISK RELATED ERROR!!  62", ErrorTrap::Action::kAbandon},
  };
  for (const auto& c : cases) {
    Headless h;
    Screen screen(h.platform, c.look);
    screen.normal_colors();
    ErrorTrap trap(screen);
    EXPECT_EQ(trap.handle(Failure(c.code)), c.action) << c.code;
    EXPECT_EQ(trimmed_from(h, 13, 35), c.third_line);
    EXPECT_EQ(h.attribute_at(12, 34), c.look.colours.error.attribute());
    // Cleared in the colours before, then the message in the error colours.
    EXPECT_EQ(h.attribute_at(0, 0), c.look.colours.normal.attribute());
    EXPECT_EQ(h.platform.screen().border(), c.look.colours.error.background);
    EXPECT_EQ(h.console.beeps(), 1);
    EXPECT_EQ(h.platform.screen().row(), 13);  // the line was ended
  }
}

TEST(ToolkitErrorTrap, ALineUnderThePromptNamesTheCauseInWords) {
  // With ": permission denied" this makes 109 characters, too many for a line. The expected text
  // keeps the end: three dots, 56 letters and the 19 characters of the reason, 78 in all.
  const std::string long_name(90, 'N');
  const struct {
    Failure failure;
    std::string cause;
  } cases[] = {
      {Failure(53, std::source_location::current(), "CARS.DPM: no such file in /home/ann"),
       "CARS.DPM: no such file in /home/ann"},
      {Failure(11), "division by zero"},
      {Failure(62), "the file ends too early"},
      {Failure(24), "no printer answers (no lp or lpr, and VARLEN_LPT1 not set)"},
      {Failure(99), "error 99"},
      {Failure(70, std::source_location::current(), long_name + ": permission denied"),
       "..." + std::string(56, 'N') + ": permission denied"},
  };
  for (const auto& c : cases) {
    for (const Look& look : {Look::permap(), Look::statplot()}) {
      Headless h;
      Screen screen(h.platform, look);
      ErrorTrap trap(screen);
      trap.handle(c.failure);
      ASSERT_LE(c.cause.size(), 78u);
      // The cause is centred in 80 columns: the 16 characters of "division by zero" follow 32
      // blanks, and a cause of 78 follows one.
      EXPECT_EQ(trimmed_from(h, 16, 1), std::string((80 - c.cause.size()) / 2, ' ') + c.cause);
      EXPECT_EQ(trimmed_from(h, 14, 1), "");     // the prompt's row stays free
      EXPECT_EQ(h.platform.screen().row(), 13);  // the cursor back under the message
    }
  }
}

TEST(ToolkitErrorTrap, FirstLinesNameTheFailingCallSite) {
  Headless h;
  Screen screen(h.platform, Look::permap());
  ErrorTrap trap(screen);
  const Failure failure = failure_here(11);
  trap.handle(failure);
  const auto line = failure.where().line();
  EXPECT_EQ(trimmed_from(h, 11, 35), "ERROR LINE #  " + std::to_string(line));
  EXPECT_EQ(trimmed_from(h, 12, 35),
            "Error address is:  " + std::to_string(toolkit::code_address(failure.where())));
  // The two failures arise on different lines of this test, so the address must not depend on the
  // line.
  EXPECT_EQ(toolkit::code_address(failure.where()), toolkit::code_address(failure_here(5).where()));

  Headless s;
  Screen statplot(s.platform, Look::statplot());
  ErrorTrap statplot_trap(statplot);
  statplot_trap.handle(failure);
  EXPECT_EQ(trimmed_from(s, 11, 35), "ERROR LINE IS  " + std::to_string(line));
  // The statplot look shows no address, so its second line stays blank.
  EXPECT_EQ(trimmed_from(s, 12, 1), "");
}

TEST(ToolkitErrorTrap, RunRetriesSkipsOrAbandons) {
  Headless h;
  Screen screen(h.platform, Look::permap());
  ErrorTrap trap(screen);
  int attempts = 0;
  trap.run([&] {
    // Code 27 is thrown on the first two attempts and the third succeeds; those two messages
    // account for the two beeps expected further down.
    if (++attempts < 3) throw Failure(27);
  });
  EXPECT_EQ(attempts, 3);

  // While probing, a failure is noted in probe_failed and the rest of the body is skipped, with no
  // message and no exception to the caller.
  trap.set_probe_phase(true);
  bool after = false;
  trap.run([&] {
    throw Failure(5);
    after = true;
  });
  EXPECT_FALSE(after);
  EXPECT_EQ(trap.probe_failed, 1);
  EXPECT_EQ(h.console.beeps(), 2);  // the probe failure showed nothing
  trap.set_probe_phase(false);

  // With probing off again, a disk error leaves run as an exception.
  EXPECT_THROW(trap.run([] { throw Failure(53); }), toolkit::Abandoned);
}

TEST(ToolkitErrorTrap, StatplotRouteShowsOnlyTheFirstLine) {
  Headless h;
  Screen screen(h.platform, Look::statplot());
  ErrorTrap trap(screen);
  bool refused = false;
  trap.run_routed([] { throw Failure(11); }, [&] { refused = true; });
  EXPECT_TRUE(refused);
  // Finding the text at position 0 makes this a test of how the line begins, whatever line number
  // follows.
  EXPECT_EQ(trimmed_from(h, 11, 35).rfind("ERROR LINE IS ", 0), 0u);
  EXPECT_EQ(trimmed_from(h, 13, 35), "");
}

// Each test in a fresh current directory.
class ToolkitReportChannel : public testkit::InTempDirTest {};

TEST_F(ToolkitReportChannel, PrinterOutOfPaperIsRetriedWithTheMessageEachTime) {
  Headless h;
  Screen screen(h.platform, Look::permap());
  ErrorTrap trap(screen);
  toolkit::ReportChannel channel(screen, trap);
  // Two refusals and then paper: the line must reach the printer once, with one message and one
  // beep per refusal.
  h.printer.run_out_of_paper(2);
  channel.open_route("LPT1:");
  channel.write_line("LINE ONE");
  channel.close();
  EXPECT_EQ(h.printer.printed(), "LINE ONE\r\n");
  EXPECT_EQ(h.printer.out_of_paper_reports(), 2);
  EXPECT_EQ(h.console.beeps(), 2);
  // The message is still on the screen after the retry has succeeded.
  EXPECT_EQ(at(h, 13, 35, 17), "CHECK  PRINTER!!!");
}

TEST_F(ToolkitReportChannel, PrinterFailureInsideARoutedPlotGoesToItsRefusal) {
  Headless h;
  Screen screen(h.platform, Look::statplot());
  ErrorTrap trap(screen);
  toolkit::ReportChannel channel(screen, trap);
  channel.open_route("LPT1:");
  // Set after the route is open, so that the failure strikes the write inside the routed body.
  h.printer.run_out_of_paper(1);
  bool refused = false;
  trap.run_routed([&] { channel.write_line("BOX LINE"); },
                  [&] {
                    refused = true;
                    // The single refusal is used up by now, so this write on the same channel gets
                    // through.
                    channel.write_line("REFUSED");
                  });
  channel.close();
  EXPECT_TRUE(refused);
  EXPECT_EQ(h.printer.printed(), "REFUSED\r\n");
  EXPECT_EQ(trimmed_from(h, 13, 35), "");  // no code test, no retry message
}

TEST_F(ToolkitReportChannel, RouteFileIsAppendedAndPassesComeScreenFirst) {
  testkit::write_file("ROUTE.TXT", "OLD\r\n");
  Headless h;
  Screen screen(h.platform, Look::permap());
  ErrorTrap trap(screen);
  toolkit::ReportChannel channel(screen, trap);
  toolkit::ReportSwitch report_switch(0);
  std::vector<bool> on_screen;
  // The switch starts at 0 and the loop repeats while its state is -1, which gives one pass on the
  // screen and a second into the file.
  do {
    toolkit::switch_report_channel(report_switch, channel, "ROUTE.TXT");
    on_screen.push_back(channel.on_screen());
    channel.write_line("REPORT");
  } while (report_switch.state() == -1);
  channel.close();
  EXPECT_EQ(on_screen, (std::vector<bool>{true, false}));
  // The old line survives and REPORT appears once, so the screen pass wrote nothing to the file.
  EXPECT_EQ(testkit::read_file("ROUTE.TXT"), "OLD\r\nREPORT\r\n");
  EXPECT_EQ(h.row(0), "REPORT");
}

TEST_F(ToolkitReportChannel, TheScreenShowsUtf8NamesInItsGlyphsAndTheRouteKeepsTheirBytes) {
  Headless h;
  Screen screen(h.platform, Look::statplot());
  ErrorTrap trap(screen);
  toolkit::ReportChannel channel(screen, trap);
  toolkit::ReportSwitch report_switch(1);
  const std::vector<std::string> lines{"Y-AXIS: Citro\xC3\xABn", "Y-AXIS: \xC5\xA0koda",
                                       "Y-AXIS: Citro\x89n"};
  do {
    toolkit::switch_report_channel(report_switch, channel, "ROUTE.TXT");
    for (const auto& line : lines) channel.write_line(line);
  } while (report_switch.state() == -1);
  channel.close();
  EXPECT_EQ(testkit::read_file("ROUTE.TXT"),
            "Y-AXIS: Citro\xC3\xABn\r\nY-AXIS: \xC5\xA0koda\r\nY-AXIS: Citro\x89n\r\n");
  EXPECT_EQ(h.platform.screen().row_text(0).substr(0, 15), "Y-AXIS: Citro\x89n");
  EXPECT_EQ(h.platform.screen().row_text(1).substr(0, 13), "Y-AXIS: Skoda");
  EXPECT_EQ(h.platform.screen().row_text(2).substr(0, 15), "Y-AXIS: Citro\x89n");
}

TEST_F(ToolkitReportChannel, SwitchFlipsAndOnlyExactLpt1IsThePrinter) {
  toolkit::ReportSwitch from_one(1);
  // Flipping turns -1 into 1 and the other starting values tried here, 1 and 5, into -1.
  EXPECT_EQ(from_one.flip(), -1);
  EXPECT_EQ(from_one.flip(), 1);
  toolkit::ReportSwitch from_other(5);
  EXPECT_EQ(from_other.flip(), -1);
  EXPECT_FALSE(toolkit::route_is_file("LPT1:"));
  EXPECT_TRUE(toolkit::route_is_file("lpt1:"));
  EXPECT_TRUE(toolkit::route_is_file("LPT1"));

  Headless h;
  h.printer.fail_open_with(24);
  Screen screen(h.platform, Look::permap());
  ErrorTrap trap(screen);
  toolkit::ReportChannel channel(screen, trap);
  try {
    channel.open_route("LPT1:");
    FAIL() << "a missing printer must fail";
  } catch (const Failure& failure) {
    // Code 24 comes out of open_route to the caller, unlike running out of paper, which is
    // retried.
    EXPECT_EQ(failure.code(), 24);
  }
  // In lower case the name is an ordinary file in the test's temporary directory, so the printer
  // set to fail is not asked.
  channel.open_route("lpt1:");
  channel.write("x");
  channel.close();
  EXPECT_EQ(testkit::read_file("lpt1:"), "x");
  // The channel is closed already; a second close must be accepted.
  EXPECT_NO_THROW(channel.close());
}

}  // namespace

namespace {

TEST(ToolkitErrorTrap, AFailureInsideTheTrapEndsWithAClearMessage) {
  platform::Headless h;
  toolkit::Screen screen(h.platform, toolkit::Look::permap());
  toolkit::ErrorTrap trap(screen);
  // A second failure reported while the trap draws its screen.
  bool reentered = false;
  // Presenting the screen calls this while the outer handle is still at work. The flag lets one
  // nested failure through, so that drawing for it cannot recurse without end.
  h.console.on_present = [&](const platform::TextScreen&) {
    if (reentered) return;
    reentered = true;
    trap.handle(platform::Failure(57));
  };
  try {
    trap.handle(platform::Failure(53));
    FAIL() << "the nested failure must end the trap";
  } catch (const toolkit::TrapFailed& failed) {
    EXPECT_NE(std::string(failed.what()).find("error trap"), std::string::npos);
  }
  // The trap is usable again afterwards.
  h.console.on_present = nullptr;
  EXPECT_EQ(trap.handle(platform::Failure(11)), toolkit::ErrorTrap::Action::kAbandon);
}

TEST(ToolkitErrorTrap, PermapsTrapLeavesGraphicsStatplotsDoesNotSwitch) {
  struct Case {
    Look look;
    platform::DisplayMode after;
  };
  for (const Case& c : {Case{Look::permap(), platform::DisplayMode::kText},
                        Case{Look::statplot(), platform::DisplayMode::kEgaVga}}) {
    Headless h;
    Screen screen(h.platform, c.look);
    ErrorTrap trap(screen);
    // Graphics mode is on before the failure, so the mode found afterwards shows whether the trap
    // switched back to text.
    h.platform.graphics().set_mode(platform::DisplayMode::kEgaVga);
    trap.handle(Failure(platform::kIllegalFunctionCall));
    EXPECT_EQ(h.platform.graphics().mode(), c.after) << c.look.trap.first_line;
    // Compares as many characters as the look's fixed wording has, which leaves the error number
    // after it out of the check.
    EXPECT_EQ(at(h, 13, 35, c.look.trap.computation.size()), c.look.trap.computation)
        << "the message is on the text screen";
  }
}

}  // namespace
