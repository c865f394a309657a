#pragma once
// The picture graphics_demo draws, shared with its test so that the test
// knows every pixel the terminal should show.
#include <functional>
#include <string>

#include "platform/failure.h"
#include "platform/platform.h"

namespace graphicsdemo {

// Sets the first graphics mode the display shows (EGA/VGA, Hercules, CGA),
// as the map program's probe does; text mode when none works.
inline platform::DisplayMode set_first_mode(platform::Platform& p) {
  using platform::DisplayMode;
  for (DisplayMode mode : {DisplayMode::kEgaVga, DisplayMode::kHercules, DisplayMode::kCga}) {
    try {
      p.graphics().set_mode(mode);
      return mode;
    } catch (const platform::Failure&) {
    }
  }
  p.graphics().set_mode(DisplayMode::kText);
  return DisplayMode::kText;
}

inline std::string mode_name(platform::DisplayMode mode) {
  switch (mode) {
    case platform::DisplayMode::kEgaVga: return "EGA";
    case platform::DisplayMode::kHercules: return "HERCULES";
    case platform::DisplayMode::kCga: return "CGA";
    case platform::DisplayMode::kText: break;
  }
  return "TEXT";
}

// A frame, a dashed grid line, a cross, two circles, a pixel and texts;
// `between` runs after each step.
inline void draw_picture(
    platform::Platform& p, const std::function<void()>& between = [] {}) {
  auto& g = p.graphics();
  const auto mode = g.mode();
  const int w = g.framebuffer().width, h = g.framebuffer().height;
  const int frame = mode == platform::DisplayMode::kEgaVga ? 10 : 7;
  g.line(w * 7 / 100, h * 6 / 100, w * 9 / 10, h * 86 / 100, frame, platform::LineShape::kBox);
  between();
  g.line(w * 7 / 100, h * 31 / 100, w * 9 / 10, h * 31 / 100, 7, platform::LineShape::kLine,
         0xF0F0);
  g.line(w * 49 / 100, h * 6 / 100, w * 49 / 100, h * 86 / 100, frame);
  between();
  g.circle(w / 4, h / 2, 30, mode == platform::DisplayMode::kEgaVga ? 4 : 7);
  between();
  g.circle(w / 4, h / 2, 5, 7);
  between();
  g.set_pixel(w / 4, h / 2, 7);
  between();
  auto& screen = p.screen();
  screen.set_attribute(
      platform::make_attribute(mode == platform::DisplayMode::kEgaVga ? 13 : 7, 0));
  screen.locate(0, 29);
  screen.print(mode_name(mode) + " MAP");
  between();
  screen.locate(23, 1);
  screen.set_attribute(
      platform::make_attribute(mode == platform::DisplayMode::kEgaVga ? 12 : 7, 0));
  screen.print("Show labels? ");
  between();
}

}  // namespace graphicsdemo
