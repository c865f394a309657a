/*
 * Turns the terminal's raw replies, its environment and a user setting into two decisions: whether
 * a mode can be shown, and by what means. Control runs from parse_answers to choose_protocol,
 * whose result belongs in a Capability; shows and rendering_for then work from that. The functions
 * keep no state between calls, so the order matters only through the values handed on.
 */
#include "platform/graphics_display.h"

#include <strings.h>

#include <cstring>
#include <vector>

namespace platform::display {

Forced parse_forced(const char* value) {
  // strcasecmp must not be given a null pointer, so the unset case is settled first.
  if (value == nullptr) return Forced::kNotForced;
  if (strcasecmp(value, "ega") == 0 || strcasecmp(value, "vga") == 0) return Forced::kEgaVga;
  if (strcasecmp(value, "hercules") == 0) return Forced::kHercules;
  if (strcasecmp(value, "cga") == 0) return Forced::kCga;
  if (strcasecmp(value, "none") == 0) return Forced::kNone;
  return Forced::kNotForced;
}

// Text mode passes even when graphics are forced off. A forced choice is settled before the
// capability is looked at, so forcing can allow a mode on a terminal with neither pixels nor
// UTF-8; rendering_for then gives ASCII dots.
bool shows(DisplayMode mode, Forced forced, const Capability& capability) {
  if (mode == DisplayMode::kText) return true;
  switch (forced) {
    case Forced::kNone: return false;
    case Forced::kEgaVga: return true;
    // Refusing EGA/VGA makes a program that tries the modes in turn fall through to Hercules; CGA
    // stays allowed.
    case Forced::kHercules: return mode != DisplayMode::kEgaVga;
    case Forced::kCga: return mode == DisplayMode::kCga;
    case Forced::kNotForced: break;
  }
  if (capability.protocol != PixelProtocol::kNone) return true;
  return capability.utf8 && mode == DisplayMode::kCga;
}

Rendering rendering_for(DisplayMode mode, const Capability& capability) {
  if (capability.protocol != PixelProtocol::kNone) return Rendering::kImage;
  if (!capability.utf8) return Rendering::kAsciiDots;
  // Without a pixel protocol, shows accepts EGA/VGA only when it is forced, so colour braille
  // serves that case.
  return mode == DisplayMode::kEgaVga ? Rendering::kColourBraille : Rendering::kBraille;
}

namespace {

// Splits at semicolons and ignores other non-digits: "6;16;8" gives 6, 16, 8. A missing number
// counts as 0, and the result has at least one element.
std::vector<int> numbers_of(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
      // Capping after each digit keeps the next multiplication far below the int limit, however
      // long the run of digits.
      if (numbers.back() > 100000) numbers.back() = 100000;
    } else if (c == ';') {
      numbers.push_back(0);
    }
  }
  return numbers;
}

}  // namespace

Answers parse_answers(std::string_view input) {
  Answers answers;
  size_t at = 0;
  while (at < input.size()) {
    // An escape as the last byte has nothing after it to tell its kind, so it is kept as ordinary
    // input.
    if (input[at] != '\x1b' || at + 1 >= input.size()) {
      answers.other += input[at++];
      continue;
    }
    if (input[at + 1] == '_') {
      // An APC string: the kitty graphics answer "ESC _ G i=31;OK ESC \".
      const size_t end = input.find("\x1b\\", at + 2);
      if (end == std::string_view::npos) break;
      const std::string_view body = input.substr(at + 2, end - at - 2);
      // The id 31 is the one kQueries sends. A reply without ";OK" is consumed but leaves the flag
      // unset.
      if (body.starts_with("G") && body.find("i=31") != std::string_view::npos &&
          body.find(";OK") != std::string_view::npos)
        answers.kitty_graphics = true;
      at = end + 2;
      continue;
    }
    if (input[at + 1] == '[') {
      size_t end = at + 2;
      // Bytes from 0x40 to 0x7E end a CSI sequence; parameters and intermediates lie below that
      // range.
      while (end < input.size() && (static_cast<unsigned char>(input[end]) < 0x40 ||
                                    static_cast<unsigned char>(input[end]) > 0x7E))
        ++end;
      if (end >= input.size()) break;
      const std::string_view parameters = input.substr(at + 2, end - at - 2);
      const char final = input[end];
      if (final == 'c' && parameters.starts_with("?")) {
        answers.primary_attributes = true;
        const auto numbers = numbers_of(parameters.substr(1));
        // The first number is the terminal's class, not a feature, so the search starts at the
        // second: "?62;4" reports sixel, "?4" does not.
        for (size_t i = 1; i < numbers.size(); ++i) {
          if (numbers[i] == 4) answers.sixel = true;
        }
      } else if (final == 't') {
        const auto numbers = numbers_of(parameters);
        if (numbers.size() == 3 && numbers[0] == 6) {
          // The reply gives height before width: "6;16;8" means cells 16 high and 8 wide.
          answers.cell_height = numbers[1];
          answers.cell_width = numbers[2];
        } else if (numbers.size() == 3 && numbers[0] == 4) {
          answers.area_height = numbers[1];
          answers.area_width = numbers[2];
        }
      } else {
        // A key such as an arrow, typed while the answers came.
        answers.other.append(input.substr(at, end - at + 1));
      }
      at = end + 1;
      continue;
    }
    answers.other += input[at++];
  }
  return answers;
}

// Actual answers outrank the environment, and kitty outranks sixel when both were reported.
PixelProtocol choose_protocol(const Answers& answers,
                              const std::function<const char*(const char*)>& getenv) {
  if (answers.kitty_graphics) return PixelProtocol::kKitty;
  if (answers.sixel) return PixelProtocol::kSixel;
  auto value = [&](const char* name) -> std::string_view {
    const char* text = getenv(name);
    return text != nullptr ? text : "";
  };
  // The inline image protocol cannot be asked for; its terminals say who
  // they are in the environment.
  const std::string_view program = value("TERM_PROGRAM");
  if (program == "iTerm.app" || program == "WezTerm" || value("LC_TERMINAL") == "iTerm2")
    return PixelProtocol::kIterm2;
  // A terminal that answered DA1 but reported no pixel protocol is believed; the guesses from TERM
  // below are for silent ones.
  if (answers.primary_attributes) return PixelProtocol::kNone;
  // A terminal that did not answer at all: what its environment says.
  const std::string_view term = value("TERM");
  if (term.find("kitty") != std::string_view::npos || !value("KITTY_WINDOW_ID").empty() ||
      program == "ghostty")
    return PixelProtocol::kKitty;
  for (std::string_view sixel_terminal : {"mlterm", "foot", "yaft", "contour"}) {
    if (term.starts_with(sixel_terminal)) return PixelProtocol::kSixel;
  }
  return PixelProtocol::kNone;
}

}  // namespace platform::display
