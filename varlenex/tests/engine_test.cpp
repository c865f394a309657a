// The consultation engine on small knowledge bases with a scripted user.
#include "varlenex/engine.h"

#include <gtest/gtest.h>

#include <map>

#include "testing/test_text.h"
#include "varlenex/knowledge_base.h"
#include "varlenex/windows.h"

namespace varlenex {
namespace {

using testkit::crlf;

struct Question {
  History history;
  int16_t rule;
  int16_t condition;
  std::string text;
  bool operator==(const Question&) const = default;
};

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

  std::vector<Question> asked;
  std::vector<std::string> recommended;

 private:
  std::map<std::string, std::vector<bool>> answers_;
};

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

TEST(VarlenexEngine, EmptyKnowledgeBaseRecommendsTheRoot) {
  KnowledgeBase kb;
  ScriptedConsultant user({});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, root_category));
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
  ScriptedConsultant user({{"ten", {yes}},
                           {"twenty", {no}},
                           {"twenty-one", {no}},
                           {"eleven", {yes}},
                           {"twenty-two", {yes}},
                           {"twenty-three", {no}}});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, root_category));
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
  ScriptedConsultant user({{"ten", {no}}});
  Engine engine(kb, user);
  EXPECT_FALSE(engine.descend({}, root_category));
  EXPECT_EQ(texts_of(user.asked), std::vector<std::string>{"ten"});
  EXPECT_TRUE(user.recommended.empty());
}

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
    KnowledgeBase fresh = kb;
    ScriptedConsultant user({{"the data are paired", {c.paired}}, {"forty", {no}}});
    Engine engine(fresh, user);
    EXPECT_TRUE(engine.descend({}, root_category));
    EXPECT_EQ(texts_of(user.asked), c.asked);
    EXPECT_EQ(user.recommended, std::vector<std::string>{c.recommended});
    EXPECT_FALSE(fresh.has_yes(31) || fresh.has_no(31)) << "the negation got an answer of its own";
  }
}

TEST(VarlenexEngine, NegationBeforeItsPositiveHoldsUnaskedAndThePositiveIsAskedAfter) {
  KnowledgeBase kb = knowledge_base_of({
      R"~(rule(1,"Varlen-Stat (c)","X",[31,30]))~",
      R"~(cond(30,"the data are paired"))~",
      R"~(cond(31,"not the data are paired"))~",
  });
  ScriptedConsultant user({{"the data are paired", {yes}}});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, root_category));
  EXPECT_EQ(user.asked, (std::vector<Question>{{{}, 1, 30, "the data are paired"}}));
  EXPECT_EQ(user.recommended, std::vector<std::string>{"X"});
}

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
  EXPECT_TRUE(engine.descend({}, root_category));
  EXPECT_EQ(texts_of(user.asked),
            (std::vector<std::string>{"not a thing nobody wrote", "nothing is missing",
                                      "not_paired data"}));
  EXPECT_TRUE(kb.has_yes(32));
}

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
    EXPECT_TRUE(engine.descend({}, root_category)) << c.what;
    EXPECT_EQ(texts_of(user.asked), c.asked) << c.what;
    EXPECT_EQ(user.recommended, std::vector<std::string>{c.recommended}) << c.what;
    EXPECT_EQ(kb.yes_answers().size(), c.yes_answers) << c.what;
    EXPECT_EQ(kb.no_answers().size(), c.no_answers) << c.what;
  }
}

TEST(VarlenexEngine, RuleNamingAConditionWithoutTextNeverApplies) {
  KnowledgeBase kb = knowledge_base_of({
      R"~(rule(1,"Varlen-Stat (c)","X",[10,99]))~",
      R"~(rule(2,"Varlen-Stat (c)","Y",[]))~",
      R"~(cond(10,"ten"))~",
  });
  ScriptedConsultant user({{"ten", {yes}}});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.descend({}, root_category));
  EXPECT_EQ(user.recommended, std::vector<std::string>{"Y"});
}

TEST(VarlenexEngine, EmptyConditionListAlwaysApplies) {
  KnowledgeBase kb =
      knowledge_base_of({R"~(rule(1,"Varlen-Stat (c)","A",[]))~", R"~(rule(2,"A","B",[]))~"});
  ScriptedConsultant user({});
  Engine engine(kb, user);
  EXPECT_TRUE(engine.check_conditions(1, {}, {}));
  EXPECT_TRUE(engine.descend({}, root_category));
  EXPECT_EQ(user.recommended, std::vector<std::string>{"B"});
}

TEST(VarlenexEngine, RulesLeadingBackUpAreStoppedAsAFatalError) {
  KnowledgeBase kb = knowledge_base_of(
      {R"~(rule(1,"Varlen-Stat (c)","A",[]))~", R"~(rule(2,"A","Varlen-Stat (c)",[]))~"});
  ScriptedConsultant user({});
  Engine engine(kb, user);
  try {
    engine.descend({}, root_category);
    FAIL() << "the cycle was not stopped";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.number, fatal::kTreeTooDeep);
  }
}

}  // namespace
}  // namespace varlenex
