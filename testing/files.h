#pragma once
// Files for tests: whole files read and written in one call, and a fixture
// that runs each test in a fresh current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/temp_dir.h"

namespace testkit {

using testkit::InTempDir;
using testkit::TempDir;

// The whole file, or "" when it cannot be read.
std::string read_file(const std::filesystem::path& name);
// Writes the bytes as they are; a failure to write fails the caller's test.
void write_file(const std::filesystem::path& name, const std::string& bytes);
bool file_exists(const std::filesystem::path& name);

// Each test in a fresh temporary current directory, removed afterwards.
class InTempDirTest : public ::testing::Test {
 protected:
  const TempDir& dir() const { return in_temp_dir_.dir(); }

 private:
  InTempDir in_temp_dir_;
};

}  // namespace testkit
