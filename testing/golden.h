#pragma once
// Whole-file comparison with the golden files kept beside the tests.
//
// On a difference the actual text is written beside the golden file as
// NAME.actual, for a look or a diff, and the first differing line is
// reported. Run the tests with VARLEN_UPDATE_GOLDEN=1 to write the actual
// text into the golden file instead (then review the change and commit it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testkit {

// The environment variable that turns a difference into an update.
inline constexpr const char* kUpdateGolden = "VARLEN_UPDATE_GOLDEN";

::testing::AssertionResult matches_golden(const std::string& actual,
                                          const std::filesystem::path& golden);

}  // namespace testkit
