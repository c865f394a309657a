// The printer and the program lookup of the terminal platform.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/terminal_launcher.h"
#include "platform/terminal_printer.h"
#include "testing/full_disk.h"
#include "testing/temp_dir.h"
#include "testing/test_text.h"

namespace {

using namespace platform;

// Sets (or with nullopt removes) an environment variable for a scope.
class ScopedEnv {
 public:
  // The old value is copied before the change, because the pointer from getenv may not survive
  // setenv. The name is kept as a bare pointer, so it must outlive this object; the tests pass
  // literals.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Scopes may nest for the same variable: the inner one ends first and puts back what the outer
  // one had set.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty means the variable did not exist, which is not the same as existing with an empty value;
  // the destructor then removes it.
  std::optional<std::string> old_;
};
using testsupport::failure_code;

// One location serves the calls for which the place of a failure is not checked.
const auto kHere = std::source_location::current();

void print_job(TerminalPrinter& printer, const std::string& bytes) {
  printer.open(kHere);
  printer.write(bytes, kHere);
  printer.close(kHere);
}

// A spooler that keeps what it reads and how many arguments it got.
const char* const kFakeSpooler =
    "#!/bin/sh\n"
    "cat >> \"$PWD/spooled\"\n"
    "echo \"$0 with $# arguments\" >> \"$PWD/spooler-calls\"\n"
    "echo 'request id is lp-1'\n"
    "exit ${FAKE_SPOOLER_STATUS:-0}\n";

class TerminalPrinterJobs : public ::testing::Test {
 protected:
  // PATH is the tools folder, then the system's for the fake's own tools.
  TerminalPrinterJobs()
      : path_("PATH", tools_.path() + ":/usr/bin:/bin"), lpt1_("VARLEN_LPT1", std::nullopt) {}
  // The order of these members matters. path_ is built from tools_, so the folder has to exist
  // first, and in the reverse order of destruction the environment is restored before the folders
  // go. lpt1_ removes a setting of the machine that would send jobs to a file.
  testsupport::InTempDir here_;
  testsupport::TempDir tools_;
  ScopedEnv path_;
  ScopedEnv lpt1_;
};

TEST_F(TerminalPrinterJobs, AppendsEachJobToTheFileNamedByVarlenLpt1) {
  // The text already there must survive, so the file is opened to append. Box characters and the
  // form feed must arrive byte for byte.
  here_.dir().write("printed.txt", "before\r\n");
  ScopedEnv lpt1("VARLEN_LPT1", here_.dir().file("printed.txt"));
  TerminalPrinter printer;
  print_job(printer, "\xDA\xC4\xBF map\r\n");
  print_job(printer, "second job\r\n\x0C");
  EXPECT_EQ(here_.dir().read("printed.txt"), "before\r\n\xDA\xC4\xBF map\r\nsecond job\r\n\x0C");
}

TEST_F(TerminalPrinterJobs, AJobThatFailsPartWayLeavesWholeLinesInTheFile) {
  std::string job;
  // The job is 200 lines of 99 bytes, 19800 in all, and the letter changes from line to line so
  // that a lost or repeated line would show.
  for (int line = 0; line < 200; ++line) job += std::string(97, 'a' + line % 26) + "\r\n";
  for (const auto kind : testsupport::full_disk_kinds()) {
    SCOPED_TRACE(testsupport::name_of(kind));
    testsupport::FullDisk disk(kind);
    const std::string file = std::filesystem::current_path().string() + "/printed.txt";
    ScopedEnv lpt1("VARLEN_LPT1", file);
    { std::ofstream("printed.txt", std::ios::binary) << "before\r\n"; }
    disk.fill("printed.txt", 5000);
    TerminalPrinter printer;
    printer.open(std::source_location::current());
    printer.write(job, std::source_location::current());
    // The failure comes from close and not from write, since the job is held until then.
    EXPECT_EQ(failure_code([&] { printer.close(std::source_location::current()); }), kDiskFull);
    const std::string kept = testsupport::read_whole_file("printed.txt");
    // 8 is the length of the line "before". More than one job line must have been kept, or the
    // checks below would prove little.
    ASSERT_GT(kept.size(), 8u + 99u);
    EXPECT_EQ(kept, "before\r\n" + job.substr(0, kept.size() - 8));
    // What is kept is a prefix of the job that ends at a line end, so no half line is left for the
    // next job to continue.
    EXPECT_EQ(kept.substr(kept.size() - 2), "\r\n");
  }
}

TEST_F(TerminalPrinterJobs, HandsTheJobToLpOnItsStandardInputWithoutArguments) {
  tools_.write("lp", kFakeSpooler, true);
  // Both spoolers are present, so the call log also shows that lp is preferred.
  tools_.write("lpr", kFakeSpooler, true);
  TerminalPrinter printer;
  printer.open(kHere);
  printer.write("line 1\r\n", kHere);
  // A shell would run these as commands and create the file "injected". They have to reach the
  // spooler as plain text.
  printer.write("$(touch injected); `touch injected`\r\n", kHere);
  EXPECT_EQ(here_.dir().read("spooled"), "");  // nothing before the close
  printer.close(kHere);
  EXPECT_EQ(here_.dir().read("spooled"), "line 1\r\n$(touch injected); `touch injected`\r\n");
  EXPECT_EQ(here_.dir().read("spooler-calls"), tools_.file("lp") + " with 0 arguments\n");
  EXPECT_FALSE(std::ifstream(here_.dir().file("injected")).good());
}

TEST_F(TerminalPrinterJobs, UsesLprWhenThereIsNoLp) {
  tools_.write("lpr", kFakeSpooler, true);
  TerminalPrinter printer;
  print_job(printer, "via lpr\r\n");
  EXPECT_EQ(here_.dir().read("spooled"), "via lpr\r\n");
  EXPECT_EQ(here_.dir().read("spooler-calls"), tools_.file("lpr") + " with 0 arguments\n");
}

TEST_F(TerminalPrinterJobs, ASpoolerThatFailsGives57) {
  tools_.write("lp", kFakeSpooler, true);
  // The fake exits with this status after reading the job. Its 3 is reported to the program as 57.
  ScopedEnv status("FAKE_SPOOLER_STATUS", "3");
  TerminalPrinter printer;
  printer.open(kHere);
  printer.write("job\r\n", kHere);
  EXPECT_EQ(failure_code([&] { printer.close(kHere); }), 57);
}

TEST_F(TerminalPrinterJobs, NoSpoolerAndNoVarlenLpt1FailsTheOpenWith24) {
  // The tools folder is empty and the system folders are left out, so a real lp on the machine
  // cannot be found.
  ScopedEnv path("PATH", tools_.path());
  here_.dir().write("lp", kFakeSpooler, true);  // the data folder cannot supply one
  TerminalPrinter printer;
  EXPECT_EQ(failure_code([&] { printer.open(kHere); }), 24);
  // A failed open leaves the printer closed, so writing to it is refused with its own code, 52.
  EXPECT_EQ(failure_code([&] { printer.write("x", kHere); }), 52);
}

TEST_F(TerminalPrinterJobs, AnEmptyJobPrintsNothing) {
  tools_.write("lp", kFakeSpooler, true);
  TerminalPrinter printer;
  printer.open(kHere);
  printer.close(kHere);
  printer.close(kHere);  // closing a closed printer does nothing
  // No log means that no spooler was started, even though one was available and the printer had
  // been opened.
  EXPECT_EQ(here_.dir().read("spooler-calls"), "");
}

struct LookupCase {
  std::string program;
  std::vector<std::pair<std::string, bool>> here;  // name, executable
  std::vector<std::pair<std::string, bool>> on_path;
  std::string found;  // "./name", "PATH/name", or "" for none
};

TEST(TerminalProgramLookup, FindsTheProgramHereThenOnPathWithoutCaseWithOrWithoutExe) {
  // The current folder wins over PATH even when PATH has the exact spelling. Within a folder,
  // MAIN.EXE goes before Main. A file that is not executable is passed over and the search goes on
  // along PATH. The ending may also be added, so NEXTPROG finds nextprog.exe, but a near miss such
  // as main.ex does not count.
  const LookupCase cases[] = {
      {"MAIN.EXE", {{"MAIN.EXE", true}}, {}, "./MAIN.EXE"},
      {"MAIN.EXE", {{"main.exe", true}}, {}, "./main.exe"},
      {"MAIN.EXE", {{"main", true}}, {}, "./main"},
      {"MAIN.EXE", {{"Main", true}, {"MAIN.EXE", true}}, {}, "./MAIN.EXE"},
      {"MAIN.EXE", {{"main", true}}, {{"MAIN.EXE", true}}, "./main"},
      {"MAIN.EXE", {{"MAIN.EXE", false}}, {{"main", true}}, "PATH/main"},
      {"MAIN.EXE", {}, {{"Main.Exe", true}}, "PATH/Main.Exe"},
      {"VIZO.EXE", {{"vizo", true}}, {}, "./vizo"},
      {"NEXTPROG", {{"nextprog.exe", true}}, {}, "./nextprog.exe"},
      {"NEXTPROG", {{"NEXTPROG", true}}, {}, "./NEXTPROG"},
      {"MAIN.EXE", {{"MAINX", true}, {"main.ex", true}}, {{"MAIN.TXT", true}}, ""},
      {"MAIN.EXE", {}, {}, ""},
  };
  for (const auto& c : cases) {
    // New folders for each case, since a file left from the one before could match again.
    testsupport::InTempDir here;
    testsupport::TempDir tools;
    ScopedEnv path("PATH", tools.path());
    for (const auto& [name, executable] : c.here) here.dir().write(name, "#!/bin/sh\n", executable);
    for (const auto& [name, executable] : c.on_path) tools.write(name, "#!/bin/sh\n", executable);
    std::string expected = c.found;
    // substr(4) keeps the slash, so "PATH/main" becomes the tools folder followed by "/main".
    if (expected.rfind("PATH/", 0) == 0) expected = tools.path() + expected.substr(4);
    EXPECT_EQ(find_program(c.program).value_or(""), expected)
        << c.program << " expected " << c.found;
  }
}

TEST(TerminalProgramLookup, AFolderOfTheNameIsNoProgram) {
  testsupport::InTempDir here;
  ScopedEnv path("PATH", here.dir().path() + "/none");
  // Mode 0755 gives the folder the execute bit, so testing that bit alone would take it for a
  // program.
  ASSERT_EQ(::mkdir("MAIN.EXE", 0755), 0);
  EXPECT_EQ(find_program("MAIN.EXE"), std::nullopt);
  EXPECT_EQ(find_program("sub/MAIN.EXE"), std::nullopt);
}

}  // namespace
