#pragma once
// Which graphics modes a display can show and how: decided from the
// terminal's answers to a few queries, its environment, and the
// VARLEN_DISPLAY setting that overrides both. Pure functions; the terminal
// console does the asking.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace platform::display {

enum class PixelProtocol { kNone, kKitty, kSixel, kIterm2 };

// What VARLEN_DISPLAY asks for: nothing (unset or empty), one mode as the
// first that works, or no graphics at all. An unknown value is ignored.
enum class Forced { kNotForced, kEgaVga, kHercules, kCga, kNone };
Forced parse_forced(const char* value);

// What the display can show.
struct Capability {
  PixelProtocol protocol = PixelProtocol::kNone;
  bool utf8 = false;
};

// The modes that work: with a pixel protocol all three, on another UTF-8
// terminal the CGA mode (as braille), otherwise none. A forced mode works
// and the modes tried before it do not; kNone leaves none.
bool shows(DisplayMode mode, Forced forced, const Capability& capability);

// How a graphics mode reaches the terminal.
enum class Rendering {
  kImage,          // one image over the 80 x 25 cells
  kBraille,        // monochrome braille dots
  kColourBraille,  // braille dots in the colour of their lit pixels
  kAsciiDots,      // no UTF-8: a character for every cell with lit pixels
};
Rendering rendering_for(DisplayMode mode, const Capability& capability);

// The terminal's answers to the queries `kQueries` sends, picked out of what
// came back on its input. Bytes that are no answer (keys typed meanwhile)
// are kept in `other`.
struct Answers {
  bool kitty_graphics = false;          // the kitty graphics query was answered OK
  bool primary_attributes = false;      // DA1 came back (it ends the answers)
  bool sixel = false;                   // DA1 listed 4
  int cell_width = 0, cell_height = 0;  // CSI 16 t
  int area_width = 0, area_height = 0;  // CSI 14 t: the text area in pixels
  std::string other;
};
// The kitty graphics query, the cell size, the text area size and DA1,
// which every terminal of the VT kind answers, last.
inline constexpr std::string_view kQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[14t\x1b[c";
Answers parse_answers(std::string_view input);

// The protocol the answers show; where the terminal said nothing useful,
// what its environment says (TERM, TERM_PROGRAM, ...). `getenv` looks up a
// variable (nullptr for an unset one).
PixelProtocol choose_protocol(const Answers& answers,
                              const std::function<const char*(const char*)>& getenv);

}  // namespace platform::display
