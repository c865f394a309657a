#include "varlenex/windows.h"

#include <algorithm>
#include <cstdio>

namespace varlenex {

using platform::Cell;
using platform::TextScreen;

namespace {
constexpr uint8_t kBackground = 0x07;  // what no window covers
}  // namespace

void raise_fatal(int number, std::string text) {
  throw FatalError{number, std::move(text)};
}

void report_fatal_error(platform::Platform& platform, const FatalError& error) {
  constexpr int kTop = 9, kLeft = 14, kHeight = 6, kWidth = 52;
  constexpr uint8_t kAttribute = 0x4F;  // white on red
  TextScreen& screen = platform.screen();
  const std::string top = frame_top_edge(" FATAL ERROR ", kWidth);
  char number[8];
  std::snprintf(number, sizeof number, "%04d", error.number % 10000);
  const std::string lines[] = {"", std::string(number) + " " + error.text, "",
                               "Press the space bar to end the program."};
  for (int r = 0; r < kHeight; ++r) {
    for (int c = 0; c < kWidth; ++c) {
      uint8_t ch = ' ';
      if (r == 0) {
        ch = static_cast<uint8_t>(top[c]);
      } else if (r == kHeight - 1) {
        ch = c == 0 ? box::kBottomLeft : c == kWidth - 1 ? box::kBottomRight : box::kHorizontal;
      } else if (c == 0 || c == kWidth - 1) {
        ch = box::kVertical;
      } else if (const std::string& line = lines[r - 1];
                 c - 2 >= 0 && c - 2 < static_cast<int>(line.size()) && c < kWidth - 2) {
        ch = static_cast<uint8_t>(line[c - 2]);
      }
      screen.set_cell(kTop + r, kLeft + c, Cell{ch, kAttribute});
    }
  }
  screen.locate(kTop + kHeight - 2, kLeft + 2 + 39);
  while (platform.wait_key().ch != ' ') {
  }
}

int read_and_echo_key(Windows& windows) {
  const int c = windows.read_key_character();
  windows.write_text(std::string(1, c == 0 ? ' ' : static_cast<char>(c)));
  return c;
}

std::string frame_top_edge(std::string_view title, int width) {
  const int inner = std::max(width - 2, 0);
  const std::string_view shown = title.substr(0, static_cast<size_t>(inner));
  const int before = (inner - static_cast<int>(shown.size())) / 2;
  const int after = inner - before - static_cast<int>(shown.size());
  std::string edge;
  edge += static_cast<char>(box::kTopLeft);
  edge.append(static_cast<size_t>(before), static_cast<char>(box::kHorizontal));
  edge += shown;
  edge.append(static_cast<size_t>(after), static_cast<char>(box::kHorizontal));
  edge += static_cast<char>(box::kTopRight);
  return edge;
}

struct Windows::Window {
  int number;
  uint8_t screen_attribute;
  uint8_t frame_attribute;
  std::string title;
  int row, column, height, width;
  std::vector<Cell> cells;  // the outer area, frame included, row by row
  int cursor_row = 0;
  int cursor_column = 0;
  bool wrap_pending = false;
  Window* made_from = nullptr;  // the window active when this one was made

  int inset() const { return frame_attribute != 0 ? 1 : 0; }
  int inner_height() const { return height - 2 * inset(); }
  int inner_width() const { return width - 2 * inset(); }
  Cell& outer(int r, int c) { return cells[static_cast<size_t>(r * width + c)]; }
  const Cell& outer(int r, int c) const { return cells[static_cast<size_t>(r * width + c)]; }
  Cell& inner(int r, int c) { return outer(r + inset(), c + inset()); }
  const Cell& inner(int r, int c) const { return outer(r + inset(), c + inset()); }

  void lay_out() {
    cells.assign(static_cast<size_t>(height * width), Cell{' ', screen_attribute});
    if (inset() != 0) {
      const std::string top = frame_top_edge(title, width);
      for (int c = 0; c < width; ++c) {
        outer(0, c) = Cell{static_cast<uint8_t>(top[c]), frame_attribute};
        const uint8_t bottom = c == 0           ? box::kBottomLeft
                               : c == width - 1 ? box::kBottomRight
                                                : box::kHorizontal;
        outer(height - 1, c) = Cell{bottom, frame_attribute};
      }
      for (int r = 1; r < height - 1; ++r) {
        outer(r, 0) = Cell{box::kVertical, frame_attribute};
        outer(r, width - 1) = Cell{box::kVertical, frame_attribute};
      }
    }
    cursor_row = cursor_column = 0;
    wrap_pending = false;
  }

  void clear_interior() {
    for (int r = 0; r < inner_height(); ++r)
      for (int c = 0; c < inner_width(); ++c) inner(r, c) = Cell{' ', screen_attribute};
    cursor_row = cursor_column = 0;
    wrap_pending = false;
  }
};

namespace {
void check_placement(bool framed, int row, int column, int height, int width) {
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
  compose();
}

void Windows::clear_window() {
  active().clear_interior();
  compose();
}

void Windows::new_line(Window& window) {
  window.wrap_pending = false;
  window.cursor_column = 0;
  if (window.cursor_row < window.inner_height() - 1) {
    ++window.cursor_row;
    return;
  }
  for (int r = 0; r + 1 < window.inner_height(); ++r)
    for (int c = 0; c < window.inner_width(); ++c) window.inner(r, c) = window.inner(r + 1, c);
  for (int c = 0; c < window.inner_width(); ++c)
    window.inner(window.inner_height() - 1, c) = Cell{' ', window.screen_attribute};
}

void Windows::write_text(std::string_view text) {
  Window& window = active();
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\n') {
      new_line(window);
      continue;
    }
    if (byte == '\r') {
      window.cursor_column = 0;
      window.wrap_pending = false;
      continue;
    }
    if (window.wrap_pending) new_line(window);
    window.inner(window.cursor_row, window.cursor_column) = Cell{byte, window.screen_attribute};
    if (window.cursor_column == window.inner_width() - 1) {
      window.wrap_pending = true;
    } else {
      ++window.cursor_column;
    }
  }
  compose();
}

void Windows::check_field(const Window& window, int row, int column, int length) const {
  if (length < 0 || row < 0 || row >= window.inner_height() || column < 0 ||
      column + length > window.inner_width()) {
    raise_fatal(fatal::kFieldPastEdge, "Field reaches past the window edge");
  }
}

void Windows::write_field(int row, int column, int length, std::string_view text) {
  Window& window = active();
  check_field(window, row, column, length);
  for (int i = 0; i < length; ++i) {
    const char ch = i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : ' ';
    window.inner(row, column + i).ch = static_cast<uint8_t>(ch);
  }
  compose();
}

void Windows::set_field_attribute(int row, int column, int length, uint8_t attribute) {
  Window& window = active();
  check_field(window, row, column, length);
  for (int i = 0; i < length; ++i) window.inner(row, column + i).attr = attribute;
  compose();
}

void Windows::place_cursor(int row, int column) {
  Window& window = active();
  if (row < 0 || row >= window.inner_height() || column < 0 || column >= window.inner_width()) {
    raise_fatal(fatal::kCursorOutside, "Cursor outside the window");
  }
  window.cursor_row = row;
  window.cursor_column = column;
  window.wrap_pending = false;
  compose();
}

int Windows::read_char() {
  if (pending_scan_) {
    const int scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  const platform::Key key = platform_.wait_key();
  if (key.is_extended()) {
    pending_scan_ = key.scan;
    return 0;
  }
  return key.ch;
}

int Windows::read_key_character() {
  const int c = read_char();
  if (c == 0) read_char();
  return c;
}

int Windows::interior_height() const {
  return active().inner_height();
}
int Windows::interior_width() const {
  return active().inner_width();
}
int Windows::cursor_row() const {
  return active().cursor_row;
}
int Windows::cursor_column() const {
  return active().cursor_column;
}
int Windows::active_number() const {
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

Windows::InteriorCopy Windows::copy_interior() const {
  const Window& window = active();
  InteriorCopy copy{window.inner_height(), window.inner_width(), {},
                    window.cursor_row,     window.cursor_column, window.wrap_pending};
  for (int r = 0; r < copy.height; ++r)
    for (int c = 0; c < copy.width; ++c) copy.cells.push_back(window.inner(r, c));
  return copy;
}

void Windows::restore_interior(const InteriorCopy& copy) {
  Window& window = active();
  const int height = std::min(copy.height, window.inner_height());
  const int width = std::min(copy.width, window.inner_width());
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      window.inner(r, c) = copy.cells[static_cast<size_t>(r * copy.width + c)];
  window.cursor_row = std::min(copy.cursor_row, window.inner_height() - 1);
  window.cursor_column = std::min(copy.cursor_column, window.inner_width() - 1);
  window.wrap_pending = copy.wrap_pending;
  compose();
}

void Windows::resize_window(int height, int width) {
  Window& window = active();
  check_placement(window.inset() != 0, window.row, window.column, height, width);
  window.height = height;
  window.width = width;
  window.lay_out();
  compose();
}

void Windows::show_key_line(std::string_view text, bool is_prompt) {
  key_line_ = std::string(text);
  key_line_is_prompt_ = is_prompt;
  compose();
}

void Windows::hide_key_line() {
  key_line_.reset();
  compose();
}

void Windows::compose() {
  TextScreen& screen = platform_.screen();
  for (int r = 0; r < TextScreen::kRows; ++r)
    for (int c = 0; c < TextScreen::kCols; ++c) screen.set_cell(r, c, Cell{' ', kBackground});
  for (const auto& window : stack_) {
    for (int r = 0; r < window->height; ++r)
      for (int c = 0; c < window->width; ++c)
        screen.set_cell(window->row + r, window->column + c, window->outer(r, c));
  }
  if (key_line_) {
    for (int c = 0; c < TextScreen::kCols; ++c) {
      const char ch =
          c < static_cast<int>(key_line_->size()) ? (*key_line_)[static_cast<size_t>(c)] : ' ';
      screen.set_cell(TextScreen::kRows - 1, c, Cell{static_cast<uint8_t>(ch), kKeyLineAttribute});
    }
  }
  if (key_line_ && key_line_is_prompt_) {
    screen.locate(TextScreen::kRows - 1,
                  std::min(static_cast<int>(key_line_->size()), TextScreen::kCols - 1));
  } else if (active_ != nullptr) {
    screen.locate(active_->row + active_->inset() + active_->cursor_row,
                  active_->column + active_->inset() + active_->cursor_column);
  }
}

}  // namespace varlenex
