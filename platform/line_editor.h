#pragma once
// The line a user types at a prompt, without drawing it: its text, the
// cursor in it, and whether a text it was started with is still untouched.
// Keys go in and an outcome comes out; each program draws the line its own
// way and gives its prompts their keys (`LineKeys`). Used by the input
// field (Platform::read_line), the viewers' prompts and the menu's.
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/keys.h"

namespace platform {

// The keys of one kind of prompt.
struct LineKeys {
  enum class Characters {
    kPrintable,  // every character code from the blank up
    kDigits,     // 0 to 9
  };
  Characters characters = Characters::kPrintable;
  // The longest text taken; characters typed past it are ignored.
  size_t longest = std::string::npos;
  // A key that ends the line as Enter does (F2 or F3 at a viewer's prompt).
  std::optional<Key> also_ends;
  // Esc cancels the line; otherwise Esc is ignored like every control key.
  bool esc_cancels = false;
  // Left, Right, Home and End move in the text, Del takes the character
  // under the cursor back, and typing inserts at the cursor. Otherwise the
  // cursor stays at the end and those keys are ignored.
  bool moves_in_text = false;
  // A text the line starts with is replaced by the first character typed;
  // Backspace, Del or a move first keeps it for editing. Otherwise typing
  // adds to it.
  bool typing_replaces_start = false;

  // The input field: printable characters are kept, Backspace takes the
  // last one back, Enter ends; every other key is ignored.
  static LineKeys input_field() { return {}; }
  // A prompt at the bottom of a viewer: the input field's keys, and Esc
  // cancels.
  static LineKeys prompt(size_t longest) {
    LineKeys keys;
    keys.longest = longest;
    keys.esc_cancels = true;
    return keys;
  }
  // A field as terminal tools have it: a prompt whose text can be edited
  // anywhere and whose suggested text goes at the first character typed.
  static LineKeys editing_field(size_t longest) {
    LineKeys keys = prompt(longest);
    keys.moves_in_text = true;
    keys.typing_replaces_start = true;
    return keys;
  }
};

// What a key did to the line.
enum class LineOutcome {
  kIgnored,    // nothing changed
  kEdited,     // the text, the cursor or the untouched state changed: draw it again
  kDone,       // Enter (or the key that also ends): the text stands
  kCancelled,  // Esc
};

class LineEditor {
 public:
  // The cursor starts at the end of `start`.
  explicit LineEditor(const LineKeys& keys, std::string start = "");

  LineOutcome press(Key key);

  const std::string& text() const { return text_; }
  // 0 (before the first character) to text().size() (after the last).
  size_t cursor() const { return cursor_; }
  // True while the text the line was started with stands as it was given
  // and the next character typed would replace it (shown marked).
  bool untouched() const { return untouched_; }

 private:
  bool takes(uint8_t ch) const;
  LineOutcome type(uint8_t ch);
  LineOutcome edit(Key key);

  LineKeys keys_;
  std::string text_;
  size_t cursor_;
  bool untouched_;
};

// Runs `editor` to its end: `show(editor)` draws it before each key and
// `next_key()` waits for one. The text on Enter, nothing when cancelled.
template <class Show, class NextKey>
std::optional<std::string> edit_line(LineEditor& editor, Show show, NextKey next_key) {
  for (;;) {
    show(static_cast<const LineEditor&>(editor));
    switch (editor.press(next_key())) {
      case LineOutcome::kDone: return editor.text();
      case LineOutcome::kCancelled: return std::nullopt;
      case LineOutcome::kIgnored:
      case LineOutcome::kEdited: break;
    }
  }
}

std::ostream& operator<<(std::ostream& out, LineOutcome outcome);

}  // namespace platform
