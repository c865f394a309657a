#include "varlenex/engine.h"

#include <unordered_map>
#include <utility>

#include "varlenex/fatal_error.h"

namespace varlenex {

namespace {

// A category being tried: its rules, the next one to try, and what is needed
// to tell a cycle.
struct Level {
  std::string category;
  std::vector<Rule> rules;
  size_t next = 0;
  size_t answers_at_entry = 0;
  size_t earlier_entry = 0;  // 1 + the level of the same category below it, 0 for none
};

}  // namespace

bool Engine::descend(const History& history, const std::string& category) {
  History path = history;
  std::vector<Level> levels;
  // 1 + the newest level of each category on the way from the root.
  std::unordered_map<std::string, size_t> on_path;

  enum class Entered { kRecommended, kFailed, kRules };
  auto enter = [&](const std::string& entered) {
    consultant_.check_point();
    std::vector<Rule> rules = knowledge_base_.rules_of(entered);
    if (rules.empty()) {
      consultant_.recommend(entered);
      return Entered::kRecommended;
    }
    // Every rule of a failed category failed on an answer, a missing
    // condition or a failed subcategory, none of which changes later in the
    // consultation (the texts sharing a number are all asked together);
    // entered again, it would fail the same way without a question.
    if (failed_categories_.contains(entered)) return Entered::kFailed;
    const auto below = on_path.find(entered);
    // Back in a category on its own way down with the same answers: the
    // walk would take the same rules round again, for ever.
    if (below != on_path.end() && levels[below->second - 1].answers_at_entry == answers_) {
      raise_fatal(fatal::kTreeTooDeep, "Category tree too deep (rules in a cycle?)");
    }
    levels.push_back(
        {entered, std::move(rules), 0, answers_, below == on_path.end() ? 0 : below->second});
    on_path[entered] = levels.size();
    return Entered::kRules;
  };

  switch (enter(category)) {
    case Entered::kRecommended: return true;
    case Entered::kFailed: return false;
    case Entered::kRules: break;
  }
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.rules.size()) {
      failed_categories_.insert(level.category);
      if (level.earlier_entry == 0) {
        on_path.erase(level.category);
      } else {
        on_path[level.category] = level.earlier_entry;
      }
      levels.pop_back();
      if (!levels.empty()) path.pop();  // the rule that led down to it
      continue;
    }
    const Rule& rule = level.rules[level.next++];
    if (!check_conditions(rule.number, path, rule.conditions)) continue;
    path.push(rule.number);
    const std::string subcategory = rule.subcategory;  // `level` moves as levels grow
    switch (enter(subcategory)) {
      case Entered::kRecommended: return true;
      case Entered::kFailed: path.pop(); break;
      case Entered::kRules: break;
    }
  }
  return false;
}

bool Engine::check_conditions(int16_t rule, const History& history,
                              const std::vector<int16_t>& conditions) {
  return check_from(rule, history, conditions, 0);
}

bool Engine::negation_holds(int16_t condition) const {
  return knowledge_base_.has_no(condition) || !knowledge_base_.has_yes(condition);
}

bool Engine::check_from(int16_t rule, const History& history,
                        const std::vector<int16_t>& conditions, size_t index) {
  if (index == conditions.size()) return true;
  const int16_t number = conditions[index];
  if (knowledge_base_.has_yes(number)) return check_from(rule, history, conditions, index + 1);
  if (knowledge_base_.has_no(number)) return false;
  const std::vector<std::string> texts = knowledge_base_.condition_texts(number);
  if (texts.empty()) return false;

  if (auto rest = negated_text(texts.front())) {
    const std::vector<int16_t> positives = knowledge_base_.conditions_with_text(*rest);
    if (!positives.empty()) {
      return negation_holds(positives.front()) && check_from(rule, history, conditions, index + 1);
    }
  }

  if (ask(history, rule, number, texts.front()) &&
      check_from(rule, history, conditions, index + 1)) {
    return true;
  }
  // A number shared by several conditions: before the rule is given up, the
  // later texts are asked as well and their answers recorded.
  for (size_t i = 1; i < texts.size(); ++i) ask(history, rule, number, texts[i]);
  return false;
}

bool Engine::ask(const History& history, int16_t rule, int16_t condition, const std::string& text) {
  const bool yes = consultant_.ask_question(history, rule, condition, text);
  ++answers_;
  if (yes) {
    knowledge_base_.add_yes(condition);
  } else {
    knowledge_base_.add_no(condition);
  }
  return yes;
}

}  // namespace varlenex
