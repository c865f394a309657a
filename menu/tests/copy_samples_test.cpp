// The README's first command copies the samples into the user's folder:
// nothing there is deleted or replaced, and it says what it kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "testing/files.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kScript = std::string(VARLEN_SOURCE_DIR) + "/.ci/copy-samples";
const std::string kSamples = std::string(VARLEN_BUILD_DIR) + "/share/varlen/samples";

std::map<std::string, std::string> folder_files(const testkit::TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    files[entry.path().filename().string()] = dir.read(entry.path().filename().string());
  return files;
}

testkit::ProcessResult copy_samples(const testkit::TempDir& dir) {
  return testkit::run_without_terminal({"bash", kScript, kSamples, dir.path()}, dir.path());
}

TEST(CopySamples, KeepsEveryFileOfTheUsersAndSaysWhichSamplesItLeftOut) {
  testkit::TempDir dir;
  // The user's own matrix under a sample's name, a report, and a data set
  // heading of theirs in lower case.
  dir.write("CARS.DPM", "My cars\r\n1 1\r\nA\r\nX\r\n1\r\n");
  dir.write("REPORT.TXT", "my report\r\n");
  dir.write("nile.hdg", "0\r\n1\r\n1\r\n0\r\n4\r\nX\r\n2\r\n");
  const auto mine = folder_files(dir);

  const auto first = copy_samples(dir);
  ASSERT_EQ(first.status, 0) << first.output;
  size_t samples = 0;
  for (const auto& entry : fs::directory_iterator(kSamples)) {
    ++samples;
    const std::string name = entry.path().filename().string();
    if (name == "CARS.DPM" || name.rfind("NILE.", 0) == 0) continue;
    EXPECT_EQ(dir.read(name), testkit::read_file(entry.path())) << name;
  }
  for (const auto& [name, bytes] : mine) EXPECT_EQ(dir.read(name), bytes) << name;
  // NILE's records and statistics stay out: they would make a set with the user's heading.
  EXPECT_FALSE(fs::exists(dir.file("NILE.DAT")));
  EXPECT_FALSE(fs::exists(dir.file("NILE.ELS")));
  EXPECT_EQ(first.output, "Copied " + std::to_string(samples - 4) + " sample files into " +
                              dir.path() +
                              ".\nKept the files already there; these samples were not copied: "
                              "CARS.DPM NILE.DAT NILE.ELS NILE.HDG\n");

  // Again, after a run wrote its report: nothing changes, nothing is copied twice.
  dir.write("REPORT.TXT", "my report\r\nand a run's lines\r\n");
  const auto before = folder_files(dir);
  const auto second = copy_samples(dir);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(folder_files(dir), before);
  EXPECT_EQ(second.output, "Copied 0 sample files into " + dir.path() +
                               ".\nKept the files already there; these samples were not copied: "
                               "CARS.DPM NILE.DAT NILE.ELS NILE.HDG\n");
}

TEST(CopySamples, AFolderThatIsAFileIsRefused) {
  testkit::TempDir dir;
  dir.write("study", "a file of the user's");
  const auto result =
      testkit::run_without_terminal({"bash", kScript, kSamples, dir.file("study")}, dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(dir.read("study"), "a file of the user's");
}

}  // namespace
