// Runs every file of the given folders through a fuzz target's entry point,
// so each corpus input stays a regression test without libFuzzer.
//   fuzz_replay TARGET FOLDER_OR_FILE...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/targets.h"

namespace {

// A path that is neither a folder nor a regular file gives an empty list, not an error.
std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& place) {
  std::vector<std::filesystem::path> found;
  if (std::filesystem::is_directory(place)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(place)) {
      if (entry.is_regular_file()) found.push_back(entry.path());
    }
  } else if (std::filesystem::is_regular_file(place)) {
    found.push_back(place);
  }
  // Directory iteration has no fixed order; sorting makes each replay go through a folder's inputs
  // in the same order.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TARGET FOLDER_OR_FILE...\n", argv[0]);
    return 2;
  }
  const auto target = std::find_if(std::begin(fuzz::kTargets), std::end(fuzz::kTargets),
                                   [&](const auto& t) { return t.name == argv[1]; });
  if (target == std::end(fuzz::kTargets)) {
    std::fprintf(stderr, "no fuzz target %s\n", argv[1]);
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (int i = 2; i < argc; ++i) {
    // Absolute, since the targets change the current directory.
    for (auto& file : inputs_in(std::filesystem::absolute(argv[i]))) files.push_back(file);
  }
  // Replaying nothing counts as a failure, so a mistyped or empty folder cannot pass for a good
  // run.
  if (files.empty()) {
    std::fprintf(stderr, "no inputs for %s\n", argv[1]);
    return 1;
  }
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Printed before the run: a fault ends the process inside the target, so the last name on
    // stderr is the input that caused it.
    std::fprintf(stderr, "%s\n", file.c_str());
    target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs of %s replayed\n", files.size(), argv[1]);
  return 0;
}
