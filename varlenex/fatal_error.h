#pragma once
// The advisor's fatal errors: internal faults that end the program after a
// message box with a four-digit number and a text.
#include <string>

#include "platform/platform.h"

namespace varlenex {

struct FatalError {
  int number;
  std::string text;
};

namespace fatal {
constexpr int kWindowOffScreen = 1001;
constexpr int kWindowNumber = 1002;
constexpr int kNoSuchWindow = 1003;
constexpr int kFieldPastEdge = 1004;
constexpr int kCursorOutside = 1005;
constexpr int kNoActiveWindow = 1006;
constexpr int kOutOfMemory = 2001;
constexpr int kTreeTooDeep = 2002;
}  // namespace fatal

[[noreturn]] void raise_fatal(int number, std::string text);

// Shows `error` in a message box over the middle of the screen and waits
// for the space bar.
void report_fatal_error(platform::Platform& platform, const FatalError& error);

}  // namespace varlenex
