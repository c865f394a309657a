#include "platform/scroll_list.h"

#include <algorithm>
#include <ostream>

namespace platform {

ScrollList::ScrollList(int count, int page, int columns) : count_(std::max(count, 0)) {
  set_shape(page, columns);
}

void ScrollList::set_shape(int page, int columns) {
  page_ = std::max(page, 1);
  columns_ = std::max(columns, 1);
  reveal(Reveal::kNearest);
}

int ScrollList::last_top() const {
  return std::max(rows() - page_, 0);
}

void ScrollList::reveal(Reveal how) {
  const int row = current_row();
  const bool hidden = row < top_ || row >= top_ + page_;
  if (how == Reveal::kAtTop || (how == Reveal::kAtTopIfHidden && hidden)) top_ = row;
  top_ = std::clamp(top_, row - page_ + 1, row);
}

ScrollList::Moved ScrollList::move(int item, int top, Reveal how) {
  if (count_ == 0) return {};
  const int before_item = current_, before_top = top_;
  current_ = std::clamp(item, 0, count_ - 1);
  top_ = std::max(top, 0);
  reveal(how);
  return {current_ != before_item, top_ != before_top};
}

ScrollList::Moved ScrollList::up() {
  if (current_ - columns_ < 0) return {};
  return move(current_ - columns_, top_);
}

ScrollList::Moved ScrollList::down() {
  if (current_ + columns_ >= count_) return {};
  return move(current_ + columns_, top_);
}

ScrollList::Moved ScrollList::back() {
  if (current_ == 0) return {};
  return move(current_ - 1, top_);
}

ScrollList::Moved ScrollList::on() {
  if (current_ + 1 >= count_) return {};
  return move(current_ + 1, top_);
}

ScrollList::Moved ScrollList::page_up() {
  return move(current_ - page_ * columns_, top_ - page_);
}

ScrollList::Moved ScrollList::page_down() {
  return move(current_ + page_ * columns_, std::min(top_ + page_, last_top()));
}

ScrollList::Moved ScrollList::first() {
  return move(0, top_);
}

ScrollList::Moved ScrollList::last() {
  return move(count_ - 1, top_);
}

ScrollList::Moved ScrollList::go_to(int item, Reveal how) {
  return move(item, top_, how);
}

std::ostream& operator<<(std::ostream& out, const ScrollList::Moved& moved) {
  return out << "{current " << (moved.current ? "moved" : "stayed") << ", window "
             << (moved.scrolled ? "scrolled" : "stayed") << "}";
}

}  // namespace platform
