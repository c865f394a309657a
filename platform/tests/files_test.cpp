// Files in the current directory: lookup without case, text reading,
// replacing through a temporary name, listing, record and output files.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/package.h"
#include "platform/graphics_png.h"
#include "platform/hand_over_lock.h"
#include "platform/terminal_printer.h"
#include "testing/full_disk.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"
#include "testing/test_text.h"

namespace {

using namespace platform;

class PlatformFiles : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& bytes) { here_.dir().write(name, bytes); }
  std::string read(const std::string& name) { return here_.dir().read(name); }
  testkit::InTempDir here_;
};

using testkit::failure_code;

mode_t current_umask() {
  // The mask can be read only by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::vector<std::string> directory_names() {
  // The listing includes names that start with a dot but no folders, so a leftover hidden
  // temporary would show up in these checks.
  return list_files("*");
}

TEST_F(PlatformFiles, FindsTheExactNameFirstThenOneWithoutRegardToCase) {
  write("DATA.DPM", "upper");
  write("other.txt", "x");
  EXPECT_EQ(find_file("DATA.DPM"), "DATA.DPM");
  EXPECT_EQ(find_file("data.dpm"), "DATA.DPM");
  EXPECT_EQ(find_file("Data.Dpm"), "DATA.DPM");
  EXPECT_EQ(read_text_file("data.dpm"), "upper");
  // Now two files differ only in case, which needs a file system that tells them apart. The exact
  // name must win over DATA.DPM, though both match.
  write("data.dpm", "lower");
  EXPECT_EQ(find_file("data.dpm"), "data.dpm");
  EXPECT_EQ(read_text_file("data.dpm"), "lower");
  EXPECT_TRUE(file_exists("OTHER.TXT"));
  EXPECT_FALSE(file_exists("missing.txt"));
}

TEST_F(PlatformFiles, AMissingFileFailsWith53) {
  // failure_code gives the code of the failure the call throws, or -1 when it throws none.
  EXPECT_EQ(failure_code([] { find_file("NOPE.DPM"); }), 53);
  EXPECT_EQ(failure_code([] { read_text_file("NOPE.DPM"); }), 53);
  EXPECT_EQ(failure_code([] { read_binary_file("nope"); }), 53);
}

TEST_F(PlatformFiles, AFailureNamesTheFileAndTheFolderInWords) {
  const std::string here = std::filesystem::current_path().string();
  const struct {
    std::function<void()> step;
    std::string detail;
  } cases[] = {
      {[] { read_text_file("CARS.DPM"); }, "CARS.DPM: no such file in " + here},
      {[] { find_file("NOPE"); }, "NOPE: no such file in " + here},
      {[] { OutputFile("sub/R.TXT", OutputFile::Mode::kAppend); },
       "sub/R.TXT: no such folder in " + here},
  };
  for (const auto& c : cases) {
    try {
      c.step();
      ADD_FAILURE() << "no failure for " << c.detail;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.detail(), c.detail);
    }
  }
}

TEST_F(PlatformFiles, TextReadingStopsAtTheEndOfFileMark) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"one\r\ntwo\r\n\x1ajunk after the mark", "one\r\ntwo\r\n"},
      {"\x1a", ""},
      {"no mark\rlone cr\nlone lf", "no mark\rlone cr\nlone lf"},
      {std::string("nul\0inside\x1a", 11), std::string("nul\0inside", 10)},
  };
  for (const auto& c : cases) {
    // The text read ends before the first 0x1A byte, while the binary read returns everything. A
    // zero byte does not end the text: the last case has 11 bytes and gives 10, losing only the
    // mark. Line ends come back unchanged.
    write("T.ASC", c.bytes);
    EXPECT_EQ(read_text_file("t.asc"), c.text);
    EXPECT_EQ(read_binary_file("t.asc"), c.bytes);
  }
}

TEST_F(PlatformFiles, ReplaceFileLeavesOnlyTheNewFile) {
  write("zzzzzzzz.dpm", "old contents");
  replace_file("zzzzzzzz.dpm", "new\r\n");
  EXPECT_EQ(read("zzzzzzzz.dpm"), "new\r\n");
  EXPECT_EQ(directory_names(), std::vector<std::string>{"zzzzzzzz.dpm"});
  replace_file("fresh.dpm", "made");
  EXPECT_EQ(read("fresh.dpm"), "made");
}

TEST_F(PlatformFiles, ReplaceFileNeverWritesThroughAPlantedName) {
  write("victim", "precious");
  write("zzzzzzzz.dpm", "old contents");
  // Links and files under the names a temporary might take.
  for (const char* planted : {".zzzzzzzz.dpm.tmp", ".zzzzzzzz.dpm.XXXXXX", ".zzzzzzzz.dpm"})
    ASSERT_EQ(::symlink("victim", planted), 0) << planted;
  // Writing through one of the links would change "victim", so the replacement has to avoid those
  // names or refuse to follow them.
  replace_file("zzzzzzzz.dpm", "new\r\n");
  EXPECT_EQ(read("victim"), "precious");
  EXPECT_EQ(read("zzzzzzzz.dpm"), "new\r\n");
  struct stat st {};
  // lstat looks at the name itself; stat would follow a link and hide that the target had become
  // one.
  ASSERT_EQ(::lstat("zzzzzzzz.dpm", &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // The new file gets the mode of an ordinarily created one, such as 0644 under a mask of 022. A
  // temporary made by mkstemp starts at 0600 and would fail here if left so.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~current_umask());
  EXPECT_EQ(directory_names(),
            (std::vector<std::string>{".zzzzzzzz.dpm", ".zzzzzzzz.dpm.XXXXXX", ".zzzzzzzz.dpm.tmp",
                                      "victim", "zzzzzzzz.dpm"}));
}

TEST_F(PlatformFiles, AFileNamedAnywhereIsReplacedWithoutWritingThroughLinks) {
  ASSERT_EQ(::mkdir("out", 0755), 0);
  write("victim", "precious");
  write("other", "mine");
  for (const char* planted : {"out/.r.csv.tmp", "out/.r.csv.XXXXXX", "out/.r.csv"})
    ASSERT_EQ(::symlink("../victim", planted), 0) << planted;
  ASSERT_EQ(::symlink("../other", "out/link.csv"), 0);
  // write_file_at is what the commands use for a file named on the command line.
  write_file_at("out/r.csv", "new\r\n");
  write_file_at(here_.dir().path() + "/out/link.csv", "replaced");
  EXPECT_EQ(read("victim"), "precious");
  EXPECT_EQ(read("other"), "mine");
  EXPECT_EQ(read("out/r.csv"), "new\r\n");
  EXPECT_EQ(read("out/link.csv"), "replaced");
  for (const char* made : {"out/r.csv", "out/link.csv"}) {
    struct stat st {};
    ASSERT_EQ(::lstat(made, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << made;
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~current_umask()) << made;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("out"))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".r.csv", ".r.csv.XXXXXX", ".r.csv.tmp", "link.csv",
                                            "r.csv"}));
  EXPECT_EQ(failure_code([] { replace_file_at("out/", "x"); }), kBadFileName);
  EXPECT_EQ(failure_code([] { replace_file_at("missing/r.csv", "x"); }), kFileNotFound);
}

TEST_F(PlatformFiles, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
  write("zzzzzzzz.dpm", "old contents");
  // A file size limit makes the write fail part way, as a full disk would.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // SIGXFSZ ends the process by default. When it is ignored, the write beyond the limit fails with
  // an error that replace_file can report.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
  // again. 1024 bytes let the 100000-byte write begin but not finish.
  small.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  const int code = failure_code([] { replace_file("zzzzzzzz.dpm", std::string(100000, 'n')); });
  // The limit is lifted before the checks so that it does not affect other files this process
  // writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_NE(code, 0);
  EXPECT_EQ(read("zzzzzzzz.dpm"), "old contents");
  EXPECT_EQ(directory_names(), std::vector<std::string>{"zzzzzzzz.dpm"});
}

TEST_F(PlatformFiles, FilesThatBelongTogetherAreReplacedAllOrNone) {
  // Whichever file's write fails part way, every old file stays.
  for (size_t failing = 0; failing < 3; ++failing) {
    SCOPED_TRACE("the write of file " + std::to_string(failing + 1) + " fails");
    for (const char* name : {"S.DAT", "S.ELS", "S.HDG"}) write(name, std::string("old ") + name);
    std::vector<std::string> bytes = {"new records", "new statistics", "new heading"};
    bytes[failing] = std::string(100000, 'n');
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const int code = failure_code([&] {
      replace_files({{"S.DAT", bytes[0]}, {"S.ELS", bytes[1]}, {"S.HDG", bytes[2]}});
    });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(code, kDiskFull);
    for (const char* name : {"S.DAT", "S.ELS", "S.HDG"})
      EXPECT_EQ(read(name), std::string("old ") + name);
    EXPECT_EQ(directory_names(), (std::vector<std::string>{"S.DAT", "S.ELS", "S.HDG"}));
  }
  replace_files({{"S.DAT", "new records"}, {"S.ELS", "new statistics"}, {"S.HDG", "new heading"}});
  EXPECT_EQ(read("S.DAT"), "new records");
  EXPECT_EQ(read("S.ELS"), "new statistics");
  EXPECT_EQ(read("S.HDG"), "new heading");
  EXPECT_EQ(directory_names(), (std::vector<std::string>{"S.DAT", "S.ELS", "S.HDG"}));
}

TEST_F(PlatformFiles, AReplaceOfABadNameWritesNothing) {
  write("S.DAT", "old");
  EXPECT_EQ(failure_code([] { replace_files({{"S.DAT", "new"}, {"a/b", "new"}}); }), 76);
  EXPECT_EQ(read("S.DAT"), "old");
  EXPECT_EQ(directory_names(), std::vector<std::string>{"S.DAT"});
}

TEST_F(PlatformFiles, FileSizeOfAFileFoundWithoutCase) {
  write("S.DAT", "12345");
  EXPECT_EQ(file_size("s.dat"), 5);
  EXPECT_EQ(file_size("missing"), -1);
}

TEST_F(PlatformFiles, AReplaceThatCannotRenameLeavesNoTemporary) {
  // A file cannot be renamed over a folder, so the failure comes at the last step, after the new
  // bytes have been written.
  ASSERT_EQ(::mkdir("TARGET", 0755), 0);
  write("TARGET/inside", "kept");
  EXPECT_NE(failure_code([] { replace_file("TARGET", "bytes"); }), -1);
  EXPECT_EQ(read("TARGET/inside"), "kept");
  EXPECT_EQ(directory_names(), std::vector<std::string>{});  // the folder is no file
}

TEST_F(PlatformFiles, ListFilesMatchesWithoutCaseAndSorts) {
  for (const char* name : {"b.dpm", "A.DPM", "c.Dpm", "notes.txt", "d.dpmx", "x.dp"})
    write(name, "");
  // The folder's name matches "*.DPM", so its absence from the results shows that folders are left
  // out.
  ASSERT_EQ(::mkdir("DIR.DPM", 0755), 0);
  const struct {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.DPM", {"A.DPM", "b.dpm", "c.Dpm"}},
      {"*.dpm", {"A.DPM", "b.dpm", "c.Dpm"}},
      {"?.DP", {"x.dp"}},
      {"*.DP?", {"A.DPM", "b.dpm", "c.Dpm"}},
      {"NOTES.*", {"notes.txt"}},
      {"*.OTP", {}},
  };
  // A pattern must cover the whole name, so "*.DPM" does not take d.dpmx. A "?" stands for exactly
  // one character: "*.DP?" does not match x.dp.
  for (const auto& c : cases) EXPECT_EQ(list_files(c.pattern), c.names) << c.pattern;
}

TEST_F(PlatformFiles, RecordFileReadsRecordsAndZeroBytesPastTheEnd) {
  write("SET.DAT", "AAAABBBBCC");
  // Records are numbered from 1, so record n starts at (n - 1) * 4. Of the 10 bytes, record 3
  // starts at 8 and finds two, with zeros filling the rest; record 4 starts at 12, past the end,
  // and is all zeros.
  RecordFile records("set.dat", 4);
  std::string record;
  const struct {
    int number;
    std::string bytes;
  } cases[] = {
      {1, "AAAA"},
      {2, "BBBB"},
      {3, std::string("CC\0\0", 4)},
      {4, std::string(4, '\0')},
      {32767, std::string(4, '\0')},
  };
  for (const auto& c : cases) {
    records.read(c.number, record);
    EXPECT_EQ(record, c.bytes) << c.number;
  }
}

TEST_F(PlatformFiles, RecordFileGivesEveryRecordWhateverTheOrderOfReading) {
  // Lengths below, near and above the size of one read, and a file that
  // ends inside its last record.
  for (const int length : {3, 7, 162, 131073, 200000}) {
    SCOPED_TRACE(length);
    std::string bytes;
    // Bytes without a short period, so that a record read from the wrong
    // place shows.
    for (uint32_t i = 0; bytes.size() < 300000; ++i)
      bytes += static_cast<char>('A' + (i * 2654435761u >> 24) % 53);
    bytes.resize(bytes.size() - static_cast<size_t>(length) / 2);
    write("BIG.DAT", bytes);
    const int32_t whole = static_cast<int32_t>(bytes.size() / static_cast<size_t>(length));
    const auto expected = [&](int32_t number) {
      std::string record(static_cast<size_t>(length), '\0');
      const size_t at = static_cast<size_t>(number - 1) * static_cast<size_t>(length);
      if (at < bytes.size()) bytes.copy(record.data(), static_cast<size_t>(length), at);
      return record;
    };
    RecordFile records("BIG.DAT", length);
    std::string record;
    std::vector<int32_t> order;
    for (int32_t n = 1; n <= whole + 2; ++n) order.push_back(n);     // forwards, past the end
    for (int32_t n = whole + 1; n >= 1; n -= 3) order.push_back(n);  // backwards
    for (int32_t n = 1; n <= whole; n += whole / 5 + 1) order.push_back(n);  // jumps
    for (const int32_t n : order) {
      records.read(n, record);
      ASSERT_EQ(record, expected(n)) << "record " << n;
    }
    // The view without a copy gives the same bytes, in the same orders,
    // alone and between reads.
    RecordFile viewed("BIG.DAT", length);
    for (const int32_t n : order) {
      ASSERT_EQ(std::string(viewed.view(n)), expected(n)) << "view of record " << n;
      if (n % 2 == 0) {
        viewed.read(n + 1, record);
        ASSERT_EQ(record, expected(n + 1)) << "record " << n + 1 << " after a view";
      }
    }
  }
}

TEST_F(PlatformFiles, RecordFileViewFailsBeforeTheFirstRecordAsReadDoes) {
  write("SET.DAT", "AAAABBBB");
  RecordFile records("SET.DAT", 4);
  std::string record;
  for (const int32_t number : {0, -1}) {
    int16_t read_code = 0, view_code = 0;
    try {
      records.read(number, record);
    } catch (const Failure& failure) {
      read_code = failure.code();
    }
    try {
      records.view(number);
    } catch (const Failure& failure) {
      view_code = failure.code();
    }
    EXPECT_NE(read_code, 0) << number;
    EXPECT_EQ(view_code, read_code) << number;
  }
}

TEST_F(PlatformFiles, RecordFileCreatesAMissingFileEmpty) {
  {
    // The block destroys the record file before the directory is examined. Reading a record past
    // the end must not lengthen the file, so it stays at zero bytes.
    RecordFile records("NEW.DAT", 8);
    std::string record;
    records.read(1, record);
    EXPECT_EQ(record, std::string(8, '\0'));
  }
  EXPECT_EQ(directory_names(), std::vector<std::string>{"NEW.DAT"});
  EXPECT_EQ(read("NEW.DAT"), "");
}

TEST_F(PlatformFiles, OutputFileAppendsOrReplaces) {
  write("ROUTE.TXT", "first\r\n");
  {
    OutputFile route("ROUTE.TXT", OutputFile::Mode::kAppend);
    route.write("second\r\n");
    route.write("third\r\n");
  }
  EXPECT_EQ(read("ROUTE.TXT"), "first\r\nsecond\r\nthird\r\n");
  {
    OutputFile out("ROUTE.TXT", OutputFile::Mode::kReplace);
    out.write("only\r\n");
  }
  EXPECT_EQ(read("ROUTE.TXT"), "only\r\n");
  {
    OutputFile route("MADE.TXT", OutputFile::Mode::kAppend);
    route.write("new");
    route.close();
    // After close the object still exists but refuses writes with 52, and MADE.TXT keeps only what
    // was written before.
    EXPECT_EQ(failure_code([&] { route.write("after close"); }), 52);
  }
  EXPECT_EQ(read("MADE.TXT"), "new");
}

TEST_F(PlatformFiles, OutputFileWritesThroughAtEveryWrite) {
  OutputFile route("ROUTE.TXT", OutputFile::Mode::kAppend);
  route.write("kept\r\n");
  EXPECT_EQ(read("ROUTE.TXT"), "kept\r\n");  // written through, not held back
}

// Lines of 99 bytes, each written in two pieces.
int write_lines_until_failure(OutputFile& out) {
  // The bound of 10000 lines, 990000 bytes, keeps the loop finite if no write fails; -1 then tells
  // the caller so.
  for (int line = 0; line < 10000; ++line) {
    // Both pieces run in one call, so the failure can strike between them, with 50 bytes of a line
    // already written. That half line is what the output file has to take back.
    const int code = failure_code([&] {
      out.write(std::string(50, 'a' + line % 26));
      out.write(std::string(47, 'z') + "\r\n");
    });
    if (code != -1) return code;
  }
  return -1;
}

TEST(PlatformOutputFile, AFailedWriteLeavesOnlyWholeLines) {
  for (const auto kind : testkit::full_disk_kinds()) {
    SCOPED_TRACE(testkit::name_of(kind));
    testkit::FullDisk disk(kind);
    const std::string earlier = "earlier report, its last line cut\r\nhalf";
    std::FILE* f = std::fopen("ROUTE.TXT", "wb");
    std::fputs(earlier.c_str(), f);
    std::fclose(f);
    disk.fill("ROUTE.TXT", 5000);
    {
      OutputFile out("ROUTE.TXT", OutputFile::Mode::kAppend);
      EXPECT_EQ(write_lines_until_failure(out), kDiskFull);
    }
    const std::string kept = testkit::read_whole_file("ROUTE.TXT");
    ASSERT_GT(kept.size(), earlier.size() + 99);
    EXPECT_EQ(kept.substr(0, earlier.size()), earlier);  // what was there stays as it was
    EXPECT_EQ((kept.size() - earlier.size()) % 99, 0u);
    EXPECT_EQ(kept.substr(kept.size() - 2), "\r\n");
    disk.make_room();
    OutputFile next("ROUTE.TXT", OutputFile::Mode::kAppend);
    next.write("next report\r\n");
    EXPECT_EQ(testkit::read_whole_file("ROUTE.TXT"), kept + "next report\r\n");
  }
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Every kind of file the programs make gets 0666 less the umask, as a file
// made by any other program does.
TEST_F(PlatformFiles, EveryFileMadeFollowsTheUmask) {
  struct Maker {
    std::string what;
    std::function<std::string()> make;  // gives the path of the file it made
  };
  const std::vector<Maker> makers = {
      {"a replaced file (export, hand-over, data set)",
       [] {
         replace_file("zzzzzzzz.dpm", "x\r\n");
         return std::string("zzzzzzzz.dpm");
       }},
      {"a route file",
       [] {
         OutputFile("REPORT.TXT", OutputFile::Mode::kAppend).write("line\r\n");
         return std::string("REPORT.TXT");
       }},
      {"an output file replaced",
       [] {
         OutputFile("OUT.TXT", OutputFile::Mode::kReplace).write("line\r\n");
         return std::string("OUT.TXT");
       }},
      {"an empty record file",
       [] {
         RecordFile("NEW.DAT", 8);
         return std::string("NEW.DAT");
       }},
      {"the printer's file",
       [] {
         const std::string path = std::filesystem::current_path().string() + "/printed.txt";
         ::setenv("VARLEN_LPT1", path.c_str(), 1);
         TerminalPrinter printer;
         printer.open(std::source_location::current());
         printer.write("job\r\n", std::source_location::current());
         printer.close(std::source_location::current());
         ::unsetenv("VARLEN_LPT1");
         return path;
       }},
      {"a saved map",
       [] {
         Framebuffer fb;
         fb.mode = DisplayMode::kCga;
         fb.width = 640;
         fb.height = 200;
         fb.pixels.assign(640 * 200, 1);
         const SavedMap saved = save_map_png(fb, ".");
         return saved.saved ? saved.path : std::string("not saved: ") + saved.notice;
       }},
      {"the menu's hand-over lock",
       [] {
         HandOverLock lock;
         lock.try_take();
         return std::string(kHandOverLockFile);
       }},
  };
  const mode_t saved_mask = ::umask(0);
  for (const mode_t mask : {mode_t{077}, mode_t{022}, mode_t{002}}) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "%03o", static_cast<unsigned>(mask));
    testkit::for_each_case(
        makers, [&](const Maker& m) { return m.what + ", umask " + octal; },
        [&](const Maker& m) {
          testkit::InTempDir fresh;
          ::umask(mask);
          const std::string path = m.make();
          ::umask(0);
          EXPECT_EQ(mode_of(path), 0666 & ~mask) << path;
        });
  }
  ::umask(saved_mask);
}

// Two programs append to one route file; the first fails part way (a file
// size limit) after the second has started its report. The second waits
// until the first has let the file go, so nothing interleaves and the
// first one's cut reaches only its own unfinished line.
TEST(PlatformOutputFile, TwoProgramsAppendingToOneFileNeverMixOrCutEachOther) {
  testkit::InTempDir here;
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  const pid_t first = ::fork();
  if (first == 0) {
    let_file_size_limit_fail_writes();
    const rlimit limit{4000, 4000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    OutputFile route("REPORT.TXT", OutputFile::Mode::kAppend);
    route.write("first line 1\r\n");
    route.write("first ");
    ssize_t ignored = ::write(started[1], "x", 1);
    (void)ignored;
    // Time for the second to write, had it not to wait.
    pollfd none{-1, 0, 0};
    ::poll(&none, 1, 300);
    int code = 0;
    try {
      for (int line = 2;; ++line) {
        if (line > 2) route.write("first ");
        route.write("line " + std::to_string(line) + "\r\n");
      }
    } catch (const Failure& failure) {
      code = failure.code();
    }
    ::_exit(code);
  }
  ASSERT_GT(first, 0);
  char byte = 0;
  ASSERT_EQ(::read(started[0], &byte, 1), 1);
  const pid_t second = ::fork();
  if (second == 0) {
    OutputFile route("REPORT.TXT", OutputFile::Mode::kAppend);
    for (int line = 1; line <= 50; ++line) {
      route.write("second ");
      route.write("line " + std::to_string(line) + "\r\n");
    }
    ::_exit(0);
  }
  ASSERT_GT(second, 0);
  int first_status = 0, second_status = 0;
  ASSERT_EQ(::waitpid(first, &first_status, 0), first);
  ASSERT_EQ(::waitpid(second, &second_status, 0), second);
  ::close(started[0]);
  ::close(started[1]);
  ASSERT_TRUE(WIFEXITED(first_status)) << "the first ended on signal " << WTERMSIG(first_status);
  EXPECT_EQ(WEXITSTATUS(first_status), kDiskFull);
  ASSERT_TRUE(WIFEXITED(second_status));
  EXPECT_EQ(WEXITSTATUS(second_status), 0);

  std::vector<std::string> lines;
  const std::string kept = testkit::read_whole_file("REPORT.TXT");
  for (auto line : split_lines(kept)) lines.emplace_back(line);
  ASSERT_GT(lines.size(), 50u);
  // The first's whole lines, then all of the second's, each line whole.
  const size_t firsts = lines.size() - 50;
  for (size_t i = 0; i < firsts; ++i) EXPECT_EQ(lines[i], "first line " + std::to_string(i + 1));
  for (int line = 1; line <= 50; ++line)
    EXPECT_EQ(lines[firsts + line - 1], "second line " + std::to_string(line));
  EXPECT_EQ(kept.substr(kept.size() - 2), "\r\n");
}

TEST(PlatformOutputFile, ASignalsCutLeavesEachOpenFileItsWholeLines) {
  testkit::InTempDir here;
  here.dir().write("REPORT.TXT", "earlier\r\n");
  OutputFile route("REPORT.TXT", OutputFile::Mode::kAppend);
  route.write("whole\r\nhalf");
  OutputFile other("OTHER.TXT", OutputFile::Mode::kReplace);
  other.write("no line end yet");
  OutputFile closed("CLOSED.TXT", OutputFile::Mode::kReplace);
  closed.write("kept as written");
  closed.close();
  cut_open_files_to_whole_lines();
  EXPECT_EQ(here.dir().read("REPORT.TXT"), "earlier\r\nwhole\r\n");
  EXPECT_EQ(here.dir().read("OTHER.TXT"), "");
  EXPECT_EQ(here.dir().read("CLOSED.TXT"), "kept as written");
  // Nothing more to cut: a second time changes nothing, and writing goes on.
  cut_open_files_to_whole_lines();
  route.write("next\r\n");
  EXPECT_EQ(here.dir().read("REPORT.TXT"), "earlier\r\nwhole\r\nnext\r\n");
}

TEST_F(PlatformFiles, NamesOutsideTheCurrentDirectoryOrEmptyAreRefused) {
  // An empty name and a name with a slash fail with different codes, 64 and 76, and neither gives
  // the 53 of a missing file.
  EXPECT_EQ(failure_code([] { find_file(""); }), 64);
  EXPECT_EQ(failure_code([] { find_file("sub/name"); }), 76);
  EXPECT_EQ(failure_code([] { OutputFile("", OutputFile::Mode::kReplace); }), 64);
}

TEST_F(PlatformFiles, CountsTheLinesOfAFileAsTheMenuCountsThem) {
  const std::string long_file(200000, 'x');  // more than one piece read
  const struct {
    std::string bytes;
    long lines;
  } cases[] = {
      {"", 0},           {"a", 1},         {"a\r\n", 1},
      {"a\r\nb", 2},     {"\n\n\n", 3},     {long_file + "\n" + long_file, 2},
      {"\x1a\n\x1a", 2},
  };
  for (const auto& c : cases) {
    write("Report.txt", c.bytes);
    EXPECT_EQ(count_file_lines("REPORT.TXT"), c.lines) << c.bytes.size() << " bytes";
  }
  EXPECT_EQ(failure_code([] { count_file_lines("NONE.TXT"); }), 53);
}

}  // namespace
