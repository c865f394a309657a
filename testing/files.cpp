/*
 * Reads and writes whole files in binary mode for tests, so CR LF and other bytes come through
 * unchanged.
 */
#include "testing/files.h"

#include <fstream>
#include <iterator>

namespace testkit {

std::string read_file(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the buffer, so an error that appears only at the flush still reaches the check
  // below.
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << name.string();
}

bool file_exists(const std::filesystem::path& name) {
  std::error_code ignored;
  return std::filesystem::exists(name, ignored);
}

}  // namespace testkit
