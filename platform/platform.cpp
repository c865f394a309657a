#include "platform/platform.h"

#include <cstdlib>

#include "platform/line_editor.h"

namespace platform {

void Platform::arm_f1(bool armed) {
  f1_armed_ = armed;
  if (!armed) f1_pending_ = false;
}

void Platform::take_pending_input() {
  while (auto key = console_.read_key(0)) {
    if (is_trapped_f1(*key)) {
      f1_pending_ = true;
    } else {
      typeahead_.push_back(*key);
    }
  }
}

void Platform::raise_f1_if_pending(std::source_location where) {
  if (f1_pending_ && f1_armed_) {
    f1_pending_ = false;
    throw F1Pressed{where};
  }
}

void Platform::check_point(std::source_location where) {
  if (console_.due()) {
    console_.present(screen_);
    take_pending_input();
  }
  raise_f1_if_pending(where);
}

std::optional<Key> Platform::poll_key(std::source_location where) {
  // One look at the keyboard per poll. The display is brought up to date
  // only when it is due, not at every poll: a pass that polls once per
  // record stays fast.
  if (console_.due()) console_.present(screen_);
  take_pending_input();
  raise_f1_if_pending(where);
  if (typeahead_.empty()) return std::nullopt;
  Key key = typeahead_.front();
  typeahead_.pop_front();
  return key;
}

Key Platform::wait_key(std::source_location where) {
  for (;;) {
    check_point(where);
    if (!typeahead_.empty()) {
      Key key = typeahead_.front();
      typeahead_.pop_front();
      console_.begin_batch();
      return key;
    }
    console_.present(screen_);
    // One wait in the kernel: the console returns for a key, and looks at
    // signals and resizes itself.
    auto key = console_.read_key(-1);
    if (!key) continue;
    if (is_trapped_f1(*key)) {
      f1_pending_ = true;
      continue;
    }
    console_.begin_batch();
    return *key;
  }
}

std::optional<Key> Platform::wait_key_for(int timeout_ms, std::source_location where) {
  check_point(where);
  if (typeahead_.empty()) {
    console_.present(screen_);
    auto key = console_.read_key(timeout_ms);
    if (!key) return std::nullopt;
    if (is_trapped_f1(*key)) {
      f1_pending_ = true;
      return std::nullopt;
    }
    typeahead_.push_back(*key);
  }
  Key key = typeahead_.front();
  typeahead_.pop_front();
  console_.begin_batch();
  return key;
}

std::string Platform::read_line(std::source_location where) {
  LineEditor line(LineKeys::input_field());
  for (;;) {
    const size_t before = line.text().size();
    switch (line.press(wait_key(where))) {
      case LineOutcome::kDone: return line.text();
      case LineOutcome::kEdited: break;
      case LineOutcome::kIgnored:
      case LineOutcome::kCancelled: continue;
    }
    // The input field's keys only add at the end or take the last back.
    if (line.text().size() > before) {
      screen_.print(std::string_view(line.text()).substr(before));
      continue;
    }
    // Step back over the echoed character and blank it. With the wrap
    // pending, the cursor is still on the character in the last column.
    int row = screen_.row(), col = screen_.col();
    if (screen_.wrap_pending()) {
      // the character is under the cursor
    } else if (col > 0) {
      --col;
    } else if (row > 0) {
      --row;
      col = TextScreen::kCols - 1;
    }
    screen_.set_cell(row, col, Cell{' ', screen_.attribute()});
    screen_.locate(row, col, where);
  }
}

void Platform::hand_off(const std::string& program) {
  typeahead_.clear();
  console_.discard_typeahead();
  console_.shutdown();
  launcher_.exec(program);
  // exec never returns; this keeps the contract if a launcher breaks it.
  std::abort();
}

void Platform::hand_off_and_come_back(const std::string& program, const std::string& then) {
  typeahead_.clear();
  console_.discard_typeahead();
  console_.shutdown();
  launcher_.run_then_exec(program, then);
  std::abort();
}

}  // namespace platform
