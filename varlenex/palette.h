#pragma once
// The advisor's colours by role, in one place: PC text attributes,
// background in the high four bits and foreground in the low four (0x31 is
// blue on cyan). Every window, menu, browser and message box of the advisor
// takes its attribute from here.
#include <cstdint>

namespace varlenex {

struct Palette {
  uint8_t main_window;    // the main window's text
  uint8_t main_frame;     // its frame and title " VARLENEX 91 "
  uint8_t answer_window;  // the WHY and WHAT windows' text
  uint8_t answer_frame;   // their frames and titles
  uint8_t top_window;     // the window over the top four rows
  uint8_t status_line;    // the status line on row 24
  uint8_t backdrop;       // the backdrop window, and what no window covers
  uint8_t menu;           // a pop-up menu's window, frame and items
  uint8_t menu_bar;       // the highlight bar on a menu's current item
  uint8_t key_line;       // a key summary or prompt on the screen's last row
  uint8_t browser;        // the file chooser's window and frame
  uint8_t highlight;      // the file chooser's current name
  uint8_t error;          // the FATAL ERROR box
};

inline constexpr Palette kPalette = {
    .main_window = 0x31,
    .main_frame = 0x48,
    .answer_window = 0x03,
    .answer_frame = 0x07,
    .top_window = 0x07,
    .status_line = 0x17,
    .backdrop = 0x07,
    .menu = 0x07,
    .menu_bar = 0x70,
    .key_line = 0x70,
    .browser = 0x07,
    .highlight = 0x70,
    .error = 0x4F,
};

// A found text in a document shows in its window's colours swapped, so
// 0x31 (blue on cyan) gives 0x13 (cyan on blue).
constexpr uint8_t reversed(uint8_t attribute) {
  return static_cast<uint8_t>(((attribute & 0x0F) << 4) | (attribute >> 4));
}

}  // namespace varlenex
