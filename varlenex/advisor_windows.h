#pragma once
// The advisor's screen layout: its windows, its two menus and the texts of
// the status line.
#include <cstdint>
#include <string>
#include <vector>

#include "varlenex/menu.h"
#include "varlenex/palette.h"

namespace varlenex {

namespace window_number {
constexpr int kMain = 1, kWhy = 2, kWhat = 3, kTop = 5, kStatusLine = 8, kBackdrop = 9,
              kChooser = 10;
}  // namespace window_number

struct WindowLayout {
  int number;
  uint8_t screen_attribute;
  uint8_t frame_attribute;
  const char* title;
  int row, column, height, width;
};

// Made in this order at start-up. The backdrop, made last over the whole
// screen, stays behind the windows brought forward and blanks the rest.
inline constexpr WindowLayout kStartWindows[] = {
    {window_number::kMain, kPalette.main_window, kPalette.main_frame, " VARLENEX 91 ", 0, 0, 24,
     80},
    {window_number::kWhy, kPalette.answer_window, kPalette.answer_frame, " WHY ", 14, 0, 10, 80},
    {window_number::kWhat, kPalette.answer_window, kPalette.answer_frame, " WHAT ", 14, 0, 10, 80},
    {window_number::kTop, kPalette.top_window, kNoFrame, "", 0, 0, 4, 80},
    {window_number::kStatusLine, kPalette.status_line, kNoFrame, "", 24, 0, 1, 80},
    {window_number::kBackdrop, kPalette.backdrop, kNoFrame, "", 0, 0, 25, 80},
};

inline const Position kMainMenuPosition{0, 54};
inline const std::vector<std::string> kMainMenuItems{
    "LOAD Knowledge Base", "CONSULT Knowledge Base", "Browse HELP file",
    "Browse DOC files",    "Browse SAMPLE output",   "Exit from VARLENEX"};
namespace main_choice {
constexpr int kLoad = 1, kConsult = 2, kHelp = 3, kDocuments = 4, kSamples = 5, kExit = 6;
}  // namespace main_choice

inline const Position kAnswerMenuPosition{0, 73};
inline const std::vector<std::string> kAnswerMenuItems{"yes", "no", "why"};
namespace answer_choice {
constexpr int kYes = 1, kNo = 2, kWhy = 3;
}  // namespace answer_choice

inline const std::string kMainMenuStatus = "  Select option with arrow key  ";

}  // namespace varlenex
