#pragma once
// The graphics primitives drawing into a framebuffer, and the text printed
// over it: the one Graphics every console uses.
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/graphics_font.h"
#include "platform/screen.h"

namespace platform {

class FramebufferGraphics : public Graphics, private CellObserver {
 public:
  // Watches `screen` for the text printed while a graphics mode is set and
  // asks `console` which modes it can show. Both must outlive this.
  FramebufferGraphics(TextScreen& screen, Console& console);
  ~FramebufferGraphics() override;
  FramebufferGraphics(const FramebufferGraphics&) = delete;
  FramebufferGraphics& operator=(const FramebufferGraphics&) = delete;

  void set_mode(DisplayMode mode,
                std::source_location where = std::source_location::current()) override;
  DisplayMode mode() const override { return framebuffer_.mode; }
  void line(int x1, int y1, int x2, int y2, int colour, LineShape shape = LineShape::kLine,
            uint16_t pattern = 0xFFFF,
            std::source_location where = std::source_location::current()) override;
  void circle(int x, int y, int radius, int colour,
              std::source_location where = std::source_location::current()) override;
  void set_pixel(int x, int y, int colour,
                 std::source_location where = std::source_location::current()) override;
  const Framebuffer& framebuffer() const override { return framebuffer_; }
  void record_drawing(bool on) override;

  // The fonts of the 8- and 14-pixel cells, in place of the system's; nullptr
  // draws that mode's text cells blank.
  void use_fonts(const Font* eight, const Font* fourteen);

  // The vertical radius a circle of horizontal radius `radius` gets, so
  // that it looks round on a 4:3 display.
  static int vertical_radius(DisplayMode mode, int radius);

 private:
  void cell_written(int row, int col, Cell cell) override;
  void scrolled(uint8_t attr) override;
  void cleared(uint8_t attr) override;

  void require_graphics(int colour, std::source_location where) const;
  void plot(int x, int y, uint8_t colour);
  void draw_cell(int row, int col, const Framebuffer::TextCell& cell);
  const Font* font() const;
  // Keeps `call` in the drawing when the calls are recorded.
  void record(const DrawingCall& call) {
    if (recording_) framebuffer_.drawing.calls.push_back(call);
  }

  TextScreen& screen_;
  Console& console_;
  Framebuffer framebuffer_;
  bool recording_ = false;
  bool fonts_chosen_ = false;
  const Font* eight_ = nullptr;
  const Font* fourteen_ = nullptr;
};

}  // namespace platform
