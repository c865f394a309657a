#pragma once
// Helpers of the advisor's tests: screens as pictures, key scripts run to
// their end, CR LF text.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"

namespace varlenex::testing {

// The 25 rows as text without trailing blanks; box-drawing and other
// non-ASCII glyphs as their ASCII stand-ins (+ - |), so that a picture can
// be written as plain rows.
std::vector<std::string> screen_picture(const platform::Headless& machine);

// Compares the whole screen with `expected` (missing rows are empty) and
// prints both pictures when they differ.
::testing::AssertionResult screen_is(const platform::Headless& machine,
                                     const std::vector<std::string>& expected);

// Lines joined with CR LF, each ended by it.
std::string crlf(std::initializer_list<std::string_view> lines);

// Runs `work` and expects it to stop waiting for a key the script does not
// have: the screen is then as the user would see it at that moment.
template <class Work>
void run_until_keys_run_out(Work work) {
  EXPECT_THROW(work(), platform::ScriptExhausted);
}

}  // namespace varlenex::testing
