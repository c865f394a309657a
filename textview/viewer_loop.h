#pragma once
// The keys of a text viewer as a table, and the one loop that runs them
// over a TextView. A program's viewer draws its own window and prompts (a
// ViewerFrame) and takes its table: the advisor's document viewer keeps
// the keys it has always had; the full-screen viewer of the menu and vizo
// adds the ones users of less and of other terminal viewers reach for.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "textview/text_view.h"

namespace textview {

inline constexpr std::string_view kSearchPrompt = "F3: Search text, text: ";
inline constexpr std::string_view kGotoPrompt = "F2: Go to line: ";

enum class ViewerCommand {
  kLineUp,
  kLineDown,
  kColumnLeft,
  kColumnRight,
  kLineStart,
  kLineEnd,
  kPageUp,
  kPageDown,
  kTextStart,
  kTextEnd,
  kGoToLine,  // asks for a line number; the key again, or Enter, goes there
  kSearch,    // asks for a text; the key again, or Enter, finds its next place
  kResize,
  kHelp,
  kLeave,
};

struct ViewerBinding {
  platform::Key key;
  ViewerCommand command;
};

struct ViewerKeys {
  std::vector<ViewerBinding> bindings;
  TextView::Case search_case = TextView::Case::kAsTyped;

  // The command of a key; nothing for a key the viewer ignores.
  std::optional<ViewerCommand> command_of(platform::Key key) const;

  // The advisor's document viewer: the cursor and page keys, F2, F3,
  // Shift-F10 to resize, F10 or Esc to leave; the search as typed.
  static ViewerKeys document_window();
  // The full-screen viewer: the cursor and page keys, F2, F3, g and
  // Ctrl-Home to the start, G and Ctrl-End to the end, F1 for help, F10,
  // Esc or q to leave; the search in any case.
  static ViewerKeys full_screen();
};

// What a program's viewer does around the loop.
class ViewerFrame {
 public:
  virtual ~ViewerFrame() = default;
  // Fits the view to the window, keeps the cursor in it and draws it.
  virtual void draw(TextView& view) = 0;
  virtual platform::Key next_key() = 0;
  // The line typed after `prompt`, starting from `start`; `ends` ends it as
  // Enter does, `digits_only` takes 0 to 9 alone. Nothing on Esc.
  virtual std::optional<std::string> ask(std::string_view prompt, const std::string& start,
                                         platform::Key ends, bool digits_only) = 0;
  // A search found `text` nowhere.
  virtual void not_found(const std::string& text) = 0;
  virtual void help() {}
  virtual void resize(TextView& view) { (void)view; }
};

// Draws, takes a key, does its command, until a key whose command is kLeave.
void run_viewer(TextView& view, const ViewerKeys& keys, ViewerFrame& frame);

}  // namespace textview
