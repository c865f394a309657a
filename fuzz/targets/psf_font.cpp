#include <zlib.h>

#include <map>
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "platform/cp437.h"
#include "platform/graphics_font.h"
#include "platform/headless.h"

namespace fuzz {
namespace {

void little_endian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool same_font(const platform::Font& a, const platform::Font& b) {
  return a.height == b.height && a.rows == b.rows;
}

// Which glyph a font written below shows for each code page character: the
// table lists each code point once, under the last character that has it.
std::map<char32_t, int> owners() {
  std::map<char32_t, int> owner;
  for (int ch = 0; ch < 256; ++ch)
    owner[platform::cp437::to_unicode(static_cast<uint8_t>(ch))] = ch;
  return owner;
}

// What a font written with that table reads back as: each character the
// glyph of its code point's owner, code 0 blank.
platform::Font through_the_table(const platform::Font& font) {
  static const std::map<char32_t, int> owner = owners();
  platform::Font expected = font;
  for (int ch = 0; ch < 256; ++ch) {
    const int from = owner.at(platform::cp437::to_unicode(static_cast<uint8_t>(ch)));
    for (int y = 0; y < font.height; ++y)
      expected.rows[static_cast<size_t>(ch * font.height + y)] =
          font.rows[static_cast<size_t>(from * font.height + y)];
  }
  for (int y = 0; y < font.height; ++y) expected.rows[static_cast<size_t>(y)] = 0;
  return expected;
}

// The glyphs in code page order as a PSF2 file with a Unicode table; each
// owner's entry also carries a combining sequence, which is no character.
std::string as_psf2(const platform::Font& font) {
  static const std::map<char32_t, int> owner = owners();
  std::string out = "\x72\xb5\x4a\x86";
  for (const uint32_t field : {0u, 32u, 1u, 256u, static_cast<uint32_t>(font.height),
                               static_cast<uint32_t>(font.height), 8u})
    little_endian(out, field, 4);
  out.append(font.rows.begin(), font.rows.end());
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t code = platform::cp437::to_unicode(static_cast<uint8_t>(ch));
    if (owner.at(code) == ch) {
      out += platform::cp437::utf8_of(code);
      out += "\xFE" + platform::cp437::utf8_of(U'e') + platform::cp437::utf8_of(0x301);
    }
    out += '\xFF';
  }
  return out;
}

// The same as PSF1, with or without its table (UCS-2).
std::string as_psf1(const platform::Font& font, bool with_table) {
  static const std::map<char32_t, int> owner = owners();
  std::string out = "\x36\x04";
  out += static_cast<char>(with_table ? 0x02 : 0x00);
  out += static_cast<char>(font.height);
  out.append(font.rows.begin(), font.rows.end());
  for (int ch = 0; with_table && ch < 256; ++ch) {
    const char32_t code = platform::cp437::to_unicode(static_cast<uint8_t>(ch));
    if (owner.at(code) == ch && code <= 0xFFFF) little_endian(out, code, 2);
    little_endian(out, 0xFFFF, 2);
  }
  return out;
}

// Each glyph drawn in the modes' text cells from the font's own rows, the
// ninth column of the line-drawing characters repeating the eighth.
void draw_every_glyph(const platform::Font& font) {
  platform::Headless machine;
  auto& graphics = machine.platform.graphics();
  graphics.use_fonts(&font, &font);
  for (const auto mode : {platform::DisplayMode::kEgaVga, platform::DisplayMode::kHercules}) {
    graphics.set_mode(mode);
    for (int ch = 0; ch < 256; ++ch)
      machine.platform.screen().set_cell(ch / 80, ch % 80,
                                         platform::Cell{static_cast<uint8_t>(ch), 0x1E});
    const platform::Framebuffer& fb = graphics.framebuffer();
    const platform::ModeSize cell = platform::text_cell_size(mode);
    for (int ch = 0; ch < 256; ++ch) {
      for (int y = 0; y < cell.height; ++y) {
        const uint8_t bits =
            y < font.height ? font.rows[static_cast<size_t>(ch * font.height + y)] : 0;
        for (int x = 0; x < cell.width; ++x) {
          const int source = x < 8 ? x : (ch >= 0xC0 && ch <= 0xDF ? 7 : -1);
          const bool lit = source >= 0 && (bits & (0x80 >> source)) != 0;
          if (fb.at((ch % 80) * cell.width + x, (ch / 80) * cell.height + y) != (lit ? 14 : 1))
            broken("a glyph drawn otherwise than its font rows");
        }
      }
    }
  }
}

// A file of the bytes, gzip'd when asked, read back by load_psf.
std::optional<platform::Font> loaded(std::string_view bytes, bool gzipped) {
  fresh_scratch_folder();
  if (gzipped) {
    gzFile out = gzopen("font.psf.gz", "wb");
    if (out == nullptr) broken("cannot write the gzip'd font");
    if (!bytes.empty() && gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())) <= 0)
      broken("cannot write the gzip'd font");
    gzclose(out);
    return platform::load_psf("font.psf.gz");
  }
  write_file("font.psf", bytes);
  return platform::load_psf("font.psf");
}

}  // namespace

// Input: a font file's bytes.
int psf_font(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<platform::Font> font = platform::parse_psf(bytes);

  // The same from a file, gzip'd or plain (a plain file in gzip's own form
  // is unpacked by the reader, so it is not compared).
  const auto from_gzip = loaded(bytes, true);
  if (from_gzip.has_value() != font.has_value() || (font && !same_font(*from_gzip, *font)))
    broken("the gzip'd file reads otherwise than its bytes");
  const bool looks_gzipped = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
  if (!looks_gzipped) {
    const auto from_file = loaded(bytes, false);
    if (from_file.has_value() != font.has_value() || (font && !same_font(*from_file, *font)))
      broken("the file reads otherwise than its bytes");
  }
  if (!font) return 0;

  if (font->height <= 0 || font->height > 255 ||
      font->rows.size() != 256 * static_cast<size_t>(font->height))
    broken("a font of the wrong size");
  for (int y = 0; y < font->height; ++y) {
    if (font->rows[static_cast<size_t>(y)] != 0) broken("code 0 shows something");
  }

  // Written again in each form, it reads back as the same glyphs.
  const auto plain = platform::parse_psf(as_psf1(*font, false));
  if (!plain || !same_font(*plain, *font)) broken("PSF1 without a table reads back otherwise");
  const platform::Font expected = through_the_table(*font);
  const auto psf1 = platform::parse_psf(as_psf1(*font, true));
  if (!psf1 || !same_font(*psf1, expected)) broken("PSF1 with a table reads back otherwise");
  if (font->height <= 64) {
    const auto psf2 = platform::parse_psf(as_psf2(*font));
    if (!psf2 || !same_font(*psf2, expected)) broken("PSF2 with a table reads back otherwise");
  }
  draw_every_glyph(*font);
  return 0;
}

}  // namespace fuzz
