#pragma once
// The advisor's work on the knowledge base, on the screen: the load with its
// confirmation, and a consultation with its welcome, questions, answer
// menu, explanations and recommendation steps.
#include <string>

#include "varlenex/engine.h"
#include "varlenex/knowledge_base.h"

namespace varlenex {

class Windows;

// Esc in the answer menu ends the whole program at once.
struct EndProgram {};

// The main menu's LOAD: read_knowledge_base, and on success the
// confirmation in the active window.
bool load_knowledge_base(KnowledgeBase& knowledge_base, Windows& windows);

// The main menu's CONSULT, in the main window (the active window).
void run_consultation(Windows& windows, KnowledgeBase& knowledge_base);

// Asks in the main window and writes the answer after the question.
class ScreenConsultant : public Consultant {
 public:
  explicit ScreenConsultant(Windows& windows, KnowledgeBase& knowledge_base)
      : windows_(windows), knowledge_base_(knowledge_base) {}
  bool ask_question(const History& history, int16_t rule, int16_t condition,
                    const std::string& text) override;
  void recommend(const std::string& category) override;
  void check_point() override;

 private:
  Windows& windows_;
  KnowledgeBase& knowledge_base_;
};

inline const std::string kWelcomeFirst =
    "        Welcome to a VARLENEX CONSULTATION to help you select a             ";
inline const std::string kWelcomeSecond =
    "   Varlen-Stat procedure. Use menu at right to answer each question. -> ";
inline const std::string kSorryText = "Sorry, can't recognize these specs. Try again.";
inline const std::string kLoadConfirmation =
    " Knowledge Base [VARLEN.DBA] is now in memory.             ";
inline const std::string kGlossaryFile = "AA-TERMS.ASC";
inline const std::string kExplanationStatus = "   Use Arrow Keys To Select Option  ";

}  // namespace varlenex
