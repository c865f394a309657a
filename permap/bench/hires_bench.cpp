// From the last key to the picture: permap runs in a pseudo-terminal on a
// data set of 50 objects, is taken to the high-resolution map's variable
// list, and the time from typing End there to the moment the whole picture
// has reached the terminal is measured, map after map ("Go again?" YES).
// The terminal answers as a sixel terminal, as a kitty terminal, or not at
// all (braille), or says in its environment that it shows inline images. It also counts the images
// sent for one map. Not a test: it prints a table. Run it on a quiet machine, Release build.
//
// Usage: permap_hires_bench [--permap BINARY]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "package/hand_over.h"
#include "package/names.h"
#include "testing/kitty_image.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

namespace key = testkit::keys;
using Clock = std::chrono::steady_clock;

constexpr int kMaps = 15;
constexpr int kObjects = 50;

std::string hand_over() {
  return package::hand_over_text({"MAP", "BRANDS", package::kTwoDMapTitle, "", "REPORT.TXT"});
}

// Fifty objects on three variables, spread over the map.
std::string matrix() {
  std::string text = "Fifty brands\r\n" + std::to_string(kObjects) + " 3\r\n";
  for (int i = 1; i <= kObjects; ++i) text += "BRAND" + std::to_string(i) + "\r\n";
  text += "PRICE\r\nQUALITY\r\nSERVICE\r\n";
  for (int i = 1; i <= kObjects; ++i) {
    text += std::to_string((i * 37) % 101) + " " + std::to_string((i * 53) % 97) + " " +
            std::to_string((i * 19) % 89) + "\r\n";
  }
  return text;
}

enum class Answer { kSixel, kKitty, kIterm2, kNone };

struct Terminal {
  const char* name;
  Answer answer;
};

// Where the picture of a map starts and whether it has all arrived, in
// the output after `from`.
struct Picture {
  bool complete = false;
  size_t images = 0;
};

Picture picture_after(const testkit::PtyScreen& term, Answer answer, size_t from) {
  const std::string& out = term.all_output();
  Picture p;
  if (answer == Answer::kSixel) {
    size_t last_start = std::string::npos;
    for (size_t at = from; (at = out.find("\x1bP", at)) != std::string::npos; ++at) {
      ++p.images;
      last_start = at;
    }
    p.complete =
        last_start != std::string::npos && out.find("\x1b\\", last_start) != std::string::npos;
  } else if (answer == Answer::kKitty) {
    size_t last_start = std::string::npos;
    for (size_t at = from; (at = out.find("\x1b_Ga=T,", at)) != std::string::npos; ++at) {
      ++p.images;
      last_start = at;
    }
    // The last chunk of an image says m=0 (the first, when it is the only one).
    if (last_start != std::string::npos)
      p.complete = testkit::decode_kitty_image(std::string_view(out).substr(last_start)).complete;
  } else if (answer == Answer::kIterm2) {
    size_t last_start = std::string::npos;
    for (size_t at = from; (at = out.find("\x1b]1337;File=", at)) != std::string::npos; ++at) {
      ++p.images;
      last_start = at;
    }
    p.complete = last_start != std::string::npos && out.find('\a', last_start) != std::string::npos;
  } else {
    p.complete = term.row(23).find("Show labels?") != std::string::npos &&
                 term.row(0).find("Fifty brands") != std::string::npos;
  }
  return p;
}

struct Result {
  std::vector<double> times_ms;
  size_t images_per_map = 0;
  size_t bytes_per_map = 0;
  std::string failure;
};

Result measure(const std::string& permap, const testkit::TempDir& dir, const Terminal& t) {
  Result result;
  std::vector<std::string> environment{"VARLEN_SAVE_MAPS"};
  // The inline image protocol is known from the environment alone.
  if (t.answer == Answer::kIterm2) environment.push_back("TERM_PROGRAM=iTerm.app");
  testkit::PtyScreen term(permap, dir.path(), environment);
  if (t.answer == Answer::kSixel) term.answer("\x1b[c", "\x1b[?62;4;22c");
  if (t.answer == Answer::kKitty) term.answer("\x1b_Gi=31,", "\x1b_Gi=31;OK\x1b\\");
  if (!term.shows("Select 2 VARIABLES.")) {
    result.failure = "no pick list";
    return result;
  }
  term.send(key::kEnter);
  term.send(key::kDown);
  term.send(key::kEnter);
  term.send(key::kEnd);
  if (!term.shows("END")) {
    result.failure = "no map menu";
    return result;
  }
  (void)term.settled();
  for (int i = 0; i < 4; ++i) term.send(key::kRight);
  term.send(key::kEnter);
  if (!term.shows("Want High Resolution Graphics?")) {
    result.failure = "no offer";
    return result;
  }
  term.send(key::kEnter);
  for (int map = 0; map < kMaps; ++map) {
    if (!term.shows("Select 2 VARIABLES.")) {
      result.failure = "no variable list before map " + std::to_string(map + 1);
      return result;
    }
    term.send(key::kEnter);
    term.send(key::kDown);
    term.send(key::kEnter);
    (void)term.settled();
    const size_t from = term.all_output().size();
    const auto start = Clock::now();
    term.send(key::kEnd);
    // Timed at the read that completes the picture, not once output has
    // gone quiet: a settled wait would add its quiet period to every map.
    if (!term.watch_output([&] { return picture_after(term, t.answer, from).complete; })) {
      result.failure = "no picture for map " + std::to_string(map + 1);
      return result;
    }
    result.times_ms.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    (void)term.settled();
    result.images_per_map =
        std::max(result.images_per_map, picture_after(term, t.answer, from).images);
    result.bytes_per_map = term.all_output().size() - from;
    // "Show labels? " NO, "Go again?   " YES, "What kind of map?" 2-D. An
    // image's texts are not on the emulator's screen: the program is given
    // time to answer each key instead.
    term.send(key::kRight);
    term.send(key::kEnter);
    (void)term.settled();
    term.send(key::kEnter);
    if (!term.shows("What kind of map?")) {
      result.failure = "no map-kind screen after map " + std::to_string(map + 1);
      return result;
    }
    term.send(key::kEnter);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string permap_binary = PERMAP_BINARY;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--permap")
      permap_binary = std::filesystem::absolute(argv[i + 1]).string();  // runs in another folder
  }
  testkit::TempDir dir;
  dir.write(package::kHandOverFile, hand_over());
  dir.write("BRANDS.DPM", matrix());

  const Terminal terminals[] = {
      {"sixel terminal (DA1 lists 4)", Answer::kSixel},
      {"kitty terminal", Answer::kKitty},
      {"inline images (TERM_PROGRAM)", Answer::kIterm2},
      {"no pixel protocol (braille)", Answer::kNone},
  };
  std::printf("%-30s %10s %10s %10s %7s %9s\n", "terminal", "median ms", "slowest ms", "fastest ms",
              "images", "bytes");
  int status = 0;
  for (const Terminal& t : terminals) {
    Result r = measure(permap_binary, dir, t);
    if (!r.failure.empty() || r.times_ms.empty()) {
      std::printf("%-30s failed: %s\n", t.name, r.failure.c_str());
      status = 1;
      continue;
    }
    std::sort(r.times_ms.begin(), r.times_ms.end());
    std::printf("%-30s %10.1f %10.1f %10.1f %7zu %9zu\n", t.name, r.times_ms[r.times_ms.size() / 2],
                r.times_ms.back(), r.times_ms.front(), r.images_per_map, r.bytes_per_map);
  }
  std::printf(
      "(%d maps each, %d objects; from End in the variable list to the last byte of the "
      "picture read by the terminal)\n",
      kMaps, kObjects);
  return status;
}
