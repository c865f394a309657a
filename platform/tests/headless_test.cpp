// The platform on the headless console: key script, F1 trap, line input,
// hand-off and printer.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure.h"
#include "platform/output_clock.h"

namespace {

using namespace platform;

// Every key the program gets until the script runs out.
std::vector<Key> drain(Headless& h) {
  // An empty script makes wait_key throw ScriptExhausted, and that is the normal way out of the
  // loop. An F1Pressed from an armed trap is not caught here, so it would reach the test and the
  // keys gathered so far would be lost.
  std::vector<Key> got;
  try {
    for (;;) got.push_back(h.platform.wait_key());
  } catch (const ScriptExhausted&) {
  }
  return got;
}

TEST(PlatformHeadlessKeys, TheScriptGivesNamedKeysAndTextInOrder) {
  Headless h;
  // "ab" is no key name, so it is typed as two characters: six entries make seven keys.
  h.console.push(keys({"Down", "ab", "Enter", "F10", "ShiftF10", "Esc"}));
  const std::vector<Key> expected = {
      Key::extended(80), Key::character('a'), Key::character('b'), Key::character(13),
      Key::extended(68), Key::extended(93),   Key::character(27),
  };
  EXPECT_EQ(drain(h), expected);
}

TEST(PlatformHeadlessKeys, WaitingWithAnEmptyScriptThrowsButPollingGivesNothing) {
  Headless h;
  // A poll on an empty script is an ordinary "no key yet", but a wait could never end, so it
  // throws rather than hang the test.
  EXPECT_EQ(h.platform.poll_key(), std::nullopt);
  EXPECT_THROW(h.platform.wait_key(), ScriptExhausted);
  EXPECT_THROW(h.platform.read_line(), ScriptExhausted);
}

TEST(PlatformHeadlessKeys, AKeyAfterPollsArrivesAtThatPollButAtOnceForAWait) {
  Headless h;
  h.console.push(key_after_polls("Esc", 3));
  // Polls 1 to 3 use up the delay and the fourth gets the key. The second half shows that a wait
  // does not need those polls first.
  for (int poll = 1; poll <= 3; ++poll) EXPECT_EQ(h.platform.poll_key(), std::nullopt) << poll;
  EXPECT_EQ(h.platform.poll_key(), Key::character(27));

  Headless waiting;
  waiting.console.push(key_after_polls("Esc", 3));
  EXPECT_EQ(waiting.platform.wait_key(), Key::character(27));
  // A wrong name is refused while the script is being built, not later when the key is due.
  EXPECT_THROW(key_after_polls("NoSuchKey", 1), std::invalid_argument);
}

TEST(PlatformHeadlessKeys, ATimedWaitGivesTheNextKeyAndRaisesAnArmedF1) {
  Headless h;
  h.console.push(keys({"a", "Esc"}));
  EXPECT_EQ(h.platform.wait_key_for(50), Key::character('a'));
  EXPECT_EQ(h.platform.wait_key_for(50), Key::character(27));
  h.platform.arm_f1(true);
  h.console.push(keys({"F1"}));
  EXPECT_THROW(h.platform.wait_key_for(50), F1Pressed);
  EXPECT_THROW(h.platform.wait_key_for(50), ScriptExhausted);
}

TEST(PlatformHeadlessF1, AnArmedF1IsRaisedAtTheNextCheckPointAndNeverGivenAsAKey) {
  Headless h;
  h.platform.arm_f1(true);
  h.console.push(keys({"F1", "Enter"}));
  // Raising uses up the F1. The trap is still armed for the drain below, which would throw again
  // if the key had stayed in the queue.
  EXPECT_THROW(h.platform.wait_key(), F1Pressed);
  EXPECT_EQ(drain(h), std::vector<Key>{Key::character(13)});
}

TEST(PlatformHeadlessF1, AnF1DuringLongOutputIsRaisedAtACheckPoint) {
  Headless h;
  h.platform.arm_f1(true);
  h.console.push(key_after_polls("F1", 2));
  h.console.push(keys({"Enter"}));
  int check_points = 0;
  try {
    // The counter goes up after a check point that returns, so it holds the number passed before
    // the throw. The limit of 10 ends the loop if F1 is never raised.
    for (; check_points < 10; ++check_points) h.platform.check_point();
  } catch (const F1Pressed&) {
  }
  EXPECT_EQ(check_points, 2);  // two polls hold it back, the third check point raises it
  // Enter came in behind F1 and stays for the program.
  EXPECT_EQ(drain(h), std::vector<Key>{Key::character(13)});
}

TEST(PlatformHeadlessF1, AnArmedF1RaisesAtThePollThatSeesIt) {
  Headless h;
  h.platform.arm_f1(true);
  h.console.push(keys({"a"}));
  h.console.push(key_after_polls("F1", 1));
  // The one poll that holds F1 back is used up during this call, although it returns 'a'; the next
  // call therefore raises at once.
  EXPECT_EQ(h.platform.poll_key(), Key::character('a'));
  EXPECT_THROW(h.platform.poll_key(), F1Pressed);
  EXPECT_EQ(h.platform.poll_key(), std::nullopt);
}

TEST(PlatformHeadlessF1, AnUnarmedF1IsAKey) {
  Headless h;
  h.console.push(keys({"F1", "F1"}));
  EXPECT_EQ(h.platform.wait_key(), Key::extended(59));
  // The second F1 has not been given to the program yet. Arming and disarming must leave no trace
  // on it, so it still arrives as scan code 59.
  h.platform.arm_f1(true);
  h.platform.arm_f1(false);
  EXPECT_EQ(h.platform.wait_key(), Key::extended(59));
  EXPECT_NO_THROW(h.platform.check_point());
}

TEST(PlatformHeadlessLineInput, EchoesKeepsAndTakesBackCharacters) {
  Headless h;
  h.platform.screen().locate(5, 10);
  // Backspace takes the c and d replaces it. Down, an unarmed F1 and Tab add nothing to the line,
  // which leaves "abde" and the cursor at column 10 + 4 = 14.
  h.console.push(keys({"abc", "Backspace", "d", "Down", "F1", "Tab", "e", "Enter"}));
  EXPECT_EQ(h.platform.read_line(), "abde");
  EXPECT_EQ(h.row(5), std::string(10, ' ') + "abde");
  EXPECT_EQ(h.platform.screen().col(), 14);
}

TEST(PlatformHeadlessLineInput, BackspaceOnTheLastColumnTakesThatCharacter) {
  Headless h;
  h.platform.screen().locate(5, 75);
  // The e lands on column 79 and the cursor stays there with the wrap pending. Backspace must then
  // clear column 79 itself; stepping left first would take the d on column 78. Z fills the freed
  // cell, so row 6 stays empty.
  h.console.push(keys({"abcde", "Backspace", "Z", "Enter"}));
  EXPECT_EQ(h.platform.read_line(), "abcdZ");
  EXPECT_EQ(h.row(5), std::string(75, ' ') + "abcdZ");
  EXPECT_EQ(h.row(6), "");
}

TEST(PlatformHeadlessLineInput, BackspaceReturnsOverAWrap) {
  Headless h;
  h.platform.screen().locate(5, 78);
  // a and b fill columns 78 and 79, and c wraps to row 6. The first Backspace removes c; the
  // second has to climb back to row 5, column 79, to remove b, and leaves the cursor there.
  h.console.push(keys({"abc", "Backspace", "Backspace", "Enter"}));
  EXPECT_EQ(h.platform.read_line(), "a");
  EXPECT_EQ(h.row(5), std::string(78, ' ') + "a");
  EXPECT_EQ(h.row(6), "");
  EXPECT_EQ(h.platform.screen().row(), 5);
  EXPECT_EQ(h.platform.screen().col(), 79);
}

TEST(PlatformHeadlessHandOff, ShutsTheConsoleDownDropsTypeaheadAndNamesTheProgram) {
  Headless h;
  h.console.push(keys({"x", "y"}));
  // The check point moves the keys from the console into the platform's own store, so the last
  // poll of this test shows that this store was emptied too.
  h.platform.check_point();  // x and y are now typed ahead
  try {
    h.platform.hand_off("MAIN.EXE");
    // Control must leave hand_off by the ProgramEnded exception, which here stands for the end of
    // the process.
    ADD_FAILURE() << "hand_off returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.next_program, "MAIN.EXE");
  }
  EXPECT_EQ(h.console.shutdowns(), 1);
  EXPECT_EQ(h.platform.poll_key(), std::nullopt);
}

TEST(PlatformHeadlessPrinter, CollectsJobsAndRunsOutOfPaperAsTold) {
  Headless h;
  auto& printer = h.printer;
  printer.open(std::source_location::current());
  printer.write("line 1\r\n", std::source_location::current());
  printer.run_out_of_paper(2);
  for (int i = 0; i < 2; ++i) {
    try {
      printer.write("lost\r\n", std::source_location::current());
      ADD_FAILURE() << "no out of paper";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), 27);
    }
  }
  printer.write("line 2\r\n", std::source_location::current());
  // Text counts as printed once close has delivered the job; until then it is held back.
  EXPECT_EQ(printer.printed(), "");
  printer.close(std::source_location::current());
  EXPECT_EQ(printer.printed(), "line 1\r\nline 2\r\n");
  EXPECT_EQ(printer.jobs(), 1);
  EXPECT_EQ(printer.out_of_paper_reports(), 2);
  printer.fail_open_with(24);
  try {
    printer.open(std::source_location::current());
    ADD_FAILURE() << "opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), 24);
  }
}

TEST(PlatformHeadlessPrinter, HandingOverTheChosenJobFailsAndLosesOnlyThatJob) {
  Headless h;
  auto& printer = h.printer;
  // The second close fails with 57. The loop goes straight on to the next open, so a failed close
  // must leave the printer ready for a new job.
  printer.fail_handing_over(2, 57);
  const std::string jobs[] = {"first\r\n", "second\r\n", "third\r\n"};
  std::vector<int> codes;
  for (const std::string& job : jobs) {
    printer.open(std::source_location::current());
    printer.write(job, std::source_location::current());
    try {
      printer.close(std::source_location::current());
      codes.push_back(0);
    } catch (const Failure& failure) {
      codes.push_back(failure.code());
    }
  }
  EXPECT_EQ(codes, (std::vector<int>{0, 57, 0}));
  EXPECT_EQ(printer.printed(), "first\r\nthird\r\n");
  // The failed job is not counted, so three closes give two jobs.
  EXPECT_EQ(printer.jobs(), 2);
}

TEST(PlatformHeadlessScreen, RowsAndAttributesReadBack) {
  Headless h;
  auto& screen = h.platform.screen();
  screen.locate(2, 4);
  screen.set_attribute(0x70);
  // The nine characters cover columns 4 to 12, blanks included, so column 13 keeps the default
  // 0x07. The text read back has four untouched blanks plus the printed one in front, and its
  // trailing blanks are cut.
  screen.print(" Reverse ");
  EXPECT_EQ(h.row(2), "     Reverse");
  EXPECT_EQ(h.rows().size(), 25u);
  EXPECT_EQ(h.attribute_at(2, 4), 0x70);
  EXPECT_EQ(h.attribute_at(2, 13), 0x07);
}

TEST(PlatformHeadlessBeep, IsCounted) {
  Headless h;
  h.platform.beep();
  h.platform.beep();
  EXPECT_EQ(h.console.beeps(), 2);
}

// A console with a clock of its own: output is due 30 ticks after the last
// present or the start of a batch, as on a terminal.
class ClockedConsole : public HeadlessConsole {
 public:
  // Keeps the top row of the frame and restarts the 30 ticks.
  void present(const TextScreen& screen) override {
    frames.push_back(screen.row_text(0));
    last_ = now;
  }
  bool due() override { return now - last_ >= 30; }
  // Restarting the ticks without showing a frame gives the output of a key time to gather. Without
  // it the 1000 ticks spent waiting for the key would make the first check point due at once.
  void begin_batch() override { last_ = now; }
  std::optional<Key> read_key(int timeout_ms) override {
    if (timeout_ms != 0) now += 1000;  // a person takes a while to press a key
    return HeadlessConsole::read_key(timeout_ms);
  }

  // Tests move this clock by hand, which keeps the frame counts exact.
  int now = 0;
  std::vector<std::string> frames;

 private:
  int last_ = 0;
};

// A program on the clocked console just after a key was taken, with
// another key waiting, and no frame shown yet since.
class FramesAfterAKey : public ::testing::Test {
 protected:
  void SetUp() override {
    console.push(keys({"a", "b"}));
    platform.wait_key();
    console.frames.clear();
  }
  ClockedConsole console;
  HeadlessPrinter printer;
  RecordingLauncher launcher;
  Platform platform{console, printer, launcher};
};

TEST_F(FramesAfterAKey, AKeysWholeEffectIsShownInOneFrame) {
  // What the key does: three writes, each a check point, quickly.
  for (const char* text : {"one", "one two", "one two three"}) {
    platform.screen().locate(0, 0);
    platform.screen().print(text);
    platform.check_point();
    console.now += 1;
  }
  platform.wait_key();
  EXPECT_EQ(console.frames, std::vector<std::string>{"one two three" + std::string(67, ' ')});
}

TEST_F(FramesAfterAKey, LongOutputAfterAKeyIsStillShownAsItGoes) {
  for (int step = 0; step < 100; ++step) {
    platform.check_point();
    console.now += 1;
  }
  EXPECT_EQ(console.frames.size(), 3u);  // after 30, 60 and 90 ticks
}

TEST_F(FramesAfterAKey, ACounterShownAtCheckPointsIsWrittenOnlyForTheFramesThatShowIt) {
  std::vector<int> written;
  for (int step = 1; step <= 100; ++step) {
    platform.check_point_showing([&] {
      written.push_back(step);
      platform.screen().locate(0, 0);
      platform.screen().print(std::to_string(step));
    });
    console.now += 1;
  }
  EXPECT_EQ(written, (std::vector<int>{31, 61, 91}));
  ASSERT_EQ(console.frames.size(), 3u);
  EXPECT_EQ(console.frames[1].substr(0, 2), "61");
}

TEST(PlatformFrames, TheHeadlessConsoleShowsEveryCheckPointsCounter) {
  Headless h;
  int written = 0;
  for (int step = 0; step < 5; ++step) h.platform.check_point_showing([&] { ++written; });
  EXPECT_EQ(written, 5);
}

TEST(PlatformOutputClock, DueOnceTheIntervalHasPassedSinceTheOutputWasShown) {
  using namespace std::chrono_literals;
  OutputClock waiting(1h);
  waiting.shown();
  bool any = false;
  for (int i = 0; i < 10000; ++i) any = any || waiting.due();
  EXPECT_FALSE(any);

  OutputClock overdue(1h);
  overdue.shown(OutputClock::Clock::now() - 2h);
  EXPECT_TRUE(overdue.due());

  // After many calls close together the clock is read only every few calls:
  // still due within that many calls of the interval's end.
  OutputClock clock(2ms);
  clock.shown();
  for (int i = 0; i < 1000; ++i) clock.due();
  std::this_thread::sleep_for(5ms);
  int calls = 1;
  while (!clock.due() && calls <= OutputClock::kMaxStride) ++calls;
  EXPECT_LE(calls, OutputClock::kMaxStride);
}

}  // namespace
