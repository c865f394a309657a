#pragma once
// The read-only text viewer, the file chooser and the three browsers of the
// main menu. Files are read from the current directory and never written.
#include <optional>
#include <string>
#include <string_view>

#include "textview/viewer_loop.h"

namespace varlenex {

class Windows;

// The whole file up to its first end-of-file mark (code 26); empty when the
// file cannot be opened.
std::optional<std::string> read_file_text(const std::string& name);

inline const std::string kViewerKeys =
    "F2:Goto line    F3:Search    S-F10:Resize window    F10:End";
inline const std::string kSearchPrompt{textview::kSearchPrompt};
inline const std::string kGotoPrompt{textview::kGotoPrompt};
inline const std::string kResizeKeys = "Resize: cursor keys change the size    S-F10 or Enter:Done";
inline const std::string kChooserKeys =
    "Return:Accept name   Cursor keys:Select name   S-F10:Resize window   Esc:Abort";

// Shows `text` in the active window from its first line until F10 or Esc.
// Cursor and page keys move, F2 goes to a line, F3 searches (case as typed)
// for the next place after the cursor, going round to the start, and
// Shift-F10 resizes the window. The window's size, contents and cursor are
// as before when it returns.
void view_text(Windows& windows, std::string_view text);
// The same for any view (a file's lines), from where it stands.
void view_in_window(Windows& windows, textview::TextView& view);

// Lets the user pick one of the files matching `pattern` (at most 250,
// sorted) in the active window. Empty when none matches or on Esc.
std::optional<std::string> choose_file(Windows& windows, const std::string& pattern);
constexpr size_t kMostFilesListed = 250;

// The file's lines as view_text shows a text, read a block at a time as
// they are shown (textview::lines_of_file); false when the file cannot be
// read.
bool show_document(Windows& windows, const std::string& name);

inline const std::string kHelpFile = "AA-HELP.ASC";
inline const std::string kIndexFile = "AA-INDEX.ASC";

bool browse_help(Windows& windows);
bool browse_documents(Windows& windows);
bool browse_samples(Windows& windows);

}  // namespace varlenex
