// The consultation engine on small knowledge bases with a scripted user.
#include "varlenex/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "testing/table_cases.h"
#include "testing/test_text.h"
#include "varlenex/knowledge_base.h"
#include "varlenex/windows.h"

namespace varlenex {
namespace {

using testkit::crlf;

// One question as it reached the user: the rules applied on the way, newest first, then the rule
// and condition under trial and the text. Equality compares all four fields, so an expected list
// pins down path and order, not just texts.
struct Question {
  History history;
  int16_t rule;
  int16_t condition;
  std::string text;
  bool operator==(const Question&) const = default;
};

// Lets gtest print a failed comparison readably, such as {[6,2], rule 7, cond 23, "twenty-three"}.
std::ostream& operator<<(std::ostream& out, const Question& q) {
  out << "{[";
  for (size_t i = 0; i < q.history.size(); ++i) out << (i ? "," : "") << q.history[i];
  return out << "], rule " << q.rule << ", cond " << q.condition << ", \"" << q.text << "\"}";
}

// Answers by question text; records every question and recommendation.
class ScriptedConsultant : public Consultant {
 public:
  explicit ScriptedConsultant(std::map<std::string, std::vector<bool>> answers)
      : answers_(std::move(answers)) {}

  // Records the question before looking up its answer, so the failure message can print it. The
  // answers to one text are used up front to back, which exposes a repeated question. One with no
  // answer left fails the test and counts as no, so that the engine can go on.
  bool ask_question(const History& history, int16_t rule, int16_t condition,
                    const std::string& text) override {
    asked.push_back({history, rule, condition, text});
    auto found = answers_.find(text);
    if (found == answers_.end() || found->second.empty()) {
      ADD_FAILURE() << "unexpected question " << asked.back();
      return false;
    }
    const bool answer = found->second.front();
    found->second.erase(found->second.begin());
    return answer;
  }
  void recommend(const std::string& category) override { recommended.push_back(category); }
  void check_point() override {
    // Counts first and throws after, so a budget of 10 lets ten calls pass and throws on the
    // eleventh.
    if (++steps > step_budget) throw StepBudgetSpent{};
  }

  std::vector<Question> asked;
  std::vector<std::string> recommended;
  struct StepBudgetSpent {};
  long steps = 0;
  long step_budget = 1'000'000;

 private:
  std::map<std::string, std::vector<bool>> answers_;
};

// Uses EXPECT because a function that returns a value cannot use ASSERT. The order of the lines
// matters: rules of a category are tried, and texts of one condition asked, in the order written.
KnowledgeBase knowledge_base_of(std::initializer_list<std::string_view> lines) {
  KnowledgeBase kb;
  const LoadOutcome outcome = add_facts(crlf(lines), kb);
  EXPECT_TRUE(outcome.complete) << "line " << outcome.bad_line << ": " << outcome.error;
  return kb;
}

std::vector<std::string> texts_of(const std::vector<Question>& questions) {
  std::vector<std::string> texts;
  for (const auto& q : questions) texts.push_back(q.text);
  return texts;
}

const bool yes = true, no = false;

// A category without rules is the end of a chain and gets recommended; with no rules at all, that
// is the root itself.
TEST(VarlenexEngine, EmptyKnowledgeBaseRecommendsTheRoot) {
  KnowledgeBase kb;
  ScriptedConsultant user({});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, kRootCategory));
  EXPECT_TRUE(user.asked.empty());
  EXPECT_EQ(user.recommended, std::vector<std::string>{"Varlen-Stat (c)"});
}

TEST(VarlenexEngine, BacktracksDepthFirstAndNeverAsksAnAnsweredConditionAgain) {
  KnowledgeBase kb = knowledge_base_of({
      R"~(rule(1,"Varlen-Stat (c)","A",[10]))~",
      R"~(rule(2,"Varlen-Stat (c)","B",[11]))~",
      R"~(rule(3,"A","A1",[20]))~",
      R"~(rule(4,"A","A2",[21]))~",
      R"~(rule(5,"B","B1",[10,20]))~",
      R"~(rule(6,"B","B2",[10,22]))~",
      R"~(rule(7,"B2","B2 deep",[23]))~",
      R"~(rule(8,"B2","B2 other",[]))~",
      R"~(cond(10,"ten"))~",
      R"~(cond(11,"eleven"))~",
      R"~(cond(20,"twenty"))~",
      R"~(cond(21,"twenty-one"))~",
      R"~(cond(22,"twenty-two"))~",
      R"~(cond(23,"twenty-three"))~",
  });
  // One answer each, although conditions 10 and 20 are named by several rules: asking either a
  // second time would fail the test.
  ScriptedConsultant user({{"ten", {yes}},
                           {"twenty", {no}},
                           {"twenty-one", {no}},
                           {"eleven", {yes}},
                           {"twenty-two", {yes}},
                           {"twenty-three", {no}}});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, kRootCategory));
  const std::vector<Question> expected = {
      {{}, 1, 10, "ten"},
      {{1}, 3, 20, "twenty"},
      {{1}, 4, 21, "twenty-one"},
      {{}, 2, 11, "eleven"},
      // Rule 5 fails on twenty's remembered no; rule 6 takes ten's yes.
      {{2}, 6, 22, "twenty-two"},
      {{6, 2}, 7, 23, "twenty-three"},
  };
  EXPECT_EQ(user.asked, expected);
  EXPECT_EQ(user.recommended, std::vector<std::string>{"B2 other"});
  // Answers are kept in the knowledge base, so what was said on the abandoned branch through A
  // still counts under B.
  EXPECT_TRUE(kb.has_yes(10));
  EXPECT_TRUE(kb.has_no(20));
  EXPECT_TRUE(kb.has_no(23));
}

TEST(VarlenexEngine, FailsWhenNoChainReachesARecommendation) {
  KnowledgeBase kb = knowledge_base_of({
      R"~(rule(1,"Varlen-Stat (c)","A",[10]))~",
      R"~(rule(2,"Varlen-Stat (c)","B",[10,11]))~",
      R"~(cond(10,"ten"))~",
      R"~(cond(11,"eleven"))~",
  });
  // Rule 2 fails on the remembered no to condition 10 before its second condition is reached, so
  // "eleven" needs no answer here.
  ScriptedConsultant user({{"ten", {no}}});
  Engine engine(kb, user);
  EXPECT_FALSE(engine.descend({}, kRootCategory));
  EXPECT_EQ(texts_of(user.asked), std::vector<std::string>{"ten"});
  EXPECT_TRUE(user.recommended.empty());
}

// negation_holds takes the number of the positive condition. An unanswered positive lets the
// negation hold, and a remembered no outweighs a yes when both are present.
TEST(VarlenexEngine, NegationHoldsUnlessThePositiveWasAnsweredYes) {
  const struct {
    const char* answers;  // fact lines remembered before
    bool holds;
  } cases[] = {{"", true}, {"no(30)", true}, {"yes(30)", false}, {"yes(30)\r\nno(30)", true}};
  for (const auto& c : cases) {
    KnowledgeBase kb = knowledge_base_of({R"~(cond(30,"paired"))~"});
    add_facts(c.answers, kb);
    ScriptedConsultant user({});
    EXPECT_EQ(Engine(kb, user).negation_holds(30), c.holds) << c.answers;
  }
}

// Condition 31 is tied to condition 30 by its text, "not " in front of the same words. With yes,
// rule 1 falls at forty and rule 2 at the negation, so rule 3 gives Z. With no, rule 1 stops
// before forty and rule 2 gives N.
TEST(VarlenexEngine, NegatedConditionIsNeverAskedAndFollowsItsPositive) {
  KnowledgeBase kb = knowledge_base_of({
      R"~(rule(1,"Varlen-Stat (c)","P",[30,40]))~",
      R"~(rule(2,"Varlen-Stat (c)","N",[31]))~",
      R"~(rule(3,"Varlen-Stat (c)","Z",[]))~",
      R"~(cond(30,"the data are paired"))~",
      R"~(cond(31,"not the data are paired"))~",
      R"~(cond(40,"forty"))~",
  });
  const struct {
    bool paired;
    std::vector<std::string> asked;
    std::string recommended;
  } cases[] = {
      {yes, {"the data are paired", "forty"}, "Z"},  // yes(30) makes the negation fail
      {no, {"the data are paired"}, "N"},
  };
  for (const auto& c : cases) {
    // The engine writes answers into the base it is given, so each case works on a copy; otherwise
    // the first case's yes(30) would answer the second.
    KnowledgeBase fresh = kb;
    ScriptedConsultant user({{"the data are paired", {c.paired}}, {"forty", {no}}});
    Engine engine(fresh, user);
    EXPECT_TRUE(engine.descend({}, kRootCategory));
    EXPECT_EQ(texts_of(user.asked), c.asked);
    EXPECT_EQ(user.recommended, std::vector<std::string>{c.recommended});
    EXPECT_FALSE(fresh.has_yes(31) || fresh.has_no(31)) << "the negation got an answer of its own";
  }
}

// Conditions are checked from left to right and not looked at again: 31 holds while 30 is still
// unanswered, and the later yes to 30 does not undo it, so the rule applies.
TEST(VarlenexEngine, NegationBeforeItsPositiveHoldsUnaskedAndThePositiveIsAskedAfter) {
  KnowledgeBase kb = knowledge_base_of({
      R"~(rule(1,"Varlen-Stat (c)","X",[31,30]))~",
      R"~(cond(30,"the data are paired"))~",
      R"~(cond(31,"not the data are paired"))~",
  });
  ScriptedConsultant user({{"the data are paired", {yes}}});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, kRootCategory));
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(user.asked, (std::vector<Question>{{{}, 1, 30, "the data are paired"}}));
  EXPECT_EQ(user.recommended, std::vector<std::string>{"X"});
}

// Condition 32 begins with "not ", but no condition has the remaining words as its text. In 33 and
// 34 the letters "not" are not followed by a blank. All three are therefore ordinary questions.
TEST(VarlenexEngine, NegationWithoutAMatchingConditionIsAskedWhole) {
  KnowledgeBase kb = knowledge_base_of({
      R"~(rule(1,"Varlen-Stat (c)","X",[32,33,34]))~",
      R"~(cond(32,"not a thing nobody wrote"))~",
      R"~(cond(33,"nothing is missing"))~",
      R"~(cond(34,"not_paired data"))~",
  });
  ScriptedConsultant user({{"not a thing nobody wrote", {yes}},
                           {"nothing is missing", {yes}},
                           {"not_paired data", {yes}}});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, kRootCategory));
  EXPECT_EQ(texts_of(user.asked),
            (std::vector<std::string>{"not a thing nobody wrote", "nothing is missing",
                                      "not_paired data"}));
  EXPECT_TRUE(kb.has_yes(32));
}

// The second text is asked once the first is answered no or a later condition fails, but its
// answer does not rescue the rule: in the first case a yes to "second text" still leads to E.
// Number 50 then has both a yes and a no on record. In the second case the counts are one yes, for
// 50, and two no, for 51 and 50.
TEST(VarlenexEngine, SecondTextOfADuplicateNumberIsAskedBeforeTheRuleIsGivenUp) {
  const std::initializer_list<std::string_view> facts = {
      R"~(rule(1,"Varlen-Stat (c)","D",[50,51]))~",
      R"~(rule(2,"Varlen-Stat (c)","E",[]))~",
      R"~(cond(50,"first text"))~",
      R"~(cond(51,"fifty-one"))~",
      R"~(cond(50,"second text"))~",
  };
  const struct {
    const char* what;
    std::map<std::string, std::vector<bool>> answers;
    std::vector<std::string> asked;
    std::string recommended;
    size_t yes_answers, no_answers;
  } cases[] = {
      {"first answered no",
       {{"first text", {no}}, {"second text", {yes}}},
       {"first text", "second text"},
       "E",
       1,
       1},
      {"later condition fails",
       {{"first text", {yes}}, {"fifty-one", {no}}, {"second text", {no}}},
       {"first text", "fifty-one", "second text"},
       "E",
       1,
       2},
      {"rule applies",
       {{"first text", {yes}}, {"fifty-one", {yes}}},
       {"first text", "fifty-one"},
       "D",
       2,
       0},
  };
  for (const auto& c : cases) {
    KnowledgeBase kb = knowledge_base_of(facts);
    ScriptedConsultant user(c.answers);
    Engine engine(kb, user);
    EXPECT_TRUE(engine.descend({}, kRootCategory)) << c.what;
    EXPECT_EQ(texts_of(user.asked), c.asked) << c.what;
    EXPECT_EQ(user.recommended, std::vector<std::string>{c.recommended}) << c.what;
    EXPECT_EQ(kb.yes_answers().size(), c.yes_answers) << c.what;
    EXPECT_EQ(kb.no_answers().size(), c.no_answers) << c.what;
  }
}

// Condition 99 has no text, so rule 1 fails there without a question. Condition 10 comes before it
// in the list and has been asked by then.
TEST(VarlenexEngine, RuleNamingAConditionWithoutTextNeverApplies) {
  KnowledgeBase kb = knowledge_base_of({
      R"~(rule(1,"Varlen-Stat (c)","X",[10,99]))~",
      R"~(rule(2,"Varlen-Stat (c)","Y",[]))~",
      R"~(cond(10,"ten"))~",
  });
  ScriptedConsultant user({{"ten", {yes}}});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, kRootCategory));
  EXPECT_EQ(user.recommended, std::vector<std::string>{"Y"});
}

TEST(VarlenexEngine, EmptyConditionListAlwaysApplies) {
  KnowledgeBase kb =
      knowledge_base_of({R"~(rule(1,"Varlen-Stat (c)","A",[]))~", R"~(rule(2,"A","B",[]))~"});
  ScriptedConsultant user({});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.check_conditions(1, {}, {}));
  EXPECT_TRUE(engine.descend({}, kRootCategory));
  EXPECT_EQ(user.recommended, std::vector<std::string>{"B"});
}

std::string level(int k) {
  return k == 0 ? kRootCategory : "Level " + std::to_string(k);
}

// A rule number for the n-th rule of a large tree: numbers may repeat.
std::string rule_number(int n) {
  return std::to_string(n <= 32767 ? n : n % 32000 + 1);
}

// One rule from each level to the next; the last level is the
// recommendation. When `asked`, the rule of level k needs condition
// k mod kConditionsInAChain + 1, each its own question.
// The facts are added as they are read from a file, without the text.
constexpr int kConditionsInAChain = 30000;
KnowledgeBase chain(int depth, bool asked = false) {
  KnowledgeBase kb;
  for (int k = 0; k < depth; ++k) {
    Rule rule{static_cast<int16_t>(std::stoi(rule_number(k))), level(k), level(k + 1), {}};
    if (asked) rule.conditions.push_back(static_cast<int16_t>(k % kConditionsInAChain + 1));
    kb.add(std::move(rule));
  }
  for (int c = 1; asked && c <= std::min(depth, kConditionsInAChain); ++c)
    kb.add(Condition{static_cast<int16_t>(c), "level " + std::to_string(c) + " holds"});
  return kb;
}

// Two rules from each level to the next and one question at the bottom:
// 2^depth paths, 2 * depth + 1 rules.
std::string two_way_tree(int depth) {
  std::string text;
  for (int k = 0; k < depth; ++k) {
    for (int twin = 1; twin <= 2; ++twin) {
      text += "rule(" + rule_number(2 * k + twin) + ",\"" + level(k) + "\",\"" + level(k + 1) +
              "\",[])\r\n";
    }
  }
  text += "rule(" + rule_number(2 * depth + 1) + ",\"" + level(depth) + "\",\"Answer\",[1])\r\n";
  return text + "cond(1,\"the bottom question holds\")\r\n";
}

TEST(VarlenexEngine, DeepTwoWayTreeAnsweredNoEntersEachCategoryAtMostTwice) {
  for (const int depth : {1, 5, 40, 300, 1000, 5000}) {
    KnowledgeBase kb;
    ASSERT_TRUE(add_facts(two_way_tree(depth), kb).complete);
    ScriptedConsultant user({{"the bottom question holds", {no}}});
    // Far below the 2^depth entries of a walk that tries every path again.
    user.step_budget = 2L * static_cast<long>(kb.rules().size());
    Engine engine(kb, user);
    bool recommended = true;
    ASSERT_NO_THROW(recommended = engine.descend({}, kRootCategory)) << "depth " << depth;
    EXPECT_FALSE(recommended) << "depth " << depth;
    EXPECT_EQ(texts_of(user.asked), std::vector<std::string>{"the bottom question holds"});
    EXPECT_EQ(user.steps, 2L * depth + 1) << "depth " << depth;
  }
}

// Answers yes to everything, and checks the history of each question
// without keeping it (a copy a question would make a deep walk quadratic).
class DeepConsultant : public Consultant {
 public:
  bool ask_question(const History& history, int16_t rule, int16_t, const std::string&) override {
    // At level k the history holds the k rules applied above, the newest
    // the one whose question came last.
    if (history.size() != static_cast<size_t>(questions) ||
        (!history.empty() && history[0] != last_rule))
      ++wrong_histories;
    last_rule = rule;
    ++questions;
    return true;
  }
  void recommend(const std::string& category) override { recommended.push_back(category); }
  void check_point() override { ++steps; }
  long questions = 0, wrong_histories = 0, steps = 0;
  int16_t last_rule = -1;
  std::vector<std::string> recommended;
};

TEST(VarlenexEngine, AChainAsDeepAsMemoryHoldsIsWalkedToItsBottom) {
  for (const int depth : {1000, 100000}) {
    for (const bool asked : {false, true}) {
      KnowledgeBase kb = chain(depth, asked);
      DeepConsultant user;
      Engine engine(kb, user);
      bool recommended = false;
      ASSERT_NO_THROW(recommended = engine.descend({}, kRootCategory)) << "depth " << depth;
      EXPECT_TRUE(recommended);
      EXPECT_EQ(user.recommended, std::vector<std::string>{level(depth)});
      EXPECT_EQ(user.steps, depth + 1);
      EXPECT_EQ(user.questions, asked ? std::min(depth, kConditionsInAChain) : 0);
      EXPECT_EQ(user.wrong_histories, 0);
    }
  }
}

TEST(VarlenexEngine, LooksForAStopRequestAtEveryCategoryItEnters) {
  // A long way down: the look at every category can stop it on the way.
  KnowledgeBase kb = chain(100);
  ScriptedConsultant user({});
  user.step_budget = 10;
  Engine engine(kb, user);
  EXPECT_THROW(engine.descend({}, kRootCategory), ScriptedConsultant::StepBudgetSpent);
  EXPECT_EQ(user.steps, 11);
}

// A fatal error 2002 or not, and then what the walk did.
struct CycleCase {
  const char* what;
  std::vector<std::string_view> facts;
  std::map<std::string, std::vector<bool>> answers;
  bool fatal;
  std::vector<std::string> recommended;
};

TEST(VarlenexEngine, ACategoryBackOnItsOwnWayWithTheSameAnswersIsACycle) {
  const std::vector<CycleCase> cases = {
      {"a rule back to its own category",
       {R"~(rule(1,"Varlen-Stat (c)","A",[]))~", R"~(rule(2,"A","A",[]))~"},
       {},
       true,
       {}},
      {"rules back up to the root",
       {R"~(rule(1,"Varlen-Stat (c)","A",[]))~", R"~(rule(2,"A","B",[]))~",
        R"~(rule(3,"B","Varlen-Stat (c)",[]))~"},
       {},
       true,
       {}},
      {"back in after an answer, then again with no new one",
       {R"~(rule(1,"Varlen-Stat (c)","A",[10]))~", R"~(rule(2,"A","Varlen-Stat (c)",[]))~",
        R"~(cond(10,"ten"))~"},
       {{"ten", {yes}}},
       true,
       {}},
      // The answer given on the way changes what the category does: its
      // negated rule fails the second time, and the walk goes on to DONE.
      {"back in after an answer that changes the way",
       {R"~(rule(1,"Varlen-Stat (c)","A",[]))~", R"~(rule(2,"A","B",[11]))~",
        R"~(rule(3,"B","A",[10]))~", R"~(rule(4,"A","DONE",[]))~", R"~(cond(10,"x holds"))~",
        R"~(cond(11,"not x holds"))~"},
       {{"x holds", {yes}}},
       false,
       {"DONE"}},
      {"the same, answered no",
       {R"~(rule(1,"Varlen-Stat (c)","A",[]))~", R"~(rule(2,"A","B",[11]))~",
        R"~(rule(3,"B","A",[10]))~", R"~(rule(4,"A","DONE",[]))~", R"~(cond(10,"x holds"))~",
        R"~(cond(11,"not x holds"))~"},
       {{"x holds", {no}}},
       false,
       {"DONE"}},
      // Two ways into one category are no cycle.
      {"a category entered on two ways side by side",
       {R"~(rule(1,"Varlen-Stat (c)","A",[]))~", R"~(rule(2,"Varlen-Stat (c)","B",[]))~",
        R"~(rule(3,"A","C",[]))~", R"~(rule(4,"B","C",[]))~", R"~(rule(5,"C","END",[12]))~",
        R"~(rule(6,"B","DONE",[]))~", R"~(cond(12,"twelve"))~"},
       {{"twelve", {no}}},
       false,
       {"DONE"}},
  };
  testkit::for_each_case(
      cases, [](const CycleCase& c) { return c.what; },
      [](const CycleCase& c) {
        std::string text;
        for (const std::string_view line : c.facts) text += std::string(line) + "\r\n";
        KnowledgeBase kb;
        ASSERT_TRUE(add_facts(text, kb).complete);
        ScriptedConsultant user(c.answers);
        Engine engine(kb, user);
        try {
          engine.descend({}, kRootCategory);
          EXPECT_FALSE(c.fatal) << "the cycle was not stopped";
        } catch (const FatalError& error) {
          EXPECT_TRUE(c.fatal) << "stopped without a cycle";
          EXPECT_EQ(error.number, fatal::kTreeTooDeep);
          EXPECT_EQ(error.text, "Category tree too deep (rules in a cycle?)");
        }
        EXPECT_EQ(user.recommended, c.recommended);
        EXPECT_LT(user.steps, 20) << "the walk went round";
      });
}

// The plain depth-first walk that tries every path again, remembering
// nothing but the answers: what the engine must do, only slower.
class PlainWalk {
 public:
  explicit PlainWalk(KnowledgeBase& kb, std::function<bool(int16_t, const std::string&)> answer)
      : kb_(kb), answer_(std::move(answer)) {}

  bool descend(const History& history, const std::string& category) {
    const auto rules = kb_.rules_of(category);
    if (rules.empty()) {
      recommended.push_back(category);
      return true;
    }
    for (const Rule& rule : rules) {
      if (!holds(history, rule, 0)) continue;
      History deeper = history;
      deeper.push(rule.number);
      if (descend(deeper, rule.subcategory)) return true;
    }
    return false;
  }

  std::vector<Question> asked;
  std::vector<std::string> recommended;

 private:
  // Recursive rather than a loop, because condition i has to know how the remaining conditions
  // came out: its further texts are asked only after the rest has failed.
  bool holds(const History& history, const Rule& rule, size_t i) {
    if (i == rule.conditions.size()) return true;
    const int16_t b = rule.conditions[i];
    // Yes is looked up before no, so a number with both on record counts as yes here, while for a
    // negation below the no wins.
    if (kb_.has_yes(b)) return holds(history, rule, i + 1);
    if (kb_.has_no(b)) return false;
    const auto texts = kb_.condition_texts(b);
    if (texts.empty()) return false;
    // The first text alone decides whether a number is a negation, and the first condition with
    // the matching text is its positive. Without a match the condition falls through and is asked
    // as it stands.
    if (const auto rest = negated_text(texts[0])) {
      const auto positives = kb_.conditions_with_text(*rest);
      if (!positives.empty()) {
        const int16_t c = positives[0];
        return (kb_.has_no(c) || !kb_.has_yes(c)) && holds(history, rule, i + 1);
      }
    }
    if (ask(history, rule.number, b, texts[0]) && holds(history, rule, i + 1)) return true;
    // These answers go into kb_ and can affect later rules, but this rule is given up whatever
    // they are.
    for (size_t t = 1; t < texts.size(); ++t) ask(history, rule.number, b, texts[t]);
    return false;
  }

  bool ask(const History& history, int16_t rule, int16_t b, const std::string& text) {
    asked.push_back({history, rule, b, text});
    const bool answer = answer_(b, text);
    if (answer) {
      kb_.add_yes(b);
    } else {
      kb_.add_no(b);
    }
    return answer;
  }

  KnowledgeBase& kb_;
  std::function<bool(int16_t, const std::string&)> answer_;
};

// Answers every question by `answer`; records what the engine does.
class AnsweringConsultant : public Consultant {
 public:
  explicit AnsweringConsultant(std::function<bool(int16_t, const std::string&)> answer)
      : answer_(std::move(answer)) {}
  // Returns the answer without storing it; the engine puts it into the knowledge base, as ask()
  // does for the plain walk.
  bool ask_question(const History& history, int16_t rule, int16_t condition,
                    const std::string& text) override {
    asked.push_back({history, rule, condition, text});
    return answer_(condition, text);
  }
  void recommend(const std::string& category) override { recommended.push_back(category); }
  void check_point() override {}
  std::vector<Question> asked;
  std::vector<std::string> recommended;

 private:
  std::function<bool(int16_t, const std::string&)> answer_;
};

std::string shipped_knowledge_base_text() {
  // Binary mode keeps the bytes, line ends included, as they are in the file.
  std::ifstream in(std::filesystem::path(VARLENEX_DATA_DIR) / "VARLEN.DBA", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(VarlenexEngine, AsksWhatThePlainWalkAsksInTheSameOrder) {
  // Combines cases where skipped work could change the questions: 50 has two texts, 52 and 54 are
  // negations tied to 50 and 51, and D is reached through rules 1, 2 and 6.
  const std::string duplicates = crlf({
      R"~(rule(1,"Varlen-Stat (c)","D",[50,51]))~",
      R"~(rule(2,"Varlen-Stat (c)","D",[52,53]))~",
      R"~(rule(3,"Varlen-Stat (c)","E",[53]))~",
      R"~(rule(4,"D","F",[55,50]))~",
      R"~(rule(5,"D","G",[54,51]))~",
      R"~(rule(6,"E","D",[]))~",
      R"~(rule(7,"E","H",[56]))~",
      R"~(cond(50,"first text"))~",
      R"~(cond(51,"fifty-one"))~",
      R"~(cond(50,"second text"))~",
      R"~(cond(52,"not first text"))~",
      R"~(cond(53,"fifty-three"))~",
      R"~(cond(54,"not fifty-one"))~",
      R"~(cond(55,"fifty-five"))~",
      R"~(cond(56,"fifty-six"))~",
  });
  const struct {
    const char* name;
    std::string facts;
  } bases[] = {
      {"shipped", shipped_knowledge_base_text()},
      {"two-way tree", two_way_tree(6)},
      {"shared numbers and negations", duplicates},
  };
  // Answers that depend on the question only, so both walks get the same.
  std::vector<std::pair<std::string, std::function<bool(int16_t, const std::string&)>>> policies{
      {"all no", [](int16_t, const std::string&) { return false; }},
      {"all yes", [](int16_t, const std::string&) { return true; }},
  };
  for (unsigned seed = 1; seed <= 40; ++seed) {
    policies.emplace_back("mixed " + std::to_string(seed),
                          [seed](int16_t number, const std::string& text) {
                            // The answer depends on text, number and seed alone, so both walks
                            // hear the same whatever the hash yields. The unsigned product may
                            // wrap, which is well defined.
                            const size_t h = std::hash<std::string>{}(text) ^ (seed * 2654435761u);
                            return ((h >> (seed % 7)) + static_cast<size_t>(number)) % 2 == 0;
                          });
  }
  for (const auto& base : bases) {
    for (const auto& [policy, answer] : policies) {
      KnowledgeBase plain_kb, engine_kb;
      ASSERT_TRUE(add_facts(base.facts, plain_kb).complete) << base.name;
      // Copied before either walk runs, so both start from the same facts and neither sees the
      // other's answers.
      engine_kb = plain_kb;
      PlainWalk plain(plain_kb, answer);
      const bool plain_result = plain.descend({}, kRootCategory);
      AnsweringConsultant user(answer);
      Engine engine(engine_kb, user);
      EXPECT_EQ(engine.descend({}, kRootCategory), plain_result) << base.name << ", " << policy;
      // Histories are part of the comparison, so the engine may leave out repeated work but no
      // question, nor may it change the path that led to one.
      EXPECT_EQ(user.asked, plain.asked) << base.name << ", " << policy;
      EXPECT_EQ(user.recommended, plain.recommended) << base.name << ", " << policy;
    }
  }
}

}  // namespace
}  // namespace varlenex
