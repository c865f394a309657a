#pragma once
// What a user reads about a program, written once: each program's guide
// (its keys and the environment variables it reads, with what they do)
// gives its --help, and the KEYS and ENVIRONMENT sections of its man page
// and the README's key and environment tables are made from the same
// guide (docs/tests/user_docs_test.cpp checks them and rewrites them).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One row of a program's keys: where they work ("anywhere" for the whole
// program), the keys, what they do there.
struct KeyHelp {
  std::string_view where;
  std::string_view keys;
  std::string_view does;
};

// An environment variable a program reads, and what it does.
struct VariableHelp {
  std::string_view name;
  std::string_view does;
};

// Ctrl-C, which the terminal console takes in every program.
inline constexpr KeyHelp kCtrlCKey{"anywhere", "Ctrl-C",
                                   "end at once (exit status 130), the terminal as it was"};

// The package's variables, each said once for every program that reads it.
namespace variables {
inline constexpr VariableHelp kLpt1{
    "VARLEN_LPT1",
    "a file that printer (LPT1:) output is appended to instead of going to lp or lpr"};
inline constexpr VariableHelp kSaveMaps{
    "VARLEN_SAVE_MAPS",
    "a folder where permap saves every high-resolution map as permap-NNN.png and its drawing as "
    "permap-NNN.svg; the menu counts the new ones after a run"};
inline constexpr VariableHelp kDisplay{
    "VARLEN_DISPLAY",
    "ega, hercules, cga or none: which high-resolution mode works, whatever the terminal says"};
inline constexpr VariableHelp kShare{
    "VARLEN_SHARE",
    "the package's folder (help pages, the advisor's files, samples) instead of "
    "<prefix>/share/varlen"};
inline constexpr VariableHelp kNoColor{"NO_COLOR",
                                       "a monochrome screen (reverse video still shows)"};
inline constexpr VariableHelp kEscDelay{
    "ESCDELAY",
    "milliseconds to wait for the rest of a key that starts with Esc (default 100, enough for a "
    "slow remote link); a lone Esc counts once they have passed"};
inline constexpr VariableHelp kTermLang{
    "TERM, LANG",
    "the terminal, and a UTF-8 locale for the box-drawing characters; only the character set is "
    "taken from the locale, so numbers in every file and on every screen keep the point (6.1)"};
}  // namespace variables

// A program's --help in three pieces of prose around the two tables.
struct ProgramGuide {
  std::string_view program;       // "permap"
  std::string_view introduction;  // the usage line and what the program does
  std::vector<KeyHelp> keys;      // grouped by `where`, in the order shown
  std::string_view files;         // what stands between the keys and the environment
  std::vector<VariableHelp> environment;
  std::string_view exit_status;  // the last paragraph
};

// The rows of `lists`, one list after another: a guide's keys made of the
// rows of the widgets it uses and its own.
std::vector<KeyHelp> joined(std::initializer_list<std::vector<KeyHelp>> lists);

// The --help text: the introduction, "Keys:" and the keys under the
// heading of where they work, the files, "Environment:" and the
// variables, the exit status. The meanings are wrapped into lines of at
// most 78 characters.
std::string help_text(const ProgramGuide& guide);

// A `where` as the heading of its keys: "pick list" is "Pick list".
std::string heading(std::string_view where);

// `text` in lines of at most `width` characters, broken at blanks; the
// first line after `first`, the others after `rest` (a word longer than a
// line stands alone).
std::string wrapped(std::string_view text, std::string_view first, std::string_view rest,
                    size_t width);

}  // namespace platform
