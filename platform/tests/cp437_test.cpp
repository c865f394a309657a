// The code page 437 glyph table and its ASCII stand-ins.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(PlatformCp437, BoxShadeAndArrowGlyphs) {
  const struct {
    uint8_t byte;
    char32_t glyph;
    char ascii;
  } cases[] = {
      {179, U'│', '|'}, {196, U'─', '-'}, {218, U'┌', '+'}, {191, U'┐', '+'}, {192, U'└', '+'},
      {217, U'┘', '+'}, {176, U'░', '#'}, {25, U'↓', 'v'},  {24, U'↑', '^'},  {26, U'→', '>'},
      {27, U'←', '<'},  {186, U'║', '|'}, {205, U'═', '-'}, {201, U'╔', '+'}, {219, U'█', '#'},
      {177, U'▒', '#'}, {0, U' ', ' '},   {1, U'☺', 'o'},   {3, U'♥', '*'},   {31, U'▼', 'v'},
      {127, U'⌂', '^'}, {'A', U'A', 'A'}, {' ', U' ', ' '}, {'~', U'~', '~'}, {130, U'é', 'e'},
      {128, U'Ç', 'C'}, {225, U'ß', 'B'}, {227, U'π', 'p'}, {248, U'°', 'o'}, {255, U'\u00A0', ' '},
  };
  for (const auto& c : cases) {
    // Compared as plain integers so that a failure reports the code points as numbers.
    EXPECT_EQ(static_cast<uint32_t>(cp437::to_unicode(c.byte)), static_cast<uint32_t>(c.glyph))
        << int(c.byte);
    EXPECT_EQ(cp437::to_ascii(c.byte), c.ascii) << int(c.byte);
  }
}

TEST(PlatformCp437, EveryStandInIsPrintableAscii) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    const char c = cp437::to_ascii(static_cast<uint8_t>(byte));
    EXPECT_TRUE(c >= ' ' && c <= '~') << byte;
  }
}

TEST(PlatformCp437, TypedCharactersMapBackToTheirByte) {
  // Starts at 32 because the mapping is not one to one below it: byte 0 shows as a space, which
  // maps back to 32.
  for (int byte = 32; byte < 256; ++byte) {
    EXPECT_EQ(cp437::from_unicode(cp437::to_unicode(static_cast<uint8_t>(byte))), byte) << byte;
  }
  EXPECT_EQ(cp437::from_unicode(U'€'), std::nullopt);
  EXPECT_EQ(cp437::from_unicode(U'\x1b'), std::nullopt);
}

TEST(PlatformCp437, TextToUtf8) {
  EXPECT_EQ(cp437::to_utf8("\xDA\xC4\xBF ok \x19\xB0"), "┌─┐ ok ↓░");
  // The explicit length keeps the zero byte, where a plain C string would end after "a". It comes
  // out as a space.
  EXPECT_EQ(cp437::to_utf8(std::string("a\0b", 3)), "a b");
  // These four characters cover the UTF-8 lengths of one, two, three and four bytes, the last one
  // lying outside code page 437.
  EXPECT_EQ(cp437::utf8_of(U'A'), "A");
  EXPECT_EQ(cp437::utf8_of(U'é'), "\xC3\xA9");
  EXPECT_EQ(cp437::utf8_of(U'│'), "\xE2\x94\x82");
  EXPECT_EQ(cp437::utf8_of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
