// Running out of memory: the import refuses with one line and writes
// nothing; the menu says so and goes on. Each case runs in a child process
// whose address space is held to a little more than it uses (RLIMIT_AS).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "menu/command_line.h"
#include "menu/jobs.h"
#include "menu/menu.h"
#include "platform/headless.h"
#include "testing/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define VARLEN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARLEN_ADDRESS_SANITIZER 1
#endif
#endif

namespace menu {
namespace {

namespace fs = std::filesystem;

struct ChildResult {
  int status = -1;  // the child's exit status; 97 when bad_alloc got out
  std::string output;
};

long address_space_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::strtol(line.c_str() + 7, nullptr, 10);
  }
  return -1;
}

// Runs `body` in a child that may map `extra_mb` more than it has mapped
// already; what `body` leaves in its text comes back as the output.
ChildResult under_memory_limit(long extra_mb, const std::function<int(std::string&)>& body) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    const long now_kb = address_space_kb();
    const rlim_t limit = static_cast<rlim_t>(now_kb + extra_mb * 1024) * 1024;
    const rlimit held{limit, limit};
    if (now_kb < 0 || ::setrlimit(RLIMIT_AS, &held) != 0) ::_exit(96);
    std::string text;
    int status = 0;
    try {
      status = body(text);
    } catch (const std::bad_alloc&) {
      text += "\nstd::bad_alloc got out";
      status = 97;
    }
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(ends[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(status);
  }
  ::close(ends[1]);
  ChildResult result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

constexpr long kLimitMb = 32;  // over what the child maps already
constexpr long kLargeMb = 64;  // a file that cannot be held whole within it

// A report file of `mb` megabytes of 80-character lines; its line count.
long write_large_report(const std::string& path, long mb) {
  const std::string line = std::string(78, 'x') + "\r\n";
  std::ofstream out(path, std::ios::binary);
  const long lines = mb * 1024 * 1024 / static_cast<long>(line.size());
  for (long i = 0; i < lines; ++i) out << line;
  return lines;
}

// The menu on the headless platform with `keys`: every message row it
// showed, one a line, then its exit status.
int run_menu_collecting_messages(std::initializer_list<std::string_view> keys, std::string& out) {
  platform::Headless h;
  h.console.push(platform::keys(keys));
  std::set<std::string> seen;
  h.console.on_present = [&](const platform::TextScreen&) {
    for (int r = 18; r <= 21; ++r) seen.insert(h.row(r));
  };
  const int status = run(h.platform);
  for (const auto& row : seen) out += row + "\n";
  return status;
}

class OutOfMemory : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef VARLEN_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than any limit allows";
#endif
    ::unsetenv(kRunRecordVariable);
  }
  void TearDown() override { ::unsetenv(kRunRecordVariable); }
  testkit::InTempDir here_;
};

TEST_F(OutOfMemory, TheImportRefusesInOneLineAndLeavesNoFile) {
  {
    std::ofstream csv("BIG.csv", std::ios::binary);
    csv << "name,a,b\r\nfirst,1,2\r\nsecond," << std::string(kLargeMb * 1024 * 1024, '7')
        << ",3\r\n";
  }
  for (const char* kind : {"--matrix", "--dataset"}) {
    SCOPED_TRACE(kind);
    const ChildResult child = under_memory_limit(kLimitMb, [&](std::string& out) {
      const auto result = run_command({"import", kind, "BIG.csv", "BIG"});
      if (!result) return 95;
      out = result->output + "|" + result->error;
      return result->status;
    });
    EXPECT_EQ(child.status, 1) << child.output;
    EXPECT_EQ(child.output, "|varlen: import: not enough memory\n");
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(".")) files.insert(entry.path().filename());
    EXPECT_EQ(files, std::set<std::string>{"BIG.csv"}) << "nothing half-written, no temporary";
  }
}

TEST_F(OutOfMemory, AReportLargerThanTheMemoryOpensAtOnceWithItsLineCount) {
  const long lines = write_large_report("REPORT.TXT", kLargeMb);
  // READ THE REPORT, its end, back to the menu and F10.
  const ChildResult child = under_memory_limit(kLimitMb, [](std::string& out) {
    platform::Headless h;
    h.console.push(platform::keys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter", "G",
                                   "F3", "xxx", "Enter", "q", "F10"}));
    std::set<std::string> seen;
    h.console.on_present = [&](const platform::TextScreen&) { seen.insert(h.row(0)); };
    const int status = run(h.platform);
    for (const auto& row : seen) out += row + "\n";
    return status;
  });
  EXPECT_EQ(child.status, 0) << child.output;
  const std::string count = std::to_string(lines);
  EXPECT_NE(child.output.find(" REPORT.TXT   line " + count + " of " + count + "\n"),
            std::string::npos)
      << child.output;
}

TEST_F(OutOfMemory, AReportTooLargeToShowIsSaidAndTheMenuStays) {
  // One line longer than the memory can hold.
  std::ofstream("REPORT.TXT", std::ios::binary) << std::string(kLargeMb * 1024 * 1024, 'x');
  // READ THE REPORT, then the menu again and F10.
  const ChildResult child = under_memory_limit(kLimitMb, [](std::string& out) {
    return run_menu_collecting_messages(
        {"Down", "Down", "Down", "Down", "Down", "Down", "Enter", "F10"}, out);
  });
  EXPECT_EQ(child.status, 0) << child.output;
  EXPECT_NE(child.output.find(
                " Cannot show REPORT.TXT: there is not enough memory for a file this large."),
            std::string::npos)
      << child.output;
}

TEST_F(OutOfMemory, BackFromARunTheLinesOfALargeReportAreCountedAsItIsRead) {
  const long lines = write_large_report("REPORT.TXT", kLargeMb);
  RunRecord record;
  record.job = "2-D MAP";
  record.data_set = "CARS";
  record.route = "REPORT.TXT";
  ::setenv(kRunRecordVariable, encode_run_record(record).c_str(), 1);
  const ChildResult child = under_memory_limit(
      kLimitMb, [](std::string& out) { return run_menu_collecting_messages({"F10"}, out); });
  EXPECT_EQ(child.status, 0) << child.output;
  const std::string count = std::to_string(lines);
  EXPECT_NE(child.output.find(" REPORT.TXT gained " + count + " lines, now " + count + " lines."),
            std::string::npos)
      << child.output;
}

}  // namespace
}  // namespace menu
