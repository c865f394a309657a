/*
 * Reduces a framebuffer to a glyph and colours per character cell. A used text cell is converted
 * and its pixels are skipped; otherwise its pixels become eight dots and a tally of colours, which
 * the style turns into a glyph and a foreground.
 */
#include "platform/graphics_braille.h"

#include "platform/cp437.h"

namespace platform {

namespace {
constexpr int kDotColumns = 80 * 2;
constexpr int kDotRows = 25 * 4;
constexpr uint8_t kMonochromeColour = 7;
}  // namespace

BraillePicture braille_picture(const Framebuffer& fb, DotStyle style) {
  BraillePicture picture{};
  if (!fb.is_graphics()) return picture;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      BrailleCell& out = picture[row][col];
      const auto& text = fb.text[row][col];
      if (text.used) {
        out = {cp437::to_unicode(text.ch), text.foreground, text.background, true};
        continue;
      }
      uint8_t dots = 0;
      int votes[16] = {};
      for (int dy = 0; dy < 4; ++dy) {
        const int dot_row = row * 4 + dy;
        // Neighbouring blocks share their computed edge, so no row is missed or read twice: at
        // height 350, dot row 0 covers 0-2 and dot row 1 covers 3-6.
        const int y0 = dot_row * fb.height / kDotRows, y1 = (dot_row + 1) * fb.height / kDotRows;
        for (int dx = 0; dx < 2; ++dx) {
          const int dot_col = col * 2 + dx;
          const int x0 = dot_col * fb.width / kDotColumns;
          const int x1 = (dot_col + 1) * fb.width / kDotColumns;
          bool lit = false;
          for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
              const uint8_t colour = fb.at(x, y);
              if (colour == 0) continue;
              lit = true;
              ++votes[colour & 0x0F];
            }
          }
          if (lit) dots |= braille_dot_bit(dx, dy);
        }
      }
      out.foreground = kMonochromeColour;
      if (style == DotStyle::kColour) {
        int best = 0;
        for (int c = 1; c < 16; ++c) {
          // A tie keeps the lower colour number, as only a greater count replaces it.
          if (votes[c] > votes[best]) best = c;
        }
        if (best != 0) out.foreground = static_cast<uint8_t>(best);
      }
      if (style == DotStyle::kAscii) {
        // 0x1B holds the dot bits of rows 0 and 1, 0xE4 those of rows 2 and 3.
        const bool top = dots & 0x1B, bottom = dots & 0xE4;
        out.glyph = top && bottom ? U':' : top ? U'\'' : bottom ? U'.' : U' ';
      } else {
        out.glyph = dots == 0 ? U' ' : static_cast<char32_t>(0x2800 + dots);
      }
    }
  }
  return picture;
}

}  // namespace platform
