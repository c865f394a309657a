#pragma once
// The text viewer over the whole 80 x 25 screen: a title row, 23 rows of
// text and a key line. For programs without windows of their own.
#include <string_view>

#include "platform/platform.h"
#include "toolkit/look.h"

namespace textview {

inline constexpr std::string_view kScreenViewerKeys =
    " F2:Goto line    F3:Search    Arrows PgUp PgDn Home End:Move    F10 or Esc:End";
inline constexpr std::string_view kSearchPrompt = "F3: Search text, text: ";
inline constexpr std::string_view kGotoPrompt = "F2: Go to line: ";

// Shows `text` from its first line until F10 or Esc. Cursor and page keys
// move, F2 goes to a line, F3 asks for a text (F3 or Enter runs the search)
// and moves to its next place after the cursor, going round to the start;
// a text found nowhere beeps. The screen is left as the viewer drew it.
// The text is in the look's normal colours, the title row and the key line
// in its message colours, a found text in its found colours.
void view_text_full_screen(platform::Platform& platform, std::string_view title,
                           std::string_view text, const toolkit::Look& look);

}  // namespace textview
