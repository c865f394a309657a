// The terminal console's pixel graphics: asking the terminal what it can
// show, and showing the framebuffer as an image or as braille cells.
#include "platform/terminal_graphics.h"

#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <chafa.h>
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics_braille.h"
#include "platform/graphics_png.h"
#include "platform/shared_library.h"
#include "platform/terminal_console.h"

namespace platform {

namespace terminal {

namespace {

// The soname the build found (CMake's VARLEN_CHAFA_LIBRARY).
constexpr const char* kChafaLibrary = VARLEN_CHAFA_LIBRARY;

std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - at);
    uint32_t bits = 0;
    for (size_t i = 0; i < 3; ++i)
      bits = (bits << 8) | (i < n ? static_cast<uint8_t>(bytes[at + i]) : 0u);
    for (size_t i = 0; i < 4; ++i) text += i <= n ? kAlphabet[(bits >> (18 - 6 * i)) & 0x3F] : '=';
  }
  return text;
}

// A kitty graphics image of a PNG, sent in chunks of 4096 base64
// characters; the terminal scales it to 80 x `rows` cells.
std::string kitty_image(const std::string& png, int rows) {
  const std::string payload = base64(png);
  constexpr size_t kChunk = 4096;
  std::string out;
  for (size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) out += "a=T,f=100,c=80,r=" + std::to_string(rows) + ",q=2,";
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

// An inline image (iTerm2's protocol) of a PNG, stretched by the terminal
// over 80 x `rows` cells.
std::string inline_image(const std::string& png, int rows) {
  return "\x1b]1337;File=inline=1;width=80;height=" + std::to_string(rows) +
         ";preserveAspectRatio=0;size=" + std::to_string(png.size()) + ":" + base64(png) + "\a";
}

// libchafa (and glib under it) only for sixel images, loaded the first
// time one is made: a start-up without it does without linking both.
struct Chafa {
  decltype(&chafa_term_db_get_default) term_db_get_default = nullptr;
  decltype(&chafa_term_db_get_fallback_info) term_db_get_fallback_info = nullptr;
  decltype(&chafa_canvas_config_new) canvas_config_new = nullptr;
  decltype(&chafa_canvas_config_set_pixel_mode) set_pixel_mode = nullptr;
  decltype(&chafa_canvas_config_set_geometry) set_geometry = nullptr;
  decltype(&chafa_canvas_config_set_cell_geometry) set_cell_geometry = nullptr;
  decltype(&chafa_canvas_config_set_canvas_mode) set_canvas_mode = nullptr;
  decltype(&chafa_canvas_config_set_dither_mode) set_dither_mode = nullptr;
  decltype(&chafa_canvas_config_set_preprocessing_enabled) set_preprocessing_enabled = nullptr;
  decltype(&chafa_canvas_new) canvas_new = nullptr;
  decltype(&chafa_canvas_draw_all_pixels) draw_all_pixels = nullptr;
  decltype(&chafa_canvas_print) canvas_print = nullptr;
  decltype(&chafa_canvas_unref) canvas_unref = nullptr;
  decltype(&chafa_canvas_config_unref) canvas_config_unref = nullptr;
  decltype(&g_string_free) string_free = nullptr;
  ChafaTermInfo* term_info = nullptr;  // the fallback entry: every protocol's sequences
};

std::optional<Chafa> load_chafa_from(const char* library) {
  SharedLibrary lib(library);
  Chafa chafa;
  lib.bind(chafa.term_db_get_default, "chafa_term_db_get_default");
  lib.bind(chafa.term_db_get_fallback_info, "chafa_term_db_get_fallback_info");
  lib.bind(chafa.canvas_config_new, "chafa_canvas_config_new");
  lib.bind(chafa.set_pixel_mode, "chafa_canvas_config_set_pixel_mode");
  lib.bind(chafa.set_geometry, "chafa_canvas_config_set_geometry");
  lib.bind(chafa.set_cell_geometry, "chafa_canvas_config_set_cell_geometry");
  lib.bind(chafa.set_canvas_mode, "chafa_canvas_config_set_canvas_mode");
  lib.bind(chafa.set_dither_mode, "chafa_canvas_config_set_dither_mode");
  lib.bind(chafa.set_preprocessing_enabled, "chafa_canvas_config_set_preprocessing_enabled");
  lib.bind(chafa.canvas_new, "chafa_canvas_new");
  lib.bind(chafa.draw_all_pixels, "chafa_canvas_draw_all_pixels");
  lib.bind(chafa.canvas_print, "chafa_canvas_print");
  lib.bind(chafa.canvas_unref, "chafa_canvas_unref");
  lib.bind(chafa.canvas_config_unref, "chafa_canvas_config_unref");
  lib.bind(chafa.string_free, "g_string_free");  // glib's, found through libchafa
  if (chafa.term_db_get_fallback_info != nullptr && chafa.term_db_get_default != nullptr)
    chafa.term_info = chafa.term_db_get_fallback_info(chafa.term_db_get_default());
  if (!lib.keep(chafa.term_info != nullptr)) return std::nullopt;
  return chafa;
}

const Chafa* chafa() {
  static const std::optional<Chafa> loaded = load_chafa_from(kChafaLibrary);
  return loaded ? &*loaded : nullptr;
}

}  // namespace

bool can_load_sixel_encoder(const char* library) {
  return library == nullptr ? chafa() != nullptr : load_chafa_from(library).has_value();
}

std::string encode_image(const Framebuffer& fb, display::PixelProtocol protocol, int cell_width,
                         int cell_height, int left_cells, int rows) {
  if (protocol == display::PixelProtocol::kNone || !fb.is_graphics()) return {};
  const Chafa* sixels = nullptr;
  if (protocol == display::PixelProtocol::kSixel && (sixels = chafa()) == nullptr) return {};
  rows = std::clamp(rows, 1, 25);
  if (protocol != display::PixelProtocol::kSixel) {
    // These terminals scale the image to the cells themselves: it goes at
    // the framebuffer's own resolution, far fewer bytes than at the
    // terminal's. In fewer than 25 rows the cells grow to keep every
    // pixel row of the text grid (216 rows for 200 in 24).
    const ModeSize own = text_cell_size(fb.mode);
    cell_width = own.width;
    cell_height = (25 * own.height + rows - 1) / rows;
    left_cells = 0;
  }
  left_cells = std::max(left_cells, 0);

  // The image is made at the size it shows: a terminal that scales gets it
  // as a PNG, and chafa only encodes the sixels. A sixel image is made of bands six pixel rows high, so it is
  // padded with black rows to whole bands rather than squeezed into them.
  const int columns = 80 + left_cells;
  const int width = columns * cell_width;
  const int shown_height = rows * cell_height;
  const int height =
      protocol == display::PixelProtocol::kSixel ? (shown_height + 5) / 6 * 6 : shown_height;
  const int left = left_cells * cell_width;
  const int picture_width = 80 * cell_width;
  std::vector<uint8_t> colours(static_cast<size_t>(width) * height, 0);
  // The framebuffer pixels an image pixel stands for: one (the nearest,
  // so that the lines stay sharp) when the image is larger, a block when
  // it is smaller, shown lit when any of its pixels is, so that a line one
  // pixel thin never falls between two image pixels.
  auto source_span = [](int at, int source_size, int image_size) {
    const int first = static_cast<int>(static_cast<long>(at) * source_size / image_size);
    const int end = static_cast<int>(static_cast<long>(at + 1) * source_size / image_size);
    return std::pair{first, std::max(end, first + 1)};
  };
  for (int y = 0; y < height; ++y) {
    const bool inside = y < shown_height;
    const auto [y0, y1] = inside ? source_span(y, fb.height, shown_height) : std::pair{0, 1};
    if (!inside) continue;
    uint8_t* out = colours.data() + static_cast<size_t>(y) * width;
    for (int x = left; x < width; ++x) {
      const auto [x0, x1] = source_span(x - left, fb.width, picture_width);
      uint8_t colour = 0;
      for (int sy = y0; sy < y1 && colour == 0; ++sy)
        for (int sx = x0; sx < x1 && colour == 0; ++sx) colour = fb.at(sx, sy);
      out[x] = colour & 0x0F;
    }
  }
  // A picture of 16 flat colours is a small indexed PNG: far fewer bytes
  // than its pixels for the terminal to read.
  if (protocol == display::PixelProtocol::kKitty)
    return kitty_image(encode_colours_png(colours, width, height), rows);
  if (protocol == display::PixelProtocol::kIterm2)
    return inline_image(encode_colours_png(colours, width, height), rows);
  std::string rgba(colours.size() * 4, '\0');
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t rgb = kEgaPalette[colours[i]];
    rgba[4 * i] = static_cast<char>(rgb >> 16);
    rgba[4 * i + 1] = static_cast<char>(rgb >> 8);
    rgba[4 * i + 2] = static_cast<char>(rgb);
    rgba[4 * i + 3] = static_cast<char>(0xFF);
  }
  ChafaCanvasConfig* config = sixels->canvas_config_new();
  sixels->set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
  // A sixel image has no cells: one-pixel cells keep chafa from rounding
  // its height to whole bands by squeezing it.
  sixels->set_geometry(config, width, height);
  sixels->set_cell_geometry(config, 1, 1);
  // The fixed 256-colour palette holds every EGA colour within a few
  // steps; a palette worked out from the picture strays much further.
  sixels->set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_256);
  // The picture's 16 colours need no dithering and no enhancing.
  sixels->set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  sixels->set_preprocessing_enabled(config, FALSE);
  ChafaCanvas* canvas = sixels->canvas_new(config);
  sixels->draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED,
                          reinterpret_cast<const guint8*>(rgba.data()), width, height, width * 4);
  GString* printed = sixels->canvas_print(canvas, sixels->term_info);
  std::string image(printed->str, printed->len);
  sixels->string_free(printed, TRUE);
  sixels->canvas_unref(canvas);
  sixels->canvas_config_unref(config);
  return image;
}

}  // namespace terminal

namespace {

// How long a terminal may take to answer before it counts as silent.
constexpr int kAnswerTimeoutMs = 120;
// When the terminal tells nothing of its cell size, or a size no font has.
constexpr int kDefaultCellWidth = 8;
constexpr int kDefaultCellHeight = 16;
constexpr int kLargestCell = 128;
// Removes every kitty image with its data.
constexpr std::string_view kKittyDeleteAll = "\x1b_Ga=d,d=A,q=2\x1b\\";

void write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Sends the queries and reads the answers until DA1 comes or time runs out.
display::Answers ask_terminal() {
  std::fflush(stdout);
  write_all(display::kQueries);
  std::string input;
  display::Answers answers;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[512];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) break;
    input.append(buffer, static_cast<size_t>(n));
    answers = display::parse_answers(input);
    if (answers.primary_attributes) break;
  }
  answers = display::parse_answers(input);
  // Keys typed meanwhile go back to curses, in their order.
  for (auto it = answers.other.rbegin(); it != answers.other.rend(); ++it)
    ungetch(static_cast<unsigned char>(*it));
  return answers;
}

}  // namespace

bool TerminalConsole::can_show(DisplayMode mode) {
  if (mode == DisplayMode::kText) return true;
  probe_display();
  return display::shows(mode, forced_display_, capability_);
}

void TerminalConsole::probe_display() {
  if (display_probed_) return;
  display_probed_ = true;
  forced_display_ = display::parse_forced(std::getenv("VARLEN_DISPLAY"));
  capability_.utf8 = utf8_;
  if (forced_display_ == display::Forced::kNone || !active_) return;
  const display::Answers answers = ask_terminal();
  capability_.protocol =
      display::choose_protocol(answers, [](const char* name) { return std::getenv(name); });
  // Without its encoder a sixel terminal still gets the maps, as braille.
  if (capability_.protocol == display::PixelProtocol::kSixel && !terminal::can_load_sixel_encoder())
    capability_.protocol = display::PixelProtocol::kNone;
  // Kitty and inline images are PNG files: without libpng, braille too.
  if ((capability_.protocol == display::PixelProtocol::kKitty ||
       capability_.protocol == display::PixelProtocol::kIterm2) &&
      !can_load_png_encoder())
    capability_.protocol = display::PixelProtocol::kNone;
  cell_width_ = answers.cell_width;
  cell_height_ = answers.cell_height;
  if (cell_width_ <= 0 || cell_height_ <= 0) {
    if (answers.area_width > 0 && answers.area_height > 0 && COLS > 0 && LINES > 0) {
      cell_width_ = answers.area_width / COLS;
      cell_height_ = answers.area_height / LINES;
    } else if (winsize size{}; ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
                               size.ws_xpixel > 0 && size.ws_col > 0 && size.ws_row > 0) {
      cell_width_ = size.ws_xpixel / size.ws_col;
      cell_height_ = size.ws_ypixel / size.ws_row;
    }
  }
  if (cell_width_ <= 0 || cell_height_ <= 0 || cell_width_ > kLargestCell ||
      cell_height_ > kLargestCell) {
    cell_width_ = kDefaultCellWidth;
    cell_height_ = kDefaultCellHeight;
  }
}

void TerminalConsole::draw_glyph(int row, int col, char32_t glyph, uint8_t attribute) {
  const auto look = terminal::look_of(attribute, colour_mode_, colour_pairs_);
  wchar_t text[2] = {look.hidden ? L' ' : static_cast<wchar_t>(glyph), L'\0'};
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  int pair = pair_of(look, attribute);
  cchar_t out;
  setcchar(&out, text, attrs, 0, &pair);
  mvwadd_wch(stdscr, origin_row_ + row, origin_col_ + col, &out);
}

bool TerminalConsole::present_graphics_if_set() {
  if (graphics_to_show() == nullptr) {
    graphics_pending_ = false;
    if (graphics_shown_) leave_graphics();
    return false;
  }
  // The picture goes out when the program waits for a key: a map drawn
  // between two keys is sent once, however often output looks at the display.
  graphics_pending_ = true;
  return true;
}

void TerminalConsole::show_pending_graphics() {
  if (!graphics_pending_) return;
  graphics_pending_ = false;
  show_graphics();
}

void TerminalConsole::show_graphics() {
  const Framebuffer* picture = graphics_to_show();
  if (picture == nullptr || !active_) return;
  if (too_small()) {
    if (image_on_screen_ && capability_.protocol == display::PixelProtocol::kKitty)
      write_all(kKittyDeleteAll);
    image_on_screen_ = false;
    graphics_shown_ = true;
    graphics_repaint_ = true;
    repaint_all_ = true;
    if (!enlarge_request_shown_) show_enlarge_request();
    return;
  }
  enlarge_request_shown_ = false;
  const bool fresh = !graphics_shown_ || graphics_repaint_;
  if (!fresh && picture->revision == graphics_revision_) return;
  // A terminal one row short shows the whole picture in its 24 rows.
  const int rows = std::min(LINES, TextScreen::kRows);
  origin_row_ = std::max(0, (LINES - TextScreen::kRows) / 2);
  origin_col_ = (COLS - TextScreen::kCols) / 2;
  const display::Rendering rendering = display::rendering_for(picture->mode, capability_);
  if (fresh) paint_surround(shown_.border);
  if (rendering == display::Rendering::kImage) {
    if (fresh) {
      // Curses keeps blank cells under the image, so that it has nothing of
      // its own to draw over it.
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < TextScreen::kCols; ++c) draw_glyph(r, c, U' ', 0x00);
    }
    curs_set(0);
    wrefresh(stdscr);
    std::fflush(stdout);
    std::string out =
        "\x1b"
        "7";  // keep the cursor where curses thinks it is
    if (capability_.protocol == display::PixelProtocol::kKitty) out += kKittyDeleteAll;
    // A sixel image that reaches the bottom line would scroll the screen
    // when it ends: such an image goes in sixel display mode, which draws it
    // from the top left corner without scrolling.
    const bool sixel_at_bottom = capability_.protocol == display::PixelProtocol::kSixel &&
                                 origin_row_ + rows >= LINES;
    if (sixel_at_bottom) {
      out += "\x1b[?80h";
      out += terminal::encode_image(*picture, capability_.protocol, cell_width_, cell_height_,
                                    origin_col_, rows);
      out += "\x1b[?80l";
    } else {
      out +=
          "\x1b[" + std::to_string(origin_row_ + 1) + ";" + std::to_string(origin_col_ + 1) + "H";
      out += terminal::encode_image(*picture, capability_.protocol, cell_width_, cell_height_, 0,
                                    rows);
    }
    out +=
        "\x1b"
        "8";
    write_all(out);
    image_on_screen_ = true;
  } else {
    const DotStyle style = rendering == display::Rendering::kColourBraille ? DotStyle::kColour
                           : rendering == display::Rendering::kAsciiDots   ? DotStyle::kAscii
                                                                           : DotStyle::kMonochrome;
    const BraillePicture cells = braille_picture(*picture, style, rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < TextScreen::kCols; ++c) {
        const BrailleCell& cell = cells[r][c];
        char32_t glyph = cell.glyph;
        if (!utf8_ && cell.text)
          glyph = static_cast<unsigned char>(
              cp437::to_ascii(cp437::from_unicode(cell.glyph).value_or('?')));
        draw_glyph(r, c, glyph, make_attribute(cell.foreground, cell.background));
      }
    }
    curs_set(0);
    wrefresh(stdscr);
  }
  graphics_shown_ = true;
  graphics_repaint_ = false;
  graphics_revision_ = picture->revision;
  // Text mode comes back drawn in full.
  repaint_all_ = true;
}

void TerminalConsole::leave_graphics() {
  if (image_on_screen_ && capability_.protocol == display::PixelProtocol::kKitty) {
    std::fflush(stdout);
    write_all(kKittyDeleteAll);
  }
  image_on_screen_ = false;
  graphics_shown_ = false;
  repaint_all_ = true;
  // Sixel and inline images are cells the terminal holds: curses must send
  // every cell again to cover them.
  clearok(curscr, TRUE);
}

bool TerminalConsole::redraw_graphics_after_resize() {
  if (graphics_to_show() == nullptr) return false;
  graphics_repaint_ = true;
  clearok(curscr, TRUE);
  show_graphics();
  return true;
}

}  // namespace platform
