#include "menu/user_guide.h"

#include "textview/viewer_key_help.h"
#include "toolkit/key_help.h"

namespace menu {

namespace {

constexpr char kIntroduction[] = R"(Usage: varlen [FOLDER]
       varlen import --matrix FILE.csv NAME [--title TEXT] [DIALECT] [--force]
       varlen import --dataset FILE.csv NAME [DIALECT] [--force]
       varlen export-csv NAME.DPM [OUT.csv] [--force]
       varlen batch JOB NAME [OPTIONS] | advise --answers yes,no,...
       varlen -h | --help | --version
  DIALECT: --delimiter comma|semicolon|tab  --decimal point|comma

varlen is the menu of the Varlen-Stat package (installed also as MAIN.EXE,
the name the programs hand back to). Full screen, in the current folder or
in FOLDER, it lists the data sets there (NAME.DPM matrices for permap;
NAME.HDG with NAME.DAT and NAME.ELS for statplot), the jobs (2-D map, 3-D
map, export for VIZO; one-field report, scatterplot; the advisor) and the
route (a report file, REPORT.TXT unless changed, or LPT1: for the printer).
It writes PASALONG.FNM and starts the program in its place; when the
program hands back, the menu says what the run left and can show the
report file.
varlen batch runs a job without the full screen and without a terminal, for
scripts: 2d-map, 3d-map, export, one-field, scatter on a data set with the
choices as options, or a consultation of the advisor with its answers. The
report is the one the full-screen run appends to its route for the same
choices, byte for byte, on standard output or appended to --route FILE;
varlen batch --help lists the jobs and options.
)";

constexpr char kFiles[] =
    R"(import --matrix makes NAME.DPM from a CSV file whose first row names the
variables (its first cell is not used) and whose other rows are an object
name and its values: at most 50 objects and 20 variables, every value a
number (a missing value is refused with its row and column). The title is
the CSV file's name unless --title gives one; names may hold commas, not
double quotes, line ends or the byte 26.
import --dataset makes NAME.HDG, NAME.DAT and NAME.ELS from a CSV file
whose first row names the fields; empty cells and NA, N/A, NaN, ".", "-",
"?" are missing, other text is kept as text that statplot skips. It ends
with one line for each field with missing or text cells, such as
FLOW: 3 numbers, 1 missing (row 5), and refuses a field most of whose
cells read as numbers only in another dialect, or whose values or
statistics are beyond the single-precision range.
Cells may be separated by commas, semicolons or tabs (the first line's
most frequent one unless --delimiter says) and may be quoted; numbers have
a decimal point, or a decimal comma in a semicolon file unless --decimal
says. Numbers are read and written in this form whatever the locale.
export-csv writes a matrix (zzzzzzzz.dpm, the export, included) as CSV.
No command writes over its input, and none replaces a file that is there
already unless --force is given. In the menu, IMPORT A CSV FILE asks for
the file, the kind (its CELLS line gives the delimiter and decimal mark)
and the name, and asks YES or NO before it replaces a matrix or data set.

Files, in the menu's folder:
  reads   *.DPM, *.HDG (with .DAT, .ELS), the route file
  writes  PASALONG.FNM for each job but the advisor (five lines, CR LF: the
          job's program, the data set, the map title or statistics file,
          the title, the route);
          NAME.DPM, NAME.HDG/.DAT/.ELS on import
)";

constexpr char kExitStatus[] =
    R"(Exit status: 0 when the menu is quit or a command succeeded; 1 with a
one-line reason on standard error when a command is refused or a batch run
failed (the error screen's code, words and cause); 2 for bad usage or
without a terminal; 3 when varlen batch advise has no answer for a
question; 127 when a job's program cannot be found; 130 after Ctrl-C.
)";

}  // namespace

const platform::ProgramGuide& user_guide() {
  namespace variables = platform::variables;
  static const platform::ProgramGuide guide{
      "varlen",
      kIntroduction,
      platform::joined({
          {
              {"lists", "Up, Down", "move"},
              {"lists", "Home, End", "the first, the last item"},
              {"lists", "PgUp, PgDn", "ten items up, down"},
              {"lists", "Enter", "choose"},
              {"lists", "Esc", "go back; at the top, ask before quitting (Enter or Y quits)"},
              {"lists", "F10", "quit"},
              {"lists", "F1", "this help, in the viewer"},
              {"typed names", "any character",
               "type it; an offered name goes at the first character typed"},
              {"typed names", "Left, Right, Home, End", "move in the name (an offered name is kept)"},
              {"typed names", "Backspace, Del", "rub out a character"},
              {"typed names", "Enter", "take what is typed"},
              {"typed names", "Esc", "give up"},
          },
          toolkit::yes_no_keys(),
          textview::screen_viewer_keys("report viewer, help"),
          {{"report viewer", "(opening)", "it opens at the report of the last run"}},
          {
              platform::kCtrlCKey,
          },
      }),
      kFiles,
      {variables::kLpt1, variables::kSaveMaps, variables::kShare, variables::kNoColor,
       variables::kEscDelay, variables::kTermLang},
      kExitStatus,
  };
  return guide;
}

}  // namespace menu
