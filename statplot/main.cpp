#include "platform/program_options.h"
#include "platform/terminal_main.h"
#include "statplot/statplot.h"

namespace {

constexpr char kHelp[] = R"(Usage: statplot [-h | --help | --version]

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

Keys:
  Down, Up      move in the field list      Enter, End   take the field
  Enter         end a typed range value
  Right         switch a YES/NO answer
  F1            leave the run for the return-to-MAIN prompt
  Ctrl-C        end at once (exit status 130)

Files, in the current directory:
  reads   PASALONG.FNM: five lines (unused, data set name, statistics file
          name, title, route); NAME.HDG, NAME.DAT, NAME.ELS
  writes  the route: reports are appended to the file named in line five,
          or go to the printer when it is LPT1:

Environment:
  VARLEN_LPT1   a file that printer (LPT1:) output is appended to instead
                of going to lp or lpr
  NO_COLOR      a monochrome screen

Exit status: MAIN.EXE replaces statplot; 127 when it cannot be found; 130
after Ctrl-C; 2 without a terminal.
)";

}  // namespace

int main(int argc, char** argv) {
  // The status is set only when an option was answered. This comes before the terminal is set up,
  // so the help does not depend on one.
  if (auto status = platform::answer_standard_options(argc, argv, "statplot", kHelp))
    return *status;
  // run is passed as a function; the wrapper supplies its platform argument.
  return platform::run_in_terminal("statplot", statplot::run);
}
