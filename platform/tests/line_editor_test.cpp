// The prompt line without a screen: each kind of prompt's keys, a text it
// starts with, the cursor and the outcome of the last key.
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/table_cases.h"

namespace platform {
namespace {

// The keys of a case: key names ("Left", "Enter"), or text typed as it is.
std::vector<Key> keys_of(const std::vector<std::string>& names) {
  std::vector<Key> keys;
  for (const auto& name : names) {
    if (auto key = key_from_name(name)) {
      keys.push_back(*key);
    } else {
      for (char c : name) keys.push_back(Key::character(static_cast<uint8_t>(c)));
    }
  }
  return keys;
}

LineKeys viewer_prompt(size_t longest, LineKeys::Characters characters) {
  LineKeys keys = LineKeys::prompt(longest);
  keys.characters = characters;
  keys.also_ends = Key::extended(scan::kF3);
  return keys;
}

struct Case {
  const char* what;
  LineKeys keys;
  std::string start;
  std::vector<std::string> pressed;
  std::string text;
  size_t cursor;
  bool untouched;
  LineOutcome last;
};

constexpr auto kPrintable = LineKeys::Characters::kPrintable;
constexpr auto kDigits = LineKeys::Characters::kDigits;

TEST(LineEditor, EachKindOfPromptTakesItsOwnKeys) {
  const LineKeys field = LineKeys::input_field();
  const LineKeys edit = LineKeys::editing_field(20);
  const Case cases[] = {
      // The input field: printable keys echo, Backspace deletes, Enter ends.
      {"typing", field, "", {"abc"}, "abc", 3, false, LineOutcome::kEdited},
      {"Backspace takes the last back",
       field,
       "",
       {"ab", "Backspace", "d"},
       "ad",
       2,
       false,
       LineOutcome::kEdited},
      {"Enter ends", field, "", {"ab", "Enter"}, "ab", 2, false, LineOutcome::kDone},
      {"moves are ignored", field, "", {"ab", "Left", "c"}, "abc", 3, false, LineOutcome::kEdited},
      {"Left is ignored", field, "", {"ab", "Left"}, "ab", 2, false, LineOutcome::kIgnored},
      {"Esc is ignored", field, "", {"a", "Esc"}, "a", 1, false, LineOutcome::kIgnored},
      {"Tab is ignored", field, "", {"a", "Tab"}, "a", 1, false, LineOutcome::kIgnored},
      {"Del is ignored", field, "", {"ab", "Del"}, "ab", 2, false, LineOutcome::kIgnored},
      {"Backspace on nothing", field, "", {"Backspace"}, "", 0, false, LineOutcome::kIgnored},
      {"no limit",
       field,
       "",
       {std::string(100, 'x')},
       std::string(100, 'x'),
       100,
       false,
       LineOutcome::kEdited},
      {"a start is added to", field, "ab", {"c"}, "abc", 3, false, LineOutcome::kEdited},
      // A viewer's prompt: Esc cancels, F3 ends as Enter does, a longest text.
      {"F3 ends",
       viewer_prompt(10, kPrintable),
       "",
       {"x", "F3"},
       "x",
       1,
       false,
       LineOutcome::kDone},
      {"Esc cancels",
       viewer_prompt(10, kPrintable),
       "",
       {"x", "Esc"},
       "x",
       1,
       false,
       LineOutcome::kCancelled},
      {"no more than the longest",
       viewer_prompt(4, kPrintable),
       "",
       {"abcdef"},
       "abcd",
       4,
       false,
       LineOutcome::kIgnored},
      {"digits only",
       viewer_prompt(10, kDigits),
       "",
       {"1a2"},
       "12",
       2,
       false,
       LineOutcome::kEdited},
      {"the last search is added to",
       viewer_prompt(20, kPrintable),
       "GOLF",
       {" GTI"},
       "GOLF GTI",
       8,
       false,
       LineOutcome::kEdited},
      {"F2 is not its end",
       viewer_prompt(10, kPrintable),
       "",
       {"x", "F2"},
       "x",
       1,
       false,
       LineOutcome::kIgnored},
      // An editing field: the suggestion goes at the first character typed.
      {"typing replaces the suggestion",
       edit,
       "REPORT.TXT",
       {"myrep.txt"},
       "myrep.txt",
       9,
       false,
       LineOutcome::kEdited},
      {"Backspace first keeps it",
       edit,
       "REPORT.TXT",
       {"Backspace"},
       "REPORT.TX",
       9,
       false,
       LineOutcome::kEdited},
      {"Left first keeps it",
       edit,
       "REPORT.TXT",
       {"Left", "X"},
       "REPORT.TXXT",
       10,
       false,
       LineOutcome::kEdited},
      {"Home first keeps it",
       edit,
       "REPORT.TXT",
       {"Home", "MY"},
       "MYREPORT.TXT",
       2,
       false,
       LineOutcome::kEdited},
      {"End first keeps it",
       edit,
       "REPORT.TXT",
       {"End", "2"},
       "REPORT.TXT2",
       11,
       false,
       LineOutcome::kEdited},
      {"Right at the end keeps it", edit, "abc", {"Right"}, "abc", 3, false, LineOutcome::kEdited},
      {"Del first keeps it", edit, "abc", {"Del"}, "abc", 3, false, LineOutcome::kEdited},
      {"Del takes the character under the cursor",
       edit,
       "abc",
       {"Home", "Del"},
       "bc",
       0,
       false,
       LineOutcome::kEdited},
      {"Enter takes the suggestion", edit, "abc", {"Enter"}, "abc", 3, true, LineOutcome::kDone},
      {"Esc cancels the field", edit, "abc", {"Esc"}, "abc", 3, true, LineOutcome::kCancelled},
      {"a key that is not taken keeps it",
       edit,
       "abc",
       {"F5", "Tab"},
       "abc",
       3,
       true,
       LineOutcome::kIgnored},
      {"only the first character replaces",
       edit,
       "abc",
       {"x", "y"},
       "xy",
       2,
       false,
       LineOutcome::kEdited},
      {"nothing to replace", edit, "", {"x"}, "x", 1, false, LineOutcome::kEdited},
      {"Left stops at the start",
       edit,
       "ab",
       {"Left", "Left", "Left"},
       "ab",
       0,
       false,
       LineOutcome::kIgnored},
      {"Backspace in the middle",
       edit,
       "abc",
       {"Left", "Backspace"},
       "ac",
       1,
       false,
       LineOutcome::kEdited},
      {"insert at the longest",
       LineKeys::editing_field(3),
       "abc",
       {"Left", "x"},
       "abc",
       2,
       false,
       LineOutcome::kIgnored},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.what); },
      [](const Case& c) {
        LineEditor line(c.keys, c.start);
        EXPECT_EQ(line.untouched(), c.keys.typing_replaces_start && !c.start.empty());
        LineOutcome last = LineOutcome::kIgnored;
        for (Key key : keys_of(c.pressed)) last = line.press(key);
        EXPECT_EQ(line.text(), c.text);
        EXPECT_EQ(line.cursor(), c.cursor);
        EXPECT_EQ(line.untouched(), c.untouched);
        EXPECT_EQ(last, c.last);
      });
}

TEST(LineEditor, EditLineShowsTheLineBeforeEveryKeyAndGivesItsEnd) {
  const struct {
    std::vector<std::string> pressed;
    std::optional<std::string> result;
    std::vector<std::string> shown;
  } cases[] = {
      {{"ab", "Enter"}, "ab", {"", "a", "ab"}},
      {{"a", "Esc"}, std::nullopt, {"", "a"}},
  };
  for (const auto& c : cases) {
    LineEditor line(LineKeys::prompt(10));
    const std::vector<Key> keys = keys_of(c.pressed);
    size_t next = 0;
    std::vector<std::string> shown;
    const auto result = edit_line(
        line, [&](const LineEditor& l) { shown.push_back(l.text()); },
        [&] { return keys.at(next++); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(next, keys.size());
  }
}

}  // namespace
}  // namespace platform
