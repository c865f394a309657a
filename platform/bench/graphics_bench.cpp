// How long a high-resolution map takes from the last key to the picture:
// drawing it into the framebuffer, then turning it into what the terminal
// is sent (one image, or braille cells). Prints a table; run it on a quiet
// machine in a Release build.
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics_braille.h"
#include "platform/graphics_png.h"
#include "platform/headless.h"
#include "platform/terminal_graphics.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 40;
constexpr int kObjects = 50;

// A two-dimensional map as the map program draws one: texts, frame, dashed
// grid, centre cross, and every object with its two circles and its label.
void draw_map(Platform& p) {
  auto& g = p.graphics();
  auto& screen = p.screen();
  g.set_mode(DisplayMode::kEgaVga);
  const int w = 640, h = 200;
  screen.set_attribute(make_attribute(13, 0));
  screen.locate(0, 29);
  screen.print("PERCEPTUAL MAP OF FIFTY BRANDS");
  for (int k = 0; k <= 4; ++k) {
    screen.locate(22, 2 + 16 * k);
    screen.print("  12.34");
    screen.locate(1 + 5 * k, 73);
    screen.print("  56.78");
  }
  screen.locate(23, 36);
  screen.print("PRICE");
  for (int r = 9; r < 15; ++r) {
    screen.locate(r, 0);
    screen.print("Q");
  }
  const int left = 44, right = 575, top = 11, bottom = 172;
  g.line(left, top, right, bottom, 10, LineShape::kBox);
  for (int k : {0, 1, 3}) {
    g.line(left + k * 134, top, left + k * 134, bottom, 7, LineShape::kLine, 0xF0F0);
    g.line(left, top + k * 40, right, top + k * 40, 7, LineShape::kLine, 0xF0F0);
  }
  g.line(313, top, 313, bottom, 10);
  g.line(left, 92, right, 92, 10);
  for (int i = 0; i < kObjects; ++i) {
    const int x = left + 30 + (i * 97) % (right - left - 60);
    const int y = top + 10 + (i * 37) % (bottom - top - 20);
    g.circle(x, y, 3, 4);
    g.set_pixel(x, y, 4);
    g.circle(x, y, 5, 7);
  }
  screen.set_attribute(make_attribute(11, 0));
  for (int i = 0; i < kObjects; ++i) {
    screen.locate(1 + (i * 7) % 21, 4 + (i * 13) % 66);
    screen.print("BRAND" + std::to_string(i));
  }
  screen.set_attribute(make_attribute(12, 0));
  screen.locate(23, 1);
  screen.print("Show labels? ");
  (void)w;
  (void)h;
}

struct Row {
  std::string step;
  double median_ms = 0, slowest_ms = 0;
  size_t bytes = 0;
};

Row measure(const std::string& step, const std::function<size_t()>& work) {
  std::vector<double> times;
  size_t bytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    bytes = work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return {step, times[times.size() / 2], times.back(), bytes};
}

// Writes `bytes` into a pseudo-terminal and returns once the other side has
// read them all: what sending them to a terminal costs before it draws.
size_t send_through_pty(const std::string& bytes) {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 0;
  termios modes{};
  ::tcgetattr(slave, &modes);
  ::cfmakeraw(&modes);
  ::tcsetattr(slave, TCSANOW, &modes);
  size_t got = 0;
  std::thread reader([&] {
    char buffer[65536];
    while (got < bytes.size()) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  });
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::write(slave, bytes.data() + at, bytes.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  reader.join();
  ::close(slave);
  ::close(master);
  return got;
}

}  // namespace

int main() {
  Headless h;
  std::vector<Row> rows;
  rows.push_back(measure("draw the map (EGA, 50 objects, labels)", [&] {
    draw_map(h.platform);
    return h.platform.graphics().framebuffer().pixels.size();
  }));
  const Framebuffer& fb = h.platform.graphics().framebuffer();
  struct Encoding {
    const char* name;
    display::PixelProtocol protocol;
    int cell_width, cell_height;
  } encodings[] = {

      {"kitty image (terminal scales)", display::PixelProtocol::kKitty, 10, 20},
      {"sixel image, 8 x 16 cells", display::PixelProtocol::kSixel, 8, 16},
      {"sixel image, 10 x 20 cells", display::PixelProtocol::kSixel, 10, 20},
      {"iTerm2 image (terminal scales)", display::PixelProtocol::kIterm2, 10, 20},
  };
  for (const auto& e : encodings) {
    rows.push_back(measure(std::string("encode ") + e.name, [&] {
      return terminal::encode_image(fb, e.protocol, e.cell_width, e.cell_height).size();
    }));
  }
  rows.push_back(measure("braille cells in colour", [&] {
    const auto cells = braille_picture(fb, DotStyle::kColour);
    return sizeof cells;
  }));
  const std::string sixel = terminal::encode_image(fb, display::PixelProtocol::kSixel, 10, 20);
  const std::string kitty = terminal::encode_image(fb, display::PixelProtocol::kKitty, 10, 20);
  rows.push_back(
      measure("send the sixel image through a pty", [&] { return send_through_pty(sixel); }));
  rows.push_back(
      measure("send the kitty image through a pty", [&] { return send_through_pty(kitty); }));
  rows.push_back(measure("draw + encode sixel 10 x 20 (key to bytes)", [&] {
    draw_map(h.platform);
    return terminal::encode_image(h.platform.graphics().framebuffer(),
                                  display::PixelProtocol::kSixel, 10, 20)
        .size();
  }));
  rows.push_back(measure("draw + encode kitty 10 x 20 (key to bytes)", [&] {
    draw_map(h.platform);
    return terminal::encode_image(h.platform.graphics().framebuffer(),
                                  display::PixelProtocol::kKitty, 10, 20)
        .size();
  }));

  std::printf("%-46s %10s %10s %10s\n", "step", "median ms", "slowest ms", "bytes");
  for (const auto& row : rows)
    std::printf("%-46s %10.2f %10.2f %10zu\n", row.step.c_str(), row.median_ms, row.slowest_ms,
                row.bytes);
  std::printf("(%d runs each)\n", kRuns);
  // The reference for the images a terminal scales: the same map as the
  // PNG that VARLEN_SAVE_MAPS writes, in base64 as it would go.
  const size_t saved_base64 = (encode_map_png(fb).size() + 2) / 3 * 4;
  std::printf("%-46s %10s %10s %10zu\n", "saved map PNG in base64 (reference)", "", "",
              saved_base64);
  for (auto protocol : {display::PixelProtocol::kKitty, display::PixelProtocol::kIterm2}) {
    const size_t bytes = terminal::encode_image(fb, protocol, 10, 20).size();
    std::printf("%-46s %10s %10s %10.2f\n",
                protocol == display::PixelProtocol::kKitty ? "kitty image / saved PNG in base64"
                                                           : "iTerm2 image / saved PNG in base64",
                "", "", double(bytes) / double(saved_base64));
  }
  return 0;
}
