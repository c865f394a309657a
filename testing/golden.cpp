/*
 * Compares a text with its golden file and, when they differ, either updates the golden file or
 * reports a failure. Matching text passes first, whatever the environment says, so an update run
 * rewrites only files that differ. A pass or an update also removes the .actual copy, so one that
 * remains belongs to a failure.
 */
#include "testing/golden.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "testing/files.h"

namespace testkit {

namespace {

bool updating() {
  const char* value = std::getenv(kUpdateGolden);
  return value != nullptr && std::string_view(value) == "1";
}

// Line by line, the line ends kept, so that CR LF against LF shows.
std::string first_difference(const std::string& expected, const std::string& actual) {
  size_t e = 0, a = 0;
  for (int line = 1;; ++line) {
    const size_t e_end = expected.find('\n', e), a_end = actual.find('\n', a);
    const std::string el =
        e < expected.size()
            ? expected.substr(e, e_end == std::string::npos ? std::string::npos : e_end + 1 - e)
            : "";
    const std::string al =
        a < actual.size()
            ? actual.substr(a, a_end == std::string::npos ? std::string::npos : a_end + 1 - a)
            : "";
    if (el != al) {
      std::ostringstream out;
      out << "first difference at line " << line << "\n  expected: "
          << (e < expected.size() ? ::testing::PrintToString(el) : "(end of file)")
          << "\n    actual: "
          << (a < actual.size() ? ::testing::PrintToString(al) : "(end of file)");
      return out.str();
    }
    // The two lines are equal here, so both have a line end or neither has; without one, both
    // texts are finished.
    if (e_end == std::string::npos || a_end == std::string::npos) break;
    e = e_end + 1;
    a = a_end + 1;
  }
  return "the texts differ";
}

}  // namespace

::testing::AssertionResult matches_golden(const std::string& actual,
                                          const std::filesystem::path& golden) {
  std::filesystem::path kept = golden;
  kept += ".actual";
  std::error_code ignored;
  // The existence check matters for an empty actual text, which would otherwise equal the "" that
  // read_file gives for a missing file.
  if (file_exists(golden) && read_file(golden) == actual) {
    std::filesystem::remove(kept, ignored);  // a look left over from an earlier failure
    return ::testing::AssertionSuccess();
  }
  if (updating()) {
    write_file(golden, actual);
    std::filesystem::remove(kept, ignored);
    std::cout << "[ golden   ] updated " << golden.string() << "\n";
    return ::testing::AssertionSuccess();
  }
  write_file(kept, actual);
  if (!file_exists(golden)) {
    return ::testing::AssertionFailure()
           << "no golden file " << golden.string() << "; the actual text is in " << kept.string()
           << " (" << kUpdateGolden << "=1 writes the golden file)";
  }
  return ::testing::AssertionFailure()
         << golden.filename().string()
         << " differs: " << first_difference(read_file(golden), actual)
         << "\nthe actual text is in " << kept.string() << " (" << kUpdateGolden
         << "=1 writes it into the golden file)";
}

}  // namespace testkit
