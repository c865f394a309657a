#include "vizo/user_guide.h"

#include "textview/viewer_key_help.h"
#include "toolkit/key_help.h"

namespace vizo {

namespace {

constexpr char kIntroduction[] = R"(Usage: vizo [-h | --help | --version]

vizo (installed also as VIZO.EXE) is the viewer of permap's export. permap
starts it after writing the objects and variables the user chose to
zzzzzzzz.dpm. vizo shows them as a table and as a profile chart (each
object a letter at its level on every variable, each variable scaled from
its lowest to its highest value), offers to save them as a CSV file, and
hands back to MAIN.EXE, the package menu.
)";

constexpr char kFiles[] = R"(Files, in the current directory:
  reads   zzzzzzzz.dpm
  writes  the CSV file named (EXPORT.CSV unless another name is typed),
          after asking when a file of that name is there already
)";

constexpr char kExitStatus[] =
    R"(Exit status: MAIN.EXE replaces vizo; 127 when it cannot be found; 130
after Ctrl-C; 2 without a terminal.
)";

}  // namespace

const platform::ProgramGuide& user_guide() {
  namespace variables = platform::variables;
  static const platform::ProgramGuide guide{
      "vizo",
      kIntroduction,
      platform::joined({
          textview::screen_viewer_keys("view"),
          toolkit::yes_no_keys(),
          toolkit::input_field_keys("CSV file name"),
          {
              {"view, questions", "F1", "this help"},
              {"prompts", "any key", "go on: the return to MAIN"},
              platform::kCtrlCKey,
          },
      }),
      kFiles,
      {variables::kNoColor, variables::kEscDelay, variables::kTermLang},
      kExitStatus,
  };
  return guide;
}

}  // namespace vizo
