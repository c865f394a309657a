#pragma once
// How a run ended, told by the program that hands back to the menu (MAIN)
// through the environment, as the menu keeps what it knew before the run
// (VARLEN_MENU_RUN): the menu says a failed run failed.
#include <optional>
#include <string>

namespace toolkit {

// A run that ended on a failure: its error code (0 when it has none), the
// words the program showed ("COMPUTATION ERROR!!  11") and the cause line
// ("division by zero").
struct RunEnd {
  int code = 0;
  std::string words;
  std::string cause;
  bool operator==(const RunEnd&) const = default;
};

inline constexpr const char* kRunEndVariable = "VARLEN_RUN_END";

// One line: the code, the words and the cause, separated by tabs (a tab or
// a line end inside a text becomes a blank).
std::string encode_run_end(const RunEnd& end);
std::optional<RunEnd> decode_run_end(const std::string& text);

// Just before the hand-back: the failure the run ended on, or none when it
// ended well (then nothing is left in the environment to be taken for it).
void tell_how_the_run_ended(const std::optional<RunEnd>& failure);
// In the menu: what the program that handed back told, taken out of the
// environment so that the jobs started next do not inherit it.
std::optional<RunEnd> take_how_the_run_ended();

}  // namespace toolkit
