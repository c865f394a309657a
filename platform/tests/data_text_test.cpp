// Names from files: which are UTF-8, how they are cut and counted, and how
// the 256-glyph screen shows them.
#include "platform/data_text.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "testing/table_cases.h"

namespace {

using namespace platform;

TEST(PlatformDataText, Utf8IsValidUtf8WithAMultibyteSequence) {
  const struct {
    std::string text;
    bool utf8;
  } cases[] = {
      {"", false},
      {"Golf GTI", false},           // ASCII: the same in both
      {"Citro\xC3\xABn", true},      // ë as UTF-8
      {"\xC5\xA0koda", true},        // Š
      {"Citro\x89n", false},         // ë in code page 437
      {"\x8Enderung", false},        // Ä in code page 437
      {"a\xF0\x9F\x98\x80x", true},  // a 4-byte sequence
      {"Citro\xC3", false},          // a sequence cut short
      {"\xC3\xABx\xAB", false},      // a stray continuation byte after a good one
      {"\xC0\xAF", false},           // an overlong '/'
      {"\xE0\x80\xAF", false},       // an overlong '/' in three bytes
      {"\xED\xA0\x80", false},       // a surrogate
      {"\xF4\x90\x80\x80", false},   // past U+10FFFF
      {"\xF5\x80\x80\x80", false},   // no such lead byte
      {"\xC4\xBF", true},            // code page 437 box bytes that happen to be UTF-8
  };
  testkit::for_each_case(
      cases, [](const auto& c) { return c.text; },
      [](const auto& c) { EXPECT_EQ(data_text::is_utf8(c.text), c.utf8); });
}

TEST(PlatformDataText, CutsAndWidthsCountCharacters) {
  const struct {
    std::string text;
    size_t count;
    size_t width;
    std::string first, fitted;
  } cases[] = {
      {"Citro\xC3\xABn", 6, 7, "Citro\xC3\xAB", "Citro\xC3\xAB"},
      // The sixth byte is the first half of the ë: the cut keeps whole characters.
      {"Citro\xC3\xABn", 5, 7, "Citro", "Citro"},
      {"\xC5\xA0koda", 1, 5, "\xC5\xA0", "\xC5\xA0"},
      {"\xC5\xA0koda", 8, 5, "\xC5\xA0koda", "\xC5\xA0koda   "},
      {"Citro\x89n", 6, 7, "Citro\x89", "Citro\x89"},
      {"Citro\x89n", 9, 7, "Citro\x89n", "Citro\x89n  "},
      {"a\xF0\x9F\x98\x80xy", 2, 4, "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},
      {"a\xF0\x9F\x98\x80xy", 5, 4, "a\xF0\x9F\x98\x80xy", "a\xF0\x9F\x98\x80xy "},
      // A decomposed ë: the e and its combining diaeresis are one character.
      {"Citroe\xCC\x88n", 6, 7, "Citroe\xCC\x88", "Citroe\xCC\x88"},
      // Invalid UTF-8 is code page 437: one byte a character.
      {"Citro\xC3n", 6, 7, "Citro\xC3", "Citro\xC3"},
      {"", 3, 0, "", "   "},
      // Code page 437 whose first characters alone would read as UTF-8 (╩ë):
      // cut and padded by bytes all the same.
      {"\xCA\x89, \xFF", 3, 5, "\xCA\x89,", "\xCA\x89,"},
      {"\xCA\x89, \xFF", 7, 5, "\xCA\x89, \xFF", "\xCA\x89, \xFF  "},
      {"SAFETY", 0, 6, "", ""},
  };
  testkit::for_each_case(
      cases, [](const auto& c) { return c.text; },
      [](const auto& c) {
        EXPECT_EQ(data_text::width(c.text), c.width);
        EXPECT_EQ(data_text::first(c.text, c.count), c.first);
        EXPECT_EQ(data_text::fitted(c.text, c.count), c.fitted);
      });
}

TEST(PlatformDataText, BoundariesEndWithTheSize) {
  EXPECT_EQ(data_text::boundaries("Citro\xC3\xABn"), (std::vector<size_t>{0, 1, 2, 3, 4, 5, 7, 8}));
  EXPECT_EQ(data_text::boundaries("a\x89"), (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(data_text::boundaries(""), (std::vector<size_t>{0}));
}

TEST(PlatformDataText, LeadingCombiningMarksAreLeftOut) {
  EXPECT_EQ(data_text::without_leading_marks("\xCC\x88\xCD\xAFx\xCC\x88"), "x\xCC\x88");
  EXPECT_EQ(data_text::without_leading_marks("\xCC\x88"), "");
  EXPECT_EQ(data_text::without_leading_marks("Citro\xC3\xABn"), "Citro\xC3\xABn");
  EXPECT_EQ(data_text::without_leading_marks("\xCC\x88\xFF"), "\xCC\x88\xFF");  // code page 437
}

TEST(PlatformDataText, ScreenShowsUtf8AsThePagesGlyphsWithStandIns) {
  const struct {
    std::string text, screen;
    bool as_typed;
  } cases[] = {
      {"Citro\xC3\xABn", "Citro\x89n", true},
      {"\xC5\xA0koda", "Skoda", false},                   // Š: the base letter
      {"\xC5\x81\xC3\xB3\xC5\xBCko", "L\xA2zko", false},  // Łóżko: ó is on the page
      {"Fu\xC3\x9F", "Fu\xE1", true},                     // ß
      {"Citroe\xCC\x88n", "Citro\x89n", true},            // a decomposed ë composes
      {"S\xCC\x8Ckoda", "Skoda", false},                  // a decomposed Š drops its mark
      {"\xC8\x98tefan", "Stefan", false},                 // Ș (Romanian)
      {"Vi\xE1\xBB\x87t", "Viet", false},                 // ệ (Vietnamese)
      {"\xE2\x80\x9CGolf\xE2\x80\x9D \xE2\x80\x93 GTI", "\"Golf\" - GTI", false},
      {"5 \xC2\xB5m", "5 \xE6m", true},      // µ
      {"a\xF0\x9F\x98\x80x", "a?x", false},  // 4 bytes, one cell
      {"\xE2\x82\xAC 10", "? 10", false},    // no euro sign on the page
      {"Citro\x89n", "Citro\x89n", true},    // code page 437 stays
      {"Citro\xC3n", "Citro\xC3n", true},    // so does invalid UTF-8
      {"SAFETY", "SAFETY", true},
  };
  testkit::for_each_case(
      cases, [](const auto& c) { return c.text; },
      [](const auto& c) {
        EXPECT_EQ(cp437::screen_text(c.text), c.screen);
        EXPECT_EQ(data_text::width(c.text), c.screen.size());
        EXPECT_EQ(cp437::shows_as_typed(c.text), c.as_typed);
      });
}

TEST(PlatformDataText, ScreenLinesTakeEachLineOnItsOwn) {
  // A report file that holds a UTF-8 report and then a code page 437 one.
  EXPECT_EQ(cp437::screen_lines("Citro\xC3\xABn\r\nCitro\x89n\r\n\r\n\xC5\xA0koda"),
            "Citro\x89n\r\nCitro\x89n\r\n\r\nSkoda");
  EXPECT_EQ(cp437::screen_lines(""), "");
  EXPECT_EQ(cp437::screen_texts({"\xC5\xA0koda", "Golf"}),
            (std::vector<std::string>{"Skoda", "Golf"}));
}

TEST(PlatformDataText, StandInNoteNamesWhatTheScreensShowOtherwise) {
  const struct {
    std::vector<std::string> names;
    std::string note;
  } cases[] = {
      {{}, ""},
      {{"Citro\xC3\xABn", "Golf", "Citro\x89n"}, ""},
      {{"\xC5\xA0koda", "Citro\xC3\xABn"},
       "On the screens \xC5\xA0koda shows as Skoda (no glyph for U+0160); the files keep every "
       "name as typed."},
      {{"\xC5\xA0koda", "\xC5\x81\xC3\xB3\xC5\xBCko", "\xC5\xA0koda"},
       "On the screens \xC5\xA0koda shows as Skoda and \xC5\x81\xC3\xB3\xC5\xBCko as "
       "L\xC3\xB3zko (no glyph for U+0160, U+0141, U+017C); the files keep every name as typed."},
      {{"\xC5\xA0-1", "\xC5\xA0-2", "\xC5\xA0-3", "\xC5\xA0-4", "\xC5\xA0-5"},
       "On the screens \xC5\xA0-1 shows as S-1, \xC5\xA0-2 as S-2, \xC5\xA0-3 as S-3, \xC5\xA0-4 "
       "as S-4 and 1 more (no glyph for U+0160); the files keep every name as typed."},
  };
  testkit::for_each_case(
      cases, [](const auto& c) { return c.names; },
      [](const auto& c) { EXPECT_EQ(cp437::stand_in_note(c.names), c.note); });
}

TEST(PlatformDataText, FoldedNamesMatchWithoutRegardToCase) {
  const struct {
    std::string text, folded;
  } cases[] = {
      {"CARS", "cars"},
      {"\xC3\x84mter", "\xC3\xA4mter"},              // Ämter
      {"CITRO\xC3\x8BN", "citro\xC3\xABn"},          // CITROËN
      {"\xC5\xA0KODA", "\xC5\xA1koda"},              // ŠKODA
      {"GR\xC3\x96\xC3\x9F", "gr\xC3\xB6\xC3\x9F"},  // GRÖß: ß stays
      {"\xC3\x97", "\xC3\x97"},                      // the sign × has no small letter
      {"\xCE\xA3", "\xCF\x83"},                      // Σ
      {"\xD0\x96\xD0\x81", "\xD0\xB6\xD1\x91"},      // ЖЁ
      {"\xC5\xB8", "\xC3\xBF"},                      // Ÿ
      {"\xE6\x97\xA5", "\xE6\x97\xA5"},            // 日
      {"Citro\x89N", "citro\x89n"},                 // code page 437: ASCII letters only
  };
  testkit::for_each_case(
      cases, [](const auto& c) { return c.text; },
      [](const auto& c) { EXPECT_EQ(data_text::folded(c.text), c.folded); });
}

}  // namespace
