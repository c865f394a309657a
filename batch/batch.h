#pragma once
// varlen batch: every job of the menu without the full screen. A map or
// report job runs the program's own run (permap::run, statplot::run) on the
// headless console, with the hand-over the menu would write and the keys a
// user would press for the choices given; the route receives what that run
// appends to its route file. The advisor's job runs a consultation of the
// knowledge base with the answers given.
//
//   varlen batch 2d-map NAME --y VAR --x VAR [--rotate D] [--zoom Y,X] [--undo] [--print]
//   varlen batch 3d-map NAME --y VAR --x VAR --z VAR --objects OBJ,...
//   varlen batch export NAME --variables VAR,... --objects OBJ,...
//   varlen batch one-field NAME --field FIELD
//   varlen batch scatter NAME --y FIELD --x FIELD [--y-range MAX,MIN --x-range MAX,MIN]
//   varlen batch advise --answers yes,no,... [--kb FILE]
//   common: [--folder DIR] [--route FILE|-|LPT1:] [--save-maps DIR]
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/run_end.h"

namespace batch {

// 0 done; 1 the run failed or a choice was refused (one line on `error`);
// 2 bad usage; 3 the advisor asked a question no answer was given for.
struct Outcome {
  int status = 0;
  std::string output;  // for standard output: the route "-", the consultation
  std::string error;   // for standard error
};

// `args` after "batch". The current directory is the same afterwards.
// `printer` takes the reports of the route LPT1:, as the full-screen
// programs' printer does (varlen gives the machine's).
Outcome run(const std::vector<std::string>& args, platform::Printer& printer);

// run(), its output written to the standard output (a failed write is a
// failure) and its error to the standard error; returns the exit status.
int main(const std::vector<std::string>& args, platform::Printer& printer);

// The one line a failed run leaves on standard error: the error screen's
// words, the code's words and the cause ("COMPUTATION ERROR 11: division
// by zero: field VARIETY holds no numbers").
std::string error_line(const toolkit::RunEnd& end);

// What `varlen batch --help` prints.
extern const char* const kHelp;

}  // namespace batch
