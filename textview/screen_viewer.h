#pragma once
// The text viewer over the whole screen: a title row, 22 rows of text and
// a key line on row 24, so that the common 80 x 24 terminal shows it all.
// For programs without windows of their own (the menu's report viewer,
// vizo).
#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "textview/viewer_loop.h"
#include "toolkit/look.h"

namespace textview {

inline constexpr std::string_view kScreenViewerKeys =
    " F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End";
inline constexpr std::string_view kScreenViewerKeysWithHelp =
    " F1:Help  F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q:End";

// Where the viewer opens and what F1 shows.
struct FullScreenOptions {
  long first_line = 1;  // 1-based; it stands at the top
  // Shown in a viewer of its own on F1; without one F1 does nothing.
  std::string_view help_title;
  std::string_view help_text;
};

// Shows `text` from `options.first_line` until F10, Esc or q, with the keys
// of ViewerKeys::full_screen(). F2 asks for a line, F3 for a text (F3 or
// Enter runs the search) and moves to its next place after the cursor, in
// any case, going round to the start; a text found nowhere beeps and says
// so on the key line. A suggested text in a prompt goes at the first
// character typed. The screen is left as the viewer drew it. The text is in
// the look's normal colours, the title row and the key line in its message
// colours, a found text in its found colours.
void view_text_full_screen(platform::Platform& platform, std::string_view title,
                           std::string_view text, const toolkit::Look& look,
                           const FullScreenOptions& options = {});
// The same for any view (a file's lines, lines_of_file), as it stands.
void view_full_screen(platform::Platform& platform, std::string_view title, TextView& view,
                      const toolkit::Look& look, const FullScreenOptions& options = {});
// The same for the text file `name` in the current directory (found as
// find_file finds it, up to its first end-of-file mark), its lines shown as
// data text, each line on its own (platform::cp437::screen_text): a file
// of any size opens in one pass over it, holding only where its lines
// start. Fails with the file error codes when it cannot be read.
void view_file_full_screen(platform::Platform& platform, std::string_view title,
                           const std::string& name, const toolkit::Look& look,
                           const FullScreenOptions& options = {});

}  // namespace textview
