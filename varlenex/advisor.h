#pragma once
// The advisor's top level: its windows, the main menu loop and the end of
// the program.
#include "platform/platform.h"

namespace varlenex {

class KnowledgeBase;
class Windows;

// The whole program on `platform`. Returns the exit status: 0 after Esc or
// a confirmed exit, 1 after a fatal error was reported.
int run(platform::Platform& platform);

// The start-up windows, in their order.
void make_start_windows(Windows& windows);

// Returns when the program is to end; Esc in a question's answer menu ends
// it by throwing EndProgram.
void advisor_main_loop(Windows& windows, KnowledgeBase& knowledge_base);

inline constexpr const char* kExitPrompt = "Are you sure? (y or n) ";

}  // namespace varlenex
