// A program's guide as its --help shows it: the keys under the heading of
// where they work, the variables, and meanings wrapped at 78 characters.
#include "platform/program_guide.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/table_cases.h"

namespace {

using namespace platform;

TEST(ProgramGuide, MeaningsAreWrappedAtBlanksWithinTheWidth) {
  struct Case {
    const char* text;
    const char* first;
    const char* rest;
    size_t width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"one two three", "> ", "  ", 20, "> one two three\n"},
      {"one two three", "> ", "  ", 9, "> one two\n  three\n"},
      {"one two three", "> ", "  ", 8, "> one\n  two\n  three\n"},
      {"one  two", "", "", 80, "one two\n"},  // blanks between words count once
      {"a-very-long-word x", "> ", "  ", 6, "> a-very-long-word\n  x\n"},
      {"exactly ten", "", "", 11, "exactly ten\n"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.text) + " / " + std::to_string(c.width); },
      [](const Case& c) { EXPECT_EQ(wrapped(c.text, c.first, c.rest, c.width), c.wrapped); });
}

TEST(ProgramGuide, HelpShowsTheKeysByWhereTheyWorkThenTheVariables) {
  const ProgramGuide guide{
      "demo",
      "Usage: demo\n\ndemo shows a demo.\n",
      joined({{{"list", "Up, Down", "move"}, {"list", "Enter", "take the item"}},
              {{"anywhere", "Shift-F10, Enter, Esc", "done"},
               {"anywhere", "Ctrl-C",
                "end at once, with the terminal as it was, and the report file holding whole "
                "lines only"}}}),
      "Files: none.\n",
      {variables::kNoColor, {"DEMO_LONG_VARIABLE_NAME", "a name longer than its column"}},
      "Exit status: 0.\n",
  };
  EXPECT_EQ(help_text(guide),
            "Usage: demo\n"
            "\n"
            "demo shows a demo.\n"
            "\n"
            "Keys:\n"
            "  List:\n"
            "    Up, Down      move\n"
            "    Enter         take the item\n"
            "  Anywhere:\n"
            "    Shift-F10, Enter, Esc\n"
            "                  done\n"
            "    Ctrl-C        end at once, with the terminal as it was, and the report\n"
            "                  file holding whole lines only\n"
            "\n"
            "Files: none.\n"
            "\n"
            "Environment:\n"
            "  NO_COLOR          a monochrome screen (reverse video still shows)\n"
            "  DEMO_LONG_VARIABLE_NAME\n"
            "                    a name longer than its column\n"
            "\n"
            "Exit status: 0.\n");
}

}  // namespace
