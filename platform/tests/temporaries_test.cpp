// The list of temporaries being written, which a signal that ends a
// program empties by removing them.
#include "platform/temporaries.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace {

using namespace platform;

class PlatformTemporaries : public ::testing::Test {
 protected:
  void write(const std::string& name) { here_.dir().write(name, "bytes"); }
  testkit::InTempDir here_;
};

TEST_F(PlatformTemporaries, OnlyTheListedOnesAreRemoved) {
  write(".S.DAT.aaaaaa");
  write(".S.ELS.bbbbbb");
  write("S.DAT");
  {
    TemporaryBeingWritten done(".S.ELS.bbbbbb");
  }  // renamed or removed by its writer: off the list
  TemporaryBeingWritten writing(".S.DAT.aaaaaa");
  remove_temporaries_being_written();
  EXPECT_EQ(list_files("*"), (std::vector<std::string>{".S.ELS.bbbbbb", "S.DAT"}));
  remove_temporaries_being_written();  // nothing left to remove, nothing else touched
  EXPECT_EQ(list_files("*"), (std::vector<std::string>{".S.ELS.bbbbbb", "S.DAT"}));
}

// A child that lists a temporary and is then sent `sig`: its exit status.
int child_ended_by(int sig, bool ignored_before) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (ignored_before) std::signal(sig, SIG_IGN);
    end_on_signals_removing_temporaries();
    TemporaryBeingWritten writing(".S.DAT.aaaaaa");
    ::kill(::getpid(), sig);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

TEST_F(PlatformTemporaries, AnEndingSignalRemovesThemAndEndsWith128PlusItsNumber) {
  struct Case {
    int sig;
    int status;
  };
  const Case cases[] = {{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 129}, {SIGQUIT, 131}};
  testkit::for_each_case(
      cases, [](const Case& c) { return c.sig; },
      [&](const Case& c) {
        write(".S.DAT.aaaaaa");
        write("S.DAT");
        EXPECT_EQ(child_ended_by(c.sig, false), c.status);
        EXPECT_EQ(list_files("*"), std::vector<std::string>{"S.DAT"});
      });
}

TEST_F(PlatformTemporaries, ASignalIgnoredBeforeStaysIgnored) {
  // As under nohup: the hang-up does not end the program.
  write(".S.DAT.aaaaaa");
  EXPECT_EQ(child_ended_by(SIGHUP, true), 0);
  EXPECT_EQ(list_files("*"), std::vector<std::string>{".S.DAT.aaaaaa"});
}

}  // namespace
