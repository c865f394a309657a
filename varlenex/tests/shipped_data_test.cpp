// The knowledge base and documents shipped in data/varlenex: they load, the
// tree is sound, it gives the right advice, and every recommendation can be
// found in the summary index.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "varlenex/advisor_windows.h"
#include "varlenex/engine.h"
#include "varlenex/knowledge_base.h"

namespace varlenex {
namespace {

const std::filesystem::path kData = VARLENEX_DATA_DIR;

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

KnowledgeBase shipped_knowledge_base() {
  KnowledgeBase kb;
  const LoadOutcome outcome = add_facts(read_bytes(kData / "VARLEN.DBA"), kb);
  EXPECT_TRUE(outcome.complete) << "line " << outcome.bad_line << ": " << outcome.error;
  return kb;
}

std::set<std::string> categories_with_rules(const KnowledgeBase& kb) {
  std::set<std::string> categories;
  for (const Rule& rule : kb.rules()) categories.insert(rule.category);
  return categories;
}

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
  std::istringstream words(recommendation);
  std::string word, run, best;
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
    if (run.size() > best.size()) best = run;
  }
  return best;
}

TEST(VarlenexShippedData, TreeHasThreeLevelsSharedAndNegatedConditionsAndNoDeadEnds) {
  const KnowledgeBase kb = shipped_knowledge_base();
  EXPECT_GE(kb.rules().size(), 30u);
  EXPECT_FALSE(kb.rules_of(root_category).empty());

  // Depth of every category below the root; a rule leading back up would
  // show as a depth past the number of rules.
  std::map<std::string, size_t> depth{{root_category, 0}};
  std::vector<std::string> pending{root_category};
  while (!pending.empty()) {
    const std::string category = pending.back();
    pending.pop_back();
    for (const Rule& rule : kb.rules_of(category)) {
      const size_t below = depth[category] + 1;
      ASSERT_LE(below, kb.rules().size()) << "rules form a cycle at " << rule.number;
      if (!depth.contains(rule.subcategory) || depth[rule.subcategory] < below) {
        depth[rule.subcategory] = below;
        pending.push_back(rule.subcategory);
      }
    }
  }
  size_t deepest = 0;
  for (const auto& [category, d] : depth) deepest = std::max(deepest, d);
  EXPECT_GE(deepest, 3u);
  for (const Rule& rule : kb.rules()) {
    EXPECT_TRUE(depth.contains(rule.category)) << "rule " << rule.number << " cannot be reached";
  }

  std::set<int16_t> rule_numbers;
  std::map<int16_t, std::set<std::string>> categories_using;
  size_t negations = 0;
  for (const Rule& rule : kb.rules()) {
    EXPECT_TRUE(rule_numbers.insert(rule.number).second)
        << "rule number " << rule.number << " twice";
    for (int16_t number : rule.conditions) {
      const auto texts = kb.condition_texts(number);
      ASSERT_EQ(texts.size(), 1u) << "rule " << rule.number << " condition " << number;
      categories_using[number].insert(rule.category);
      if (auto rest = negated_text(texts.front())) {
        ++negations;
        EXPECT_EQ(kb.conditions_with_text(*rest).size(), 1u)
            << "negation " << number << " has no positive";
      }
    }
  }
  EXPECT_GE(negations, 3u);
  size_t shared = 0;
  for (const auto& [number, categories] : categories_using) shared += categories.size() > 1 ? 1 : 0;
  EXPECT_GE(shared, 2u) << "conditions asked in more than one branch";
}

// Answers by condition number; every other question is a test failure.
class AnswerSheet : public Consultant {
 public:
  explicit AnswerSheet(std::map<int16_t, bool> answers) : answers_(std::move(answers)) {}
  bool ask_question(const History&, int16_t rule, int16_t condition,
                    const std::string& text) override {
    const auto found = answers_.find(condition);
    if (found == answers_.end()) {
      ADD_FAILURE() << "rule " << rule << " asks " << condition << ": " << text;
      return false;
    }
    return found->second;
  }
  void recommend(const std::string& category) override { recommended.push_back(category); }
  std::vector<std::string> recommended;

 private:
  std::map<int16_t, bool> answers_;
};

TEST(VarlenexShippedData, GivesTheRightAdvice) {
  const bool y = true, n = false;
  const struct {
    const char* situation;
    std::map<int16_t, bool> answers;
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
    KnowledgeBase kb = shipped_knowledge_base();
    AnswerSheet user(c.answers);
    Engine engine(kb, user);
    const bool recommended = engine.descend({}, root_category);
    EXPECT_EQ(recommended, c.advice.has_value()) << c.situation;
    EXPECT_EQ(user.recommended,
              c.advice ? std::vector<std::string>{*c.advice} : std::vector<std::string>{})
        << c.situation;
  }
}

TEST(VarlenexShippedData, EveryRecommendationHasItsSummaryUnderItsKeyWords) {
  const KnowledgeBase kb = shipped_knowledge_base();
  const std::string index = read_bytes(kData / "AA-INDEX.ASC");
  const auto leaves = recommendations(kb);
  EXPECT_GE(leaves.size(), 15u);
  for (const std::string& leaf : leaves) {
    const std::string words = key_words(leaf);
    ASSERT_FALSE(words.empty()) << leaf;
    const size_t first = index.find(words);
    ASSERT_NE(first, std::string::npos) << words;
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
  ASSERT_EQ(main_window.number, window_number::kMain);
  const size_t row_width = static_cast<size_t>(main_window.width - 2);
  std::vector<std::string> written;
  for (const Condition& condition : kb.conditions()) {
    const auto rest = negated_text(condition.text);
    if (rest && !kb.conditions_with_text(*rest).empty()) continue;  // never asked
    written.push_back("Is it true that " + condition.text + "? yes");
  }
  for (const std::string& leaf : recommendations(kb)) {
    written.push_back("I think you may want to run: " + leaf);
    written.push_back("Want to look up summary of " + leaf + " ? (enter y or n) y");
  }
  for (const std::string& text : written) {
    size_t start = 0;
    for (size_t end = text.find('\n'); start <= text.size(); end = text.find('\n', start)) {
      if (end == std::string::npos) end = text.size();
      EXPECT_LE(end - start, row_width) << text.substr(start, end - start);
      start = end + 1;
    }
  }
}

TEST(VarlenexShippedData, FilesAreCrLfTextThatFitsTheWindows) {
  size_t documents = 0, samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kData)) {
    const std::string name = entry.path().filename().string();
    const std::string bytes = read_bytes(entry.path());
    const size_t widest = name == "VARLEN.DBA" ? kLongestLine : 78;
    documents += name.ends_with(".ASC") ? 1 : 0;
    samples += name.ends_with(".OTP") ? 1 : 0;
    ASSERT_TRUE(bytes.ends_with("\r\n")) << name;
    EXPECT_FALSE(bytes.ends_with("\r\n\r\n") && name == "VARLEN.DBA");
    size_t start = 0;
    for (size_t end = bytes.find("\r\n"); end != std::string::npos;
         end = bytes.find("\r\n", start)) {
      const std::string_view line(bytes.data() + start, end - start);
      EXPECT_LE(line.size(), widest) << name << ": " << line;
      EXPECT_EQ(line.find_first_of("\r\n\t"), std::string_view::npos) << name << ": " << line;
      for (char c : line) EXPECT_TRUE(c >= ' ' && c < 127) << name << ": " << line;
      start = end + 2;
    }
    EXPECT_EQ(start, bytes.size()) << name;
  }
  EXPECT_GE(documents, 6u) << "AA-HELP, AA-INDEX, AA-TERMS and detailed documents";
  EXPECT_GE(samples, 3u);
  for (const char* name : {"VARLEN.DBA", "AA-HELP.ASC", "AA-INDEX.ASC", "AA-TERMS.ASC"}) {
    EXPECT_TRUE(std::filesystem::exists(kData / name)) << name;
  }
}

}  // namespace
}  // namespace varlenex
