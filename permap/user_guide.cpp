#include "permap/user_guide.h"

#include "toolkit/key_help.h"

namespace permap {

namespace {

constexpr char kIntroduction[] = R"(Usage: permap [-h | --help | --version]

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
)";

constexpr char kFiles[] = R"(Files, in the current directory:
  reads   PASALONG.FNM: five lines (unused, data set name, map title,
          unused, route); NAME.DPM, the data matrix
          2ddoc.asc, 3ddoc.asc, hires.asc: the help pages, from here or
          else from the package's folder (<prefix>/share/varlen)
  writes  the route: reports are appended to the file named in line five,
          or go to the printer when it is LPT1:; zzzzzzzz.dpm on export
)";

constexpr char kExitStatus[] =
    R"(Exit status: the program named by the hand-off replaces permap; 127 when
it cannot be found; 130 after Ctrl-C; 2 without a terminal.
)";

}  // namespace

const platform::ProgramGuide& user_guide() {
  namespace variables = platform::variables;
  static const platform::ProgramGuide guide{
      "permap",
      kIntroduction,
      platform::joined({
          toolkit::pick_list_keys("pick list", true),
          {
              {"map menu", "Left, Right", "move to the choice before, after (round the ends)"},
              {"map menu", "Enter", "take the highlighted choice"},
          },
          toolkit::input_field_keys("angle or zoom factor"),
          toolkit::yes_no_keys(),
          {
              {"prompts", "any key", "go on: the next help page, the return to MAIN"},
              {"anywhere", "F1", "the help page of the current stage; the stage then starts again"},
              platform::kCtrlCKey,
          },
      }),
      kFiles,
      {variables::kLpt1, variables::kDisplay, variables::kSaveMaps, variables::kShare,
       variables::kNoColor, variables::kEscDelay, variables::kTermLang},
      kExitStatus,
  };
  return guide;
}

}  // namespace permap
