// The keys the batch command presses for the choices, against the keys a
// user presses on the same screens, named as the headless script names them.
#include <gtest/gtest.h>

#include "batch/choices.h"
#include "testing/table_cases.h"

namespace {

struct Case {
  std::vector<std::string> args;
  std::vector<platform::ScriptedKey> keys;
};

bool same_keys(const std::vector<platform::ScriptedKey>& a,
               const std::vector<platform::ScriptedKey>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const auto& x, const auto& y) { return x.key == y.key; });
}

TEST(BatchChoices, KeysAreThoseOfAUserOnTheSameScreens) {
  const std::vector<std::string> variables{"PRICE", "COMFRT", "SAFETY "};
  const std::vector<std::string> objects{"A", "B", "C", "D"};
  const std::vector<std::string> fields{"PLOT", "YIELD"};
  using platform::keys;
  const std::vector<Case> cases = {
      // marks on PRICE and SAFETY, ROTATE 30, UNDO, PRINT, END; the offer
      // declined, the return prompt.
      {{"2d-map", "X", "--y", "price", "--x", "safety", "--rotate", "30", "--undo", "--print"},
       keys({"Enter", "Down", "Down", "Enter", "End", "Enter", "3", "0", "Enter", "Right", "Right",
             "Enter", "Right", "Right", "Right", "Enter", "Right", "Right", "Right", "Right",
             "Enter", "Right", "Enter", "Enter"})},
      // ZOOM asks two factors; maps saved: the offer taken, the variables
      // marked again, labels, no second map.
      {{"2d-map", "X", "--y", "2", "--x", "3", "--zoom", "2,-1", "--save-maps", "M"},
       keys({"Down", "Enter", "Down", "Enter", "End", "Right", "Enter", "2", "Enter", "-", "1",
             "Enter", "Right", "Right", "Right", "Right", "Enter", "Enter", "Down", "Enter", "Down",
             "Enter", "End", "Enter", "Right", "Enter", "Enter"})},
      // objects in the data's order whatever order they are named in
      {{"3d-map", "X", "--y", "1", "--x", "2", "--z", "3", "--objects", "d,b"},
       keys({"Enter", "Down", "Enter", "Down", "Enter", "End", "Down", "Enter", "Down", "Down",
             "Enter", "End", "Enter", "Right", "Enter", "Enter"})},
      // the export hands off to VIZO.EXE; the return prompt's key is there
      // for a failed export
      {{"export", "X", "--variables", "comfrt", "--objects", "a"},
       keys({"Down", "Enter", "End", "Enter", "End", "Enter"})},
      {{"one-field", "X", "--field", "yield"}, keys({"Down", "Enter", "Enter"})},
      {{"scatter", "X", "--y", "2", "--x", "plot", "--y-range", "9,1", "--x-range", "5,0"},
       keys({"Right", "Enter", "9", "Enter", "1", "Enter", "5", "Enter", "0", "Enter", "Down",
             "Enter", "Enter", "Enter"})},
  };
  testkit::for_each_case(cases, [](const Case& c) { return c.args; }, [&](const Case& c) {
    batch::Options options;
    ASSERT_EQ(batch::parse_options(c.args, options), "");
    EXPECT_TRUE(same_keys(batch::key_script(options, variables, objects, fields), c.keys));
  });
}

// Names as the data holds them: a comma inside quotes, any letter in any
// case; the refusal lists a name with a comma as the option takes it.
TEST(BatchChoices, NamesWithCommasAndLettersBeyondAsciiAreFound) {
  const std::vector<std::string> variables{"PRICE", "COMFORT"};
  const std::vector<std::string> objects{"Golf, GTI", "Citro\xC3\xABn", "\xC5\xA0koda",
                                         "Say \"hi\""};
  using platform::keys;
  const std::vector<Case> cases = {
      {{"export", "X", "--variables", "1", "--objects", "\"golf, gti\",CITRO\xC3\x8BN"},
       keys({"Enter", "End", "Enter", "Down", "Enter", "End", "Enter"})},
      {{"export", "X", "--variables", "1", "--objects", "\xC5\xA0KODA,\"say \"\"HI\"\"\""},
       keys({"Enter", "End", "Down", "Down", "Enter", "Down", "Enter", "End", "Enter"})},
  };
  testkit::for_each_case(cases, [](const Case& c) { return c.args; }, [&](const Case& c) {
    batch::Options options;
    ASSERT_EQ(batch::parse_options(c.args, options), "");
    EXPECT_TRUE(same_keys(batch::key_script(options, variables, objects, {}), c.keys));
  });

  batch::Options unquoted;
  ASSERT_EQ(batch::parse_options({"export", "X", "--variables", "1", "--objects", "golf, gti"},
                                 unquoted),
            "");
  try {
    batch::key_script(unquoted, variables, objects, {});
    ADD_FAILURE() << "an unquoted name with a comma was taken";
  } catch (const batch::ChoiceError& error) {
    EXPECT_EQ(std::string(error.what()),
              "X has no object \"golf\" (its objects: \"Golf, GTI\", Citro\xC3\xABn, "
              "\xC5\xA0koda, Say \"hi\")");
  }
}

}  // namespace
