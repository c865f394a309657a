// Saved maps: the PNG encoder's bytes, the numbered store that writes maps
// into the VARLEN_SAVE_MAPS folder, and how the maps there are counted.
#include "platform/saved_maps.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/graphics_png.h"
#include "platform/temporaries.h"
#include "testing/files.h"
#include "testing/table_cases.h"
#include "testing/one_cpu.h"
#include "testing/temp_dir.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;

const std::string kGolden = PLATFORM_GOLDEN_DIR;

// A picture like a map: a frame, a dashed grid, points of every colour and
// a band of all sixteen colours, so that every palette index and both
// nibbles of a packed byte are written.
Framebuffer pinned_picture(DisplayMode mode) {
  Framebuffer fb;
  fb.mode = mode;
  fb.width = mode_size(mode).width;
  fb.height = mode_size(mode).height;
  fb.pixels.assign(size_t(fb.width) * fb.height, 0);
  auto put = [&](int x, int y, int colour) {
    fb.pixels[size_t(y) * fb.width + x] = static_cast<uint8_t>(colour);
  };
  const int left = fb.width / 14, right = fb.width * 9 / 10;
  const int top = fb.height / 16, bottom = fb.height * 86 / 100;
  for (int x = left; x <= right; ++x) {
    put(x, top, 10);
    put(x, bottom, 10);
    if ((x / 4) % 2 == 0) put(x, (top + bottom) / 2, 7);
  }
  for (int y = top; y <= bottom; ++y) {
    put(left, y, 10);
    put(right, y, 10);
    if ((y / 4) % 2 == 0) put((left + right) / 2, y, 7);
  }
  for (int i = 0; i < 40; ++i) {
    const int x = left + 3 + (i * 97) % (right - left - 6);
    const int y = top + 3 + (i * 61) % (bottom - top - 6);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) put(x + dx, y + dy, i % 16);
  }
  for (int y = bottom + 4; y < bottom + 10 && y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) put(x, y, (x / 5) % 16);
  return fb;
}

// Where two byte strings first differ, for a message that reads.
std::string first_difference(const std::string& expected, const std::string& actual) {
  size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  return std::to_string(actual.size()) + " bytes against " + std::to_string(expected.size()) +
         ", first different at byte " + std::to_string(i);
}

// Every name in the folder, hidden ones included, sorted.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct GoldenMap {
  DisplayMode mode;
  const char* file;  // a map permap saved before the encoder stood alone
};
constexpr GoldenMap kGoldenMaps[] = {{DisplayMode::kEgaVga, "saved-map-ega.png"},
                                     {DisplayMode::kHercules, "saved-map-hercules.png"}};

TEST(MapEncoder, GivesTheBytesOfTheMapsSavedBefore) {
  testkit::for_each_case(
      kGoldenMaps, [](const GoldenMap& g) { return g.file; },
      [](const GoldenMap& g) {
        const std::string golden = testkit::read_file(kGolden + "/" + g.file);
        ASSERT_FALSE(golden.empty());
        const std::string bytes = encode_map_png(pinned_picture(g.mode));
        EXPECT_TRUE(bytes == golden) << first_difference(golden, bytes);
        EXPECT_TRUE(encode_map_png(pinned_picture(g.mode)) == bytes) << "the same every time";

        // The store writes the encoder's bytes as they are.
        testkit::TempDir dir;
        const SavedMap saved = save_map_png(pinned_picture(g.mode), dir.path());
        ASSERT_TRUE(saved.saved) << saved.notice;
        const std::string written = testkit::read_file(saved.path);
        EXPECT_TRUE(written == golden) << first_difference(golden, written);
      });
}

TEST(MapEncoder, APictureWithoutPixelsHasNoFile) {
  Framebuffer text_mode;
  EXPECT_EQ(encode_map_png(text_mode), "");
  Framebuffer short_of_pixels = pinned_picture(DisplayMode::kCga);
  short_of_pixels.pixels.resize(short_of_pixels.pixels.size() - 1);
  EXPECT_EQ(encode_map_png(short_of_pixels), "");
}

// A format of our own, to see that a new one is an encoder and one call.
std::string encode_as_text(const Framebuffer& picture) {
  return "map " + std::to_string(picture.width) + " x " + std::to_string(picture.height) + "\n";
}
std::string encode_failing(const Framebuffer&) {
  throw Failure(kOutOfMemory, std::source_location::current(), "no room for the picture");
}
constexpr MapFormat kTextMaps{".txt", encode_as_text};
constexpr MapFormat kFailingMaps{".bad", encode_failing};

TEST(MapStore, ANewFormatIsAnEncoderAndOneCallNumberedOfItsOwn) {
  testkit::TempDir dir;
  dir.write("permap-001.png", "a map from before");
  const Framebuffer picture = pinned_picture(DisplayMode::kCga);
  const SavedMap as_text = save_map(picture, dir.path(), kTextMaps);
  ASSERT_TRUE(as_text.saved) << as_text.notice;
  EXPECT_EQ(as_text.path, dir.file("permap-001.txt"));
  EXPECT_EQ(dir.read("permap-001.txt"), "map 640 x 200\n");
  const SavedMap as_png = save_map(picture, dir.path(), kPngMaps);
  EXPECT_EQ(as_png.path, dir.file("permap-002.png"));
  EXPECT_EQ(dir.read("permap-001.png"), "a map from before");
  EXPECT_EQ(count_saved_maps(dir.path()), 2) << "maps are counted by their numbers";
}

TEST(MapStore, AnEncoderThatFailsLeavesANoticeAndNoFile) {
  testkit::TempDir dir;
  const SavedMap saved = save_map(pinned_picture(DisplayMode::kCga), dir.path(), kFailingMaps);
  EXPECT_FALSE(saved.saved);
  EXPECT_EQ(saved.notice, "Map not saved: no room for the picture - " + dir.path());
  EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(MapStore, NoNameIsEverTakenFromAnotherFileOrALink) {
  testkit::TempDir dir;
  dir.write("kept.png", "the user's");
  ASSERT_EQ(::symlink("kept.png", dir.file("permap-001.png").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere.png", dir.file("permap-002.png").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.file("permap-003.png").c_str(), 0755), 0);
  const SavedMap saved = save_map_png(pinned_picture(DisplayMode::kCga), dir.path());
  ASSERT_TRUE(saved.saved) << saved.notice;
  EXPECT_EQ(saved.path, dir.file("permap-004.png"));
  EXPECT_EQ(dir.read("kept.png"), "the user's");
  EXPECT_FALSE(fs::exists(dir.file("nowhere.png")));
  EXPECT_EQ(names_in(dir.path()),
            (std::vector<std::string>{"kept.png", "permap-001.png", "permap-002.png",
                                      "permap-003.png", "permap-004.png"}));
}

TEST(MapStore, TheNumberOfAMapIsInItsNameAsTheStoreGivesIt) {
  struct Case {
    const char* name;
    std::optional<int> number;
  };
  const Case cases[] = {
      {"permap-001.png", 1},      {"permap-042.svg", 42},      {"permap-999.png", 999},
      {"permap-1000.png", 1000},  {"permap-99999.png", 99999}, {"permap-01.png", {}},
      {"permap-0001.png", {}},    {"permap-000.png", {}},      {"permap-100000.png", {}},
      {"permap-001", {}},         {"permap-001.", {}},         {"permap-001.png~", {}},
      {"permap-001.png.bak", {}}, {"permap-+01.png", {}},      {"permap- 01.png", {}},
      {"Permap-001.png", {}},     {".permap.png.a1B2c3", {}},  {"notes.txt", {}},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.name; },
      [](const Case& c) { EXPECT_EQ(saved_map_number(c.name), c.number); });
  for (int number : {1, 7, 42, 999, 1000, 99999})
    EXPECT_EQ(saved_map_number(saved_map_name(number, ".png")), number);
}

TEST(MapStore, OnlyTheNumberedMapsCount) {
  testkit::TempDir dir;
  // permap-002.svg is the drawing of map 2, not a map of its own.
  for (const char* name :
       {"permap-001.png", "permap-002.png", "permap-002.svg", "permap-007.svg", "notes.txt",
        "permap-01.png", "permap-003.png~", ".permap.png.a1B2c3", "photo.png"})
    dir.write(name, "x");
  ASSERT_EQ(::mkdir(dir.file("permap-004.png").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("nowhere", dir.file("permap-005.png").c_str()), 0);
  EXPECT_EQ(count_saved_maps(dir.path()), 3);
  EXPECT_EQ(count_saved_maps(dir.file("no-such-folder")), -1);
  testkit::TempDir empty;
  EXPECT_EQ(count_saved_maps(empty.path()), 0);
}

TEST(NewFile, IsWrittenWholeThenTakesOnlyANameNothingHas) {
  testkit::TempDir dir;
  dir.write("taken", "old");
  {
    NewFile file(dir.path(), "map", "new bytes");
    ASSERT_EQ(file.error(), 0);
    EXPECT_EQ(file.take_name("taken"), EEXIST);
    EXPECT_EQ(dir.read("taken"), "old");
    EXPECT_EQ(file.take_name("free"), 0);
    EXPECT_EQ(file.take_name("another"), EEXIST) << "named once";
  }
  EXPECT_EQ(dir.read("free"), "new bytes");
  {
    NewFile unnamed(dir.path(), "map", "never named");
    ASSERT_EQ(names_in(dir.path()).size(), 3u) << "the temporary beside them";
  }
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"free", "taken"}));
  NewFile nowhere(dir.file("missing"), "map", "x");
  EXPECT_EQ(nowhere.error(), ENOENT);
  EXPECT_EQ(nowhere.take_name("x"), ENOENT);
}

TEST(NewFile, IsListedForTheSignalPathUntilItIsNamed) {
  testkit::TempDir dir;
  NewFile file(dir.path(), "map", "bytes");
  ASSERT_EQ(names_in(dir.path()).size(), 1u);
  remove_temporaries_being_written();  // as a signal that ends the program does
  EXPECT_TRUE(names_in(dir.path()).empty());
  EXPECT_NE(file.take_name("permap-001.png"), 0);
}

// A program that a signal ends while it saves a map leaves no hidden
// temporary in the user's folder of maps.
TEST(MapStore, SigtermWhileAMapIsWrittenLeavesNoTemporary) {
  testkit::TempDir dir;
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
  // The child shares this process's CPU, a little below its priority, so
  // that the woken test sends the signal before the child goes on.
  const testkit::PinnedToOneCpu pinned;
  const Framebuffer picture = pinned_picture(DisplayMode::kEgaVga);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpriority(PRIO_PROCESS, 0, 5);
    end_on_signals_removing_temporaries();
    for (int i = 0; i < 2000; ++i) save_map_png(picture, dir.path());
    ::_exit(0);
  }
  bool signalled = false;
  alignas(inotify_event) char events[4096];
  while (!signalled) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 100) == 0) {
      siginfo_t info{};
      ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT);
      if (info.si_pid != 0) break;  // ended without a temporary seen: no wait for ever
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
  ::close(watch);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(signalled);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  for (const std::string& name : names_in(dir.path()))
    EXPECT_TRUE(saved_map_number(name)) << name << " is left in the folder";
}

}  // namespace
