#pragma once
// Why the advisor asks a question: the rule it tries, its conditions, and
// the rules already applied on the way down.
#include <cstdint>
#include <string>

#include "varlenex/engine.h"
#include "varlenex/knowledge_base.h"

namespace varlenex {

class Windows;

// The explanation text for rule `rule` tried after the rules of `history`
// (newest first). Lines are separated by line feeds.
std::string why_text(const KnowledgeBase& knowledge_base, int16_t rule, const History& history);

inline const std::string glossary_file = "AA-TERMS.ASC";
inline const std::string explanation_status = "   Use Arrow Keys To Select Option  ";

// Shows the explanation in the WHY window and the glossary in the WHAT
// window, then the answer menu again; gives that menu's choice.
int explain(Windows& windows, const KnowledgeBase& knowledge_base, int16_t rule,
            const History& history);

}  // namespace varlenex
