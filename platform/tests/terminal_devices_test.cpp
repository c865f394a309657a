// The printer and the program lookup of the terminal platform.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/terminal_launcher.h"
#include "platform/terminal_printer.h"
#include "testing/full_disk.h"
#include "testing/table_cases.h"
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
using testkit::failure_code;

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
  testkit::InTempDir here_;
  testkit::TempDir tools_;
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
  for (int line = 0; line < 200; ++line) job += std::string(97, 'a' + line % 26) + "\r\n";
  for (const auto kind : testkit::full_disk_kinds()) {
    SCOPED_TRACE(testkit::name_of(kind));
    testkit::FullDisk disk(kind);
    const std::string file = std::filesystem::current_path().string() + "/printed.txt";
    ScopedEnv lpt1("VARLEN_LPT1", file);
    { std::ofstream("printed.txt", std::ios::binary) << "before\r\n"; }
    disk.fill("printed.txt", 5000);
    TerminalPrinter printer;
    printer.open(std::source_location::current());
    printer.write(job, std::source_location::current());
    EXPECT_EQ(failure_code([&] { printer.close(std::source_location::current()); }), kDiskFull);
    const std::string kept = testkit::read_whole_file("printed.txt");
    ASSERT_GT(kept.size(), 8u + 99u);
    EXPECT_EQ(kept, "before\r\n" + job.substr(0, kept.size() - 8));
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

// A file planted in a folder: its name and mode, another owner than this
// user (nobody), or a link to a file of the same folder.
struct Planted {
  Planted(std::string n, mode_t m = 0755, bool other = false, std::string to = "")
      : name(std::move(n)), mode(m), someone_elses(other), link_to(std::move(to)) {}
  std::string name;
  mode_t mode;
  bool someone_elses;
  std::string link_to;
};

void plant(const testkit::TempDir& folder, const Planted& p) {
  const std::string path = folder.file(p.name);
  if (!p.link_to.empty()) {
    ASSERT_EQ(::symlink(p.link_to.c_str(), path.c_str()), 0) << path;
    return;
  }
  folder.write(p.name, "#!/bin/sh\n");
  ASSERT_EQ(::chmod(path.c_str(), p.mode), 0) << path;
  if (p.someone_elses) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << path;
  }
}

struct LookupCase {
  std::string program;
  std::vector<Planted> here;
  std::vector<std::string> beside;   // executable, in the program's own folder
  std::vector<std::string> on_path;  // executable, in a folder on PATH
  std::string found;  // "./name", "BESIDE/name", "PATH/name", or "" for none
  std::string path_before = "";  // PATH entries before the tools' folder
};

// A data folder may come from someone else: in it only an exact MAIN.EXE or
// VIZO.EXE of this user's that no one else can write is run; the package's
// own beside the program comes next, then PATH.
TEST(TerminalProgramLookup, RunsFromTheDataFolderOnlyAnExactNameOwnedAndWritableByTheUserAlone) {
  const bool can_give_away = ::geteuid() == 0;  // chown to another user
  const std::vector<LookupCase> cases = {
      {"MAIN.EXE", {{"MAIN.EXE"}}, {"MAIN.EXE"}, {"MAIN.EXE"}, "./MAIN.EXE"},
      {"VIZO.EXE", {{"VIZO.EXE", 0700}}, {}, {}, "./VIZO.EXE"},
      {"MAIN.EXE", {{"MAIN.EXE", 0555}}, {}, {}, "./MAIN.EXE"},
      // Other spellings in the data folder are never run.
      {"MAIN.EXE", {{"main.exe"}, {"main"}, {"Main.Exe"}, {"MAIN"}}, {}, {}, ""},
      {"MAIN.EXE", {{"main"}}, {"MAIN.EXE"}, {}, "BESIDE/MAIN.EXE"},
      {"VIZO.EXE", {{"vizo"}, {"Vizo.exe"}}, {}, {"VIZO.EXE"}, "PATH/VIZO.EXE"},
      {"NEXTPROG", {{"nextprog.exe"}, {"NEXTPROG.EXE"}}, {}, {}, ""},
      // Writable by others, not executable, someone else's: not run.
      {"MAIN.EXE", {{"MAIN.EXE", 0775}}, {"MAIN.EXE"}, {}, "BESIDE/MAIN.EXE"},
      {"MAIN.EXE", {{"MAIN.EXE", 0757}}, {}, {"MAIN.EXE"}, "PATH/MAIN.EXE"},
      {"MAIN.EXE", {{"MAIN.EXE", 0777}}, {}, {}, ""},
      {"MAIN.EXE", {{"MAIN.EXE", 0644}}, {}, {}, ""},
      {"MAIN.EXE", {{"MAIN.EXE", 0755, true}}, {}, {"MAIN.EXE"}, "PATH/MAIN.EXE"},
      // A link is followed to what it names, which must pass the same test.
      {"MAIN.EXE", {{"real", 0755}, {"MAIN.EXE", 0, false, "real"}}, {}, {}, "./MAIN.EXE"},
      {"MAIN.EXE", {{"real", 0777}, {"MAIN.EXE", 0, false, "real"}}, {}, {}, ""},
      // Beside the program: exactly the name, as installed.
      {"MAIN.EXE", {}, {"main"}, {"Main.Exe"}, "PATH/Main.Exe"},
      {"MAIN.EXE", {}, {"MAIN.EXE"}, {"MAIN.EXE"}, "BESIDE/MAIN.EXE"},
      // PATH: any case, with or without .EXE; its relative folders and the
      // current directory are not looked in.
      {"MAIN.EXE", {}, {}, {"main"}, "PATH/main"},
      {"MAIN.EXE", {{"main"}, {"sub/MAIN.EXE"}}, {}, {}, "", ".:sub::"},
      {"MAIN.EXE", {{"main"}}, {}, {"MAIN.EXE"}, "PATH/MAIN.EXE", "HERE"},
      {"MAIN.EXE", {{"MAINX"}, {"main.ex"}}, {}, {"MAIN.TXT"}, ""},
      {"MAIN.EXE", {}, {}, {}, ""},
  };
  testkit::for_each_case(
      cases,
      [](const LookupCase& c) {
        std::string planted;
        for (const auto& p : c.here) planted += " " + p.name;
        return c.program + " with" + planted + " here, expecting " + c.found;
      },
      [&](const LookupCase& c) {
        for (const auto& p : c.here) {
          if (p.someone_elses && !can_give_away) return;  // not possible as this user
        }
        testkit::InTempDir here;
        testkit::TempDir beside, tools;
        std::string before = c.path_before;
        if (before == "HERE") before = here.dir().path() + ":";
        ScopedEnv path("PATH", before + tools.path());
        ASSERT_EQ(::mkdir("sub", 0755), 0);
        for (const auto& p : c.here) plant(here.dir(), p);
        for (const auto& name : c.beside) beside.write(name, "#!/bin/sh\n", true);
        for (const auto& name : c.on_path) tools.write(name, "#!/bin/sh\n", true);
        std::string expected = c.found;
        if (expected.starts_with("PATH/")) expected = tools.path() + expected.substr(4);
        if (expected.starts_with("BESIDE/")) expected = beside.path() + expected.substr(6);
        EXPECT_EQ(find_program(c.program, beside.path()).value_or(""), expected);
      });
}

// The programs run from the data folder never look beside themselves there
// with the looser rule.
TEST(TerminalProgramLookup, AProgramBesideItselfInTheDataFolderIsHeldToTheDataFolderRule) {
  testkit::InTempDir here;
  ScopedEnv path("PATH", here.dir().path() + "/none");
  here.dir().write("main", "#!/bin/sh\n", true);
  EXPECT_EQ(find_program("MAIN.EXE", here.dir().path()), std::nullopt);
  EXPECT_EQ(find_program("MAIN.EXE", "."), std::nullopt);
}

TEST(TerminalProgramLookup, AFolderOfTheNameIsNoProgram) {
  testkit::InTempDir here;
  ScopedEnv path("PATH", here.dir().path() + "/none");
  ASSERT_EQ(::mkdir("MAIN.EXE", 0755), 0);
  EXPECT_EQ(find_program("MAIN.EXE", here.dir().path() + "/none"), std::nullopt);
  EXPECT_EQ(find_program("sub/MAIN.EXE", here.dir().path() + "/none"), std::nullopt);
}

}  // namespace
