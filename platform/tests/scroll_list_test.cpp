// Where a scrolling list stands after its moves: plain lists, lists of
// names in columns, and the window's size changing under them.
#include "platform/scroll_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/table_cases.h"

namespace platform {
namespace {

using Moved = ScrollList::Moved;
using Move = Moved (ScrollList::*)();

// The moves by the names a case uses.
Move move_named(const std::string& name) {
  if (name == "up") return &ScrollList::up;
  if (name == "down") return &ScrollList::down;
  if (name == "back") return &ScrollList::back;
  if (name == "on") return &ScrollList::on;
  if (name == "pgup") return &ScrollList::page_up;
  if (name == "pgdn") return &ScrollList::page_down;
  if (name == "first") return &ScrollList::first;
  if (name == "last") return &ScrollList::last;
  ADD_FAILURE() << "no move " << name;
  return &ScrollList::first;
}

std::vector<std::string> times(int n, const std::string& move) {
  return std::vector<std::string>(static_cast<size_t>(n), move);
}

TEST(ScrollList, MovesKeepTheCurrentItemOnAShownRow) {
  struct Case {
    const char* what;
    int count, page, columns;
    std::vector<std::string> moves;
    int current, top;
    Moved last;
  };
  const Case cases[] = {
      {"down within the window", 20, 5, 1, times(4, "down"), 4, 0, {true, false}},
      {"down past the window scrolls by one", 20, 5, 1, times(5, "down"), 5, 1, {true, true}},
      {"up on the first item", 20, 5, 1, {"up"}, 0, 0, {false, false}},
      {"down on the last item", 20, 5, 1, {"last", "down"}, 19, 15, {false, false}},
      {"up past the window",
       20,
       5,
       1,
       {"last", "up", "up", "up", "up", "up"},
       14,
       14,
       {true, true}},
      {"a page down moves both", 20, 5, 1, {"pgdn"}, 5, 5, {true, true}},
      {"pages down stop at the last", 20, 5, 1, times(5, "pgdn"), 19, 15, {false, false}},
      {"a page down to the end",
       20,
       5,
       1,
       {"down", "down", "pgdn", "pgdn", "pgdn"},
       17,
       15,
       {true, true}},
      {"a page up from a page down", 20, 5, 1, {"pgdn", "pgup"}, 0, 0, {true, true}},
      {"a page up at the top", 20, 5, 1, {"pgup"}, 0, 0, {false, false}},
      {"last", 20, 5, 1, {"last"}, 19, 15, {true, true}},
      {"first after last", 20, 5, 1, {"last", "first"}, 0, 0, {true, true}},
      {"a list shorter than its window", 3, 16, 1, {"pgdn"}, 2, 0, {true, false}},
      {"names in columns: on goes across rows", 10, 2, 3, times(4, "on"), 4, 0, {true, false}},
      {"names in columns: down a row", 10, 2, 3, {"on", "on", "down"}, 5, 0, {true, false}},
      {"names in columns: down onto the last row", 10, 2, 3, {"down", "down"}, 6, 1, {true, true}},
      {"names in columns: nothing below",
       10,
       2,
       3,
       {"on", "down", "down", "down"},
       7,
       1,
       {false, false}},
      {"names in columns: nothing above", 10, 2, 3, {"on", "up"}, 1, 0, {false, false}},
      {"names in columns: back at the first", 10, 2, 3, {"back"}, 0, 0, {false, false}},
      {"names in columns: on at the last", 10, 2, 3, {"last", "on"}, 9, 2, {false, false}},
      {"names in columns: a page down", 10, 2, 3, {"pgdn"}, 6, 2, {true, true}},
      {"names in columns: a page down then up",
       10,
       2,
       3,
       {"on", "pgdn", "pgup"},
       1,
       0,
       {true, true}},
      {"no items", 0, 5, 1, {"down", "last", "pgdn"}, 0, 0, {false, false}},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.what); },
      [](const Case& c) {
        ScrollList list(c.count, c.page, c.columns);
        Moved last;
        for (const auto& name : c.moves) last = (list.*move_named(name))();
        EXPECT_EQ(list.current(), c.current);
        EXPECT_EQ(list.top(), c.top);
        EXPECT_EQ(last, c.last);
        EXPECT_GE(list.window_row(), 0);
        EXPECT_LT(list.window_row(), c.page);
      });
}

TEST(ScrollList, GoToBringsAHiddenItemNearestOrToTheTop) {
  const struct {
    int from, to;
    ScrollList::Reveal reveal;
    int current, top;
  } cases[] = {
      {0, 25, ScrollList::Reveal::kNearest, 25, 16},
      {0, 25, ScrollList::Reveal::kAtTopIfHidden, 25, 25},  // the last rows may stay empty
      {0, 5, ScrollList::Reveal::kAtTopIfHidden, 5, 0},     // shown already: the window stays
      {0, 5, ScrollList::Reveal::kAtTop, 5, 5},
      {29, 25, ScrollList::Reveal::kAtTop, 25, 25},
      {29, 3, ScrollList::Reveal::kNearest, 3, 3},
      {0, 99, ScrollList::Reveal::kAtTopIfHidden, 29, 29},
      {10, -4, ScrollList::Reveal::kAtTopIfHidden, 0, 0},
  };
  for (const auto& c : cases) {
    ScrollList list(30, 10);
    list.go_to(c.from);
    list.go_to(c.to, c.reveal);
    EXPECT_EQ(list.current(), c.current) << c.from << " to " << c.to;
    EXPECT_EQ(list.top(), c.top) << c.from << " to " << c.to;
  }
}

TEST(ScrollList, ANewWindowSizeKeepsTheCurrentItemInView) {
  ScrollList list(30, 10);
  list.go_to(15);
  EXPECT_EQ(list.top(), 6);
  list.set_shape(5);
  EXPECT_EQ(list.top(), 11);
  EXPECT_EQ(list.window_row(), 4);
  list.set_shape(5, 4);  // four to a row: item 15 is on row 3
  EXPECT_EQ(list.current_row(), 3);
  EXPECT_EQ(list.top(), 3);
  EXPECT_EQ(list.first_shown(), 12);
}

}  // namespace
}  // namespace platform
