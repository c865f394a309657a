// The explanation text of a why, built from the rule tried and the history.
#include "varlenex/explanation.h"

#include <gtest/gtest.h>

#include "testing/test_text.h"

namespace varlenex {
namespace {

// The line feed goes in front of each later row, so the last row has none, just as why_text
// returns it.
std::string lines(std::initializer_list<std::string_view> rows) {
  std::string text;
  for (std::string_view row : rows) {
    if (!text.empty()) text += '\n';
    text += row;
  }
  return text;
}

// Gives the look-ups something to choose between: rule number 1 and condition 20 exist twice, and
// the expected texts below come from the first of each. Rule 4 names condition 99, which has no
// text, and rule 3 has no conditions.
KnowledgeBase tree() {
  KnowledgeBase kb;
  const LoadOutcome outcome =
      add_facts(testkit::crlf({
                    R"~(rule(1,"Varlen-Stat (c)","COMPARE GROUPS",[10,11,12]))~",
                    R"~(rule(2,"COMPARE GROUPS","TWO GROUPS",[20]))~",
                    R"~(rule(3,"TWO GROUPS","PAIRED T-TEST",[]))~",
                    R"~(rule(4,"TWO GROUPS","ODD",[20,99]))~",
                    R"~(rule(1,"ELSEWHERE","SECOND RULE ONE",[]))~",
                    R"~(cond(10,"text of ten"))~",
                    R"~(cond(11,"text of eleven"))~",
                    R"~(cond(12,"text of twelve"))~",
                    R"~(cond(20,"there are two groups"))~",
                    R"~(cond(20,"second text of twenty"))~",
                }),
                kb);
  EXPECT_TRUE(outcome.complete);
  return kb;
}

TEST(VarlenexWhyText, FirstLevelRuleHasNoHistory) {
  EXPECT_EQ(why_text(tree(), 1, {}), lines({
                                         "I try to show that: Varlen-Stat (c) is a COMPARE GROUPS",
                                         "By using rule number 1",
                                         " Rule 1: Varlen-Stat (c) is a COMPARE GROUPS",
                                         "     if text of twelve",
                                         "    and text of eleven",
                                         "    and text of ten",
                                     }));
}

// The second argument is the rule being tried, the third the rules already applied. An applied
// rule gets a colon after its number and then a row holding one blank, which the rule being tried
// does not.
TEST(VarlenexWhyText, TwoLevelsListTheParentRuleOnceAfterTheCurrentRule) {
  EXPECT_EQ(why_text(tree(), 2, {1}), lines({
                                          "I try to show that: COMPARE GROUPS is a TWO GROUPS",
                                          "By using rule number 2",
                                          " Rule 2: COMPARE GROUPS is a TWO GROUPS",
                                          "     if there are two groups",
                                          "I have shown that: Varlen-Stat (c) is a COMPARE GROUPS",
                                          "By using rule number 1:",
                                          " ",
                                          " Rule 1: Varlen-Stat (c) is a COMPARE GROUPS",
                                          "     if text of twelve",
                                          "    and text of eleven",
                                          "    and text of ten",
                                      }));
}

// {2, 1} is the newest-first order in which the engine hands over its history. Rule 3 has no
// conditions, yet its "if" row stays, trailing blank included.
TEST(VarlenexWhyText, ThreeLevelsListTheAppliedRulesNewestFirst) {
  EXPECT_EQ(why_text(tree(), 3, {2, 1}),
            lines({
                "I try to show that: TWO GROUPS is a PAIRED T-TEST",
                "By using rule number 3",
                " Rule 3: TWO GROUPS is a PAIRED T-TEST",
                "     if ",
                "I have shown that: COMPARE GROUPS is a TWO GROUPS",
                "By using rule number 2:",
                " ",
                " Rule 2: COMPARE GROUPS is a TWO GROUPS",
                "     if there are two groups",
                "I have shown that: Varlen-Stat (c) is a COMPARE GROUPS",
                "By using rule number 1:",
                " ",
                " Rule 1: Varlen-Stat (c) is a COMPARE GROUPS",
                "     if text of twelve",
                "    and text of eleven",
                "    and text of ten",
            }));
}

// Reversed, [20,99] begins with 99, so the substitute for the missing text follows "if" and the
// known text follows "and".
TEST(VarlenexWhyText, MissingConditionTextIsNamed) {
  const std::string expected = lines({
      "I try to show that: TWO GROUPS is a ODD",
      "By using rule number 4",
      " Rule 4: TWO GROUPS is a ODD",
      "     if (no condition 99)",
      "    and there are two groups",
      "I have shown that: ",
  });
  // Compares just the beginning, up to where the history part opens; the wording of that part is
  // covered by the tests before.
  EXPECT_EQ(why_text(tree(), 4, {2, 1}).substr(0, expected.size()), expected);
}

}  // namespace
}  // namespace varlenex
