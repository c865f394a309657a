#include "varlenex/windows.h"

#include <algorithm>

#include "platform/frame.h"
#include "varlenex/palette.h"

namespace varlenex {

using platform::Cell;
using platform::TextScreen;

platform::Key read_and_echo_key(Windows& windows) {
  const platform::Key key = windows.wait_key();
  windows.write_text(std::string(1, key.is_extended() ? ' ' : static_cast<char>(key.ch)));
  return key;
}

// Row, column, height and width give the outer box on the screen, frame included, while the
// interior counts its own cells from (0, 0).
struct Windows::Window {
  int number;
  uint8_t screen_attribute;
  uint8_t frame_attribute;
  std::string title;
  int row, column, height, width;
  // The size 1 x 1 only holds the place until lay_out knows the real one.
  platform::CellGrid interior{1, 1, Cell{}};
  // Null for a window made when none was active. It must not point to a removed window, which
  // remove_window takes care of.
  Window* made_from = nullptr;  // the window active when this one was made

  // Serves both as the frame test and as the offset from the outer box to the interior.
  int inset() const { return frame_attribute != 0 ? 1 : 0; }

  // A blank interior for the outer size, the cursor at its top left.
  void lay_out() {
    // A framed 5 x 10 box gets a 3 x 8 interior. The placement must have been checked before, or
    // the size could drop to zero or below. Earlier text and cursor are lost.
    interior = platform::CellGrid(height - 2 * inset(), width - 2 * inset(),
                                  Cell{' ', screen_attribute}, platform::LineFeed::kToRowStart);
  }
};

namespace {
void check_placement(bool framed, int row, int column, int height, int width) {
  // A frame uses two rows and two columns, so 3 leaves one interior cell.
  const int least = framed ? 3 : 1;
  if (row < 0 || column < 0 || height < least || width < least ||
      row + height > TextScreen::kRows || column + width > TextScreen::kCols) {
    raise_fatal(fatal::kWindowOffScreen, "Window does not fit on the screen");
  }
}

void check_number(int number) {
  if (number < 1 || number > 127)
    raise_fatal(fatal::kWindowNumber, "Window number outside 1 to 127");
}
}  // namespace

Windows::Windows(platform::Platform& platform) : platform_(platform) {}
Windows::~Windows() = default;

Windows::Window& Windows::active() {
  if (active_ == nullptr) raise_fatal(fatal::kNoActiveWindow, "No active window");
  return *active_;
}

const Windows::Window& Windows::active() const {
  if (active_ == nullptr) raise_fatal(fatal::kNoActiveWindow, "No active window");
  return *active_;
}

void Windows::make_window(int number, uint8_t screen_attribute, uint8_t frame_attribute,
                          std::string_view title, int row, int column, int height, int width) {
  check_number(number);
  check_placement(frame_attribute != 0, row, column, height, width);
  auto window = std::make_unique<Window>();
  window->number = number;
  window->screen_attribute = screen_attribute;
  window->frame_attribute = frame_attribute;
  window->title = std::string(title);
  window->row = row;
  window->column = column;
  window->height = height;
  window->width = width;
  window->made_from = active_;
  window->lay_out();
  active_ = window.get();
  stack_.push_back(std::move(window));
  changed_everything();
  compose();
}

void Windows::select_window(int number) {
  check_number(number);
  auto found = std::find_if(stack_.rbegin(), stack_.rend(),
                            [number](const auto& window) { return window->number == number; });
  if (found == stack_.rend()) raise_fatal(fatal::kNoSuchWindow, "No window with this number");
  auto window = std::move(*found);
  stack_.erase(std::next(found).base());
  active_ = window.get();
  stack_.push_back(std::move(window));
  changed_everything();
  compose();
}

void Windows::remove_window() {
  Window& gone = active();
  Window* next = gone.made_from;
  for (auto& window : stack_) {
    if (window->made_from == &gone) window->made_from = next;
  }
  std::erase_if(stack_, [&gone](const auto& window) { return window.get() == &gone; });
  active_ = next;
  changed_everything();
  compose();
}

void Windows::clear_window() {
  Window& window = active();
  window.interior.clear(Cell{' ', window.screen_attribute});
  changed_everything();
  compose();
}

void Windows::write_text(std::string_view text) {
  Window& window = active();
  window.interior.print(text, window.screen_attribute);
  // Printing may scroll the interior: all of it may have changed.
  changed_cells(window, 0, window.interior.rows() - 1, 0, window.interior.cols() - 1);
  compose();
}

void Windows::check_field(const Window& window, int row, int column, int length) const {
  // The end may touch the edge: with 8 columns, 4 + 4 is allowed and 5 + 4 is not. Length 0 passes
  // and changes nothing.
  if (length < 0 || row < 0 || row >= window.interior.rows() || column < 0 ||
      column + length > window.interior.cols()) {
    raise_fatal(fatal::kFieldPastEdge, "Field reaches past the window edge");
  }
}

void Windows::write_field(int row, int column, int length, std::string_view text) {
  Window& window = active();
  check_field(window, row, column, length);
  platform::Cell* cells = window.interior.row_cells(row) + column;
  int first = length, last = -1;
  for (int c = 0; c < length; ++c) {
    const auto ch = static_cast<uint8_t>(
        c < static_cast<int>(text.size()) ? text[static_cast<size_t>(c)] : ' ');
    if (cells[c].ch == ch) continue;
    cells[c].ch = ch;
    first = std::min(first, c);
    last = c;
  }
  if (last >= 0) changed_cells(window, row, row, column + first, column + last);
  compose();
}

void Windows::set_field_attribute(int row, int column, int length, uint8_t attribute) {
  Window& window = active();
  check_field(window, row, column, length);
  platform::Cell* cells = window.interior.row_cells(row) + column;
  int first = length, last = -1;
  for (int c = 0; c < length; ++c) {
    if (cells[c].attr == attribute) continue;
    cells[c].attr = attribute;
    first = std::min(first, c);
    last = c;
  }
  if (last >= 0) changed_cells(window, row, row, column + first, column + last);
  compose();
}

void Windows::place_cursor(int row, int column) {
  Window& window = active();
  if (!window.interior.contains(row, column)) {
    raise_fatal(fatal::kCursorOutside, "Cursor outside the window");
  }
  window.interior.set_cursor(row, column);
  compose();
}

int Windows::interior_height() const {
  return active().interior.rows();
}
int Windows::interior_width() const {
  return active().interior.cols();
}
int Windows::cursor_row() const {
  return active().interior.row();
}
int Windows::cursor_column() const {
  return active().interior.col();
}
int Windows::active_number() const {
  // Answers without an active window too; 0 cannot be mistaken for a window, as numbers start at
  // 1.
  return active_ == nullptr ? 0 : active_->number;
}
uint8_t Windows::screen_attribute() const {
  return active().screen_attribute;
}
int Windows::outer_height() const {
  return active().height;
}
int Windows::outer_width() const {
  return active().width;
}
int Windows::outer_row() const {
  return active().row;
}
int Windows::outer_column() const {
  return active().column;
}
bool Windows::framed() const {
  return active().inset() != 0;
}

platform::CellGrid Windows::copy_interior() const {
  return active().interior;
}

void Windows::restore_interior(const platform::CellGrid& copy) {
  platform::CellGrid& interior = active().interior;
  const int height = std::min(copy.rows(), interior.rows());
  const int width = std::min(copy.cols(), interior.cols());
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) interior.set(r, c, copy.at(r, c));
  interior.set_cursor(copy.row(), copy.col(), copy.wrap_pending());
  changed_everything();
  compose();
}

void Windows::resize_window(int height, int width) {
  Window& window = active();
  check_placement(window.inset() != 0, window.row, window.column, height, width);
  window.height = height;
  window.width = width;
  window.lay_out();
  changed_everything();
  compose();
}

void Windows::show_key_line(std::string_view text, bool is_prompt) {
  if (!key_line_ || *key_line_ != text) {
    changed_key_line();
    key_line_ = std::string(text);
  }
  key_line_is_prompt_ = is_prompt;
  compose();
}

void Windows::hide_key_line() {
  key_line_.reset();
  changed_everything();
  compose();
}

void Windows::changed_everything() {
  everything_changed_ = true;
}

void Windows::changed_cells(const Window& window, int first_row, int last_row, int first_column,
                            int last_column) {
  if (everything_changed_) return;
  // Only the front window's cells go straight to the screen.
  if (stack_.empty() || stack_.back().get() != &window) {
    everything_changed_ = true;
    return;
  }
  const int top = window.row + window.inset() + first_row;
  const int bottom = window.row + window.inset() + last_row;
  const int left = window.column + window.inset() + first_column;
  const int right = window.column + window.inset() + last_column;
  if (changed_bottom_ < changed_top_) {
    changed_top_ = top;
    changed_bottom_ = bottom;
    changed_left_ = left;
    changed_right_ = right;
    return;
  }
  changed_top_ = std::min(changed_top_, top);
  changed_bottom_ = std::max(changed_bottom_, bottom);
  changed_left_ = std::min(changed_left_, left);
  changed_right_ = std::max(changed_right_, right);
}

void Windows::changed_key_line() {
  key_line_changed_ = true;
}

void Windows::compose() {
  if (batches_ > 0) {
    compose_due_ = true;
    return;
  }
  compose_due_ = false;
  TextScreen& screen = platform_.screen();
  platform::CellGrid& grid = screen.grid();
  const bool everything = everything_changed_;
  const bool key_line = everything || key_line_changed_;
  if (everything) {
    grid.fill(0, 0, TextScreen::kRows, TextScreen::kCols, Cell{' ', kPalette.backdrop});
    for (const auto& window : stack_) {
      if (window->inset() != 0) {
        platform::draw_frame(grid, window->row, window->column, window->height, window->width,
                             window->frame_attribute, window->title);
      }
      grid.paste(window->row + window->inset(), window->column + window->inset(),
                 window->interior);
    }
  } else if (changed_top_ <= changed_bottom_ && !stack_.empty()) {
    // Cells of the front window's interior: nothing covers them but the
    // key line.
    const Window& front = *stack_.back();
    const int top = front.row + front.inset(), left = front.column + front.inset();
    const int bottom =
        key_line_ ? std::min(changed_bottom_, TextScreen::kRows - 2) : changed_bottom_;
    for (int r = changed_top_; r <= bottom; ++r) {
      const Cell* from = front.interior.row_cells(r - top) + (changed_left_ - left);
      std::copy(from, from + (changed_right_ - changed_left_ + 1),
                grid.row_cells(r) + changed_left_);
    }
  }
  everything_changed_ = key_line_changed_ = false;
  changed_top_ = 0;
  changed_bottom_ = -1;
  if (key_line_ && key_line) {
    grid.fill(TextScreen::kRows - 1, 0, 1, TextScreen::kCols, Cell{' ', kPalette.key_line});
    grid.put_text(TextScreen::kRows - 1, 0,
                  std::string_view(*key_line_).substr(0, TextScreen::kCols), kPalette.key_line);
  }
  if (key_line_ && key_line_is_prompt_) {
    screen.locate(TextScreen::kRows - 1,
                  std::min(static_cast<int>(key_line_->size()), TextScreen::kCols - 1));
  } else if (active_ != nullptr) {
    screen.locate(active_->row + active_->inset() + active_->interior.row(),
                  active_->column + active_->inset() + active_->interior.col());
  }
}

}  // namespace varlenex
