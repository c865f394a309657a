#include "platform/graphics_font.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/cp437.h"
#include "platform/shared_library.h"

namespace platform {

namespace {

constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf1Mode512 = 0x01;
constexpr uint8_t kPsf1ModeHasTable = 0x02;
constexpr uint8_t kPsf1ModeSequences = 0x04;
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xb5, 0x4a, 0x86};
constexpr uint32_t kPsf2HasTable = 0x01;

// Takes the highest byte first, so 20 00 00 00 in hexadecimal reads as 32. The caller must have
// checked that four bytes exist at `at`; the cast stops a signed char from spreading its sign bit.
uint32_t le32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Decodes one UTF-8 character at `at`, advancing it; 0xFFFD for a bad byte.
char32_t next_utf8(std::string_view text, size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at++]);
  // The lead byte tells how many bytes follow: E2 94 80 has two, and 2, then 0x94, then 0x2500 are
  // the values of `code` on the way.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t code = extra == 3   ? lead & 0x07
                  : extra == 2 ? lead & 0x0F
                  : extra == 1 ? lead & 0x1F
                               : lead;
  // A continuation byte (0x80-0xBF) cannot start a character. It has been stepped over already, so
  // the caller's loop still moves on.
  if (lead >= 0x80 && extra == 0) return 0xFFFD;
  for (; extra > 0; --extra) {
    if (at >= text.size()) return 0xFFFD;
    code = (code << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
  }
  return code;
}

// Glyphs as the font stores them, and which glyph shows each code point.
struct RawFont {
  int height = 0;
  int bytes_per_row = 1;
  size_t glyph_count = 0;
  // A view into the caller's bytes, which must outlive this struct; the finished Font holds its
  // own copy.
  std::string_view glyphs;
  std::map<char32_t, size_t> glyph_of;
};

// Builds the table by asking, for each code page position, which glyph shows its Unicode
// character. A font without a table is taken to be in code page order already.
Font in_code_page_order(const RawFont& raw) {
  Font font;
  font.height = raw.height;
  font.rows.assign(256 * static_cast<size_t>(raw.height), 0);
  for (int ch = 0; ch < 256; ++ch) {
    size_t glyph = static_cast<size_t>(ch);
    if (!raw.glyph_of.empty()) {
      auto found = raw.glyph_of.find(cp437::to_unicode(static_cast<uint8_t>(ch)));
      if (found == raw.glyph_of.end()) continue;  // left blank
      glyph = found->second;
    }
    // A font with fewer glyphs leaves the rest blank: with 128 glyphs and no table, codes 128-255
    // stay zero.
    if (glyph >= raw.glyph_count) continue;
    const size_t glyph_bytes = static_cast<size_t>(raw.height) * raw.bytes_per_row;
    for (int y = 0; y < raw.height; ++y) {
      // With one byte a row and height 16, row 3 of glyph 65 is read at 65 * 16 + 3 = 1043.
      font.rows[static_cast<size_t>(ch) * raw.height + y] =
          static_cast<uint8_t>(raw.glyphs[glyph * glyph_bytes + y * raw.bytes_per_row]);
    }
  }
  // Code 0 and the blank show nothing whatever the font says.
  for (int y = 0; y < raw.height; ++y) font.rows[y] = 0;
  return font;
}

std::optional<Font> parse_psf1(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const auto mode = static_cast<uint8_t>(bytes[2]);
  RawFont raw;
  raw.height = static_cast<uint8_t>(bytes[3]);
  raw.glyph_count = (mode & kPsf1Mode512) ? 512 : 256;
  // PSF1 glyphs are 8 pixels wide, one byte a row, so the height is also the glyph's size in
  // bytes.
  const size_t glyph_size = static_cast<size_t>(raw.height);
  if (raw.height == 0 || bytes.size() < 4 + raw.glyph_count * glyph_size) return std::nullopt;
  raw.glyphs = bytes.substr(4, raw.glyph_count * glyph_size);
  if (mode & (kPsf1ModeHasTable | kPsf1ModeSequences)) {
    size_t at = 4 + raw.glyph_count * glyph_size;
    // The table has one entry per glyph in glyph order, each ended by 0xFFFF. Testing at + 1 keeps
    // the two-byte read inside the data when the table is cut short.
    for (size_t glyph = 0; glyph < raw.glyph_count && at + 1 < bytes.size(); ++glyph) {
      bool in_sequence = false;
      while (at + 1 < bytes.size()) {
        const uint32_t unit =
            static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
        at += 2;
        if (unit == 0xFFFF) break;
        if (unit == 0xFFFE) {
          in_sequence = true;  // combining sequences are not single characters
          continue;
        }
        // emplace keeps the first glyph listed for a code point; later duplicates change nothing.
        if (!in_sequence) raw.glyph_of.emplace(unit, glyph);
      }
    }
  }
  return in_code_page_order(raw);
}

std::optional<Font> parse_psf2(std::string_view bytes) {
  if (bytes.size() < 32) return std::nullopt;
  const uint32_t header_size = le32(bytes, 8);
  const uint32_t flags = le32(bytes, 12);
  const uint32_t count = le32(bytes, 16);
  const uint32_t glyph_size = le32(bytes, 20);
  const uint32_t height = le32(bytes, 24);
  const uint32_t width = le32(bytes, 28);
  // These limits also bound the size computed below to 65536 * 64 bytes, and a width of 1-8 means
  // one byte a row.
  if (width == 0 || width > 8 || height == 0 || height > 64 || count == 0 || count > 65536)
    return std::nullopt;
  const int bytes_per_row = static_cast<int>((width + 7) / 8);
  if (glyph_size != height * bytes_per_row) return std::nullopt;
  // The header size is compared first because the unsigned subtraction after it would wrap round
  // if the header were larger than the data.
  if (header_size > bytes.size() || bytes.size() - header_size < size_t{count} * glyph_size)
    return std::nullopt;
  RawFont raw;
  raw.height = static_cast<int>(height);
  raw.bytes_per_row = bytes_per_row;
  raw.glyph_count = count;
  raw.glyphs = bytes.substr(header_size, size_t{count} * glyph_size);
  if (flags & kPsf2HasTable) {
    size_t at = header_size + size_t{count} * glyph_size;
    for (size_t glyph = 0; glyph < count && at < bytes.size(); ++glyph) {
      bool in_sequence = false;
      while (at < bytes.size()) {
        const auto byte = static_cast<uint8_t>(bytes[at]);
        // 0xFF and 0xFE never occur in UTF-8, so they can mark the end of an entry and the start
        // of a sequence without being mistaken for text.
        if (byte == 0xFF) {
          ++at;
          break;
        }
        if (byte == 0xFE) {
          ++at;
          in_sequence = true;
          continue;
        }
        const char32_t code = next_utf8(bytes, at);
        if (!in_sequence) raw.glyph_of.emplace(code, glyph);
      }
    }
  }
  return in_code_page_order(raw);
}

}  // namespace

std::optional<Font> parse_psf(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == kPsf1Magic[0] &&
      static_cast<uint8_t>(bytes[1]) == kPsf1Magic[1])
    return parse_psf1(bytes);
  // The cast matters where char is signed: 0xb5 would otherwise be negative and never match.
  if (bytes.size() >= 4 &&
      std::equal(std::begin(kPsf2Magic), std::end(kPsf2Magic), bytes.begin(),
                 [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }))
    return parse_psf2(bytes);
  return std::nullopt;
}

namespace {

// zlib only for the console fonts of pictures, loaded the first time one
// is read: a start-up without it does without linking it.
struct Zlib {
  decltype(&gzopen) open = nullptr;
  decltype(&gzread) read = nullptr;
  decltype(&gzclose) close = nullptr;
};

const Zlib* zlib() {
  static const std::optional<Zlib> loaded = []() -> std::optional<Zlib> {
    SharedLibrary lib(VARLEN_ZLIB_LIBRARY);
    Zlib z;
    lib.bind(z.open, "gzopen");
    lib.bind(z.read, "gzread");
    lib.bind(z.close, "gzclose");
    if (!lib.keep()) return std::nullopt;
    return z;
  }();
  return loaded ? &*loaded : nullptr;
}

constexpr size_t kLargestFont = 1u << 22;  // no console font is this large

}  // namespace

std::optional<Font> load_psf(const std::string& path) {
  std::string bytes;
  const Zlib* z = zlib();
  if (z == nullptr) {
    // Without zlib only a plain font file can be read; a gzip'd one is not
    // a font to parse_psf.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<char, 16384> buffer;
    while (bytes.size() <= kLargestFont && in.read(buffer.data(), buffer.size()).gcount() > 0)
      bytes.append(buffer.data(), static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return parse_psf(bytes);
  }
  // gzread reads plain files as they are, too.
  gzFile file = z->open(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::array<char, 16384> buffer;
  for (;;) {
    const int got = z->read(file, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0) {
      z->close(file);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer.data(), static_cast<size_t>(got));
    if (bytes.size() > kLargestFont) break;
  }
  z->close(file);
  return parse_psf(bytes);
}

const Font* console_font(int height) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<Font>> loaded;
  // Held through the search and loading too, so two threads asking for the same height cannot both
  // read the files.
  std::lock_guard guard(lock);
  auto found = loaded.find(height);
  if (found != loaded.end()) return found->second.get();
  // The fonts with the whole PC character set first; Latin ones still carry
  // the letters, digits and most box drawing.
  static const char* const kFamilies[] = {"Uni2-VGA", "Uni1-VGA", "Lat15-VGA", "Lat2-VGA"};
  std::unique_ptr<Font> font;
  for (const char* family : kFamilies) {
    for (const char* suffix : {".psf.gz", ".psf"}) {
      const std::string path =
          std::string("/usr/share/consolefonts/") + family + std::to_string(height) + suffix;
      // The height in the file decides, not the one in its name. For height 14 the first name
      // tried is Uni2-VGA14.psf.gz.
      if (auto candidate = load_psf(path); candidate && candidate->height == height) {
        font = std::make_unique<Font>(std::move(*candidate));
        break;
      }
    }
    if (font) break;
  }
  // A failed search is stored as a null pointer, so it is not repeated. Entries are not removed or
  // replaced, which keeps returned pointers valid.
  return loaded.emplace(height, std::move(font)).first->second.get();
}

}  // namespace platform
