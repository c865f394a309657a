/*
 * Turns the headless machine's screen into plain text rows and compares them with the rows a test
 * expects. The comparison works on the finished picture, so expected rows are written in ASCII and
 * without trailing blanks. Separately, test input is built as text with CR LF line ends.
 */
#include "screen_picture.h"

#include <sstream>

#include "platform/cp437.h"

namespace varlenex::testing {

std::vector<std::string> screen_picture(const platform::Headless& machine) {
  std::vector<std::string> rows;
  for (std::string row : machine.rows()) {
    for (char& c : row) {
      // A plain char may be signed; without the cast, codes from 128 up would compare as negative
      // numbers.
      const auto byte = static_cast<uint8_t>(c);
      if (byte == 0)
        c = ' ';
      else if (byte < 32 || byte >= 127)
        c = platform::cp437::to_ascii(byte);
    }
    // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

::testing::AssertionResult screen_is(const platform::Headless& machine,
                                     const std::vector<std::string>& expected) {
  const std::vector<std::string> actual = screen_picture(machine);
  std::vector<std::string> wanted = expected;
  // Rows the caller left out become empty strings, so a blank rest of the screen need not be
  // written down.
  wanted.resize(actual.size());
  if (actual == wanted) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "screen differs (row: expected | actual)\n";
  for (size_t r = 0; r < actual.size(); ++r) {
    out << (actual[r] == wanted[r] ? "  " : "! ") << (r < 10 ? " " : "") << r << " [" << wanted[r]
        << "]\n"
        << "      [" << actual[r] << "]\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

std::string crlf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace varlenex::testing
