#pragma once
// The help key of permap: F1 shows the document of the current stage page
// by page, and the run then repeats that stage from its restart point. The
// choice of document and the cutting into pages are pure; showing takes the
// session.
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "permap/run_state.h"
#include "toolkit/program_shell.h"

namespace permap {

inline constexpr int kHelpPageLines = 21;
inline constexpr const char* kContinuePrompt = "*** Press ANY key to continue! ***";
inline constexpr const char* kEndOfFilePrompt = "*** END OF FILE. Press ANY key to RETURN. ***";

// "hires.asc" in the high-resolution stage (its screens or a picture),
// otherwise "3ddoc.asc" for the three-dimensional map title and "2ddoc.asc"
// for any other title.
std::string help_document_name(toolkit::HelpContext help_context, const std::string& map_title);

// The lines of a document: each ends at a carriage return with or without
// a line feed (a lone line feed ends one too); a last line without an end
// still counts, and nothing follows the last line end.
std::vector<std::string> document_lines(std::string_view text);

// One screen of a document: up to 21 lines, then the continue prompt, or,
// on the last screen, the end-of-file prompt. A document of exactly 21
// lines has a last screen with no lines.
struct HelpPage {
  std::vector<std::string> lines;
  bool last = false;
};
std::vector<HelpPage> help_pages(const std::vector<std::string>& lines);

// The text of a help document: from the current directory, else from the
// package's installed folder (<bin>/../share/varlen). Fails with 53, naming
// both places, when neither has it.
std::string read_help_document(const std::string& name,
                               std::source_location where = std::source_location::current());

// Leaves any graphics mode, shows the document of the current help context
// and waits on each page; F1 counts as an ordinary key on those pages. The
// F1 trap is armed again when it returns. The caller restarts the stage.
// Before the high-resolution stage the pages are in the look's help page
// colours and end in the normal colours; in it they keep the colours the
// switch to text mode leaves.
void show_help(toolkit::ProgramShell& shell, const RunState& state);

}  // namespace permap
