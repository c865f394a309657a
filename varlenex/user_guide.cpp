#include "varlenex/user_guide.h"

#include "textview/viewer_key_help.h"

namespace varlenex {

namespace {

constexpr char kIntroduction[] = R"(Usage: varlenex [-h | --help | --version]

varlenex is the package's expert advisor: it asks yes/no questions down the
rules of its knowledge base to the procedure to run, says why it asks, and
shows the package's help, documents and sample outputs.
)";

constexpr char kFiles[] = R"(Files: VARLEN.DBA (the knowledge base), AA-HELP.ASC, AA-INDEX.ASC,
AA-TERMS.ASC and the *.ASC and *.OTP documents, all read, none written.
They are taken from the current directory when it holds VARLEN.DBA,
otherwise from the package's installed folder (<prefix>/share/varlen, or
the folder VARLEN_SHARE names).
)";

constexpr char kExitStatus[] =
    R"(Exit status: 0 at the end; 1 when no VARLEN.DBA is found or after a FATAL
ERROR; 130 after Ctrl-C; 2 without a terminal.
)";

}  // namespace

const platform::ProgramGuide& user_guide() {
  namespace variables = platform::variables;
  static const platform::ProgramGuide guide{
      "varlenex",
      kIntroduction,
      platform::joined({
          {
              {"menus", "Up, Down", "move (Left and Right do nothing)"},
              {"menus", "Enter, F10", "take the highlighted choice"},
              {"menus", "Esc",
               "end the program, in the main menu and in a question's yes/no/why menu"},
              {"(y or n) questions", "y",
               "yes (the exit question ends the program); any other key, Y too, is no"},
              {"file chooser", "arrows, Home, End, PgUp, PgDn", "move"},
              {"file chooser", "Enter", "take the highlighted file"},
              {"file chooser", "Esc", "give up"},
              {"file chooser", "Shift-F10", "resize the window"},
          },
          textview::moving_keys("document viewer"),
          textview::go_and_find_keys("document viewer"),
          {
              {"document viewer", "Shift-F10", "resize the window"},
              {"document viewer", "F10, Esc", "leave the document"},
              {"resizing", "arrows", "grow and shrink the window from its top left corner"},
              {"resizing", "Shift-F10, Enter, Esc", "done"},
              {"prompts", "any key", "go on at \"NOW press ANY key!!\""},
              {"FATAL ERROR", "Space", "end the program"},
              platform::kCtrlCKey,
          },
      }),
      kFiles,
      {variables::kShare, variables::kNoColor, variables::kEscDelay, variables::kTermLang},
      kExitStatus,
  };
  return guide;
}

}  // namespace varlenex
