// The pure parts of the terminal console: colour modes, colour pairs and the
// decoding of curses keys. The console itself is tested end to end in a
// pseudo-terminal (testing/tests).
#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

#include <set>

#include "platform/terminal_console.h"

namespace {

using namespace platform;
using terminal::CellLook;
using terminal::ColourMode;

// Sixteen colours need 16 x 16 = 256 pairs and eight need 8 x 8 = 64. One pair fewer drops to the
// next mode, as the rows with 255 and 63 show. The no_color flag wins over whatever the terminal
// can do.
TEST(TerminalColours, TheModeFollowsNoColorAndTheTerminalsColours) {
  const struct {
    bool no_color, has_colours;
    int colours, pairs;
    ColourMode mode;
  } cases[] = {
      {false, true, 256, 65536, ColourMode::kSixteen},
      {false, true, 16, 256, ColourMode::kSixteen},
      {false, true, 16, 255, ColourMode::kEight},
      {false, true, 8, 64, ColourMode::kEight},
      {false, true, 8, 63, ColourMode::kMonochrome},
      {false, false, 0, 0, ColourMode::kMonochrome},
      {true, true, 256, 65536, ColourMode::kMonochrome},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminal::choose_colour_mode(c.no_color, c.has_colours, c.colours, c.pairs), c.mode)
        << c.no_color << " " << c.colours << " " << c.pairs;
  }
}

TEST(TerminalColours, PcColoursMapToAnsiNumbers) {
  // The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so those two bits change
  // places. Blue 1 becomes 4, brown 6 becomes 3, and the bright bit stays: 9 becomes 12.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal::curses_colour(pc), expected[pc]) << pc;
}

// With pairs to spare the number is the attribute plus one, which keeps clear of pair 0: 0x1E is
// 30 and gets 31. With exactly 256, pair 0 is needed too and goes to 0x07. Attributes below 7 then
// move up by one and those above keep their number. Eight colours follow the same plan with 8 x
// background + foreground. In monochrome the last flag marks equal foreground and background, as
// in 0x00 and 0x77.
TEST(TerminalColours, EachAttributeHasItsOwnFixedPair) {
  const struct {
    uint8_t attribute;
    ColourMode mode;
    int pairs;
    CellLook look;
  } cases[] = {
      {0x07, ColourMode::kSixteen, 65536, {8, false, false, false}},
      {0x00, ColourMode::kSixteen, 65536, {1, false, false, false}},
      {0x1E, ColourMode::kSixteen, 65536, {1 + 16 + 14, false, false, false}},
      {0xFF, ColourMode::kSixteen, 65536, {256, false, false, false}},
      // exactly 256 pairs: 0x07 is pair 0, the rest shift into 1..255
      {0x07, ColourMode::kSixteen, 256, {0, false, false, false}},
      {0x00, ColourMode::kSixteen, 256, {1, false, false, false}},
      {0x06, ColourMode::kSixteen, 256, {7, false, false, false}},
      {0x08, ColourMode::kSixteen, 256, {8, false, false, false}},
      {0xFF, ColourMode::kSixteen, 256, {255, false, false, false}},
      // eight colours: bright foreground bold, bright background dark
      {0x1E, ColourMode::kEight, 64, {8 + 6, true, false, false}},
      {0x07, ColourMode::kEight, 64, {0, false, false, false}},
      {0x9F, ColourMode::kEight, 64, {8 + 7, true, false, false}},
      {0x1E, ColourMode::kEight, 65, {1 + 8 + 6, true, false, false}},
      // monochrome: light grey background is reverse, bright is bold
      {0x70, ColourMode::kMonochrome, 0, {0, false, true, false}},
      {0x71, ColourMode::kMonochrome, 0, {0, false, true, false}},
      {0xF0, ColourMode::kMonochrome, 0, {0, false, true, false}},
      {0x17, ColourMode::kMonochrome, 0, {0, false, false, false}},
      {0x1E, ColourMode::kMonochrome, 0, {0, true, false, false}},
      {0x00, ColourMode::kMonochrome, 0, {0, false, false, true}},
      {0x77, ColourMode::kMonochrome, 0, {0, false, true, true}},
  };
  for (const auto& c : cases) {
    // The whole look is compared, so a flag set by mistake fails the case even when the pair is
    // right.
    EXPECT_EQ(terminal::look_of(c.attribute, c.mode, c.pairs), c.look)
        << std::hex << int(c.attribute) << std::dec << " pairs " << c.pairs;
  }
}

// With a pair for every combination, pair 0 is left to the terminal's own
// colours: no cell uses it, and curses's return to it after each refresh
// sends no colour.
TEST(TerminalColours, PairZeroIsTheTerminalsWhenNoCellNeedsIt) {
  const struct {
    ColourMode mode;
    int pairs;
    bool terminals;
  } cases[] = {{ColourMode::kSixteen, 65536, true}, {ColourMode::kSixteen, 257, true},
               {ColourMode::kSixteen, 256, false}, {ColourMode::kEight, 65, true},
               {ColourMode::kEight, 64, false},    {ColourMode::kMonochrome, 0, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(terminal::pair_zero_is_the_terminals(c.mode, c.pairs), c.terminals) << c.pairs;
    if (!c.terminals || c.mode == ColourMode::kMonochrome) continue;
    const int colours = c.mode == ColourMode::kSixteen ? 16 : 8;
    for (int bg = 0; bg < colours; ++bg)
      for (int fg = 0; fg < colours; ++fg)
        EXPECT_NE(terminal::look_of(make_attribute(fg, bg), c.mode, c.pairs).pair, 0)
            << fg << " on " << bg << " would take the terminal's colours";
  }
}

TEST(TerminalColours, NoTwoCombinationsShareAPairAndAllFit) {
  // The pair counts are the smallest that each mode accepts and one more, which covers both
  // numbering plans: with pair 0 in use and with it spared.
  const struct {
    ColourMode mode;
    int colours, pairs;
  } cases[] = {{ColourMode::kSixteen, 16, 256},
               {ColourMode::kSixteen, 16, 257},
               {ColourMode::kEight, 8, 64},
               {ColourMode::kEight, 8, 65}};
  for (const auto& c : cases) {
    std::set<int> used;
    // The loops stop at the colours of the mode. In eight colours a bright colour shares the pair
    // of its dark one, so going up to 15 would report duplicates that are intended.
    for (int bg = 0; bg < c.colours; ++bg) {
      for (int fg = 0; fg < c.colours; ++fg) {
        const int pair = terminal::look_of(make_attribute(fg, bg), c.mode, c.pairs).pair;
        EXPECT_LT(pair, c.pairs);
        // insert reports false for a number already in the set, which means two combinations would
        // be drawn alike.
        EXPECT_TRUE(used.insert(pair).second) << "pair " << pair << " twice";
      }
    }
  }
}

// The flag comes first because the same number can be a curses key code or a typed character.
// Characters outside ASCII turn into their code page 437 byte, so é gives 130, while the euro sign
// has no place there and gives no key. Both 127 and 8 count as Backspace since terminals differ in
// what that key sends.
TEST(TerminalKeys, CursesKeysBecomePcKeys) {
  const struct {
    bool is_key_code;
    uint32_t code;
    std::optional<Key> key;
  } cases[] = {
      {true, KEY_DOWN, Key::extended(80)},
      {true, KEY_UP, Key::extended(72)},
      {true, KEY_LEFT, Key::extended(75)},
      {true, KEY_RIGHT, Key::extended(77)},
      {true, KEY_HOME, Key::extended(71)},
      {true, KEY_END, Key::extended(79)},
      {true, KEY_PPAGE, Key::extended(73)},
      {true, KEY_NPAGE, Key::extended(81)},
      {true, KEY_IC, Key::extended(82)},
      {true, KEY_DC, Key::extended(83)},
      {true, KEY_BTAB, Key::extended(15)},
      {true, KEY_F(1), Key::extended(59)},
      {true, KEY_F(10), Key::extended(68)},
      {true, KEY_F(22), Key::extended(93)},
      {true, KEY_F(11), std::nullopt},
      {true, KEY_F(20), std::nullopt},
      {true, KEY_ENTER, Key::character(13)},
      {true, KEY_BACKSPACE, Key::character(8)},
      {true, KEY_MOUSE, std::nullopt},
      {false, '\r', Key::character(13)},
      {false, '\n', Key::character(13)},
      {false, 127, Key::character(8)},
      {false, 8, Key::character(8)},
      {false, 27, Key::character(27)},
      {false, 9, Key::character(9)},
      {false, 3, Key::character(3)},
      {false, 0, std::nullopt},
      {false, 'q', Key::character('q')},
      {false, U'é', Key::character(130)},
      {false, U'ü', Key::character(129)},
      {false, U'€', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminal::key_from_curses(c.is_key_code, c.code, false), c.key)
        << c.is_key_code << " " << c.code;
  }
}

// With twelve function keys to a keyboard, shifted ones count on from 13: Shift F10 is F22, and
// F20 would be Shift F8. F20 is therefore taken as Shift F10 just when the last argument is true,
// and F22 keeps its meaning there.
TEST(TerminalKeys, ShiftF10IsF20OnlyOnTheLinuxConsole) {
  EXPECT_EQ(terminal::key_from_curses(true, KEY_F(20), true), Key::extended(93));
  EXPECT_EQ(terminal::key_from_curses(true, KEY_F(20), false), std::nullopt);
  EXPECT_EQ(terminal::key_from_curses(true, KEY_F(22), true), Key::extended(93));
}

// The screen has 25 rows, so a terminal of 24 must lose either the top or the bottom one. The view
// starts at row 1 when the bottom row has content and, besides that, the cursor is on it or the
// top row is blank. In the other cases it starts at row 0.
TEST(TerminalRows, OneRowShortShowsTheRowsThatMatter) {
  const struct {
    int terminal_rows;
    bool top_blank, bottom_blank, cursor_at_bottom;
    int first_row;
  } cases[] = {
      {25, false, false, true, 0},   // room for all
      {40, true, false, true, 0},    //
      {24, false, true, false, 0},   // nothing at the bottom: rows 1-24
      {24, true, true, true, 0},     // a cursor on a blank bottom row is no reason
      {24, false, false, false, 0},  // the top holds more than a bottom key line
      {24, false, false, true, 1},   // typing on the bottom row
      {24, true, false, false, 1},   // only the bottom row has something
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminal::first_row_shown(c.terminal_rows, c.top_blank, c.bottom_blank,
                                        c.cursor_at_bottom),
              c.first_row)
        << c.terminal_rows << " rows, top blank " << c.top_blank << ", bottom blank "
        << c.bottom_blank << ", cursor at bottom " << c.cursor_at_bottom;
  }
}

TEST(TerminalKeys, TheEscapeDelayIsEscdelayOrAHundredMilliseconds) {
  const struct {
    const char* setting;
    int ms;
  } cases[] = {
      {nullptr, 100}, {"", 100},        {"250", 250},   {"0", 0},
      {"25", 25},     {"-5", 100},      {"abc", 100},   {"50ms", 100},
      {" 50", 100},   {"60000", 60000}, {"60001", 100}, {"99999999999999999999", 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(terminal::escape_delay_ms(c.setting), c.ms)
        << (c.setting != nullptr ? c.setting : "(not set)");
  }
}

}  // namespace
