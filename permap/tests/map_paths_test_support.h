#pragma once
// Shared by the map tests: working matrices built from tables, failure
// codes, the golden files beside these tests, .DPM texts and the maps of
// the five shops as pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "permap/permap.h"
#include "permap/run_state.h"
#include "platform/failure.h"
#include "platform/headless.h"
#include "testing/files.h"
#include "testing/golden.h"
#include "testing/key_script.h"
#include "testing/screen_picture.h"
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

using testkit::failure_code;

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

using testkit::read_file;
using testkit::write_file;

// The golden file of that name beside these tests (an absolute folder from
// the build, since the tests run in temporary folders).
inline std::filesystem::path golden_file(const std::string& name) {
  return std::filesystem::path(PERMAP_GOLDEN_DIR) / name;
}

inline void expect_golden(const std::string& name, const std::string& actual) {
  EXPECT_TRUE(testkit::matches_golden(actual, golden_file(name)));
}

// Runs each test in a fresh temporary current directory.
using InTempDir = testkit::InTempDirTest;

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

// The axis row of a map.
inline const std::string kAxis = "-1" + std::string(72, '.') + "+1";

// Norm-Y, Norm-X: ALPHA (-0.629, -0.418), BRAVO (-0.259, 0.627), CHARLIE
// (0.666, 0.030), DELTA (-0.074, 0.329), ECHO (0.296, -0.568), with QUALITY
// as Y and PRICE as X.
inline constexpr std::string_view kFirstMap = R"(
                                   +1
                                    .
                                    .
                                    .
                                    .CHARLI
                                    .
                                    .
                                    .
              ECHO                  .
                                    .
-1........................................................................+1
                                    .           DELTA
                                    .
                                    .                      BRAVO
                                    .
                                    .
                                    .
                    ALPHA           .
                                    .
                                    .
                                    .
                                   -1

[ * ROTATE  * ZOOM    * UNDO    *  PRINT  * END  ]
)";

// Rotated by 90 degrees, clockwise: (x, y) becomes (y, -x).
inline constexpr std::string_view kRotatedMap = R"(
                                   +1
                                    .
                                    .
                                    .
                                    .
                                    .         ECHO
            ALPHA                   .
                                    .
                                    .
                                    .
-1........................................................................+1
                                    .                       CHARLI
                                    .
                                    .
                                 DELTA
                                    .
                                    .
                          BRAVO     .
                                    .
                                    .
                                    .
                                   -1

[ * ROTATE  * ZOOM    * UNDO    *  PRINT  * END  ]
)";

// Zoomed by 2 (Y) and 0.5 (X): BRAVO and ECHO are clamped to the edge rows.
inline constexpr std::string_view kZoomedMap = R"(
                                   +1
                                    .    ECHO
                        ALPHA       .
                                    .
                                    .
                                    .
                                    .
                                    .
                                    .
                                    .
-1........................................................................+1
                                    .           CHARLI
                                    .
                                    .
                                    .
                                    .
                                    .
                                  DELTA
                                    .
                                    .
                               BRAVO.
                                   -1

[ * ROTATE  * ZOOM    * UNDO    *  PRINT  * END  ]
)";

}  // namespace map_test
