#include "toolkit/screen_kit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "testing/screen_picture.h"
#include "testing/table_cases.h"

namespace {

using platform::Headless;
using platform::keys;
using toolkit::Look;
using toolkit::Screen;

constexpr uint8_t attr(int fg, int bg) {
  return platform::make_attribute(fg, bg);
}
// The colours by role of the two programs' looks.
const toolkit::Palette kPermap = Look::permap().colours;
const toolkit::Palette kStatplot = Look::statplot().colours;

// Rows and columns count from 1, as in the widget calls, and are shifted to the screen's
// zero-based ones here and in attr_at.
std::string cells(const Headless& h, int row1, int col1, int count) {
  return h.platform.screen().row_text(row1 - 1).substr(static_cast<size_t>(col1 - 1),
                                                       static_cast<size_t>(count));
}
uint8_t attr_at(const Headless& h, int row1, int col1) {
  return h.attribute_at(row1 - 1, col1 - 1);
}

// Names start at ITEM1 to match the pick list, which also counts its items from 1.
std::vector<std::string> numbered_items(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("ITEM" + std::to_string(i));
  return items;
}

TEST(ToolkitBox, DrawsCornersEdgesAndLeavesInside) {
  Headless h;
  Screen screen(h.platform, Look::permap());
  screen.locate(11, 53);
  screen.print("inside");
  toolkit::draw_box(screen, 10, 14, 10, 70);
  EXPECT_TRUE(testkit::screen_is(h, R"(









         ┌───────────────────────────────────────────────────────────┐
         │                                          inside           │
         │                                                           │
         │                                                           │
         └───────────────────────────────────────────────────────────┘
)"));
}

TEST(ToolkitBox, DegenerateBoxes) {
  Headless h;
  Screen screen(h.platform, Look::permap());
  toolkit::draw_box(screen, 5, 6, 1, 2);  // no side rows, no edge between corners
  EXPECT_TRUE(testkit::screen_is(h, R"(




┌┐
└┘
)"));
}

TEST(ToolkitReverseMessage, WrapsAndEndsInNormalColours) {
  struct Case {
    Look look;
    int border;  // after the message: the normal page's, or left as it was (5)
  };
  for (const Case& c :
       {Case{Look::permap(), 5}, Case{Look::statplot(), kStatplot.normal.background}}) {
    Headless h;
    Screen screen(h.platform, c.look);
    screen.color(3, 5, 5);
    screen.locate(3, 75);
    toolkit::reverse_message(screen, "0123456789");
    EXPECT_EQ(cells(h, 3, 75, 6), "012345");
    EXPECT_EQ(cells(h, 4, 1, 4), "6789");
    EXPECT_EQ(attr_at(h, 4, 4), c.look.colours.message.attribute());
    EXPECT_EQ(h.platform.screen().attribute(), c.look.colours.normal.attribute());
    EXPECT_EQ(h.platform.screen().border(), c.border);
    EXPECT_EQ(screen.row(), 4);
    EXPECT_EQ(screen.col(), 5);
  }
}

TEST(ToolkitInputField, PermapBlanksTheFieldStatplotKeepsTheText) {
  struct Case {
    Look look;
    std::string after;
  };
  for (const Case& c :
       {Case{Look::permap(), "ANGLE:       "}, Case{Look::statplot(), "ANGLE: 123  "}}) {
    Headless h;
    // The x is accepted and then removed by Backspace. Left adds nothing to the text, so the
    // result is 123.
    h.console.push(keys({"12x", "Backspace", "3", "Left", "Enter"}));
    Screen screen(h.platform, c.look);
    screen.locate(22, 1);
    screen.print("ANGLE: ");
    EXPECT_EQ(toolkit::input_field(screen, 4), "123");
    EXPECT_EQ(cells(h, 22, 1, static_cast<int>(c.after.size())), c.after);
    if (!c.look.input_field_keeps_text) {
      EXPECT_EQ(screen.row(), 23);
      EXPECT_EQ(screen.col(), 1);
    }
  }
}

TEST(ToolkitInputField, LongerLineIsReturnedWhole) {
  Headless h;
  // The width of 4 limits the cells that are painted, not the length of the input.
  h.console.push(keys({"123456", "Enter"}));
  Screen screen(h.platform, Look::permap());
  screen.locate(22, 8);
  EXPECT_EQ(toolkit::input_field(screen, 4), "123456");
  // Only width + 1 cells are blanked; the rest of a long line stays.
  EXPECT_EQ(cells(h, 22, 8, 6), "     6");
}

TEST(ToolkitInputField, ShowsLightShadeWhileTyping) {
  Headless h;
  // Without Enter the field is still open when the script runs out, so the screen shows the typed
  // digit and shade in the three cells left of the width.
  h.console.push(keys({"7"}));
  Screen screen(h.platform, Look::permap());
  screen.locate(5, 10);
  EXPECT_THROW(toolkit::input_field(screen, 4), platform::ScriptExhausted);
  EXPECT_EQ(cells(h, 5, 10, 4), "7\xB0\xB0\xB0");
}

TEST(ToolkitWaitKey, TakesAnyKeyIncludingExtended) {
  Headless h;
  h.console.push(keys({"F5", "x"}));
  Screen screen(h.platform, Look::statplot());
  toolkit::wait_any_key(screen);
  EXPECT_EQ(h.platform.wait_key().ch, 'x');
}

// The pick list's visible window: items per row 5.., their mark fields.
std::vector<std::string> window_lines(const Headless& h, int lines) {
  std::vector<std::string> result;
  for (int k = 1; k <= lines; ++k) {
    // Fourteen cells from column 33 are just enough for a name such as ITEM3, a blank and
    // SELECTED.
    std::string line = cells(h, 4 + k, 33, 14);
    line.erase(line.find_last_not_of(' ') + 1);
    result.push_back(line);
  }
  return result;
}

TEST(ToolkitPickList, LayoutOfTitleBoxAndList) {
  Headless h;
  h.console.push(keys({"End"}));
  Screen screen(h.platform, Look::permap());
  const std::string title = "Select 2 VARIABLES.   ENTER to keep. [\x19] to drop.";
  auto marks = toolkit::pick_list(screen, title, numbered_items(3)).marks;
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(testkit::screen_is(h, R"(
┌─────────────────────────────────────────────────────────────────────────────┐
│             Select 2 VARIABLES.   ENTER to keep. [↓] to drop.               │
└─────────────────────────────────────────────────────────────────────────────┘
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2                      │
                   │            ITEM3                      │
                   └───────────────────────────────────────┘
)"));
  // The title centred at (80 - 49) / 2 = 15; the list box rows 4 to 5 + 3,
  // columns 20 to 60.
  // Highlight, items and page by role: the title reversed, the highlight on
  // item 1, the band of the items, and the boxes in the page colours.
  EXPECT_TRUE(testkit::attributes_are(h.platform.screen(),
                                      {{'h', kPermap.highlight.attribute()},
                                       {'i', kPermap.item.attribute()},
                                       {'p', kPermap.page.attribute()}},
                                      R"(
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
pppppppppppppphhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhppppppppppppppppp
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
ppppppppppppppppppppiiiiiiiiiiiihhhhhiiiiiiiiiiiiiiiiiiiiiippppppppppppppppppppp
ppppppppppppppppppppiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiippppppppppppppppppppp
ppppppppppppppppppppiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiippppppppppppppppppppp
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
pppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp
)"));
  EXPECT_EQ(attr_at(h, 10, 5), kPermap.page.attribute());
  EXPECT_EQ(h.platform.screen().border(), kPermap.page.background);
}

TEST(ToolkitPickList, PermapMarksWithEnterAndDropsWithUp) {
  struct Case {
    std::vector<std::string_view> script;
    std::set<int> marks;
  };
  const std::vector<Case> cases = {
      {{"Enter", "Down", "Down", "Enter", "End"}, {1, 3}},
      {{"Enter", "Down", "Up", "End"}, {}},           // Up onto item 1 drops it
      {{"Down", "Enter", "Up", "Down", "End"}, {2}},  // item 2 kept after Up/Down
      {{"Enter", "Up", "End"}, {}},                   // Up on item 1 clears it
      {{"Enter", "Down", "Enter", "Down", "Enter", "Down", "Enter", "Enter", "End"}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    Headless h;
    for (auto name : c.script) h.console.push(keys({name}));
    Screen screen(h.platform, Look::permap());
    EXPECT_EQ(toolkit::pick_list(screen, "T", numbered_items(4)).marks, c.marks);
    EXPECT_EQ(h.platform.screen().attribute(), kPermap.normal.attribute());
  }
}

// What the list shows is what it returns: every kept item shows " SELECTED"
// wherever the highlight goes, and an item the highlight drops shows none.
TEST(ToolkitPickList, EveryKeptItemShowsItsMarkWhereverTheHighlightGoes) {
  struct Case {
    std::vector<std::string_view> script;  // End follows
    std::string_view list;                 // the screen from row 4 on
    int highlighted;                       // the window line of the highlight
    std::set<int> marks;                   // the items kept
  };
  const std::vector<Case> cases = {
      {{"Down", "Enter", "Up", "Down"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2 SELECTED             │
                   │            ITEM3                      │
                   │            ITEM4                      │
                   └───────────────────────────────────────┘
)", 2, {2}},  // down onto a kept item
      {{"Down", "Down", "Enter", "Up", "Down", "Down"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2                      │
                   │            ITEM3 SELECTED             │
                   │            ITEM4                      │
                   └───────────────────────────────────────┘
)", 4, {3}},  // down onto it and off it again
      {{"Enter", "Down", "Enter", "Down", "Enter", "Up", "Up", "Down", "Down"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2                      │
                   │            ITEM3 SELECTED             │
                   │            ITEM4                      │
                   └───────────────────────────────────────┘
)", 3, {3}},  // up onto kept items drops them; down onto one still kept
      {{"Enter", "Down", "Enter", "Down", "Up", "Down", "Down"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1 SELECTED             │
                   │            ITEM2                      │
                   │            ITEM3                      │
                   │            ITEM4                      │
                   └───────────────────────────────────────┘
)", 4, {1}},  // up onto the kept item 2 drops it
      {{"Down", "Down", "Enter", "Up"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2                      │
                   │            ITEM3 SELECTED             │
                   │            ITEM4                      │
                   └───────────────────────────────────────┘
)", 2, {3}},  // up off a kept item
      {{"Enter", "Down", "Up", "Down"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2                      │
                   │            ITEM3                      │
                   │            ITEM4                      │
                   └───────────────────────────────────────┘
)", 2, {}},  // the first item: up onto it drops it
      {{"Enter", "Down"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1 SELECTED             │
                   │            ITEM2                      │
                   │            ITEM3                      │
                   │            ITEM4                      │
                   └───────────────────────────────────────┘
)", 2, {1}},  // the first item kept, the highlight off it
      {{"Down", "Down", "Down", "Enter", "Up", "Down"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2                      │
                   │            ITEM3                      │
                   │            ITEM4 SELECTED             │
                   └───────────────────────────────────────┘
)", 4, {4}},  // the last item: down onto it
      {{"Down", "Down", "Down", "Enter", "Down"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2                      │
                   │            ITEM3                      │
                   │            ITEM4 SELECTED             │
                   └───────────────────────────────────────┘












        END OF LIST. PRESS [End] KEY TO EXIT. PRESS UP ARROW TO CONTINUE.
)", 4, {4}},  // down past the last item
      {{"Down", "Down", "Down", "Enter", "Down", "Up"}, R"(
                   ┌───────────────────────────────────────┐
                   │            ITEM1                      │
                   │            ITEM2                      │
                   │            ITEM3                      │
                   │            ITEM4                      │
                   └───────────────────────────────────────┘
)", 4, {}},  // up after the end of the list drops the last item
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.script; },
      [](const Case& c) {
        Headless h;
        for (auto name : c.script) h.console.push(keys({name}));
        h.console.push(keys({"End"}));
        Screen screen(h.platform, Look::permap());
        EXPECT_EQ(toolkit::pick_list(screen, "T", numbered_items(4)).marks, c.marks);
        const testkit::Rows rows = testkit::rows_of(h);
        EXPECT_TRUE(testkit::screen_is(testkit::Rows(rows.begin() + 3, rows.end()), c.list));
        for (int k = 1; k <= 4; ++k) {
          EXPECT_EQ(attr_at(h, 4 + k, 33),
                    (k == c.highlighted ? kPermap.highlight : kPermap.item).attribute())
              << k;
          EXPECT_EQ(attr_at(h, 4 + k, 38), kPermap.item.attribute())
              << "the mark field of line " << k;
        }
      });
}

TEST(ToolkitPickList, ScrollsOneLineAtATimeAndFullRepaintShowsMarks) {
  Headless h;
  std::vector<std::string_view> script = {"Down", "Down", "Enter"};
  for (int i = 0; i < 14; ++i) script.push_back("Down");  // to item 17: one scroll
  Headless* hp = &h;
  for (auto name : script) hp->console.push(keys({name}));
  Screen screen(h.platform, Look::permap());
  EXPECT_THROW(toolkit::pick_list(screen, "T", numbered_items(20)).marks,
               platform::ScriptExhausted);
  auto lines = window_lines(h, 16);
  EXPECT_EQ(lines.front(), "ITEM2");
  EXPECT_EQ(lines[1], "ITEM3 SELECTED");
  EXPECT_EQ(lines.back(), "ITEM17");
  EXPECT_EQ(attr_at(h, 20, 33), kPermap.highlight.attribute());
  EXPECT_EQ(cells(h, 21, 60, 1), "\xD9");  // 16-line window: box to row 21
}

TEST(ToolkitPickList, EndOfListMessageThenUpInPermap) {
  Headless h;
  h.console.push(keys({"Down", "Down", "Enter", "Down"}));
  Screen screen(h.platform, Look::permap());
  EXPECT_THROW(toolkit::pick_list(screen, "T", numbered_items(3)).marks, platform::ScriptExhausted);
  const std::string message = " END OF LIST. PRESS [End] KEY TO EXIT. PRESS UP ARROW TO CONTINUE. ";
  EXPECT_EQ(cells(h, 22, 8, static_cast<int>(message.size())), message);
  EXPECT_EQ(attr_at(h, 22, 8), kPermap.message.attribute());
  EXPECT_EQ(attr_at(h, 7, 33), kPermap.highlight.attribute());  // stays on the last item

  // Up clears the last mark and the message without moving; the next Up moves.
  Headless h2;
  h2.console.push(keys({"Down", "Down", "Enter", "Down", "Down", "Up", "End"}));
  Screen screen2(h2.platform, Look::permap());
  EXPECT_TRUE(toolkit::pick_list(screen2, "T", numbered_items(3)).marks.empty());
  EXPECT_EQ(cells(h2, 22, 8, 5), "     ");
  EXPECT_EQ(attr_at(h2, 7, 33), kPermap.highlight.attribute());
  EXPECT_EQ(window_lines(h2, 3).back(), "ITEM3");
}

TEST(ToolkitPickList, StatplotSingleChoice) {
  struct Case {
    std::vector<std::string_view> script;
    int chosen;
  };
  const std::vector<Case> cases = {
      {{"End"}, 1},
      {{"Down", "Down", "Enter"}, 3},
      {{"Down", "Up", "Up", "Down", "End"}, 2},
      {{"Down", "Down", "Down", "Down", "x", "Enter"}, 3},  // end-of-list keeps the last
  };
  for (const auto& c : cases) {
    Headless h;
    for (auto name : c.script) h.console.push(keys({name}));
    Screen screen(h.platform, Look::statplot());
    EXPECT_EQ(toolkit::pick_list(screen, "Locate", numbered_items(3)).current, c.chosen);
    EXPECT_EQ(h.platform.screen().attribute(), kStatplot.normal.attribute());
  }
  Headless h;
  h.console.push(keys({"Down", "Enter"}));
  Screen screen(h.platform, Look::statplot());
  toolkit::pick_list(screen, "Locate", numbered_items(3)).current;
  EXPECT_EQ(window_lines(h, 2)[1], "ITEM2 SELECTED");
  EXPECT_EQ(attr_at(h, 10, 5), kStatplot.page.attribute());
}

TEST(ToolkitToggle, PermapStatesAndKeys) {
  struct Case {
    std::vector<std::string_view> script;
    bool yes;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{"Enter"}, true, "[ YES ] NO   "},
      {{"Right", "Enter"}, false, "  YES [ NO  ]"},
      {{"Left", "y", "Enter"}, true, "[ YES ] NO   "},
      {{"Right", "Right", "Enter"}, true, "[ YES ] NO   "},
  };
  for (const auto& c : cases) {
    Headless h;
    for (auto name : c.script) h.console.push(keys({name}));
    Screen screen(h.platform, Look::permap());
    screen.normal_colors();
    EXPECT_EQ(toolkit::yes_no_toggle(screen, 5, 40), c.yes);
    EXPECT_EQ(cells(h, 5, 40, 13), c.shown);
    const int word = c.yes ? 42 : 48;
    EXPECT_EQ(attr_at(h, 5, word), kPermap.message.attribute());
  }
}

TEST(ToolkitToggle, StatplotAndMonochromeRenderings) {
  Headless h;
  h.console.push(keys({"Right", "Enter"}));
  Screen screen(h.platform, Look::statplot());
  screen.normal_colors();
  EXPECT_FALSE(toolkit::yes_no_toggle(screen, 3, 1));
  EXPECT_EQ(cells(h, 3, 1, 10), "[ YES NO ]");
  EXPECT_EQ(attr_at(h, 3, 7), kStatplot.message.attribute());
  EXPECT_EQ(attr_at(h, 3, 3), kStatplot.normal.attribute());
  EXPECT_EQ(h.platform.screen().attribute(), kStatplot.normal.attribute());

  Headless mono;
  mono.console.push(keys({"Right", "Enter"}));
  Screen mono_screen(mono.platform, Look::permap());
  mono_screen.color(15, 0);
  EXPECT_FALSE(toolkit::yes_no_toggle(mono_screen, 3, 1, toolkit::ToggleRendering::kMonochrome));
  for (int col = 1; col <= 13; ++col) EXPECT_EQ(attr_at(mono, 3, col), attr(15, 0));
}

// Where the terminal's cursor stands when a widget waits for its next key,
// the last wait before the script runs out; 1-based.
struct CursorAtWait {
  int row = 0, col = 0;
  bool operator==(const CursorAtWait&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CursorAtWait& at) {
  return out << "(" << at.row << ", " << at.col << ")";
}

template <class Work>
CursorAtWait cursor_at_last_wait(Headless& h, const std::vector<std::string_view>& script,
                                 Work work) {
  CursorAtWait at;
  h.console.on_present = [&](const platform::TextScreen& screen) {
    at = {screen.row() + 1, screen.col() + 1};
  };
  for (auto name : script) h.console.push(keys({name}));
  EXPECT_THROW(work(), platform::ScriptExhausted);
  return at;
}

TEST(ToolkitPickList, TheCursorStandsOnTheHighlightedItemFromTheFirstFrame) {
  struct Case {
    std::vector<std::string_view> script;
    int items;
    CursorAtWait at;
  };
  const std::vector<Case> cases = {
      {{}, 3, {5, 33}},                              // the first frame
      {{"Down"}, 3, {6, 33}},                        //
      {{"Down", "Enter"}, 3, {6, 33}},               // after the mark repaint
      {{"Down", "Down", "Down"}, 3, {7, 33}},        // at the end-of-list message
      {{"Down", "Down", "Down", "Up"}, 3, {7, 33}},  // Up after the message stays
      {{"Down", "Up", "Up"}, 3, {5, 33}},
  };
  for (const auto& c : cases) {
    Headless h;
    Screen screen(h.platform, Look::permap());
    EXPECT_EQ(cursor_at_last_wait(
                  h, c.script, [&] { toolkit::pick_list(screen, "T", numbered_items(c.items)); }),
              c.at)
        << ::testing::PrintToString(c.script);
  }
  for (const auto& script : {std::vector<std::string_view>{}, {"Down"}}) {
    Headless h;
    Screen screen(h.platform, Look::statplot());
    EXPECT_EQ(
        cursor_at_last_wait(h, script, [&] { toolkit::pick_list(screen, "T", numbered_items(3)); }),
        (CursorAtWait{5 + static_cast<int>(script.size()), 33}));
  }
  std::vector<std::string_view> scroll(17, "Down");  // the window scrolled by one
  Headless h;
  Screen screen(h.platform, Look::permap());
  EXPECT_EQ(
      cursor_at_last_wait(h, scroll, [&] { toolkit::pick_list(screen, "T", numbered_items(20)); }),
      (CursorAtWait{20, 33}));
}

TEST(ToolkitPickList, LeavesThePrintPositionWhereItsLastRepaintEnded) {
  Headless h;
  h.console.push(keys({"Down", "Enter", "End"}));
  Screen screen(h.platform, Look::permap());
  toolkit::pick_list(screen, "T", numbered_items(3));
  EXPECT_EQ(screen.row(), 6);
  EXPECT_EQ(screen.col(), 33 + 5 + 9);  // after ITEM2 SELECTED
}

TEST(ToolkitToggle, TheCursorStandsOnTheChosenWordAndLeavesAfterTheField) {
  const struct {
    std::vector<std::string_view> script;
    CursorAtWait at;
  } cases[] = {
      {{}, {5, 42}},
      {{"Right"}, {5, 48}},
      {{"Right", "Right"}, {5, 42}},
  };
  for (const auto& c : cases) {
    Headless h;
    Screen screen(h.platform, Look::permap());
    EXPECT_EQ(cursor_at_last_wait(h, c.script, [&] { toolkit::yes_no_toggle(screen, 5, 40); }),
              c.at);
  }
  Headless statplot;
  Screen statplot_screen(statplot.platform, Look::statplot());
  EXPECT_EQ(cursor_at_last_wait(statplot, {"Right"},
                                [&] { toolkit::yes_no_toggle(statplot_screen, 3, 1); }),
            (CursorAtWait{3, 7}));

  Headless h;
  h.console.push(keys({"Right", "Enter"}));
  Screen screen(h.platform, Look::permap());
  toolkit::yes_no_toggle(screen, 5, 40);
  EXPECT_EQ(screen.row(), 5);
  EXPECT_EQ(screen.col(), 53);  // after the 13 characters of the field
}

}  // namespace
