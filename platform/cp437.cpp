#include "platform/cp437.h"

#include <array>

namespace platform::cp437 {

namespace {

// 0-31: a blank for 0, then the symbols the PC shows for control codes.
constexpr std::u32string_view kLow = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
static_assert(kLow.size() == 32);

constexpr std::u32string_view kHigh =
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(kHigh.size() == 128);

constexpr char32_t kHouse = U'⌂';  // 127

// Stand-ins in the same order as the glyph tables.
constexpr std::string_view kLowAscii = " oo****oooomfdd*><|!PS-|^v><L-^v";
static_assert(kLowAscii.size() == 32);

constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?"
    "?!<>"  // split: "??!" would read as a trigraph
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..vn2# ";
static_assert(kHighAscii.size() == 128);

}  // namespace

char32_t to_unicode(uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte < 127) return byte;
  if (byte == 127) return kHouse;
  return kHigh[byte - 128];
}

std::optional<uint8_t> from_unicode(char32_t code_point) {
  if (code_point < 32) return std::nullopt;
  if (code_point < 127) return static_cast<uint8_t>(code_point);
  if (code_point == kHouse) return 127;
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == code_point) return static_cast<uint8_t>(128 + i);
  }
  return std::nullopt;
}

char to_ascii(uint8_t byte) {
  if (byte < 32) return kLowAscii[byte];
  if (byte < 127) return static_cast<char>(byte);
  if (byte == 127) return '^';
  return kHighAscii[byte - 128];
}

std::string utf8_of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out += utf8_of(to_unicode(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace platform::cp437
