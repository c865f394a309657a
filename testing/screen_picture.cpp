/*
 * Compares what a screen shows with a picture written as text, and on a mismatch builds a message
 * that sets the differing rows one above the other. The screen_is overloads turn the screen into
 * rows with rows_of and the literal into rows with picture_rows, then meet in rows_are, which
 * compares the text. Colours take another path: attributes_are turns a cell's attribute into a
 * letter, and roles_are compares the letters cell by cell. No state is kept between calls.
 */
#include "testing/screen_picture.h"

#include <algorithm>
#include <sstream>

#include "platform/cp437.h"
#include "platform/headless.h"

namespace testkit {

namespace {

std::string trimmed(std::string row) {
  // For an empty or all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the
  // whole row is erased.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// Splits UTF-8 text into its characters, so a marker can point at a column.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    // The lead byte gives the length: "│A" is the bytes E2 94 82 41, so the first step takes three
    // and the next takes one. A stray continuation byte counts as one character.
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

// The 0-based column of the first character where the rows differ.
size_t first_difference(const std::string& a, const std::string& b) {
  const auto x = characters(a), y = characters(b);
  size_t c = 0;
  while (c < x.size() && c < y.size() && x[c] == y[c]) ++c;
  // When one row is the start of the other, this is the length of the shorter, so the mark stands
  // just past its end.
  return c;
}

std::string row_label(size_t r) {
  std::string label = std::to_string(r);
  // The sizes are unsigned, so 2 - label.size() would wrap for a label of three digits.
  return std::string(label.size() < 2 ? 2 - label.size() : 0, ' ') + label;
}

}  // namespace

Rows picture_rows(std::string_view picture) {
  Rows rows;
  std::string text(picture);
  // One line break at most goes at each end: "\nA\n\n" becomes "A\n", which stands for the row A
  // and a blank row.
  if (!text.empty() && text.front() == '\n') text.erase(0, 1);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (text.empty() && picture.empty()) return rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) rows.push_back(trimmed(line));
  // getline yields nothing after a final line break, so the blank last row of such a picture is
  // added here.
  if (!text.empty() && text.back() == '\n') rows.emplace_back();
  return rows;
}

Rows rows_of(const platform::TextScreen& screen, Glyphs glyphs) {
  Rows rows;
  for (int r = 0; r < platform::TextScreen::kRows; ++r) {
    std::string bytes = screen.row_text(r);
    // Zero bytes become blanks before the trim, which removes only blanks; otherwise a row ending
    // in them would keep its tail.
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    if (glyphs == Glyphs::kAscii) {
      for (char& c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 32 || byte >= 127) c = platform::cp437::to_ascii(byte);
      }
      rows.push_back(trimmed(bytes));
    } else {
      rows.push_back(trimmed(platform::cp437::to_utf8(bytes)));
    }
  }
  return rows;
}

Rows in_utf8(const Rows& cp437_rows) {
  Rows rows;
  for (const auto& row : cp437_rows) rows.push_back(platform::cp437::to_utf8(row));
  return rows;
}

Rows rows_of(const platform::Headless& machine, Glyphs glyphs) {
  return rows_of(machine.platform.screen(), glyphs);
}

::testing::AssertionResult rows_are(const Rows& shown, const Rows& expected) {
  const size_t count = std::max(shown.size(), expected.size());
  // Rows past the end read as blank, so a list of 3 rows equals one of 25 whose other 22 are
  // blank.
  auto at = [](const Rows& rows, size_t r) { return r < rows.size() ? trimmed(rows[r]) : ""; };
  bool same = true;
  for (size_t r = 0; r < count && same; ++r) same = at(shown, r) == at(expected, r);
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "the screen differs from the picture (- expected, + shown, ^ first difference):\n";
  for (size_t r = 0; r < count; ++r) {
    const std::string want = at(expected, r), got = at(shown, r);
    if (want == got) {
      out << "  " << row_label(r) << "|" << got << "\n";
      continue;
    }
    // The five blanks match the width of "- ", a two-character label and "|", so the mark lands
    // under the first differing character.
    out << "- " << row_label(r) << "|" << want << "\n"
        << "+ " << row_label(r) << "|" << got << "\n"
        << "     " << std::string(first_difference(want, got), ' ') << "^\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult rows_are(const platform::Headless& machine, const Rows& expected,
                                    Glyphs glyphs) {
  return rows_are(rows_of(machine, glyphs), expected);
}

::testing::AssertionResult screen_is(const Rows& shown, std::string_view picture) {
  return rows_are(shown, picture_rows(picture));
}

::testing::AssertionResult screen_is(const platform::TextScreen& screen, std::string_view picture,
                                     Glyphs glyphs) {
  return screen_is(rows_of(screen, glyphs), picture);
}

::testing::AssertionResult screen_is(const platform::Headless& machine, std::string_view picture,
                                     Glyphs glyphs) {
  return screen_is(rows_of(machine, glyphs), picture);
}

::testing::AssertionResult roles_are(int rows, int cols,
                                     const std::function<char(int row, int col)>& role_at,
                                     std::string_view picture) {
  const Rows wanted = picture_rows(picture);
  // A taller picture fails at once; the rows below a shorter one are not checked.
  if (static_cast<int>(wanted.size()) > rows) {
    return ::testing::AssertionFailure()
           << "the role picture has " << wanted.size() << " rows, the screen " << rows;
  }
  Rows shown;
  bool same = true;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < cols; ++c) row += role_at(r, c);
    const std::string& want = r < static_cast<int>(wanted.size()) ? wanted[r] : std::string();
    for (size_t c = 0; c < want.size() && c < static_cast<size_t>(cols); ++c) {
      if (want[c] != ' ' && want[c] != row[c]) same = false;
    }
    shown.push_back(row);
  }
  if (same) return ::testing::AssertionSuccess();
  std::ostringstream out;
  out << "the cells' roles differ (- expected, + shown, '?' no role, blank not checked):\n";
  for (int r = 0; r < rows; ++r) {
    const std::string want = r < static_cast<int>(wanted.size()) ? wanted[r] : std::string();
    std::string marks;
    for (size_t c = 0; c < want.size(); ++c) {
      marks += want[c] != ' ' && want[c] != shown[r][c] ? '^' : ' ';
    }
    if (marks.find('^') == std::string::npos) continue;
    out << "- " << row_label(static_cast<size_t>(r)) << "|" << want << "\n"
        << "+ " << row_label(static_cast<size_t>(r)) << "|" << shown[r] << "\n"
        << "     " << trimmed(marks) << "\n";
  }
  return ::testing::AssertionFailure() << out.str();
}

::testing::AssertionResult attributes_are(const platform::TextScreen& screen,
                                          const std::vector<Role>& roles,
                                          std::string_view picture) {
  auto role_at = [&](int r, int c) {
    const uint8_t attribute = screen.cell(r, c).attr;
    // The first role with the attribute wins, so list order matters when two share one. A cell
    // matching none gives '?', which differs from any other letter in the picture.
    for (const Role& role : roles) {
      if (role.attribute == attribute) return role.letter;
    }
    return '?';
  };
  return roles_are(platform::TextScreen::kRows, platform::TextScreen::kCols, role_at, picture);
}

}  // namespace testkit
