#pragma once
// The package's menu on the text screen: data sets, jobs, route; it hands
// over to the program of the chosen job and, when a program hands back,
// says what the run left.
#include "platform/platform.h"

namespace menu {

// Runs the menu in the current directory until the user quits (0), or
// until it hands off to a program (which does not return on a real system).
int run(platform::Platform& platform);

}  // namespace menu
