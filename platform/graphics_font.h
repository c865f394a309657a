#pragma once
// Bitmap fonts for the text over pixel graphics, read at run time from the
// system's console fonts (PSF1 or PSF2, usually gzip'd).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 256 glyphs in code page 437 order, 8 pixels wide, one byte a pixel row,
// the high bit leftmost.
struct Font {
  int height = 0;
  std::vector<uint8_t> rows;  // 256 * height bytes

  bool lit(uint8_t ch, int x, int y) const {
    return (rows[static_cast<size_t>(ch) * height + y] & (0x80 >> x)) != 0;
  }
};

// A PSF1 or PSF2 font from its (uncompressed) bytes, glyphs put into code
// page 437 order through the font's Unicode table when it has one. Nothing
// when the bytes are not such a font or its glyphs are not 8 pixels wide.
std::optional<Font> parse_psf(std::string_view bytes);

// Reads a font file, gzip'd or plain. Nothing when it cannot be read.
std::optional<Font> load_psf(const std::string& path);

// The system's console font with glyphs of this height (8 or 14), loaded on
// first use and kept; nullptr when none is installed.
const Font* console_font(int height);

}  // namespace platform
