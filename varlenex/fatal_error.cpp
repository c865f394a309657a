#include "varlenex/fatal_error.h"

#include <cstdio>
#include <string_view>

#include "platform/frame.h"
#include "varlenex/palette.h"

namespace varlenex {

using platform::Cell;

void raise_fatal(int number, std::string text) {
  throw FatalError{number, std::move(text)};
}

void report_fatal_error(platform::Platform& platform, const FatalError& error) {
  constexpr int kTop = 9, kLeft = 14, kHeight = 6, kWidth = 52;
  platform::CellGrid& grid = platform.screen().grid();
  char number[8];
  std::snprintf(number, sizeof number, "%04d", error.number % 10000);
  const std::string lines[] = {std::string(number) + " " + error.text,
                               "Press the space bar to end the program."};
  grid.fill(kTop, kLeft, kHeight, kWidth, Cell{' ', kPalette.error});
  platform::draw_frame(grid, kTop, kLeft, kHeight, kWidth, kPalette.error, " FATAL ERROR ");
  for (int i = 0; i < 2; ++i) {
    const std::string_view shown = std::string_view(lines[i]).substr(0, kWidth - 4);
    grid.put_text(kTop + 2 + 2 * i, kLeft + 2, shown, kPalette.error);
  }
  platform.screen().locate(kTop + kHeight - 2, kLeft + 2 + 39);
  while (platform.wait_key().ch != ' ') {
  }
}

}  // namespace varlenex
