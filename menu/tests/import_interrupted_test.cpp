// `varlen import --dataset` stopped part way, by a file size limit or by
// SIGTERM, on the real binary: the data set in the folder is the old one,
// whole, and no temporary is left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testing/table_cases.h"
#include "testing/one_cpu.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kVarlen = std::string(VARLEN_BIN_DIR) + "/varlen";

struct Ended {
  int status = -1;     // exit status, or 128 + the signal that ended it
  std::string output;  // standard output and error
};

// Runs varlen with `args` in `folder`; `in_child` runs in the child before
// the exec, `while_running` in this process once the child runs.
Ended run_varlen(const std::string& folder, const std::vector<std::string>& args,
                 const std::function<void()>& in_child,
                 const std::function<void(pid_t)>& while_running = {}) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    if (::chdir(folder.c_str()) != 0) ::_exit(125);
    in_child();
    std::vector<std::string> argv = {"varlen"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    ::execv(kVarlen.c_str(), pointers.data());
    ::_exit(126);
  }
  ::close(out[1]);
  if (while_running) while_running(child);
  Ended ended;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    ended.output.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ended.status = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  return ended;
}

// Every file in the folder, hidden ones included, with its bytes (the
// large input with its size only).
std::map<std::string, std::string> folder_files(const testkit::TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    files[name] =
        name == "large.csv" ? std::to_string(entry.file_size()) + " bytes" : dir.read(name);
  }
  return files;
}

// About 2.4 MB of records: 10,000 rows of 30 numbers.
std::string large_csv() {
  std::string csv;
  for (int f = 0; f < 30; ++f) csv += (f ? ",F" : "F") + std::to_string(f);
  csv += "\n";
  for (int r = 0; r < 10000; ++r) {
    for (int f = 0; f < 30; ++f) csv += (f ? "," : "") + std::to_string(r % 977 + f) + ".25";
    csv += "\n";
  }
  return csv;
}

class ImportInterrupted : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("old.csv", "YEAR,FLOW\n1871,1120\n1872,1160\n");
    dir_.write("large.csv", large_csv());
    ASSERT_EQ(run_varlen(dir_.path(), {"import", "--dataset", "old.csv", "NILE"}, [] {}).status, 0);
    before_ = folder_files(dir_);
    ASSERT_EQ(before_.count("NILE.HDG"), 1u);
  }
  testkit::TempDir dir_;
  std::map<std::string, std::string> before_;
};

TEST_F(ImportInterrupted, AFileSizeLimitLeavesTheOldSetWholeAndNoTemporary) {
  struct Case {
    const char* what;
    bool ignore_sigxfsz;
  };
  const Case cases[] = {{"SIGXFSZ ignored", true}, {"SIGXFSZ as it comes", false}};
  testkit::for_each_case(
      cases, [](const Case& c) { return c.what; },
      [&](const Case& c) {
        const Ended ended =
            run_varlen(dir_.path(), {"import", "--dataset", "large.csv", "NILE", "--force"}, [&] {
              if (c.ignore_sigxfsz) std::signal(SIGXFSZ, SIG_IGN);
              rlimit limit{};
              ::getrlimit(RLIMIT_FSIZE, &limit);
              limit.rlim_cur = 1 << 19;  // 512 kB: the records do not fit
              ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        EXPECT_EQ(ended.status, 1) << ended.output;
        EXPECT_EQ(ended.output, "varlen: cannot write NILE.* in " +
                                    fs::canonical(dir_.path()).string() + ": the disk is full\n");
        EXPECT_EQ(folder_files(dir_), before_);
      });
}

TEST_F(ImportInterrupted, SigtermWhileTheSetIsWrittenLeavesTheOldSetWholeAndNoTemporary) {
  // The moment the first temporary appears, the import is writing.
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir_.path().c_str(), IN_CREATE), 0);
  // The import shares this process's CPU, a little below its priority: what
  // keeps this process from sending the signal at once keeps the import
  // from writing on, and the woken test runs before the import goes on.
  const testkit::PinnedToOneCpu pinned;
  bool signalled = false;
  const Ended ended = run_varlen(
      dir_.path(), {"import", "--dataset", "large.csv", "NILE", "--force"},
      [] { ::setpriority(PRIO_PROCESS, 0, 5); },
      [&](pid_t child) {
        alignas(inotify_event) char events[4096];
        while (!signalled) {
          pollfd ready{watch, POLLIN, 0};
          if (::poll(&ready, 1, 100) == 0) {
            // An import that ended without writing anything: no wait for ever.
            siginfo_t info{};
            ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
            if (info.si_pid != 0) break;
            continue;
          }
          const ssize_t n = ::read(watch, events, sizeof events);
          if (n <= 0) break;
          for (char* p = events; p < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->len > 0 && event->name[0] == '.' && !signalled) {
              ::kill(child, SIGTERM);
              signalled = true;
            }
            p += sizeof(inotify_event) + event->len;
          }
        }
      });
  ::close(watch);
  ASSERT_TRUE(signalled) << ended.output;
  EXPECT_EQ(ended.status, 128 + SIGTERM) << ended.output;
  EXPECT_EQ(folder_files(dir_), before_);
}

}  // namespace
