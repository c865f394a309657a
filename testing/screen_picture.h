#pragma once
// Screens as pictures: what a test expects is written as a literal, one
// screen row per source line, and compared with what is shown; a failure
// lists both row by row and marks where they part.
//
//   EXPECT_TRUE(testkit::screen_is(h.platform.screen(), R"(
//   ┌──────┐
//   │ MENU │
//   └──────┘
//   )"));
//
// The rows are the lines between the first and the last line break of the
// literal. Trailing blanks never count, and rows the picture does not reach
// are blank.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "platform/screen.h"
#include "testing/printers.h"

namespace testkit {

using Rows = std::vector<std::string>;

// How the glyphs of code page 437 appear in a picture.
enum class Glyphs {
  kUtf8,   // as a terminal shows them: box drawing, arrows, shades
  kAscii,  // as their plain stand-ins (+ - | and the like)
};

// The rows of a picture literal, trailing blanks trimmed.
Rows picture_rows(std::string_view picture);

// The 25 rows of the screen, trailing blanks trimmed.
Rows rows_of(const platform::TextScreen& screen, Glyphs glyphs = Glyphs::kUtf8);
Rows rows_of(const platform::Headless& machine, Glyphs glyphs = Glyphs::kUtf8);
// Rows written as the screen holds them (code page 437 bytes) in the glyphs
// a terminal shows, to compare with rows_of.
Rows in_utf8(const Rows& cp437_rows);

// The shown rows against the picture; rows past the end of either are blank.
::testing::AssertionResult screen_is(const Rows& shown, std::string_view picture);
::testing::AssertionResult screen_is(const platform::TextScreen& screen, std::string_view picture,
                                     Glyphs glyphs = Glyphs::kUtf8);
::testing::AssertionResult screen_is(const platform::Headless& machine, std::string_view picture,
                                     Glyphs glyphs = Glyphs::kUtf8);
// The same for pictures held as rows (a screen kept from the middle of a run).
::testing::AssertionResult rows_are(const Rows& shown, const Rows& expected);
::testing::AssertionResult rows_are(const platform::Headless& machine, const Rows& expected,
                                    Glyphs glyphs = Glyphs::kUtf8);

// Colours by role: a picture of letters, one per cell, each naming the role
// of the cell (highlight, item, page ...); a blank is a cell not checked.
struct Role {
  char letter;
  uint8_t attribute;
};
::testing::AssertionResult attributes_are(const platform::TextScreen& screen,
                                          const std::vector<Role>& roles, std::string_view picture);
// The same over any grid: `role_at` names the role of a cell, '?' for none.
::testing::AssertionResult roles_are(int rows, int cols,
                                     const std::function<char(int row, int col)>& role_at,
                                     std::string_view picture);

}  // namespace testkit
