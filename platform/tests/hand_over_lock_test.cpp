// The folder's hand-over lock between processes: the menu's hold goes with
// the exec into the program, which lets go of it when it has read the
// hand-over; a process that ends, however, lets go of it too.
#include "platform/hand_over_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/failure.h"
#include "testing/temp_dir.h"

namespace platform {
namespace {

// Another process of the test, joined by two pipes: it says when it has got
// somewhere (a line on `from`), and waits for the test on `to`.
class Other {
 public:
  // `body` runs in the child with its standard input on the test's pipe
  // and its standard output on the other; it should not return.
  template <class Body>
  explicit Other(Body body) {
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(down[0], STDIN_FILENO);
      ::dup2(up[1], STDOUT_FILENO);
      for (const int fd : {up[0], up[1], down[0], down[1]}) ::close(fd);
      body();
      ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    from_ = up[0];
    to_ = down[1];
  }
  ~Other() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      end();
    }
    ::close(from_);
    if (to_ >= 0) ::close(to_);
  }

  // The next line the other wrote ("" at its end).
  std::string said() {
    std::string line;
    char c;
    while (::read(from_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Lets it go on past its wait (which reads its standard input to the end).
  void go_on() {
    ::close(to_);
    to_ = -1;
  }
  void kill() { ::kill(pid_, SIGKILL); }
  int end() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int from_ = -1, to_ = -1;
};

void say(const char* line) {
  const std::string text = std::string(line) + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::abort();
}

void wait_for_the_test() {
  char c;
  while (::read(STDIN_FILENO, &c, 1) > 0) {
  }
}

// The hand-over lock of the current directory is free for this process.
bool free_here() {
  HandOverLock lock;
  return lock.try_take() && lock.held();
}

// A menu that takes the lock, passes it on and execs the shell, which says
// "started" and waits: as a job's program would before it reads.
void menu_then_program(bool program_keeps_from_exec) {
  HandOverLock lock;
  if (!lock.try_take() || !lock.held()) std::abort();
  lock.pass_on();
  if (program_keeps_from_exec) {
    // What a program does at its start, before it hands off in turn.
    keep_hand_over_lock_from_exec();
  }
  ::execl("/bin/sh", "sh", "-c", "echo started; cat >/dev/null", static_cast<char*>(nullptr));
  std::abort();
}

class HandOverLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv(kHandOverLockVariable); }
  void TearDown() override { ::unsetenv(kHandOverLockVariable); }
  testkit::InTempDir here_;
};

TEST_F(HandOverLockTest, TheMenusHoldGoesWithTheExecAndEndsWithTheProgram) {
  Other other([] { menu_then_program(false); });
  ASSERT_EQ(other.said(), "started");
  EXPECT_FALSE(free_here()) << "the program started by exec lost the menu's hold";
  other.go_on();
  EXPECT_EQ(other.end(), 0);
  EXPECT_TRUE(free_here());
}

TEST_F(HandOverLockTest, AProgramLetsGoOnceItHasReadTheHandOverWhileItRunsOn) {
  here_.dir().write("PASALONG.FNM", "MAP\r\nCARS\r\n");
  Other other([] {
    HandOverLock lock;
    if (!lock.try_take()) std::abort();
    lock.pass_on();
    // From here on this process is the program (no exec needed to see it).
    say("holding");
    wait_for_the_test();
    say(read_hand_over_file("PASALONG.FNM") == "MAP\r\nCARS\r\n" ? "read" : "misread");
    ::pause();  // runs on until the test ends it
  });
  ASSERT_EQ(other.said(), "holding");
  EXPECT_FALSE(free_here());
  other.go_on();
  ASSERT_EQ(other.said(), "read");
  EXPECT_TRUE(free_here()) << "still held after the hand-over was read";
}

TEST_F(HandOverLockTest, AProgramThatCannotReadTheHandOverLetsGoAllTheSame) {
  Other other([] {
    HandOverLock lock;
    if (!lock.try_take()) std::abort();
    lock.pass_on();
    try {
      read_hand_over_file("PASALONG.FNM");
      say("read");
    } catch (const Failure& failure) {
      say(failure.code() == kFileNotFound ? "missing" : "other failure");
    }
    wait_for_the_test();
  });
  ASSERT_EQ(other.said(), "missing");
  EXPECT_TRUE(free_here());
  other.go_on();
  EXPECT_EQ(other.end(), 0);
}

TEST_F(HandOverLockTest, AHolderThatDiesLeavesTheFolderFree) {
  Other other([] {
    HandOverLock lock;
    if (!lock.try_take()) std::abort();
    lock.pass_on();
    say("holding");
    wait_for_the_test();
  });
  ASSERT_EQ(other.said(), "holding");
  EXPECT_FALSE(free_here());
  other.kill();
  other.end();
  EXPECT_TRUE(free_here());
}

TEST_F(HandOverLockTest, AProgramHandingOffBeforeItReadTakesNoHoldOnIntoTheNext) {
  Other other([] { menu_then_program(true); });
  ASSERT_EQ(other.said(), "started");
  EXPECT_TRUE(free_here()) << "the hold went on into the program after the next exec";
  other.go_on();
  EXPECT_EQ(other.end(), 0);
}

TEST_F(HandOverLockTest, ANameLeftOverFromElsewhereClosesNothing) {
  // An open descriptor that is not this folder's lock file stays open.
  const int fd = ::dup(STDERR_FILENO);
  ::setenv(kHandOverLockVariable, std::to_string(fd).c_str(), 1);
  release_hand_over_lock();
  EXPECT_EQ(std::getenv(kHandOverLockVariable), nullptr);
  EXPECT_EQ(::close(fd), 0) << "the descriptor was closed";
}

TEST_F(HandOverLockTest, TheMenuLetsGoWhenItsProgramDoesNotStart) {
  {
    HandOverLock lock;
    ASSERT_TRUE(lock.try_take());
    ASSERT_TRUE(lock.held());
    lock.pass_on();
    EXPECT_NE(std::getenv(kHandOverLockVariable), nullptr);
  }
  EXPECT_EQ(std::getenv(kHandOverLockVariable), nullptr);
  Other other([] { say(free_here() ? "free" : "busy"); });
  EXPECT_EQ(other.said(), "free");
}

TEST_F(HandOverLockTest, AFolderWithoutRoomForTheLockFileHandsOverUnlocked) {
  ASSERT_EQ(::chmod(".", 0555), 0);
  HandOverLock lock;
  const bool root = ::geteuid() == 0;  // root writes anyway
  EXPECT_TRUE(lock.try_take());
  EXPECT_EQ(lock.held(), root);
  ::chmod(".", 0755);
}

}  // namespace
}  // namespace platform
