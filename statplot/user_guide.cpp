#include "statplot/user_guide.h"

#include "toolkit/key_help.h"

namespace statplot {

namespace {

constexpr char kIntroduction[] = R"(Usage: statplot [-h | --help | --version]

statplot reports on one or two fields of a data set (NAME.HDG, NAME.DAT,
NAME.ELS). The package menu (varlen, also installed as MAIN.EXE) starts it
after writing the hand-over file PASALONG.FNM; statplot starts MAIN.EXE in
its place when it ends.

What it does, chosen by the title in PASALONG.FNM:
  SCATTERPLOT       two fields: ranges, a 32 x 60 scatterplot, means,
                    standard deviations, correlation and regression line
  any other title   one field: histogram of 31 sigma classes with its
                    statistics and quartiles, box-and-whisker plot and
                    stem-and-leaf plot
Every report goes first to the screen, then to the route.
)";

constexpr char kFiles[] = R"(Files, in the current directory:
  reads   PASALONG.FNM: five lines (unused, data set name, statistics file
          name, title, route); NAME.HDG, NAME.DAT, NAME.ELS
  writes  the route: reports are appended to the file named in line five,
          or go to the printer when it is LPT1:
)";

constexpr char kExitStatus[] =
    R"(Exit status: MAIN.EXE replaces statplot; 127 when it cannot be found; 130
after Ctrl-C; 2 without a terminal.
)";

}  // namespace

const platform::ProgramGuide& user_guide() {
  namespace variables = platform::variables;
  static const platform::ProgramGuide guide{
      "statplot",
      kIntroduction,
      platform::joined({
          toolkit::pick_list_keys("field list", false),
          toolkit::input_field_keys("range value"),
          toolkit::yes_no_keys(),
          {
              {"prompts", "any key", "go on: the return to MAIN"},
              {"anywhere", "F1", "leave the run for the return-to-MAIN prompt"},
              platform::kCtrlCKey,
          },
      }),
      kFiles,
      {variables::kLpt1, variables::kNoColor, variables::kEscDelay, variables::kTermLang},
      kExitStatus,
  };
  return guide;
}

}  // namespace statplot
