// A small program that shows pixel graphics on the terminal console: it sets
// the first graphics mode the display shows, draws a known picture with
// texts over it (slowly, as a long map would), and waits; a key returns to text mode, another key
// ends.
#include <chrono>
#include <thread>

#include "platform/terminal_main.h"
#include "testing/tests/graphics_demo_picture.h"

namespace {

int run_demo(platform::Platform& p) {
  const auto mode = graphicsdemo::set_first_mode(p);
  if (mode == platform::DisplayMode::kText) {
    p.screen().print("No graphics mode works here.");
  } else {
    // Slow enough between the steps that output looks at the display
    // several times while the picture is drawn.
    graphicsdemo::draw_picture(p, [&] {
      p.check_point();
      std::this_thread::sleep_for(std::chrono::milliseconds(35));
    });
  }
  p.wait_key();
  p.graphics().set_mode(platform::DisplayMode::kText);
  p.screen().set_attribute(0x07);
  p.screen().locate(2, 0);
  p.screen().print("Back in text mode.");
  p.wait_key();
  return 0;
}

}  // namespace

int main() {
  return platform::run_in_terminal("graphics_demo", run_demo);
}
