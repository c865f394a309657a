// The list of temporaries being written, which a signal that ends a
// program empties by removing them.
#include "platform/temporaries.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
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

// A child that lists a temporary, has a route open with half a line in it,
// and is then sent `sig`: how it ended, "exit N" or "signal N".
std::string child_ended_by(int sig, bool ignored_before) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (ignored_before) std::signal(sig, SIG_IGN);
    end_on_signals_removing_temporaries();
    TemporaryBeingWritten writing(".S.DAT.aaaaaa");
    OutputFile route("ROUTE.TXT", OutputFile::Mode::kAppend);
    route.write("whole\r\nhalf");
    ::kill(::getpid(), sig);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "exit " + std::to_string(WEXITSTATUS(status));
}

TEST_F(PlatformTemporaries, EverySignalThatEndsTheProgramRemovesThemFirst) {
  struct Case {
    int sig;
    std::string ended;
  };
  const auto exit_for = [](int sig) { return "exit " + std::to_string(128 + sig); };
  const auto by = [](int sig) { return "signal " + std::to_string(sig); };
  // The requests end with 128 + the number; faults and the CPU limit by the
  // signal itself, as they would have.
  const Case cases[] = {
      {SIGTERM, exit_for(SIGTERM)},     {SIGINT, exit_for(SIGINT)},
      {SIGHUP, exit_for(SIGHUP)},       {SIGQUIT, exit_for(SIGQUIT)},
      {SIGUSR1, exit_for(SIGUSR1)},     {SIGUSR2, exit_for(SIGUSR2)},
      {SIGALRM, exit_for(SIGALRM)},     {SIGVTALRM, exit_for(SIGVTALRM)},
      {SIGPROF, exit_for(SIGPROF)},     {SIGPIPE, exit_for(SIGPIPE)},
      {SIGRTMIN, exit_for(SIGRTMIN)},   {SIGRTMAX, exit_for(SIGRTMAX)},
      {SIGXCPU, by(SIGXCPU)},           {SIGSYS, by(SIGSYS)},
      {SIGTRAP, by(SIGTRAP)},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return strsignal(c.sig); },
      [&](const Case& c) {
        write(".S.DAT.aaaaaa");
        write("S.DAT");
        EXPECT_EQ(child_ended_by(c.sig, false), c.ended);
        EXPECT_EQ(list_files("*"), (std::vector<std::string>{"ROUTE.TXT", "S.DAT"}));
        EXPECT_EQ(here_.dir().read("ROUTE.TXT"), "whole\r\n");
        ::unlink("ROUTE.TXT");
      });
}

TEST_F(PlatformTemporaries, ASignalIgnoredBeforeStaysIgnored) {
  // As under nohup: the hang-up does not end the program.
  write(".S.DAT.aaaaaa");
  EXPECT_EQ(child_ended_by(SIGHUP, true), "exit 0");
  EXPECT_EQ(list_files("*"), (std::vector<std::string>{".S.DAT.aaaaaa", "ROUTE.TXT"}));
  EXPECT_EQ(here_.dir().read("ROUTE.TXT"), "whole\r\nhalf");
}

TEST_F(PlatformTemporaries, AFileSizeLimitEndsNothing) {
  // The write that passes the limit fails as on a full disk instead.
  write(".S.DAT.aaaaaa");
  EXPECT_EQ(child_ended_by(SIGXFSZ, false), "exit 0");
}

}  // namespace
