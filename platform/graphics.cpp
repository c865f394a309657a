#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/failure.h"
#include "platform/graphics_drawing.h"

namespace platform {

ModeSize mode_size(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::kEgaVga:
    case DisplayMode::kCga: return {640, 200};
    case DisplayMode::kHercules: return {720, 348};
    case DisplayMode::kText: break;
  }
  // Text mode has no pixels. The zero width makes set_mode allocate none, and vertical_radius
  // tests for it before dividing.
  return {0, 0};
}

ModeSize text_cell_size(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::kEgaVga:
    case DisplayMode::kCga: return {8, 8};
    case DisplayMode::kHercules: return {9, 14};
    case DisplayMode::kText: break;
  }
  return {0, 0};
}

Framebuffer with_cells_of(const Framebuffer& picture, const Framebuffer& earlier, int row,
                          int first_col, int last_col) {
  Framebuffer out = picture;
  if (!picture.is_graphics() || earlier.mode != picture.mode ||
      earlier.pixels.size() != picture.pixels.size() || row < 0 || row >= 25)
    return out;
  const ModeSize cell = text_cell_size(picture.mode);
  const int top = row * cell.height;
  const int bottom = std::min(top + cell.height, picture.height);
  for (int col = std::max(first_col, 0); col <= std::min(last_col, 79); ++col) {
    out.text[row][col] = earlier.text[row][col];
    for (int y = top; y < bottom; ++y) {
      const size_t at = static_cast<size_t>(y) * picture.width + col * cell.width;
      std::copy_n(earlier.pixels.begin() + at, cell.width, out.pixels.begin() + at);
    }
  }
  ++out.revision;
  Drawing& drawing = out.drawing;
  const auto& before = earlier.drawing.calls;
  if (drawing.whole && earlier.drawing.whole && before.size() <= drawing.calls.size() &&
      std::equal(before.begin(), before.end(), drawing.calls.begin())) {
    DrawingCall take_back;
    take_back.kind = DrawingCall::Kind::kTakeBack;
    take_back.y1 = row;
    take_back.x1 = std::max(first_col, 0);
    take_back.x2 = std::min(last_col, 79);
    take_back.prefix = static_cast<uint32_t>(before.size());
    drawing.calls.push_back(take_back);
  } else {
    drawing = Drawing{};
  }
  return out;
}

bool Console::can_show(DisplayMode mode) {
  return mode == DisplayMode::kText;
}

const Framebuffer* Console::graphics_to_show() const {
  // Null covers both no attached framebuffer and text mode, so a caller needs one test only.
  return framebuffer_ != nullptr && framebuffer_->is_graphics() ? framebuffer_ : nullptr;
}

FramebufferGraphics::FramebufferGraphics(TextScreen& screen, Console& console)
    : screen_(screen), console_(console) {
  // Text printed in the text mode is no concern of the picture: the screen
  // is watched only while a graphics mode is set, and prints whole runs
  // of text quickly otherwise.
  console_.attach_framebuffer(&framebuffer_);
}

FramebufferGraphics::~FramebufferGraphics() {
  // The screen and the console hold pointers into this object, so both are reset before it goes.
  screen_.set_observer(nullptr);
  console_.attach_framebuffer(nullptr);
}

void FramebufferGraphics::record_drawing(bool on) {
  if (on == recording_) return;
  recording_ = on;
  // Switched on in the middle of a picture, the calls before are missing:
  // the drawing is whole only from the next mode set.
  framebuffer_.drawing = Drawing{};
}

// The pointers are kept, not the fonts, which must therefore outlive their use here. From this
// call on the console's fonts are ignored, even where a pointer is null.
void FramebufferGraphics::use_fonts(const Font* eight, const Font* fourteen) {
  fonts_chosen_ = true;
  eight_ = eight;
  fourteen_ = fourteen;
}

const Font* FramebufferGraphics::font() const {
  const int height = text_cell_size(framebuffer_.mode).height;
  if (fonts_chosen_) return height == 14 ? fourteen_ : eight_;
  return console_font(height);
}

void FramebufferGraphics::set_mode(DisplayMode mode, std::source_location where) {
  if (mode != DisplayMode::kText && !console_.can_show(mode)) fail(kIllegalFunctionCall, where);
  const ModeSize size = mode_size(mode);
  framebuffer_.mode = mode;
  framebuffer_.width = size.width;
  framebuffer_.height = size.height;
  framebuffer_.pixels.assign(static_cast<size_t>(size.width) * size.height, 0);
  for (auto& row : framebuffer_.text) row.fill(Framebuffer::TextCell{});
  ++framebuffer_.revision;
  framebuffer_.drawing = Drawing{};
  if (recording_ && framebuffer_.is_graphics()) {
    framebuffer_.drawing.whole = true;
    record({});  // the black the mode starts in
  }
  // A mode switch blanks the picture to black whatever the colours are.
  screen_.set_observer(nullptr);
  screen_.clear();
  if (framebuffer_.is_graphics()) screen_.set_observer(this);
}

int FramebufferGraphics::vertical_radius(DisplayMode mode, int radius) {
  const ModeSize size = mode_size(mode);
  if (size.width == 0) return radius;
  // A pixel is (4 / W) wide and (3 / H) high on a 4:3 display; rounded to
  // the nearest whole pixel.
  const long numerator = 8L * radius * size.height + 3L * size.width;
  // Radius 100 at 640 x 200 gives (160000 + 1920) / 3840 = 42. The 3 * width term is half the
  // divisor and does the rounding.
  return static_cast<int>(numerator / (6L * size.width));
}

void FramebufferGraphics::require_graphics(int colour, std::source_location where) const {
  // The range is checked on the int, before callers narrow the colour to a byte and 256 would turn
  // into 0.
  if (!framebuffer_.is_graphics() || colour < 0 || colour > 15) fail(kIllegalFunctionCall, where);
}

void FramebufferGraphics::plot(int x, int y, uint8_t colour) {
  // Clipping happens here for each pixel, so shapes may run off the picture without any check of
  // their own.
  if (x < 0 || y < 0 || x >= framebuffer_.width || y >= framebuffer_.height) return;
  framebuffer_.pixels[static_cast<size_t>(y) * framebuffer_.width + x] = colour;
}

void FramebufferGraphics::set_pixel(int x, int y, int colour, std::source_location where) {
  require_graphics(colour, where);
  plot(x, y, static_cast<uint8_t>(colour));
  ++framebuffer_.revision;
  if (recording_) {
    DrawingCall call;
    call.kind = DrawingCall::Kind::kPixel;
    call.colour = static_cast<uint8_t>(colour);
    call.x1 = x;
    call.y1 = y;
    record(call);
  }
}

void FramebufferGraphics::line(int x1, int y1, int x2, int y2, int colour, LineShape shape,
                               uint16_t pattern, std::source_location where) {
  require_graphics(colour, where);
  const auto c = static_cast<uint8_t>(colour);
  // The pattern runs on from one pixel to the next, the high bit first.
  int bit = 15;
  auto dot = [&](int x, int y) {
    if (pattern & (1u << bit)) plot(x, y, c);
    bit = (bit + 15) % 16;
  };
  auto straight = [&](int ax, int ay, int bx, int by) {
    const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
    const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      dot(ax, ay);
      if (ax == bx && ay == by) break;
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        ax += sx;
      }
      if (twice <= dx) {
        error += dx;
        ay += sy;
      }
    }
  };
  if (shape == LineShape::kLine) {
    straight(x1, y1, x2, y2);
  } else {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    straight(left, top, right, top);
    if (bottom != top) straight(left, bottom, right, bottom);
    for (int y = top + 1; y < bottom; ++y) {
      dot(left, y);
      if (right != left) dot(right, y);
    }
  }
  ++framebuffer_.revision;
  if (recording_) {
    DrawingCall call;
    call.kind = shape == LineShape::kLine ? DrawingCall::Kind::kLine : DrawingCall::Kind::kBox;
    call.colour = c;
    call.pattern = pattern;
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    record(call);
  }
}

void FramebufferGraphics::circle(int x, int y, int radius, int colour, std::source_location where) {
  require_graphics(colour, where);
  if (radius < 0) fail(kIllegalFunctionCall, where);
  const auto c = static_cast<uint8_t>(colour);
  const int a = radius;
  const int b = vertical_radius(framebuffer_.mode, radius);
  auto four = [&](int dx, int dy) {
    plot(x + dx, y + dy, c);
    plot(x - dx, y + dy, c);
    plot(x + dx, y - dy, c);
    plot(x - dx, y - dy, c);
  };
  if (b == 0) {
    for (int dx = 0; dx <= a; ++dx) four(dx, 0);
  } else {
    // The midpoint ellipse: steps along x while the slope is shallow, then
    // along y.
    const double a2 = double(a) * a, b2 = double(b) * b;
    int dx = 0, dy = b;
    double decision = b2 - a2 * b + a2 / 4;
    while (b2 * dx <= a2 * dy) {
      four(dx, dy);
      if (decision < 0) {
        ++dx;
        decision += b2 * (2 * dx + 1);
      } else {
        ++dx;
        --dy;
        decision += b2 * (2 * dx + 1) - 2 * a2 * dy;
      }
    }
    decision = b2 * (dx + 0.5) * (dx + 0.5) + a2 * (dy - 1.0) * (dy - 1.0) - a2 * b2;
    while (dy >= 0) {
      four(dx, dy);
      if (decision > 0) {
        --dy;
        decision += a2 * (1 - 2 * dy);
      } else {
        --dy;
        ++dx;
        decision += b2 * (2 * dx) + a2 * (1 - 2 * dy);
      }
    }
  }
  ++framebuffer_.revision;
  if (recording_) {
    DrawingCall call;
    call.kind = DrawingCall::Kind::kEllipse;
    call.colour = c;
    call.x1 = x;
    call.y1 = y;
    call.x2 = a;
    call.y2 = b;
    record(call);
  }
}

void FramebufferGraphics::draw_cell(int row, int col, const Framebuffer::TextCell& cell) {
  const ModeSize size = text_cell_size(framebuffer_.mode);
  const Font* glyphs = font();
  // The last text row at 720 x 348 starts at 336 and would end at 350; plot drops the two rows
  // beyond the picture.
  const int left = col * size.width, top = row * size.height;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      bool lit = false;
      // With no font, or below the last row of a shorter one, the cell shows its background only.
      if (glyphs != nullptr && y < glyphs->height) {
        // A 9-pixel cell repeats the eighth column for the line-drawing
        // characters, so that boxes join up; elsewhere it stays blank.
        const int source = x < 8 ? x : (cell.ch >= 0xC0 && cell.ch <= 0xDF ? 7 : -1);
        lit = source >= 0 && glyphs->lit(cell.ch, source, y);
      }
      plot(left + x, top + y, lit ? cell.foreground : cell.background);
    }
  }
}

void FramebufferGraphics::cell_written(int row, int col, Cell cell) {
  if (!framebuffer_.is_graphics()) return;
  Framebuffer::TextCell& text = framebuffer_.text[row][col];
  text = {cell.ch, static_cast<uint8_t>(cell.attr & 0x0F), static_cast<uint8_t>(cell.attr >> 4),
          true};
  draw_cell(row, col, text);
  ++framebuffer_.revision;
  if (recording_) {
    DrawingCall call;
    call.kind = DrawingCall::Kind::kCell;
    call.ch = text.ch;
    call.colour = text.foreground;
    call.background = text.background;
    call.x1 = col;
    call.y1 = row;
    record(call);
  }
}

void FramebufferGraphics::scrolled(uint8_t attr) {
  if (!framebuffer_.is_graphics()) return;
  // The scroll area moves up one text row, pixels and all.
  const int cell_height = text_cell_size(framebuffer_.mode).height;
  const int bottom = std::min((TextScreen::kScrollBottom + 1) * cell_height, framebuffer_.height);
  const size_t width = static_cast<size_t>(framebuffer_.width);
  auto& pixels = framebuffer_.pixels;
  std::copy(pixels.begin() + cell_height * width, pixels.begin() + bottom * width, pixels.begin());
  std::fill(pixels.begin() + (bottom - cell_height) * width, pixels.begin() + bottom * width,
            static_cast<uint8_t>(attr >> 4));
  for (int r = 0; r < TextScreen::kScrollBottom; ++r)
    framebuffer_.text[r] = framebuffer_.text[r + 1];
  framebuffer_.text[TextScreen::kScrollBottom].fill(Framebuffer::TextCell{});
  ++framebuffer_.revision;
  if (recording_) {
    DrawingCall call;
    call.kind = DrawingCall::Kind::kScroll;
    call.background = static_cast<uint8_t>(attr >> 4);
    call.y1 = cell_height;
    call.y2 = bottom;
    record(call);
  }
}

void FramebufferGraphics::cleared(uint8_t attr) {
  if (!framebuffer_.is_graphics()) return;
  std::fill(framebuffer_.pixels.begin(), framebuffer_.pixels.end(),
            static_cast<uint8_t>(attr >> 4));
  for (auto& row : framebuffer_.text) row.fill(Framebuffer::TextCell{});
  ++framebuffer_.revision;
  if (recording_) {
    DrawingCall call;
    call.colour = static_cast<uint8_t>(attr >> 4);
    record(call);
  }
}

}  // namespace platform
