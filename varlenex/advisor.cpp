/*
 * Runs the program from start-up to exit status. One Windows and one KnowledgeBase live for the
 * whole run and are handed to each action, so a consultation works on what an earlier load put in.
 * Errors end at different depths: a platform::Failure ends just the action and brings back the
 * menu, while EndProgram, FatalError and std::bad_alloc pass through carry_out and the loop to
 * run, which turns them into the exit status.
 */
#include "varlenex/advisor.h"

#include <new>
#include <string>

#include "platform/failure.h"
#include "varlenex/advisor_windows.h"
#include "varlenex/browser.h"
#include "varlenex/consultation.h"
#include "varlenex/knowledge_base.h"
#include "varlenex/menu.h"
#include "varlenex/windows.h"

namespace varlenex {

namespace {

// Carries out choices 1 to 5. Each succeeds or fails without a message;
// the main menu comes back either way.
void carry_out(int choice, Windows& windows, KnowledgeBase& knowledge_base) {
  try {
    switch (choice) {
      case main_choice::kLoad: load_knowledge_base(knowledge_base, windows); break;
      case main_choice::kConsult: run_consultation(windows, knowledge_base); break;
      case main_choice::kHelp: browse_help(windows); break;
      case main_choice::kDocuments: browse_documents(windows); break;
      case main_choice::kSamples: browse_samples(windows); break;
      default: break;
    }
  } catch (const platform::Failure&) {
    // A file or device that failed on the way: the action just ends.
  }
}

// True when the user confirms with a lower-case y.
bool confirm_exit(Windows& windows) {
  windows.clear_window();
  windows.write_text(kExitPrompt);
  // Any key other than kConfirmKey counts as no and leads back to the menu.
  return read_and_echo_key(windows) == kConfirmKey;
}

}  // namespace

void make_start_windows(Windows& windows) {
  for (const WindowLayout& w : kStartWindows) {
    windows.make_window(w.number, w.screen_attribute, w.frame_attribute, w.title, w.row, w.column,
                        w.height, w.width);
  }
}

void advisor_main_loop(Windows& windows, KnowledgeBase& knowledge_base) {
  for (;;) {
    // Rewritten on each round, because an explanation during a consultation leaves its own text on
    // the status line.
    windows.select_window(window_number::kStatusLine);
    windows.clear_window();
    windows.write_text(kMainMenuStatus);
    // The actions write to the active window without selecting one first, so the main window must
    // be active before carry_out.
    windows.select_window(window_number::kMain);
    const int choice =
        menu(windows, kMainMenuPosition.row, kMainMenuPosition.column, kMainMenuItems);
    if (choice == menu_result::kEscape) return;
    if (choice == main_choice::kExit) {
      if (confirm_exit(windows)) {
        windows.remove_window();
        return;
      }
      continue;
    }
    carry_out(choice, windows, knowledge_base);
  }
}

int run(platform::Platform& platform) {
  Windows windows(platform);
  KnowledgeBase knowledge_base;
  try {
    make_start_windows(windows);
    // EndProgram needs no handling beyond being caught: control falls through to the return of 0.
    advisor_main_loop(windows, knowledge_base);
  } catch (const EndProgram&) {
  } catch (const FatalError& error) {
    report_fatal_error(platform, error);
    return 1;
  } catch (const std::bad_alloc&) {
    report_fatal_error(platform, {fatal::kOutOfMemory, "Out of memory"});
    return 1;
  }
  return 0;
}

}  // namespace varlenex
