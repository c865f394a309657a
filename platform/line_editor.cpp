#include "platform/line_editor.h"

#include <ostream>
#include <utility>

namespace platform {

LineEditor::LineEditor(const LineKeys& keys, std::string start)
    : keys_(keys),
      text_(std::move(start)),
      cursor_(text_.size()),
      untouched_(keys.typing_replaces_start && !text_.empty()) {}

bool LineEditor::takes(uint8_t ch) const {
  switch (keys_.characters) {
    case LineKeys::Characters::kPrintable: return ch >= ' ';
    case LineKeys::Characters::kDigits: return ch >= '0' && ch <= '9';
  }
  return false;
}

LineOutcome LineEditor::press(Key key) {
  if (key.ch == keycode::kEnter || (keys_.also_ends && key == *keys_.also_ends))
    return LineOutcome::kDone;
  if (key.ch == keycode::kEsc && keys_.esc_cancels) return LineOutcome::kCancelled;
  if (!key.is_extended() && key.ch != keycode::kBackspace) return type(key.ch);
  return edit(key);
}

LineOutcome LineEditor::type(uint8_t ch) {
  if (!takes(ch)) return LineOutcome::kIgnored;
  if (untouched_) {
    untouched_ = false;
    text_.clear();
    cursor_ = 0;
  }
  if (text_.size() >= keys_.longest) return LineOutcome::kIgnored;
  text_.insert(cursor_, 1, static_cast<char>(ch));
  ++cursor_;
  return LineOutcome::kEdited;
}

LineOutcome LineEditor::edit(Key key) {
  const bool was_untouched = untouched_;
  // What a key does to the text and the cursor; false for a key that is
  // not an editing key of this line.
  auto apply = [&] {
    if (key == Key::character(keycode::kBackspace)) {
      if (cursor_ > 0) text_.erase(--cursor_, 1);
      return true;
    }
    if (!keys_.moves_in_text) return false;
    switch (key.scan) {
      case scan::kLeft:
        if (cursor_ > 0) --cursor_;
        return true;
      case scan::kRight:
        if (cursor_ < text_.size()) ++cursor_;
        return true;
      case scan::kHome: cursor_ = 0; return true;
      case scan::kEnd: cursor_ = text_.size(); return true;
      case scan::kDel:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        return true;
      default: return false;
    }
  };
  const std::string text_before = text_;
  const size_t cursor_before = cursor_;
  if (!apply()) return LineOutcome::kIgnored;
  untouched_ = false;
  const bool changed = was_untouched || text_ != text_before || cursor_ != cursor_before;
  return changed ? LineOutcome::kEdited : LineOutcome::kIgnored;
}

std::ostream& operator<<(std::ostream& out, LineOutcome outcome) {
  switch (outcome) {
    case LineOutcome::kIgnored: return out << "ignored";
    case LineOutcome::kEdited: return out << "edited";
    case LineOutcome::kDone: return out << "done";
    case LineOutcome::kCancelled: return out << "cancelled";
  }
  return out << "outcome " << static_cast<int>(outcome);
}

}  // namespace platform
