#pragma once
// Where a scrolling list stands, without drawing it: `count` items laid out
// `columns` to a row (1 for a plain list), `page` rows of them shown, the
// current item and the first row shown. Every move keeps the current item
// on a shown row. The pick list, the menu's lists, the advisor's menu and
// file chooser and the text viewer's lines all stand on one; each widget
// keeps its own drawing and its own keys.
#include <iosfwd>

namespace platform {

class ScrollList {
 public:
  // Items are counted from 0. With no items nothing moves.
  explicit ScrollList(int count, int page = 1, int columns = 1);

  // A new window size (at least one row and one column); the current item
  // stays and comes into view.
  void set_shape(int page, int columns = 1);

  // What a move did.
  struct Moved {
    bool current = false;   // another item is current
    bool scrolled = false;  // another row is the first shown
    bool operator==(const Moved&) const = default;
  };
  // One row up or down (one item in a plain list); nothing when there is
  // no item there.
  Moved up();
  Moved down();
  // One item back or on, across the rows; nothing past either end.
  Moved back();
  Moved on();
  // A page of rows: the current item and the window move together, the
  // window no further down than to show the last page full.
  Moved page_up();
  Moved page_down();
  Moved first();
  Moved last();
  // How an item out of view comes into it.
  enum class Reveal {
    kNearest,        // the window moves just as far as it must
    kAtTopIfHidden,  // a hidden item's row becomes the first shown
    kAtTop,          // the item's row becomes the first shown
  };
  // To `item`, kept within the list.
  Moved go_to(int item, Reveal reveal = Reveal::kNearest);

  int count() const { return count_; }
  int page() const { return page_; }
  int columns() const { return columns_; }
  int current() const { return current_; }
  // The first row shown, and the first item on it.
  int top() const { return top_; }
  int first_shown() const { return top_ * columns_; }
  int current_row() const { return current_ / columns_; }
  // The current item's row in the window, 0 to page() - 1.
  int window_row() const { return current_row() - top_; }

 private:
  int rows() const { return (count_ + columns_ - 1) / columns_; }
  int last_top() const;
  void reveal(Reveal how);
  // Makes `item` current and `top` the first row shown (both kept in range),
  // then brings the item into view.
  Moved move(int item, int top, Reveal how = Reveal::kNearest);

  int count_;
  int page_ = 1;
  int columns_ = 1;
  int current_ = 0;
  int top_ = 0;
};

std::ostream& operator<<(std::ostream& out, const ScrollList::Moved& moved);

}  // namespace platform
