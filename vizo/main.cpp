#include "platform/program_options.h"
#include "platform/terminal_main.h"
#include "vizo/vizo.h"

namespace {

constexpr char kHelp[] = R"(Usage: vizo [-h | --help | --version]

vizo (installed also as VIZO.EXE) is the viewer of permap's export. permap
starts it after writing the objects and variables the user chose to
zzzzzzzz.dpm. vizo shows them as a table and as a profile chart (each
object a letter at its level on every variable, each variable scaled from
its lowest to its highest value), offers to save them as a CSV file, and
hands back to MAIN.EXE, the package menu.

Keys:
  Up, Down, Left, Right, PgUp, PgDn, Home, End   move in the view
  F2            go to a line               F3   search
  F10, Esc      leave the view
  Right, Enter  switch and take the YES/NO answer
  Ctrl-C        end at once (exit status 130)

Files, in the current directory:
  reads   zzzzzzzz.dpm
  writes  the CSV file named (EXPORT.CSV unless another name is typed),
          after asking when a file of that name is there already

Environment:
  NO_COLOR      a monochrome screen

Exit status: MAIN.EXE replaces vizo; 127 when it cannot be found; 130
after Ctrl-C; 2 without a terminal.
)";

}  // namespace

int main(int argc, char** argv) {
  if (auto status = platform::answer_standard_options(argc, argv, "vizo", kHelp)) return *status;
  return platform::run_in_terminal("vizo", vizo::run);
}
