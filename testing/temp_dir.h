#pragma once
// Fresh folders for tests, removed with everything in them at the end.
#include <string>

namespace testkit {

class TempDir {
 public:
  TempDir();  // under $TMPDIR, or /tmp
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file in the folder; `executable` gives it mode 0755.
  void write(const std::string& name, const std::string& bytes, bool executable = false) const;
  // The whole file, or "" when it does not exist.
  std::string read(const std::string& name) const;
  // Copies the file at `from` into the folder under its own name.
  void copy_in(const std::string& from) const;

 private:
  std::string path_;
};

// Makes a fresh folder the current directory for its lifetime, and goes
// back to the one before at the end.
class InTempDir {
 public:
  InTempDir();
  ~InTempDir();
  InTempDir(const InTempDir&) = delete;
  InTempDir& operator=(const InTempDir&) = delete;
  const TempDir& dir() const { return dir_; }

 private:
  std::string previous_;
  TempDir dir_;
};

}  // namespace testkit
