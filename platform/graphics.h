#pragma once
// Pixel graphics for the high-resolution map: the display modes, the
// framebuffer of colour numbers the primitives draw into, and the text cells
// printed over it. The console decides which modes it can show and how the
// framebuffer reaches the terminal (an image, braille dots, or not at all).
#include <array>
#include <cstdint>
#include <source_location>
#include <string_view>
#include <vector>

namespace platform {

// Mode codes as the map program numbers them; kText is text mode 0.
enum class DisplayMode : int16_t { kText = 0, kCga = 2, kHercules = 3, kEgaVga = 8 };

// Pixel size of a graphics mode (640 x 200, 720 x 348, 640 x 200).
struct ModeSize {
  int width = 0;
  int height = 0;
};
ModeSize mode_size(DisplayMode mode);

// One drawing call of a graphics mode as it was made, kept so that the
// picture can also be written as a vector drawing (graphics_svg.h). Pixel
// coordinates as the call had them; text by its 0-based cell.
struct DrawingCall {
  enum class Kind : uint8_t {
    kFill,      // the whole picture in `colour` (a mode set, a clear)
    kLine,      // (x1, y1) to (x2, y2), dashed by `pattern`
    kBox,       // the outline of the rectangle with these corners
    kEllipse,   // centre (x1, y1), radii x2 across and y2 down
    kPixel,     // (x1, y1)
    kCell,      // text cell: row y1, column x1, `ch` in `colour` on `background`
    kScroll,    // the pixel rows above row y2 moved up by y1 rows, the
                // rows freed filled with `background`
    kTakeBack,  // the cells of text row y1, columns x1 to x2, as the first
                // `prefix` calls drew them (with_cells_of)
  };
  Kind kind = Kind::kFill;
  uint8_t colour = 0;
  uint8_t background = 0;
  uint8_t ch = 0;
  uint16_t pattern = 0xFFFF;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t prefix = 0;
  bool operator==(const DrawingCall&) const = default;
};

// The calls that made a picture, kept only while the graphics record them
// (Graphics::record_drawing). `whole` when every call since the mode was
// set is here, so that replaying them gives the picture.
struct Drawing {
  bool whole = false;
  std::vector<DrawingCall> calls;
};

// The picture of one graphics mode: colour numbers 0-15, (0, 0) top left,
// plus the 80 x 25 text cells printed over it since the mode was set (a cell
// that holds text is drawn whole in its font, foreground on background).
// `pixels` holds the whole picture: a text cell is drawn into it when it is
// printed, and later drawing goes over it, as on the old adapters.
struct Framebuffer {
  DisplayMode mode = DisplayMode::kText;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height colour numbers, row by row

  struct TextCell {
    uint8_t ch = ' ';
    uint8_t foreground = 7;
    uint8_t background = 0;
    bool used = false;
  };
  std::array<std::array<TextCell, 80>, 25> text{};

  // Counts every change, so a console can tell whether it has shown this
  // picture already.
  uint64_t revision = 0;

  // The calls that drew it, when they were recorded.
  Drawing drawing;

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool is_graphics() const { return mode != DisplayMode::kText; }
};

// The size of one text cell of a graphics mode: 8 x 8 at 640 x 200, 9 x 14 at
// 720 x 348 (the last text row there keeps 12 pixel rows).
ModeSize text_cell_size(DisplayMode mode);

// `picture` with the text cells `first_col` to `last_col` (0-based) of text
// row `row` as they were in `earlier`, a picture of the same mode: their
// text and their pixels. So a picture can be kept without what was printed
// over it since (a prompt). Otherwise `picture` as it is. A recorded
// drawing gets the taking back as its last call when `earlier`'s calls are
// the first of `picture`'s; otherwise it is no longer whole.
Framebuffer with_cells_of(const Framebuffer& picture, const Framebuffer& earlier, int row,
                          int first_col, int last_col);

// The 16 colours of the EGA palette in their usual order, as 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> kEgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

enum class LineShape { kLine, kBox };

// The graphics primitives, owned by the Platform (`platform.graphics()`).
// Text over the graphics is printed through the text screen as usual
// (locate, attribute, print): while a graphics mode is set, the cells printed
// land in `Framebuffer::text` and are drawn with the mode's font.
class Graphics {
 public:
  virtual ~Graphics() = default;
  // Sets a mode and clears the framebuffer and the text screen. A graphics
  // mode the console cannot show fails with code 5 and changes nothing.
  virtual void set_mode(DisplayMode mode,
                        std::source_location where = std::source_location::current()) = 0;
  virtual DisplayMode mode() const = 0;
  // A solid or dashed line, or a rectangle outline with these corners. The
  // dash pattern is read from its high bit first, one bit a pixel; a pixel
  // whose bit is 0 is left as it is. Drawing in text mode fails with code 5.
  virtual void line(int x1, int y1, int x2, int y2, int colour, LineShape shape = LineShape::kLine,
                    uint16_t pattern = 0xFFFF,
                    std::source_location where = std::source_location::current()) = 0;
  // Horizontal radius `radius`; the vertical one scaled to look round on a
  // 4:3 display.
  virtual void circle(int x, int y, int radius, int colour,
                      std::source_location where = std::source_location::current()) = 0;
  virtual void set_pixel(int x, int y, int colour,
                         std::source_location where = std::source_location::current()) = 0;
  virtual const Framebuffer& framebuffer() const = 0;
  // From the next mode set on, every call that draws (and every text cell
  // printed over the graphics) is kept in framebuffer().drawing, until the
  // recording is switched off. Off, nothing is kept and nothing is paid.
  virtual void record_drawing(bool on) { (void)on; }
};

}  // namespace platform
