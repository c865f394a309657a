// varlenex: the package's expert advisor, on the real terminal.
#include <cstdio>

#include "platform/package.h"
#include "platform/program_options.h"
#include "platform/terminal_main.h"
#include "varlenex/advisor.h"
#include "varlenex/knowledge_base.h"

namespace {

constexpr char kHelp[] = R"(Usage: varlenex [-h | --help | --version]

varlenex is the package's expert advisor: it asks yes/no questions down the
rules of its knowledge base to the procedure to run, says why it asks, and
shows the package's help, documents and sample outputs.

Keys:
  Up, Down, Left, Right   move in the menu, the viewer and the file chooser
  Enter         take the highlighted choice or file
  PgUp, PgDn, Home, End   move in the viewer
  F2            go to a line (viewer)      F3   search (viewer)
  Shift-F10     resize the window
  F10, Esc      leave the viewer; Esc leaves the program from the main menu
  Ctrl-C        end at once (exit status 130)

Files: VARLEN.DBA (the knowledge base), AA-HELP.ASC, AA-INDEX.ASC,
AA-TERMS.ASC and the *.ASC and *.OTP documents, all read, none written.
They are taken from the current directory when it holds VARLEN.DBA,
otherwise from the package's installed folder (<prefix>/share/varlen, or
the folder VARLEN_SHARE names).

Environment:
  VARLEN_SHARE  the package's folder instead of <prefix>/share/varlen
  NO_COLOR      a monochrome screen

Exit status: 0 at the end; 1 when no VARLEN.DBA is found; 130 after
Ctrl-C; 2 without a terminal.
)";

}  // namespace

int main(int argc, char** argv) {
  // Comes before the folder search, so a status returned here ends the program even where no
  // VARLEN.DBA exists.
  if (auto status = platform::answer_standard_options(argc, argv, "varlenex", kHelp))
    return *status;
  // read_knowledge_base opens VARLEN.DBA by its bare name, so the folder has to be settled before
  // run starts.
  if (!platform::enter_folder_with_package_file(varlenex::kKnowledgeBaseFile)) {
    // Written before run_in_terminal is entered, so the message goes out as an ordinary line on
    // stderr.
    std::fprintf(stderr, "varlenex: no %s in %s or in %s\n", varlenex::kKnowledgeBaseFile.c_str(),
                 platform::current_directory().c_str(),
                 platform::package_share_directory().c_str());
    return 1;
  }
  // Its result becomes the program's exit status.
  return platform::run_in_terminal("varlenex", varlenex::run);
}
