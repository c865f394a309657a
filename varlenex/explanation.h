#pragma once
// Why the advisor asks a question: the rule it tries, its conditions, and
// the rules already applied on the way down.
#include <cstdint>
#include <string>

#include "varlenex/engine.h"
#include "varlenex/knowledge_base.h"

namespace varlenex {

// The explanation text for rule `rule` tried after the rules of `history`
// (newest first). Lines are separated by line feeds.
std::string why_text(const KnowledgeBase& knowledge_base, int16_t rule, const History& history);

}  // namespace varlenex
