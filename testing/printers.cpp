/*
 * Formats a cell as its quoted character, or as a hex code outside printable ASCII, with the
 * attribute in hex.
 */
#include "testing/printers.h"

#include <cstdio>

namespace platform {

void PrintTo(const Cell& cell, std::ostream* out) {
  char text[40];
  if (cell.ch >= ' ' && cell.ch < 127) {
    std::snprintf(text, sizeof text, "Cell{'%c' 0x%02X}", cell.ch, cell.attr);
  } else {
    std::snprintf(text, sizeof text, "Cell{char 0x%02X 0x%02X}", cell.ch, cell.attr);
  }
  *out << text;
}

}  // namespace platform
