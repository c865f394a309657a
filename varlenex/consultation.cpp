#include "varlenex/consultation.h"

#include "varlenex/advisor_windows.h"
#include "varlenex/browser.h"
#include "varlenex/explanation.h"
#include "varlenex/menu.h"
#include "varlenex/windows.h"

namespace varlenex {

void run_consultation(Windows& windows, KnowledgeBase& knowledge_base) {
  knowledge_base.clear_answers();
  windows.clear_window();
  windows.write_text("\n" + welcome_first + "\n" + welcome_second + "\n" + std::string(78, '-') +
                     "\n\n");
  ScreenConsultant consultant(windows, knowledge_base);
  Engine engine(knowledge_base, consultant);
  if (engine.descend({}, root_category)) return;
  windows.write_text("\n" + sorry_text + "\n");
  load_knowledge_base(knowledge_base, windows);
}

bool ScreenConsultant::ask_question(const History& history, int16_t rule, int16_t /*condition*/,
                                    const std::string& text) {
  windows_.write_text("Is it true that " + text + "? ");
  int choice =
      menu(windows_, answer_menu_position.row, answer_menu_position.column, answer_menu_items);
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
  if (read_and_echo_key(windows_) != 'y') {
    windows_.write_text("\n       Try another Consultation!");
    load_knowledge_base(knowledge_base_, windows_);
    return;
  }
  windows_.write_text("\n       Glad to be of help!\n");
  windows_.write_text("\nWant to look up summary of " + category + " ? (enter y or n) ");
  if (read_and_echo_key(windows_) == 'y') {
    windows_.write_text(
        "\n\n     When NEW screen appears, press F3 and type CAPITALIZED "
        "\n          KEY WORD or WORDS from recommended procedure."
        "\n           Then press F3 again. NOW press ANY key!!\n");
    windows_.read_key_character();
    if (show_document(windows_, index_file)) return;
  }
  windows_.write_text("\n    That's OK. Try another Consultation!\n");
}

}  // namespace varlenex
