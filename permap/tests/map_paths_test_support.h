#pragma once
// Shared by the map tests: working matrices built from tables, failure
// codes, a temporary current directory, whole-file comparison with the
// golden files beside these tests, and screen pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "permap/permap.h"
#include "permap/run_state.h"
#include "platform/failure.h"
#include "platform/headless.h"
#include "testing/temp_dir.h"
#include "testing/test_text.h"

namespace map_test {

// Objects 1..n with the given names and rows of values at variable
// positions 1.. (position 0 and unused positions stay empty and zero).
inline permap::DataMatrix working_matrix(const std::vector<std::string>& objects,
                                         const std::vector<std::string>& variables,
                                         const std::vector<std::vector<float>>& rows) {
  permap::DataMatrix m;
  m.resize(std::max<int>(permap::kWorkingObjects, static_cast<int>(objects.size())),
           permap::kMaxVariables);
  for (size_t i = 0; i < objects.size(); ++i) m.object_names[i + 1] = objects[i];
  for (size_t j = 0; j < variables.size(); ++j) m.variable_names[j + 1] = variables[j];
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size(); ++j)
      m.at(static_cast<int>(i + 1), static_cast<int>(j + 1)) = rows[i][j];
  return m;
}

using testsupport::failure_code;

// Keys that mark the given 1-based items of a pick list, then End.
inline std::vector<platform::ScriptedKey> mark(const std::vector<int>& items) {
  std::vector<platform::ScriptedKey> script;
  int at = 1;
  for (int item : items) {
    for (; at < item; ++at) script.push_back(platform::keys({"Down"})[0]);
    script.push_back(platform::keys({"Enter"})[0]);
  }
  script.push_back(platform::keys({"End"})[0]);
  return script;
}

// Runs permap to its hand-off and returns the program it hands off to.
inline std::string run_to_hand_off(platform::Headless& h) {
  try {
    permap::run(h.platform);
  } catch (const platform::ProgramEnded& ended) {
    return ended.next_program;
  }
  ADD_FAILURE() << "permap returned without a hand-off";
  return {};
}

inline std::string read_file(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::filesystem::path& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
}

// Compares `actual` with golden/<name>. On a difference the actual text is
// left in the temporary directory for a look, and the first differing line
// is reported.
inline void expect_golden(const std::string& name, const std::string& actual) {
  const auto golden = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
  const std::string expected = read_file(golden);
  if (expected == actual) return;
  const auto kept = std::filesystem::temp_directory_path() / (name + ".actual");
  write_file(kept, actual);
  std::istringstream e(expected), a(actual);
  std::string el, al;
  int line = 0;
  while (true) {
    ++line;
    const bool more_e = static_cast<bool>(std::getline(e, el)),
               more_a = static_cast<bool>(std::getline(a, al));
    if (!more_e && !more_a) break;
    if (el != al || more_e != more_a) {
      ADD_FAILURE() << name << " differs at line " << line << "\n expected: [" << el
                    << "]\n   actual: [" << al << "]\n actual text kept in " << kept;
      return;
    }
  }
  ADD_FAILURE() << name << " differs (line ends?); actual kept in " << kept;
}

// Runs each test in a fresh temporary current directory.
class InTempDir : public ::testing::Test {
 protected:
  testsupport::InTempDir in_temp_dir_;
};

// The 25 screen rows without trailing blanks, for comparison with a picture
// written one row per line.
inline std::vector<std::string> screen_rows(const platform::TextScreen& screen) {
  std::vector<std::string> rows;
  for (int r = 0; r < platform::TextScreen::kRows; ++r) {
    std::string text = screen.row_text(r);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

inline void expect_screen(const platform::TextScreen& screen,
                          const std::vector<std::string>& picture) {
  ASSERT_EQ(picture.size(), 25u) << "a picture has 25 rows";
  const auto rows = screen_rows(screen);
  std::string shown, wanted;
  for (int r = 0; r < 25; ++r) {
    shown += rows[r] + "|\n";
    wanted += picture[r] + "|\n";
  }
  EXPECT_EQ(shown, wanted) << "screen differs from the picture";
}

// A .DPM text: title, counts, names, and one line of values per object.
inline std::string dpm(const std::string& title, const std::vector<std::string>& objects,
                       const std::vector<std::string>& variables,
                       const std::vector<std::vector<std::string>>& rows) {
  std::string text = title + "\r\n" + std::to_string(objects.size()) + " " +
                     std::to_string(variables.size()) + "\r\n";
  for (const auto& o : objects) text += o + "\r\n";
  for (const auto& v : variables) text += v + "\r\n";
  for (const auto& row : rows) {
    for (size_t j = 0; j < row.size(); ++j) text += row[j] + (j + 1 == row.size() ? "\r\n" : " ");
  }
  return text;
}

// The choice bar as it stands on row 24.
inline const std::string kBar = "[ * ROTATE  * ZOOM    * UNDO    *  PRINT  * END  ]";

// Five shops whose unit vectors land well inside map cells (worked out
// with QUALITY as Y and PRICE as X, as in the pictures below).
inline const std::vector<std::string> kFiveShops{"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"};
inline const std::vector<std::vector<std::string>> kFiveRows{
    {"10", "1", "2"}, {"20", "3", "9"}, {"30", "8", "5"}, {"40", "4", "7"}, {"50", "6", "1"}};

inline std::vector<std::string> map_picture(const std::vector<std::string>& rows_2_to_21) {
  std::vector<std::string> picture{"                                   +1"};
  picture.insert(picture.end(), rows_2_to_21.begin(), rows_2_to_21.end());
  picture.push_back("                                   -1");
  picture.push_back("");
  picture.push_back(kBar);
  picture.push_back("");
  return picture;
}

inline const std::string kDot = "                                    .";
inline const std::string kAxis = "-1" + std::string(72, '.') + "+1";

// Norm-Y, Norm-X: ALPHA (-0.629, -0.418), BRAVO (-0.259, 0.627), CHARLIE
// (0.666, 0.030), DELTA (-0.074, 0.329), ECHO (0.296, -0.568).
inline const std::vector<std::string> kFirstMap = map_picture({
    //        1         2         3         4         5         6         7
    // 234567890123456789012345678901234567890123456789012345678901234567890123456789
    kDot,
    kDot,
    kDot,
    "                                    .CHARLI",  // map row 4, column 38
    kDot,
    kDot,
    kDot,
    "              ECHO                  .",  // row 8, column 15
    kDot,
    kAxis,                                                    // row 10
    "                                    .           DELTA",  // row 11, column 49
    kDot,
    "                                    .                      BRAVO",  // row 13, column 60
    kDot,
    kDot,
    kDot,
    "                    ALPHA           .",  // row 17, column 21
    kDot,
    kDot,
    kDot,
});

// Rotated by 90 degrees, clockwise: (x, y) becomes (y, -x).
inline const std::vector<std::string> kRotatedMap = map_picture({
    kDot,
    kDot,
    kDot,
    kDot,
    "                                    .         ECHO",  // row 5, column 47
    "            ALPHA                   .",               // row 6, column 13
    kDot,
    kDot,
    kDot,
    kAxis,
    "                                    .                       CHARLI",  // row 11, column 61
    kDot,
    kDot,
    "                                 DELTA",  // row 14, column 34 over the axis
    kDot,
    kDot,
    "                          BRAVO     .",  // row 17, column 27
    kDot,
    kDot,
    kDot,
});

}  // namespace map_test
