#include "testing/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace testkit {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/varlen-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer ending in a zero byte.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes, bool executable) const {
  const std::string target = file(name);
  {
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + target);
  }
  ::chmod(target.c_str(), executable ? 0755 : 0644);
}

void TempDir::copy_in(const std::string& from) const {
  std::filesystem::copy_file(from, file(std::filesystem::path(from).filename().string()));
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

InTempDir::InTempDir() : previous_(std::filesystem::current_path().string()) {
  if (::chdir(dir_.path().c_str()) != 0) throw std::runtime_error("cannot enter " + dir_.path());
}

InTempDir::~InTempDir() {
  // This body runs before dir_ is destroyed, so the process has left the folder by the time it is
  // removed.
  if (::chdir(previous_.c_str()) != 0) std::abort();  // later tests would run in a removed folder
}

}  // namespace testkit
