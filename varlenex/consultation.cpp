/*
 * Carries a consultation between the engine and the screen. run_consultation starts the engine at
 * the root category, and the engine calls back into ScreenConsultant to put questions and give its
 * recommendation. Text goes to the active window, so the main window must be active when a
 * consultation starts and again after an explanation. Answers belong to one consultation and are
 * cleared before the next.
 */
#include "varlenex/consultation.h"

#include "varlenex/advisor_windows.h"
#include "varlenex/browser.h"
#include "varlenex/explanation.h"
#include "varlenex/menu.h"
#include "varlenex/windows.h"

namespace varlenex {

namespace {

// Why the question is asked: the explanation in the WHY window, the glossary
// in the WHAT window, then the answer menu again; gives that menu's choice.
int explain(Windows& windows, const KnowledgeBase& knowledge_base, int16_t rule,
            const History& history) {
  windows.select_window(window_number::kWhy);
  // Each view_text blocks until the user leaves it with F10 or Esc, so the glossary follows once
  // the explanation is closed.
  view_text(windows, why_text(knowledge_base, rule, history));

  windows.select_window(window_number::kWhat);
  const std::optional<std::string> glossary = read_file_text(kGlossaryFile);
  // A missing glossary is reported inside the window, and the user still gets back to the
  // question.
  view_text(windows, glossary ? *glossary : kGlossaryFile + " cannot be read.");

  windows.select_window(window_number::kStatusLine);
  windows.clear_window();
  windows.write_text(kExplanationStatus);

  // The question stands in the main window, and the answer is echoed after it.
  windows.select_window(window_number::kMain);
  return menu(windows, kAnswerMenuPosition.row, kAnswerMenuPosition.column, kAnswerMenuItems);
}

}  // namespace

bool load_knowledge_base(KnowledgeBase& knowledge_base, Windows& windows) {
  if (!read_knowledge_base(knowledge_base)) return false;
  windows.write_text("\n" + kLoadConfirmation + "\n\n");
  return true;
}

void run_consultation(Windows& windows, KnowledgeBase& knowledge_base) {
  // Without this, answers from an earlier consultation would still be in the knowledge base when
  // the engine starts.
  knowledge_base.clear_answers();
  windows.clear_window();
  windows.write_text("\n" + kWelcomeFirst + "\n" + kWelcomeSecond + "\n" + std::string(78, '-') +
                     "\n\n");
  ScreenConsultant consultant(windows, knowledge_base);
  Engine engine(knowledge_base, consultant);
  // False means that no recommendation was reached; the user is then offered another knowledge
  // base.
  if (engine.descend({}, kRootCategory)) return;
  windows.write_text("\n" + kSorryText + "\n");
  load_knowledge_base(knowledge_base, windows);
}

bool ScreenConsultant::ask_question(const History& history, int16_t rule, int16_t /*condition*/,
                                    const std::string& text) {
  windows_.write_text("Is it true that " + text + "? ");
  int choice =
      menu(windows_, kAnswerMenuPosition.row, kAnswerMenuPosition.column, kAnswerMenuItems);
  // "why" replaces choice with the answer from the menu shown after the explanation, so it can be
  // asked repeatedly before yes or no ends the loop.
  for (;;) {
    switch (choice) {
      case answer_choice::kYes:
        windows_.select_window(window_number::kMain);
        windows_.write_text("yes\n");
        return true;
      case answer_choice::kNo:
        windows_.select_window(window_number::kMain);
        windows_.write_text("no\n");
        return false;
      case answer_choice::kWhy: choice = explain(windows_, knowledge_base_, rule, history); break;
      // Esc arrives here. The exception unwinds through the engine and the main loop to run, so
      // the program ends with status 0.
      default: throw EndProgram{};
    }
  }
}

void ScreenConsultant::check_point() {
  windows_.platform().check_point();
}

void ScreenConsultant::recommend(const std::string& category) {
  windows_.write_text("\nI think you may want to run: " + category + "\n\n");
  windows_.write_text("Was this helpful ? (enter y or n) ");
  if (read_and_echo_key(windows_) != kConfirmKey) {
    windows_.write_text("\n       Try another Consultation!");
    load_knowledge_base(knowledge_base_, windows_);
    return;
  }
  windows_.write_text("\n       Glad to be of help!\n");
  windows_.write_text("\nWant to look up summary of " + category + " ? (enter y or n) ");
  if (read_and_echo_key(windows_) == kConfirmKey) {
    windows_.write_text(
        "\n\n     When NEW screen appears, press F3 and type CAPITALIZED "
        "\n          KEY WORD or WORDS from recommended procedure."
        "\n           Then press F3 again. NOW press ANY key!!\n");
    // Holds the instructions on the screen until a key is pressed, since the index is then shown
    // in the same window.
    windows_.wait_key();
    // A declined offer and an index that cannot be read both go on to the closing message.
    if (show_document(windows_, kIndexFile)) return;
  }
  windows_.write_text("\n    That's OK. Try another Consultation!\n");
}

}  // namespace varlenex
