#pragma once
// One permap run: the platform, the toolkit pieces bound to it, and the
// run state. Every stage of the flow takes this.
#include "permap/run_state.h"
#include "platform/platform.h"
#include "toolkit/error_trap.h"
#include "toolkit/report_channel.h"
#include "toolkit/screen_kit.h"

namespace permap {

struct Session {
  explicit Session(platform::Platform& p)
      : platform(p), screen(p, toolkit::Program::kPermap), trap(screen), channel(screen, trap) {}

  platform::Platform& platform;
  toolkit::Screen screen;
  toolkit::ErrorTrap trap;
  toolkit::ReportChannel channel;
  RunState state;
};

// The two map paths, entered after the variables (and for 3-D the objects)
// are chosen and the working matrix is compacted.
void run_two_d_path(Session& session);    // after the variable selection
void run_three_d_path(Session& session);  // after compaction

// Runs permap from start-up to its hand-off; returns only in tests.
int run(platform::Platform& platform);

}  // namespace permap
