#include "varlenex/engine.h"

#include "varlenex/fatal_error.h"

namespace varlenex {

bool Engine::descend(const History& history, const std::string& category) {
  consultant_.check_point();
  const std::vector<Rule> rules = knowledge_base_.rules_of(category);
  if (rules.empty()) {
    consultant_.recommend(category);
    return true;
  }
  // Rules that lead back to a category above keep the walk going until the
  // stack runs out; stop it as the fatal error it is.
  if (history.size() >= kDeepestHistory) {
    raise_fatal(fatal::kTreeTooDeep, "Category tree too deep (rules in a cycle?)");
  }
  // Every rule of a failed category failed on an answer, a missing condition
  // or a failed subcategory, none of which changes later in the consultation
  // (the texts sharing a number are all asked together); entered again, it
  // would fail the same way without a question.
  if (failed_categories_.contains(category)) return false;
  for (const Rule& rule : rules) {
    if (!check_conditions(rule.number, history, rule.conditions)) continue;
    History deeper{rule.number};
    deeper.insert(deeper.end(), history.begin(), history.end());
    if (descend(deeper, rule.subcategory)) return true;
  }
  failed_categories_.insert(category);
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
  if (yes) {
    knowledge_base_.add_yes(condition);
  } else {
    knowledge_base_.add_no(condition);
  }
  return yes;
}

}  // namespace varlenex
