/*
 * Builds the answer to a why question as one string, from the knowledge base and rule numbers
 * alone. why_text describes the rule being tried, then history_text repeats the pattern for each
 * rule already applied, newest first, so the text climbs from the question back towards the root.
 */
#include "varlenex/explanation.h"

#include <vector>

namespace varlenex {

namespace {

std::string condition_text(const KnowledgeBase& knowledge_base, int16_t number) {
  const auto texts = knowledge_base.condition_texts(number);
  // The advisor expects every condition a rule names; say so where one is missing.
  if (texts.empty()) return "(no condition " + std::to_string(number) + ")";
  // Where several conditions share the number, the first in file order supplies the text.
  return texts.front();
}

std::string category_phrase(const std::string& category, const std::string& subcategory) {
  return category + " is a " + subcategory;
}

// A number without a rule gives "? is a ?", so the explanation still comes out.
std::string rule_phrase(const std::optional<Rule>& rule) {
  return rule ? category_phrase(rule->category, rule->subcategory) : category_phrase("?", "?");
}

// The texts of `numbers` joined by a line break and "    and ".
std::string conditions_text(const KnowledgeBase& knowledge_base,
                            const std::vector<int16_t>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += "\n    and ";
    text += condition_text(knowledge_base, numbers[i]);
  }
  return text;
}

std::string rule_text(const KnowledgeBase& knowledge_base, int16_t number) {
  const std::optional<Rule> rule = knowledge_base.first_rule(number);
  std::vector<int16_t> reversed;
  // Conditions are listed last first: [3,4] prints the text of 4, then "and" the text of 3.
  // Without a rule the list stays empty and nothing follows "if".
  if (rule) reversed.assign(rule->conditions.rbegin(), rule->conditions.rend());
  return "\n Rule " + std::to_string(number) + ": " + rule_phrase(rule) + "\n     if " +
         conditions_text(knowledge_base, reversed);
}

std::string history_text(const KnowledgeBase& knowledge_base, const History& history) {
  std::string text;
  for (const int16_t number : history) {
    text += "\nI have shown that: " + rule_phrase(knowledge_base.first_rule(number)) +
            "\nBy using rule number " + std::to_string(number) + ":\n " +
            rule_text(knowledge_base, number);
  }
  return text;
}

}  // namespace

std::string why_text(const KnowledgeBase& knowledge_base, int16_t rule, const History& history) {
  // rule_text opens with its own line feed, so none is added after the number here.
  return "I try to show that: " + rule_phrase(knowledge_base.first_rule(rule)) +
         "\nBy using rule number " + std::to_string(rule) + rule_text(knowledge_base, rule) +
         history_text(knowledge_base, history);
}

}  // namespace varlenex
