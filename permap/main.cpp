#include "permap/permap.h"
#include "platform/program_options.h"
#include "platform/terminal_main.h"

namespace {

constexpr char kHelp[] = R"(Usage: permap [-h | --help | --version]

permap draws labelled perceptual maps of a data matrix: objects rated on
variables. The package menu (varlen, also installed as MAIN.EXE) starts it
after writing the hand-over file PASALONG.FNM; permap hands back to MAIN.EXE
when it ends, or to VIZO.EXE after an export.

What it does, chosen by the map title in PASALONG.FNM:
  LABELED 2-D MAP   pick two variables; a map to rotate, zoom, undo, print
  LABELED 3-D MAP   pick three variables and up to ten objects; a table of
                    coordinates and an oblique three-dimensional map
  any other title   pick up to nine variables and ten objects; they are
                    written to zzzzzzzz.dpm and VIZO.EXE starts

Keys:
  Up, Down      move in a pick list        Enter   keep the item
  End           leave the pick list        Up      drop the item again
  Left, Right   move in the map menu and in a YES/NO answer
  Enter         take the highlighted choice
  F1            the help page of the current stage
  Ctrl-C        end at once (exit status 130)

Files, in the current directory:
  reads   PASALONG.FNM: five lines (unused, data set name, map title,
          unused, route); NAME.DPM, the data matrix
          2ddoc.asc, 3ddoc.asc, hires.asc: the help pages, from here or
          else from the package's folder (<prefix>/share/varlen)
  writes  the route: reports are appended to the file named in line five,
          or go to the printer when it is LPT1:; zzzzzzzz.dpm on export

Environment:
  VARLEN_LPT1   a file that printer (LPT1:) output is appended to instead
                of going to lp or lpr
  VARLEN_DISPLAY    ega, hercules, cga or none: the high-resolution modes
                    that work, whatever the terminal says
  VARLEN_SAVE_MAPS  a folder that gets every high-resolution map as PNG
  VARLEN_SHARE  the package's folder instead of <prefix>/share/varlen
  NO_COLOR      a monochrome screen

Exit status: the program named by the hand-off replaces permap; 127 when
it cannot be found; 130 after Ctrl-C; 2 without a terminal.
)";

}  // namespace

int main(int argc, char** argv) {
  // The test asks whether a status is present, not whether it is nonzero, so an answered option
  // that yields 0 also ends the program here, before any terminal work begins.
  if (auto status = platform::answer_standard_options(argc, argv, "permap", kHelp)) return *status;
  return platform::run_in_terminal("permap", permap::run);
}
