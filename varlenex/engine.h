#pragma once
// The consultation engine: a depth-first walk down the category tree of the
// rules with full backtracking, asking each condition it needs once.
//
// One engine serves one consultation. It remembers the categories whose
// every rule has failed: answers are kept, so such a category fails again
// the same way without a question, and the walk stays linear in the size of
// the tree however many paths lead into a category.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "varlenex/knowledge_base.h"

namespace varlenex {

// The numbers of the rules applied on the way from the root, newest first.
using History = std::vector<int16_t>;

// The user's side of a consultation. The engine records the answers itself.
class Consultant {
 public:
  virtual ~Consultant() = default;
  // Puts condition `condition` (text `text`) to the user while rule `rule`
  // is tried; true for yes, false for no.
  virtual bool ask_question(const History& history, int16_t rule, int16_t condition,
                            const std::string& text) = 0;
  // The recommendation steps for category `category`.
  virtual void recommend(const std::string& category) = 0;
  // Called at every category the walk enters, so that a long walk still
  // notices a request to stop (the terminal's signals) and shows progress.
  virtual void check_point() = 0;
};

class Engine {
 public:
  explicit Engine(KnowledgeBase& knowledge_base, Consultant& consultant)
      : knowledge_base_(knowledge_base), consultant_(consultant) {}

  // Succeeds once a recommendation has been made at or below `category`.
  bool descend(const History& history, const std::string& category);
  bool check_conditions(int16_t rule, const History& history,
                        const std::vector<int16_t>& conditions);
  // The negation of condition `condition` holds unless it was answered yes
  // (and not also no).
  bool negation_holds(int16_t condition) const;

  // A tree deeper than this is taken as a cycle of rules.
  static constexpr size_t kDeepestHistory = 1000;

 private:
  bool check_from(int16_t rule, const History& history, const std::vector<int16_t>& conditions,
                  size_t index);
  bool ask(const History& history, int16_t rule, int16_t condition, const std::string& text);

  KnowledgeBase& knowledge_base_;
  Consultant& consultant_;
  std::unordered_set<std::string> failed_categories_;
};

}  // namespace varlenex
