#include "platform/graphics_braille.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/cp437.h"

namespace platform {

namespace {
constexpr int kTextRows = 25;
constexpr int kDotRowsPerTextRow = 4;
constexpr int kDotColumns = 80 * 2;
constexpr int kDotRows = kTextRows * kDotRowsPerTextRow;
constexpr uint8_t kMonochromeColour = 7;

bool row_has_text(const Framebuffer& fb, int row) {
  return std::any_of(fb.text[row].begin(), fb.text[row].end(),
                     [](const Framebuffer::TextCell& cell) { return cell.used; });
}

// The text rows each shown row stands for: [first, end). With fewer rows
// than 25 the rows that are folded away are those without text, lowest
// first (then the lowest of the others); a folded row joins the row above
// it (the top row, the one below).
struct ShownRow {
  int first = 0;
  int end = 0;
};

std::vector<ShownRow> shown_rows(const Framebuffer& fb, int rows) {
  rows = std::clamp(rows, 1, kTextRows);
  std::array<bool, kTextRows> folded{};
  int to_fold = kTextRows - rows;
  for (bool with_text : {false, true}) {
    for (int row = kTextRows - 1; row >= 0 && to_fold > 0; --row) {
      if (folded[row] || row_has_text(fb, row) != with_text) continue;
      folded[row] = true;
      --to_fold;
    }
  }
  std::vector<ShownRow> shown;
  for (int row = 0; row < kTextRows; ++row) {
    if (folded[row] && !shown.empty()) {
      shown.back().end = row + 1;
    } else if (!folded[row]) {
      // Folded rows above the first shown one join it.
      shown.push_back({shown.empty() ? 0 : row, row + 1});
    }
  }
  return shown;
}

}  // namespace

BraillePicture braille_picture(const Framebuffer& fb, DotStyle style, int rows) {
  BraillePicture picture{};
  if (!fb.is_graphics()) return picture;
  const std::vector<ShownRow> shown = shown_rows(fb, rows);
  for (size_t row = 0; row < shown.size(); ++row) {
    const ShownRow& from = shown[row];
    const int span = from.end - from.first;  // text rows in this row
    for (int col = 0; col < 80; ++col) {
      BrailleCell& out = picture[row][col];
      // The text of a folded row shows only where its row keeps none.
      const Framebuffer::TextCell* text = nullptr;
      for (int r = from.first; r < from.end && text == nullptr; ++r) {
        if (fb.text[r][col].used) text = &fb.text[r][col];
      }
      if (text != nullptr) {
        out = {cp437::to_unicode(text->ch), text->foreground, text->background, true};
        continue;
      }
      uint8_t dots = 0;
      int votes[16] = {};
      for (int dy = 0; dy < kDotRowsPerTextRow; ++dy) {
        // A dot row of a row that stands for several text rows covers as
        // many pixel rows more: every pixel row lands in one dot.
        const int dot_row = from.first * kDotRowsPerTextRow + dy * span;
        const int y0 = dot_row * fb.height / kDotRows;
        const int y1 = (dot_row + span) * fb.height / kDotRows;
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
          if (votes[c] > votes[best]) best = c;
        }
        if (best != 0) out.foreground = static_cast<uint8_t>(best);
      }
      if (style == DotStyle::kAscii) {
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
