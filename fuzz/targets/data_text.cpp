#include "platform/data_text.h"

#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "permap/map_plot.h"
#include "platform/cp437.h"

namespace fuzz {

namespace dt = platform::data_text;

// Whatever the bytes, a name is cut and shown in whole characters: the
// screen gives one cell a character, a cut keeps a prefix of that many
// characters, and a label overlaid on a map line leaves it as long as it was.
int data_text(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<size_t> at = dt::boundaries(text);
  if (at.front() != 0 || at.back() != text.size()) broken("boundaries do not span the text");
  for (size_t k = 1; k < at.size(); ++k)
    if (at[k] <= at[k - 1]) broken("boundaries do not rise");
  const size_t width = dt::width(text);
  if (width != at.size() - 1) broken("width is not the number of characters");

  const std::string shown = platform::cp437::screen_text(text);
  if (shown.size() != width) broken("the screen form is not one cell a character");
  if (!dt::is_utf8(text) && (shown != text || !platform::cp437::shows_as_typed(text)))
    broken("code page 437 text changed on the screen");

  // A piece of code page 437 text may look like UTF-8 on its own (a box
  // character before an accented letter), so code page 437 pieces are
  // measured in bytes.
  const bool utf8 = dt::is_utf8(text);
  const auto width_of = [utf8](std::string_view piece) {
    return utf8 ? dt::width(piece) : piece.size();
  };
  for (size_t n : {size_t{0}, size_t{1}, size_t{6}, width / 2, width, width + 3}) {
    const std::string_view first = dt::first(text, n);
    if (text.compare(0, first.size(), first) != 0) broken("a cut is not a prefix");
    if (width_of(first) != std::min(n, width)) broken("a cut has the wrong width");
    if (width_of(dt::fitted(text, n)) != n) broken("a fitted text has the wrong width");
  }

  std::string line(79, ' ');
  permap::overlay(line, 1 + static_cast<int>(size % 80), text, 6);
  if (width_of(line) != 79) broken("an overlay changed the line's width");

  const bool noted = !platform::cp437::stand_in_note({text}).empty();
  if (noted == platform::cp437::shows_as_typed(text)) broken("the note disagrees with the screen");
  return 0;
}

}  // namespace fuzz
