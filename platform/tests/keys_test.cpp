// Key names of the test scripts.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/table_cases.h"

namespace {

using platform::Key;
using platform::key_from_name;

TEST(PlatformKeyNames, NameTheCharactersAndScanCodesOfThePcKeyboard) {
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"Enter", Key::character(13)},    {"Esc", Key::character(27)},
      {"Backspace", Key::character(8)}, {"Tab", Key::character(9)},
      {"CtrlC", Key::character(3)},     {"Space", Key::character(' ')},
      {"ShiftTab", Key::extended(15)},  {"Home", Key::extended(71)},
      {"Up", Key::extended(72)},        {"PgUp", Key::extended(73)},
      {"Left", Key::extended(75)},      {"Right", Key::extended(77)},
      {"End", Key::extended(79)},       {"Down", Key::extended(80)},
      {"PgDn", Key::extended(81)},      {"Ins", Key::extended(82)},
      {"Del", Key::extended(83)},       {"ShiftF10", Key::extended(93)},
      {"F1", Key::extended(59)},        {"F2", Key::extended(60)},
      {"F5", Key::extended(63)},        {"F9", Key::extended(67)},
      {"F10", Key::extended(68)},       {"CtrlHome", Key::extended(119)},
      {"CtrlEnd", Key::extended(117)},  {"a", Key::character('a')},
      {"Y", Key::character('Y')},       {"1", Key::character('1')},
  };
  testkit::for_each_case(
      cases, [](const auto& c) { return c.name; },
      [](const auto& c) {
        auto key = key_from_name(c.name);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, c.key);
        EXPECT_EQ(platform::key_name(c.key), c.name);  // and back to the same name
      });
  for (const char* unknown : {"", "F11", "enter", "Ctrl", "ab"}) {
    EXPECT_EQ(key_from_name(unknown), std::nullopt) << unknown;
  }
}

TEST(PlatformKeyNames, ExtendedKeysHaveCodeZero) {
  EXPECT_TRUE(Key::extended(80).is_extended());
  EXPECT_FALSE(Key::character('P').is_extended());
  // Both hold the number 80, so equality has to compare the kind of key as well. Otherwise typing
  // a capital P would move the cursor down.
  EXPECT_NE(Key::extended(80), Key::character('P'));  // the scan code of Down is 'P'
}

}  // namespace
