#pragma once
// The consultation engine: a depth-first walk down the category tree of the
// rules with full backtracking, asking each condition it needs once.
//
// One engine serves one consultation. It remembers the categories whose
// every rule has failed: answers are kept, so such a category fails again
// the same way without a question, and the walk stays linear in the size of
// the tree however many paths lead into a category. The walk keeps its own
// stack, so a tree may be as deep as memory holds.
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

#include "varlenex/knowledge_base.h"

namespace varlenex {

// The numbers of the rules applied on the way from the root, newest first.
// A step down the tree adds one number and a step back takes it away, so
// the engine keeps one history for the whole walk.
class History {
 public:
  History() = default;
  History(std::initializer_list<int16_t> newest_first)
      : applied_(std::rbegin(newest_first), std::rend(newest_first)) {}

  using const_iterator = std::vector<int16_t>::const_reverse_iterator;
  const_iterator begin() const { return applied_.rbegin(); }
  const_iterator end() const { return applied_.rend(); }
  size_t size() const { return applied_.size(); }
  bool empty() const { return applied_.empty(); }
  // The `i`-th newest, 0 the newest.
  int16_t operator[](size_t i) const { return applied_[applied_.size() - 1 - i]; }

  // Rule `rule` applied: it is the newest now.
  void push(int16_t rule) { applied_.push_back(rule); }
  void pop() { applied_.pop_back(); }

  bool operator==(const History&) const = default;

 private:
  std::vector<int16_t> applied_;  // oldest first
};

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
  // Rules that lead back into a category on the way to it, with no answer
  // given since it was entered there, would go round for ever: the fatal
  // error 2002.
  bool descend(const History& history, const std::string& category);
  bool check_conditions(int16_t rule, const History& history,
                        const std::vector<int16_t>& conditions);
  // The negation of condition `condition` holds unless it was answered yes
  // (and not also no).
  bool negation_holds(int16_t condition) const;

 private:

  bool check_from(int16_t rule, const History& history, const std::vector<int16_t>& conditions,
                  size_t index);
  bool ask(const History& history, int16_t rule, int16_t condition, const std::string& text);

  KnowledgeBase& knowledge_base_;
  Consultant& consultant_;
  std::unordered_set<std::string> failed_categories_;
  size_t answers_ = 0;  // given in this consultation so far
};

}  // namespace varlenex
