#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/data_text.h"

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

// The base letters of the Latin letters with diacritics, for the ones the
// page lacks: U+00C0-U+024F, then U+1E00-U+1EFF; '?' where a letter has no
// Latin base.
constexpr std::string_view kLatinBase =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY?s"  // U+00C0
    "aaaaaaaceeeeiiiidnooooo?ouuuuy?y"  // U+00E0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"  // U+0100
    "GgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"  // U+0120
    "lLlNnNnNn?NnOoOoOoOoRrRrRrSsSsSs"  // U+0140
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"  // U+0160
    "????????????????????????????????"  // U+0180
    "Oo?????????????Uu???????????????"  // U+01A0
    "????DDdLLlNNnAaIiOoUuUuUuUuUu?Aa"  // U+01C0
    "Aa????GgKkOoOo??jDDdGg??NnAa????"  // U+01E0
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??Hh"  // U+0200
    "??????AaEeOoOoOoOoYy????????????"  // U+0220
    "????????????????";                 // U+0240
static_assert(kLatinBase.size() == 0x250 - 0xC0);

constexpr std::string_view kLatinAdditionalBase =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFf"   // U+1E00
    "GgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"   // U+1E20
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRr"   // U+1E40
    "SsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"   // U+1E60
    "WwWwWwWwWwXxXxYyZzZzZzhtwyas????"   // U+1E80
    "AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"   // U+1EA0
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOo"   // U+1EC0
    "OoOoUuUuUuUuUuUuUuYyYyYyYy??????";  // U+1EE0
static_assert(kLatinAdditionalBase.size() == 0x100);

// The page's letters written as a base letter and one combining mark.
struct Composed {
  char32_t base, mark;
  uint8_t byte;
};
constexpr Composed kComposed[] = {
    {U'C', 0x327, 0x80}, {U'u', 0x308, 0x81}, {U'e', 0x301, 0x82}, {U'a', 0x302, 0x83},
    {U'a', 0x308, 0x84}, {U'a', 0x300, 0x85}, {U'a', 0x30A, 0x86}, {U'c', 0x327, 0x87},
    {U'e', 0x302, 0x88}, {U'e', 0x308, 0x89}, {U'e', 0x300, 0x8A}, {U'i', 0x308, 0x8B},
    {U'i', 0x302, 0x8C}, {U'i', 0x300, 0x8D}, {U'A', 0x308, 0x8E}, {U'A', 0x30A, 0x8F},
    {U'E', 0x301, 0x90}, {U'o', 0x302, 0x93}, {U'o', 0x308, 0x94}, {U'o', 0x300, 0x95},
    {U'u', 0x302, 0x96}, {U'u', 0x300, 0x97}, {U'y', 0x308, 0x98}, {U'O', 0x308, 0x99},
    {U'U', 0x308, 0x9A}, {U'a', 0x301, 0xA0}, {U'i', 0x301, 0xA1}, {U'o', 0x301, 0xA2},
    {U'u', 0x301, 0xA3}, {U'n', 0x303, 0xA4}, {U'N', 0x303, 0xA5},
};

// The stand-in for a code point the page has no glyph for.
char stand_in(char32_t cp) {
  if (cp >= 0xC0 && cp < 0x250) return kLatinBase[cp - 0xC0];
  if (cp >= 0x1E00 && cp < 0x1F00) return kLatinAdditionalBase[cp - 0x1E00];
  if ((cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F) return ' ';
  if ((cp >= 0x2010 && cp <= 0x2015) || cp == 0x2212) return '-';
  if ((cp >= 0x2018 && cp <= 0x201B) || cp == 0x2032 || cp == 0xB4) return '\'';
  if ((cp >= 0x201C && cp <= 0x201F) || cp == 0x2033) return '"';
  if (cp == 0x2039) return '<';
  if (cp == 0x203A) return '>';
  if (cp == 0x2026) return '.';
  return '?';
}

struct Shown {
  uint8_t byte;
  bool as_typed;
  char32_t missing;  // the code point without a glyph, when not as typed
};

// One character of UTF-8 text (a code point and its combining marks) as a cell.
Shown shown_character(std::u32string_view character) {
  const char32_t base = character[0];
  if (base < 0x80 && character.size() == 1) return {static_cast<uint8_t>(base), true, 0};
  if (character.size() == 2) {
    for (const Composed& c : kComposed)
      if (c.base == base && c.mark == character[1]) return {c.byte, true, 0};
  }
  const std::optional<uint8_t> glyph =
      base < 32 ? std::optional<uint8_t>(static_cast<uint8_t>(base)) : from_unicode(base);
  if (character.size() > 1) {
    const uint8_t byte = glyph ? *glyph : static_cast<uint8_t>(stand_in(base));
    return {byte, false, glyph ? character[1] : base};
  }
  if (glyph) return {*glyph, true, 0};
  return {static_cast<uint8_t>(stand_in(base)), false, base};
}

// Calls `each` with every character of UTF-8 text as a cell.
template <class Each>
void for_each_shown(std::string_view text, Each&& each) {
  const std::vector<size_t> starts = data_text::boundaries(text);
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const std::u32string character =
        data_text::code_points(text.substr(starts[k], starts[k + 1] - starts[k]));
    each(shown_character(character));
  }
}

std::string code_point_name(char32_t cp) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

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

std::string screen_text(std::string_view data_text) {
  if (!data_text::is_utf8(data_text)) return std::string(data_text);
  std::string out;
  out.reserve(data_text.size());
  for_each_shown(data_text, [&](const Shown& shown) { out += static_cast<char>(shown.byte); });
  return out;
}

std::string screen_lines(std::string_view data_text) {
  std::string out;
  out.reserve(data_text.size());
  while (!data_text.empty()) {
    const size_t end = std::min(data_text.find_first_of("\r\n"), data_text.size());
    out += screen_text(data_text.substr(0, end));
    const size_t ends = std::min(data_text.find_first_not_of("\r\n", end), data_text.size());
    out += data_text.substr(end, ends - end);
    data_text.remove_prefix(ends);
  }
  return out;
}

std::vector<std::string> screen_texts(const std::vector<std::string>& data_texts) {
  std::vector<std::string> out;
  out.reserve(data_texts.size());
  for (const auto& text : data_texts) out.push_back(screen_text(text));
  return out;
}

bool shows_as_typed(std::string_view data_text) {
  if (!data_text::is_utf8(data_text)) return true;
  bool as_typed = true;
  for_each_shown(data_text, [&](const Shown& shown) { as_typed = as_typed && shown.as_typed; });
  return as_typed;
}

std::string stand_in_note(const std::vector<std::string>& names) {
  constexpr size_t kNamesSaid = 4, kCodePointsSaid = 8;
  std::vector<std::string> changed;
  std::vector<char32_t> missing;
  for (const auto& name : names) {
    if (shows_as_typed(name) || std::find(changed.begin(), changed.end(), name) != changed.end())
      continue;
    changed.push_back(name);
    for_each_shown(name, [&](const Shown& shown) {
      if (!shown.as_typed &&
          std::find(missing.begin(), missing.end(), shown.missing) == missing.end())
        missing.push_back(shown.missing);
    });
  }
  if (changed.empty()) return "";
  std::string note = "On the screens ";
  for (size_t i = 0; i < changed.size() && i < kNamesSaid; ++i) {
    if (i > 0) note += i + 1 == changed.size() ? " and " : ", ";
    note += changed[i] + (i == 0 ? " shows as " : " as ") + to_utf8(screen_text(changed[i]));
  }
  if (changed.size() > kNamesSaid)
    note += " and " + std::to_string(changed.size() - kNamesSaid) + " more";
  note += " (no glyph for ";
  for (size_t i = 0; i < missing.size() && i < kCodePointsSaid; ++i)
    note += (i > 0 ? ", " : "") + code_point_name(missing[i]);
  if (missing.size() > kCodePointsSaid) note += ", ...";
  return note + "); the files keep every name as typed.";
}

}  // namespace platform::cp437
