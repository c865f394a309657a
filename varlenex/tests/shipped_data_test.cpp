// The knowledge base and documents shipped in data/varlenex: they load, the
// tree is sound, every recommendation can be reached and gives the right
// advice, it can be found in the summary index, and every document the
// index names is shipped.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "screen_picture.h"
#include "varlenex/advisor_windows.h"
#include "varlenex/engine.h"
#include "varlenex/knowledge_base.h"

namespace varlenex {
namespace {

// The directory comes from the build as a macro, so the tests do not depend on where they are
// started.
const std::filesystem::path kData = VARLENEX_DATA_DIR;

// Binary mode keeps the CR LF pairs as they are on disk, which the line end checks need. A file
// that cannot be opened gives an empty string, and the callers' own checks then fail on it.
std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An EXPECT, because a gtest ASSERT cannot be used in a function that returns a value. After a bad
// line the tests go on with the facts read before it.
KnowledgeBase shipped_knowledge_base() {
  KnowledgeBase kb;
  const LoadOutcome outcome = add_facts(read_bytes(kData / "VARLEN.DBA"), kb);
  EXPECT_TRUE(outcome.complete) << "line " << outcome.bad_line << ": " << outcome.error;
  return kb;
}

// The inner nodes of the tree: categories that at least one rule leads on from.
std::set<std::string> categories_with_rules(const KnowledgeBase& kb) {
  std::set<std::string> categories;
  for (const Rule& rule : kb.rules()) categories.insert(rule.category);
  return categories;
}

// The leaves of the tree: a subcategory that no rule has as its own category is where a
// consultation ends with advice. The set keeps one entry for advice that several rules lead to.
std::set<std::string> recommendations(const KnowledgeBase& kb) {
  const auto inner = categories_with_rules(kb);
  std::set<std::string> leaves;
  for (const Rule& rule : kb.rules()) {
    if (!inner.contains(rule.subcategory)) leaves.insert(rule.subcategory);
  }
  return leaves;
}

// The longest run of words written in capitals: the key words the user is
// told to search for.
std::string key_words(const std::string& recommendation) {
  // For "Permap LABELED 2-D MAP" this gives "LABELED 2-D MAP", and for "CROSS-TABLE of merged
  // categories" just "CROSS-TABLE".
  std::istringstream words(recommendation);
  std::string word, run, best;
  // A word counts when it has no lower-case letter and at least one capital or digit. So "2-D"
  // belongs to a run, while a lone hyphen would break it.
  auto is_capital = [](const std::string& w) {
    bool any = false;
    for (char c : w) {
      if (std::islower(static_cast<unsigned char>(c))) return false;
      any = any || std::isupper(static_cast<unsigned char>(c)) ||
            std::isdigit(static_cast<unsigned char>(c));
    }
    return any;
  };
  while (words >> word) {
    run = is_capital(word) ? (run.empty() ? word : run + " " + word) : "";
    // Length is counted in characters, not words, and of two equally long runs the first one
    // stays.
    if (run.size() > best.size()) best = run;
  }
  return best;
}

// Walks from the root to find the depth of each category, then checks that all rules lie on that
// walk, and last checks the numbers and conditions of each rule.
TEST(VarlenexShippedData, TreeHasNoCyclesAndEveryRuleAndConditionIsSound) {
  const KnowledgeBase kb = shipped_knowledge_base();
  EXPECT_FALSE(kb.rules_of(kRootCategory).empty());

  // Depth of every category below the root; a rule leading back up would
  // show as a depth past the number of rules.
  std::map<std::string, size_t> depth{{kRootCategory, 0}};
  std::vector<std::string> pending{kRootCategory};
  while (!pending.empty()) {
    const std::string category = pending.back();
    pending.pop_back();
    for (const Rule& rule : kb.rules_of(category)) {
      const size_t below = depth[category] + 1;
      // A path without a cycle uses each rule at most once, so it cannot be deeper than the number
      // of rules. In a cycle the depth would grow without end, and this ASSERT is what stops the
      // loop.
      ASSERT_LE(below, kb.rules().size()) << "rules form a cycle at " << rule.number;
      // The longest path counts. A category met again at a greater depth is queued again, so that
      // the categories below it get their greater depth too; without that a cycle would go
      // unnoticed.
      if (!depth.contains(rule.subcategory) || depth[rule.subcategory] < below) {
        depth[rule.subcategory] = below;
        pending.push_back(rule.subcategory);
      }
    }
  }
  // The walk entered every category it could reach from the root, so a missing one means that its
  // rules can never be tried.
  for (const Rule& rule : kb.rules()) {
    EXPECT_TRUE(depth.contains(rule.category)) << "rule " << rule.number << " cannot be reached";
  }

  std::set<int16_t> rule_numbers;
  for (const Rule& rule : kb.rules()) {
    // The insertion reports false when the number is already in the set.
    EXPECT_TRUE(rule_numbers.insert(rule.number).second)
        << "rule number " << rule.number << " twice";
    for (int16_t number : rule.conditions) {
      const auto texts = kb.condition_texts(number);
      // An ASSERT, because front() below needs at least one text. More than one would leave it
      // open which question the number stands for.
      ASSERT_EQ(texts.size(), 1u) << "rule " << rule.number << " condition " << number;
      // A condition "not the data are paired" needs exactly one condition "the data are paired",
      // the one put to the user in its place.
      if (auto rest = negated_text(texts.front())) {
        EXPECT_EQ(kb.conditions_with_text(*rest).size(), 1u)
            << "negation " << number << " has no positive";
      }
    }
  }
}

// Answers from a script; past its end it stops the consultation, so that
// the caller can go on with either answer.
class ScriptedAnswers : public Consultant {
 public:
  // Thrown out of ask_question through the engine up to explore, which then tries both answers.
  struct NeedsAnswer {};
  explicit ScriptedAnswers(std::vector<bool> script) : script_(std::move(script)) {}
  bool ask_question(const History&, int16_t, int16_t condition, const std::string&) override {
    // The number of questions asked so far is also the index of the next answer. The check comes
    // before the question is recorded, so asked holds only answered ones.
    if (asked.size() == script_.size()) throw NeedsAnswer{};
    asked.push_back(condition);
    return script_[asked.size() - 1];
  }
  void recommend(const std::string& category) override { recommended = category; }
  void check_point() override {}
  std::vector<int16_t> asked;
  std::optional<std::string> recommended;

 private:
  std::vector<bool> script_;
};

// One consultation run to its end; recommended stays empty when it ended without advice.
struct Consultation {
  std::vector<bool> answers;
  std::vector<int16_t> asked;
  std::optional<std::string> recommended;
};

// Every consultation a user can have: each question answered both ways.
void explore(const KnowledgeBase& shipped, std::vector<bool> answers,
             std::vector<Consultation>& found) {
  // Each run starts over on its own copy and replays all the answers from the first question. An
  // engine left by an exception cannot be resumed, and answers stored by one branch must not reach
  // another.
  KnowledgeBase kb = shipped;
  ScriptedAnswers user(answers);
  Engine engine(kb, user);
  try {
    engine.descend({}, kRootCategory);
  } catch (const ScriptedAnswers::NeedsAnswer&) {
    // Each question is a condition not asked before, so this ends.
    ASSERT_LE(answers.size(), shipped.conditions().size());
    // With the answers "y" used up, for example, this runs "yy" and then "yn". The answer is taken
    // off again after each run, so the list is unchanged for the next one.
    for (const bool answer : {true, false}) {
      answers.push_back(answer);
      explore(shipped, answers, found);
      answers.pop_back();
    }
    return;
  }
  // Reached only when descend returned without asking for more, so the answers here are exactly
  // those the consultation used.
  found.push_back({answers, user.asked, user.recommended});
}

// Gives true, false as "yn", which is enough to replay a failing consultation by hand.
std::string answers_text(const std::vector<bool>& answers) {
  std::string text;
  for (const bool answer : answers) text += answer ? 'y' : 'n';
  return text;
}

// Works on the complete list of consultations, so it holds for every way of answering and not just
// for chosen examples.
TEST(VarlenexShippedData, EveryRecommendationIsReachedAndNoQuestionIsAskedTwice) {
  const KnowledgeBase kb = shipped_knowledge_base();
  std::vector<Consultation> consultations;
  explore(kb, {}, consultations);
  std::set<std::string> reached;
  for (const Consultation& c : consultations) {
    if (c.recommended) reached.insert(*c.recommended);
    std::set<int16_t> asked;
    for (const int16_t number : c.asked) {
      EXPECT_TRUE(asked.insert(number).second)
          << "condition " << number << " asked twice, answers " << answers_text(c.answers);
      // The engine should settle a negation through its positive. Being asked a negated condition
      // whose positive exists would put the same question to the user in two forms.
      const auto rest = negated_text(kb.condition_texts(number).front());
      EXPECT_FALSE(rest && !kb.conditions_with_text(*rest).empty())
          << "negation " << number << " asked, answers " << answers_text(c.answers);
    }
  }
  // Equality checks both directions: no leaf is out of reach, and nothing is recommended that is
  // not a leaf.
  EXPECT_EQ(reached, recommendations(kb));
}

// Answers by condition number; every other question is a test failure.
class AnswerSheet : public Consultant {
 public:
  // Answers are found by condition number, not by position, so a case stays valid when the
  // questions come in another order.
  explicit AnswerSheet(std::map<int16_t, bool> answers) : answers_(std::move(answers)) {}
  bool ask_question(const History&, int16_t rule, int16_t condition,
                    const std::string& text) override {
    const auto found = answers_.find(condition);
    // A question missing from the sheet means that the engine took an unexpected path. Answering
    // no lets the consultation finish, so the failure shows the rule and the question along with
    // the final advice.
    if (found == answers_.end()) {
      ADD_FAILURE() << "rule " << rule << " asks " << condition << ": " << text;
      return false;
    }
    return found->second;
  }
  // Collects all the advice in a list, so that a second recommendation in one consultation would
  // show as a difference.
  void recommend(const std::string& category) override { recommended.push_back(category); }
  void check_point() override {}
  std::vector<std::string> recommended;

 private:
  std::map<int16_t, bool> answers_;
};

// Each case pins one path through the tree to its advice. After a change to the rules or condition
// numbers in VARLEN.DBA, the sheets here have to follow.
TEST(VarlenexShippedData, GivesTheRightAdvice) {
  const bool y = true, n = false;
  const struct {
    const char* situation;
    std::map<int16_t, bool> answers;
    // Nothing here means that the consultation must end without advice: descend returns false and
    // the list of recommendations stays empty.
    std::optional<std::string> advice;
  } cases[] = {
      {"describe a measured variable", {{1, y}, {20, y}, {30, n}}, "Statplot HISTOGRAM report"},
      {"mean against a fixed value", {{1, y}, {20, y}, {30, y}, {60, y}}, "ONE-SAMPLE T-TEST"},
      {"skewed, against a fixed value",
       {{1, y}, {20, y}, {30, y}, {60, n}},
       "WILCOXON signed-rank test"},
      {"categories in given shares", {{1, y}, {20, n}, {35, y}}, "GOODNESS-OF-FIT chi-square test"},
      {"count categories", {{1, y}, {20, n}, {35, n}}, "FREQUENCY table"},
      // Paired designs ask about the differences within each case, not about the scores.
      {"before and after, normal differences",
       {{1, n}, {2, y}, {40, y}, {50, y}, {62, n}, {66, y}},
       "PAIRED T-TEST"},
      {"before and after, ratings",
       {{1, n}, {2, y}, {40, y}, {50, y}, {62, y}},
       "WILCOXON signed-rank test"},
      {"before and after, skewed differences",
       {{1, n}, {2, y}, {40, y}, {50, y}, {62, n}, {66, n}},
       "WILCOXON signed-rank test"},
      {"two groups, normal",
       {{1, n}, {2, y}, {40, y}, {50, n}, {62, n}, {60, y}},
       "UNPAIRED T-TEST"},
      {"two groups, ranks", {{1, n}, {2, y}, {40, y}, {50, n}, {62, y}}, "MANN-WHITNEY U test"},
      {"two groups, skewed",
       {{1, n}, {2, y}, {40, y}, {50, n}, {62, n}, {60, n}},
       "MANN-WHITNEY U test"},
      {"three groups, equal spreads",
       {{1, n}, {2, y}, {40, n}, {50, n}, {62, n}, {60, y}, {64, y}},
       "ONE-WAY ANOVA"},
      {"three groups, unequal spreads",
       {{1, n}, {2, y}, {40, n}, {50, n}, {62, n}, {60, y}, {64, n}},
       "WELCH ANOVA"},
      {"three groups, skewed",
       {{1, n}, {2, y}, {40, n}, {50, n}, {62, n}, {60, n}},
       "KRUSKAL-WALLIS test"},
      {"three groups, ranks", {{1, n}, {2, y}, {40, n}, {50, n}, {62, y}}, "KRUSKAL-WALLIS test"},
      {"same cases four times",
       {{1, n}, {2, y}, {40, n}, {50, y}, {62, n}, {66, y}},
       "REPEATED-MEASURES ANOVA"},
      {"same cases, ratings", {{1, n}, {2, y}, {40, n}, {50, y}, {62, y}}, "FRIEDMAN test"},
      {"same cases, skewed differences",
       {{1, n}, {2, y}, {40, n}, {50, y}, {62, n}, {66, n}},
       "FRIEDMAN test"},
      {"categories, large counts",
       {{1, n}, {2, n}, {3, y}, {70, y}, {80, y}},
       "CROSS-TABLE chi-square test"},
      {"2 x 2, small counts",
       {{1, n}, {2, n}, {3, y}, {70, y}, {80, n}, {81, y}},
       "FISHER EXACT test"},
      {"big table, small counts",
       {{1, n}, {2, n}, {3, y}, {70, y}, {80, n}, {81, n}},
       "CROSS-TABLE of merged categories"},
      {"groups against a score",
       {{1, n}, {2, n}, {3, y}, {70, n}, {72, y}, {40, y}, {50, n}, {62, n}, {60, n}},
       "MANN-WHITNEY U test"},
      {"predict from several",
       {{1, n}, {2, n}, {3, y}, {70, n}, {72, n}, {73, y}, {90, y}, {92, y}},
       "MULTIPLE REGRESSION"},
      {"predict from one",
       {{1, n}, {2, n}, {3, y}, {70, n}, {72, n}, {73, y}, {90, y}, {92, n}},
       "SCATTERPLOT with regression line"},
      {"straight-line relation",
       {{1, n}, {2, n}, {3, y}, {70, n}, {72, n}, {73, y}, {90, n}, {62, n}, {94, y}},
       "PEARSON CORRELATION"},
      {"steadily rising curve",
       {{1, n}, {2, n}, {3, y}, {70, n}, {72, n}, {73, y}, {90, n}, {62, n}, {94, n}, {96, y}},
       "SPEARMAN RANK CORRELATION"},
      // No correlation describes a relation that rises and then falls.
      {"rises then falls",
       {{1, n}, {2, n}, {3, y}, {70, n}, {72, n}, {73, y}, {90, n}, {62, n}, {94, n}, {96, n}},
       "SCATTERPLOT to study the curve"},
      {"related ranks",
       {{1, n}, {2, n}, {3, y}, {70, n}, {72, n}, {73, y}, {90, n}, {62, y}},
       "SPEARMAN RANK CORRELATION"},
      {"map of pairs", {{1, n}, {2, n}, {3, n}, {4, y}, {100, n}}, "Permap LABELED 2-D MAP"},
      {"3-D map, few objects",
       {{1, n}, {2, n}, {3, n}, {4, y}, {100, y}, {102, y}},
       "Permap 3-D MAP"},
      {"3-D map, many objects",
       {{1, n}, {2, n}, {3, n}, {4, y}, {100, y}, {102, n}},
       "Permap LABELED 2-D MAP"},
      {"relation of nothing known",
       {{1, n}, {2, n}, {3, y}, {70, n}, {72, n}, {73, n}, {4, n}},
       std::nullopt},
      {"none of these", {{1, n}, {2, n}, {3, n}, {4, n}}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Loaded anew for each case, so that answers from one consultation cannot decide questions in
    // the next.
    KnowledgeBase kb = shipped_knowledge_base();
    AnswerSheet user(c.answers);
    Engine engine(kb, user);
    const bool recommended = engine.descend({}, kRootCategory);
    EXPECT_EQ(recommended, c.advice.has_value()) << c.situation;
    EXPECT_EQ(user.recommended,
              c.advice ? std::vector<std::string>{*c.advice} : std::vector<std::string>{})
        << c.situation;
  }
}

// A user who searches the index for the key words lands on the first match, so that match must be
// the start of a summary and not a mention inside another one. "Statplot HISTOGRAM report", for
// example, is looked up as "HISTOGRAM".
TEST(VarlenexShippedData, EveryRecommendationHasItsSummaryUnderItsKeyWords) {
  const KnowledgeBase kb = shipped_knowledge_base();
  const std::string index = read_bytes(kData / "AA-INDEX.ASC");
  for (const std::string& leaf : recommendations(kb)) {
    const std::string words = key_words(leaf);
    ASSERT_FALSE(words.empty()) << leaf;
    const size_t first = index.find(words);
    ASSERT_NE(first, std::string::npos) << words;
    // The test for position 0 comes first, because there is no character before it to look at.
    EXPECT_TRUE(first == 0 || index[first - 1] == '\n') << words << ": first found inside a line";
  }
}

// Every line the consultation writes from the knowledge base, a question
// with the longest answer after it or a recommendation with its offer and
// the echoed key, fits the main window's rows: the window would otherwise
// break it inside a word ("... on its own? ye" / "s").
TEST(VarlenexShippedData, QuestionsAndRecommendationsFitTheMainWindowRows) {
  const KnowledgeBase kb = shipped_knowledge_base();
  const WindowLayout& main_window = kStartWindows[0];
  // The layout is taken by its place in the table, so this makes sure that the first entry really
  // is the main window.
  ASSERT_EQ(main_window.number, window_number::kMain);
  // A row holds two characters fewer than the window is wide, so a width of 80 would leave 78.
  const size_t row_width = static_cast<size_t>(main_window.width - 2);
  std::vector<std::string> written;
  for (const Condition& condition : kb.conditions()) {
    const auto rest = negated_text(condition.text);
    // Leaves out the negations whose positive is asked instead; the test that explores all
    // consultations checks that they really are not asked.
    if (rest && !kb.conditions_with_text(*rest).empty()) continue;  // never asked
    written.push_back("Is it true that " + condition.text + "? yes");
  }
  for (const std::string& leaf : recommendations(kb)) {
    written.push_back("I think you may want to run: " + leaf);
    written.push_back("Want to look up summary of " + leaf + " ? (enter y or n) y");
  }
  for (const std::string& text : written) {
    // Texts may contain line feeds, and each piece between them has to fit by itself. For "ab\nc"
    // the pieces are 0 to 2 and 3 to 4; start then becomes 5, past the size of 4, and the loop
    // ends.
    size_t start = 0;
    for (size_t end = text.find('\n'); start <= text.size(); end = text.find('\n', start)) {
      if (end == std::string::npos) end = text.size();
      EXPECT_LE(end - start, row_width) << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

TEST(VarlenexShippedData, FilesAreCrLfTextThatFitsTheWindows) {
  for (const auto& entry : std::filesystem::directory_iterator(kData)) {
    const std::string name = entry.path().filename().string();
    const std::string bytes = read_bytes(entry.path());
    // The knowledge base is limited by what the line reader accepts, the documents by the 78
    // characters of a row.
    const size_t widest = name == "VARLEN.DBA" ? kLongestLine : 78;
    ASSERT_TRUE(bytes.ends_with("\r\n")) << name;
    // An empty last line would make the load of the knowledge base incomplete, though all its
    // facts were read. The documents may end with one.
    EXPECT_FALSE(bytes.ends_with("\r\n\r\n") && name == "VARLEN.DBA");
    size_t start = 0;
    for (size_t end = bytes.find("\r\n"); end != std::string::npos;
         end = bytes.find("\r\n", start)) {
      // A view into bytes, which outlives it within this pass of the loop, so no line is copied.
      const std::string_view line(bytes.data() + start, end - start);
      EXPECT_LE(line.size(), widest) << name << ": " << line;
      // Lines are split at CR LF pairs only, so a CR or LF found here stands alone.
      EXPECT_EQ(line.find_first_of("\r\n\t"), std::string_view::npos) << name << ": " << line;
      for (char c : line) EXPECT_TRUE(c >= ' ' && c < 127) << name << ": " << line;
      start = end + 2;
    }
    // After the last pair start must be at the end of the file, which shows that no bytes were
    // left unchecked behind it.
    EXPECT_EQ(start, bytes.size()) << name;
  }
}

// The documents and sample outputs the index and the help name are shipped,
// and every one shipped is named in the index, so a user finds it.
TEST(VarlenexShippedData, EveryDocumentTheIndexNamesIsShippedAndEveryOneShippedIsNamed) {
  // Matches names in capitals, digits and hyphens with one of two extensions, so VARLEN.DBA does
  // not match and is checked by name below.
  const std::regex file_name("[A-Z0-9-]+\\.(ASC|OTP)");
  std::set<std::string> named_in_index;
  for (const char* named_by : {"AA-INDEX.ASC", "AA-HELP.ASC"}) {
    const std::string text = read_bytes(kData / named_by);
    // The iterator refers to the text instead of copying it, so the text must be a variable that
    // lives through the loop.
    for (auto m = std::sregex_iterator(text.begin(), text.end(), file_name);
         m != std::sregex_iterator(); ++m) {
      EXPECT_TRUE(std::filesystem::exists(kData / m->str())) << named_by << " names " << m->str();
      // Names in the help must exist too, but only the index counts as the place where a user
      // finds a document.
      if (std::string(named_by) == "AA-INDEX.ASC") named_in_index.insert(m->str());
    }
  }
  for (const char* name : {"VARLEN.DBA", "AA-HELP.ASC", "AA-INDEX.ASC", "AA-TERMS.ASC"}) {
    EXPECT_TRUE(std::filesystem::exists(kData / name)) << name;
  }
  for (const auto& entry : std::filesystem::directory_iterator(kData)) {
    const std::string name = entry.path().filename().string();
    // The AA- files are left out of the check for being named in the index, as are files whose
    // names do not fit the pattern.
    if (name.starts_with("AA-") || !std::regex_match(name, file_name)) continue;
    EXPECT_TRUE(named_in_index.contains(name)) << name << " is not named in AA-INDEX.ASC";
  }
}

}  // namespace
}  // namespace varlenex
