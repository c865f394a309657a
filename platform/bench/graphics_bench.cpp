// How long a high-resolution map takes from the last key to the picture:
// permap's own drawing of a 2-D and a 3-D map (the stage's code, from its
// layout functions through the graphics primitives and the text over
// them), against a plain loop that draws the same calls into a byte
// buffer; then turning the picture into what the terminal is sent (one
// image, or braille cells) and into the saved map's PNG and SVG. Prints
// two tables; run it on a quiet machine in a Release build.
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "permap/hires_stage.h"
#include "permap/run_state.h"
#include "platform/graphics_braille.h"
#include "platform/graphics_png.h"
#include "platform/graphics_svg.h"
#include "platform/headless.h"
#include "platform/terminal_graphics.h"
#include "toolkit/program_shell.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 40;
constexpr int kDrawRuns = 201;  // paired runs of permap's drawing and the plain loop
// The map's title and the first step's name spell this count out themselves, so they have to
// change with it.
constexpr int kObjects = 50;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Fifty objects on three variables, spread over the map, as permap holds
// them once the data set is read.
permap::RunState fifty_brands() {
  permap::RunState state;
  state.data_title = "PERCEPTUAL MAP OF FIFTY BRANDS";
  state.selection_hint = "";
  permap::DataMatrix m;
  m.resize(std::max<int>(permap::kWorkingObjects, kObjects), permap::kMaxVariables);
  const char* variables[] = {"PRICE", "QUALITY", "SERVICE"};
  for (int j = 1; j <= 3; ++j) m.variable_names[j] = variables[j - 1];
  for (int i = 1; i <= kObjects; ++i) {
    m.object_names[i] = "BRAND" + std::to_string(i);
    m.at(i, 1) = float((i * 37) % 101);
    m.at(i, 2) = float((i * 53) % 97);
    m.at(i, 3) = float((i * 19) % 89);
  }
  state.backup = m;
  state.working = m;
  state.object_count = state.copied_object_count = kObjects;
  state.variable_count = 3;
  state.variable_choice[1] = 1;
  state.variable_choice[2] = 2;
  state.variable_choice[3] = 3;
  return state;
}

// The reference: the same calls drawn by the plainest loops into a byte
// buffer of 640 x 200 colour numbers, with an 8 x 8 font of its own. No
// error checks, no text screen, no trap; what drawing these calls costs at
// the least.
class PlainLoop {
 public:
  PlainLoop() : pixels_(640 * 200) {
    for (int ch = 0; ch < 256; ++ch)
      for (int y = 0; y < 8; ++y) font_[size_t(ch) * 8 + size_t(y)] = uint8_t(ch * 7 + y * 13);
  }

  void draw(const std::vector<DrawingCall>& calls) {
    for (const DrawingCall& c : calls) {
      switch (c.kind) {
        case DrawingCall::Kind::kFill: std::fill(pixels_.begin(), pixels_.end(), c.colour); break;
        case DrawingCall::Kind::kLine: line(c.x1, c.y1, c.x2, c.y2, c.colour, c.pattern); break;
        case DrawingCall::Kind::kBox:
          line(c.x1, c.y1, c.x2, c.y1, c.colour, c.pattern);
          line(c.x1, c.y2, c.x2, c.y2, c.colour, c.pattern);
          line(c.x1, c.y1, c.x1, c.y2, c.colour, c.pattern);
          line(c.x2, c.y1, c.x2, c.y2, c.colour, c.pattern);
          break;
        case DrawingCall::Kind::kEllipse: ellipse(c.x1, c.y1, c.x2, c.y2, c.colour); break;
        case DrawingCall::Kind::kPixel: put(c.x1, c.y1, c.colour); break;
        case DrawingCall::Kind::kCell: cell(c.y1, c.x1, c.ch, c.colour, c.background); break;
        case DrawingCall::Kind::kScroll:
        case DrawingCall::Kind::kTakeBack: break;
      }
    }
  }
  // One pixel, so that the drawing is not left out as unused.
  uint8_t pixel(size_t at) const { return pixels_[at % pixels_.size()]; }

 private:
  void put(int x, int y, uint8_t c) {
    if (unsigned(x) < 640u && unsigned(y) < 200u) pixels_[size_t(y) * 640 + size_t(x)] = c;
  }
  void line(int x0, int y0, int x1, int y1, uint8_t c, uint16_t pattern) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy, bit = 15;
    for (;;) {
      if (pattern >> bit & 1) put(x0, y0, c);
      bit = (bit + 15) & 15;
      if (x0 == x1 && y0 == y1) return;
      const int e2 = 2 * error;
      if (e2 >= dy) error += dy, x0 += sx;
      if (e2 <= dx) error += dx, y0 += sy;
    }
  }
  void ellipse(int cx, int cy, int a, int b, uint8_t c) {
    // The textbook midpoint ellipse in integers.
    long a2 = long(a) * a, b2 = long(b) * b;
    long x = 0, y = b, d = 4 * b2 - 4 * a2 * b + a2;
    auto four = [&] {
      put(cx + int(x), cy + int(y), c);
      put(cx - int(x), cy + int(y), c);
      put(cx + int(x), cy - int(y), c);
      put(cx - int(x), cy - int(y), c);
    };
    while (b2 * x <= a2 * y) {
      four();
      if (d >= 0) d -= 8 * a2 * --y;
      d += 4 * b2 * (2 * ++x + 1);
    }
    while (y >= 0) {
      four();
      if (d <= 0) d += 8 * b2 * ++x;
      d -= 4 * a2 * (2 * --y - 1);
    }
  }
  void cell(int row, int col, uint8_t ch, uint8_t fg, uint8_t bg) {
    for (int y = 0; y < 8; ++y) {
      const uint8_t bits = font_[size_t(ch) * 8 + size_t(y)];
      uint8_t* out = &pixels_[size_t(row * 8 + y) * 640 + size_t(col) * 8];
      for (int x = 0; x < 8; ++x) out[x] = bits >> (7 - x) & 1 ? fg : bg;
    }
  }

  std::vector<uint8_t> pixels_;
  std::array<uint8_t, 256 * 8> font_{};
};

struct Counts {
  int lines = 0, ellipses = 0, pixels = 0, cells = 0;
};
Counts count(const std::vector<DrawingCall>& calls) {
  Counts n;
  for (const DrawingCall& c : calls) {
    n.lines += c.kind == DrawingCall::Kind::kLine || c.kind == DrawingCall::Kind::kBox;
    n.ellipses += c.kind == DrawingCall::Kind::kEllipse;
    n.pixels += c.kind == DrawingCall::Kind::kPixel;
    n.cells += c.kind == DrawingCall::Kind::kCell;
  }
  return n;
}

// permap draws its map in the headless platform, as the stage does once
// the variables are chosen; with `record`, VARLEN_SAVE_MAPS is set, as
// when the map is to be saved, and the calls are kept as they are made.
struct Permap {
  Headless h;
  toolkit::ProgramShell shell{h.platform, toolkit::Look::permap()};
  permap::RunState state = fifty_brands();
  void draw(bool two_d) { permap::draw_hires_map(shell, state, two_d, true); }
  const Framebuffer& picture() const { return h.platform.graphics().framebuffer(); }
};

void set_saving(bool on) {
  if (on) {
    ::setenv("VARLEN_SAVE_MAPS", "/nonexistent-bench-folder", 1);
  } else {
    ::unsetenv("VARLEN_SAVE_MAPS");
  }
}

// The calls of one map, recorded once to give the plain loop its work.
std::vector<DrawingCall> calls_of(bool two_d) {
  set_saving(true);
  Permap p;
  p.draw(two_d);
  set_saving(false);
  return p.picture().drawing.calls;
}

struct DrawRow {
  std::string what;
  double permap_ms = 0, reference_ms = 0, ratio = 0;
  std::string reference;
};

// permap's drawing and the reference, in pairs, so that both see the same
// machine; the ratio is the median of the pairs' ratios.
// `before` runs ahead of each of permap's runs, untimed.
DrawRow compare(const std::string& what, const std::string& reference,
                const std::function<void()>& before, const std::function<void()>& permap_work,
                const std::function<void()>& reference_work) {
  std::vector<double> ours, theirs, ratios;
  for (int run = 0; run < kDrawRuns; ++run) {
    before();
    auto start = Clock::now();
    permap_work();
    ours.push_back(ms_since(start));
    set_saving(false);
    start = Clock::now();
    reference_work();
    theirs.push_back(ms_since(start));
    ratios.push_back(ours.back() / theirs.back());
  }
  return {what, median_of(ours), median_of(theirs), median_of(ratios), reference};
}

struct Row {
  std::string step;
  double median_ms = 0, slowest_ms = 0;
  // Whatever the timed step returned, so its meaning differs by row: pixel elements, encoded
  // bytes, or bytes received.
  size_t bytes = 0;
};

Row measure(const std::string& step, const std::function<size_t()>& work) {
  std::vector<double> times;
  size_t bytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    bytes = work();
    times.push_back(ms_since(start));
  }
  std::sort(times.begin(), times.end());
  return {step, times[times.size() / 2], times.back(), bytes};
}

// Writes `bytes` into a pseudo-terminal and returns once the other side has
// read them all: what sending them to a terminal costs before it draws.
size_t send_through_pty(const std::string& bytes) {
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 0;
  // Raw mode keeps the terminal driver from altering the output, such as turning LF into CR LF,
  // which would make the count read differ from bytes.size().
  termios modes{};
  ::tcgetattr(slave, &modes);
  ::cfmakeraw(&modes);
  ::tcsetattr(slave, TCSANOW, &modes);
  size_t got = 0;
  // The reader has to run alongside the writer: a pty buffers little, so writing a whole image
  // with nobody reading would block.
  std::thread reader([&] {
    char buffer[65536];
    while (got < bytes.size()) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  });
  // One write may take only part of the data, so the next goes on from where it stopped.
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::write(slave, bytes.data() + at, bytes.size() - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  // Joining first means the last byte has been read before the ends are closed, and makes `got`
  // readable here without a lock.
  reader.join();
  ::close(slave);
  ::close(master);
  return got;
}

}  // namespace

int main() {
  set_saving(false);
  std::vector<DrawRow> draws;
  volatile uint8_t sink = 0;
  for (const bool two_d : {true, false}) {
    const std::vector<DrawingCall> calls = calls_of(two_d);
    const Counts n = count(calls);
    const std::string map = two_d ? "2-D" : "3-D";
    char work[160];
    std::snprintf(work, sizeof work,
                  "plain loop: %d lines, %d circles, %d pixels, %d text cells", n.lines,
                  n.ellipses, n.pixels, n.cells);
    Permap p;
    PlainLoop plain;
    draws.push_back(compare("permap " + map + " map (EGA, 50 objects, labels)", work, [] {},
                            [&] { p.draw(two_d); },
                            [&] {
                              plain.draw(calls);
                              sink = plain.pixel(sink + 92u * 640u + 313u);
                            }));
    // The same drawing with its calls recorded (a map to be saved) against
    // the drawing without: what the recording costs when it is on.
    Permap recording;
    draws.push_back(compare("permap " + map + " map, calls recorded (saving maps)",
                            "the same map, calls not recorded", [] { set_saving(true); },
                            [&] { recording.draw(two_d); }, [&] { p.draw(two_d); }));
  }

  Permap map;
  map.draw(true);
  const Framebuffer& fb = map.picture();
  std::vector<Row> rows;
  Permap saved;
  set_saving(true);
  saved.draw(true);
  set_saving(false);
  const Framebuffer& kept = saved.picture();
  rows.push_back(measure("encode the saved map's PNG", [&] { return encode_map_png(kept).size(); }));
  rows.push_back(measure("encode the saved map's SVG", [&] { return encode_map_svg(kept).size(); }));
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
  rows.push_back(measure("permap 2-D draw + encode sixel 10 x 20", [&] {
    map.draw(true);
    return terminal::encode_image(map.picture(), display::PixelProtocol::kSixel, 10, 20).size();
  }));
  rows.push_back(measure("permap 2-D draw + encode kitty 10 x 20", [&] {
    map.draw(true);
    return terminal::encode_image(map.picture(), display::PixelProtocol::kKitty, 10, 20).size();
  }));

  std::printf("%-50s %9s %9s %7s  %s\n", "drawing", "ms", "ref. ms", "ratio", "reference");
  for (const auto& d : draws)
    std::printf("%-50s %9.3f %9.3f %7.2f  %s\n", d.what.c_str(), d.permap_ms, d.reference_ms,
                d.ratio, d.reference.c_str());
  std::printf("(%d paired runs each, medians; the ratio is the median of the pairs' ratios)\n",
              kDrawRuns);
  std::printf("%-50s %9s %9s %10s\n", "step", "median ms", "slowest", "bytes");
  for (const auto& row : rows)
    std::printf("%-50s %9.2f %9.2f %10zu\n", row.step.c_str(), row.median_ms, row.slowest_ms,
                row.bytes);
  std::printf("(%d runs each)\n", kRuns);
  (void)sink;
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
