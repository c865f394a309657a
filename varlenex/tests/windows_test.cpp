// The window facility on the headless screen.
#include "varlenex/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/frame.h"
#include "testing/screen_picture.h"
#include "varlenex/menu.h"
#include "varlenex/palette.h"

namespace varlenex {
namespace {

using platform::Headless;
namespace glyph = platform::glyph;
constexpr auto kAscii = testkit::Glyphs::kAscii;

TEST(VarlenexWindows, FramedWindowDrawsItsFrameAndBlankInterior) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x31, 0x48, "AB", 1, 2, 5, 10);
  EXPECT_TRUE(testkit::screen_is(machine, R"(

  +---AB---+
  |        |
  |        |
  |        |
  +--------+
)",
                                 kAscii));
  const auto& screen = machine.platform.screen();
  EXPECT_EQ(screen.cell(1, 2).ch, glyph::kTopLeft);
  EXPECT_EQ(screen.cell(1, 11).ch, glyph::kTopRight);
  EXPECT_EQ(screen.cell(5, 2).ch, glyph::kBottomLeft);
  EXPECT_EQ(screen.cell(5, 11).ch, glyph::kBottomRight);
  EXPECT_EQ(screen.cell(3, 2).ch, glyph::kVertical);
  EXPECT_EQ(screen.cell(5, 5).ch, glyph::kHorizontal);
  EXPECT_EQ(machine.attribute_at(1, 6), 0x48) << "the title is in the frame attribute";
  EXPECT_EQ(machine.attribute_at(3, 11), 0x48);
  EXPECT_EQ(machine.attribute_at(2, 3), 0x31);
  EXPECT_EQ(machine.attribute_at(0, 0), 0x07) << "outside every window";
  EXPECT_EQ(windows.interior_height(), 3);
  EXPECT_EQ(windows.interior_width(), 8);
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.col(), 3);
}

TEST(VarlenexWindows, WriteTextBreaksWrapsAndScrolls) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x07, 0, "", 0, 0, 3, 5);
  windows.write_text("abcdefgh");
  EXPECT_TRUE(testkit::screen_is(machine, R"(
abcde
fgh
)",
                                 kAscii));
  windows.write_text("\nxy\r1\nlast");
  EXPECT_TRUE(testkit::screen_is(machine, R"(
fgh
1y
last
)",
                                 kAscii));
  // A full row followed by a line break gives no empty row.
  windows.clear_window();
  windows.write_text("12345\nX");
  EXPECT_TRUE(testkit::screen_is(machine, R"(
12345
X
)",
                                 kAscii));
  windows.write_text("\n\n\nZ");
  EXPECT_TRUE(testkit::screen_is(machine, R"(


Z
)",
                                 kAscii));
  EXPECT_EQ(windows.cursor_row(), 2);
  EXPECT_EQ(windows.cursor_column(), 1);
}

TEST(VarlenexWindows, FieldsKeepTheCursorAndAttributesChangeAlone) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x31, 0x07, "", 0, 0, 4, 12);
  windows.write_text("hello");
  windows.write_field(1, 2, 4, "abcdefgh");
  windows.write_field(0, 0, 3, "X");
  EXPECT_TRUE(testkit::screen_is(machine, R"(
+----------+
|X  lo     |
|  abcd    |
+----------+
)",
                                 kAscii));
  windows.set_field_attribute(1, 3, 2, 0x70);
  EXPECT_EQ(machine.attribute_at(2, 3), 0x31);
  EXPECT_EQ(machine.attribute_at(2, 4), 0x70);
  EXPECT_EQ(machine.attribute_at(2, 5), 0x70);
  EXPECT_EQ(machine.attribute_at(2, 6), 0x31);
  EXPECT_EQ(machine.platform.screen().cell(2, 4).ch, 'b');
  windows.write_field(1, 3, 2, "zz");
  EXPECT_EQ(machine.attribute_at(2, 4), 0x70) << "writing a field keeps the cells' attributes";
  EXPECT_EQ(windows.cursor_row(), 0);
  EXPECT_EQ(windows.cursor_column(), 5);
}

TEST(VarlenexWindows, CoveredWindowKeepsItsContentsAndCursor) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x31, 0, "", 0, 0, 3, 10);
  windows.write_text("one\nab");
  windows.make_window(2, 0x17, 0, "", 1, 2, 2, 6);
  windows.write_text("TWO");
  EXPECT_TRUE(testkit::screen_is(machine, R"(
one
abTWO

)",
                                 kAscii));
  windows.select_window(1);
  EXPECT_TRUE(testkit::screen_is(machine, R"(
one
ab

)",
                                 kAscii));
  EXPECT_EQ(machine.attribute_at(1, 3), 0x31);
  windows.write_text("c");
  EXPECT_TRUE(testkit::screen_is(machine, R"(
one
abc

)",
                                 kAscii));
  windows.select_window(2);
  windows.write_text("!");
  EXPECT_TRUE(testkit::screen_is(machine, R"(
one
abTWO!

)",
                                 kAscii));
  EXPECT_EQ(windows.active_number(), 2);
}

TEST(VarlenexWindows, RemovingShowsWhatWasCoveredAndReactivatesTheMaker) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x31, 0, "", 0, 0, 3, 10);
  windows.write_text("first");
  windows.make_window(2, 0x17, 0, "", 0, 0, 3, 10);
  windows.write_text("second");
  windows.select_window(1);
  windows.make_window(3, 0x70, 0x07, "", 0, 0, 3, 10);  // made while window 1 is active
  windows.select_window(2);
  windows.select_window(3);
  windows.remove_window();
  EXPECT_EQ(windows.active_number(), 1);
  EXPECT_TRUE(testkit::screen_is(machine, R"(
second
)",
                                 kAscii))
      << "removal does not reorder the others";
  windows.write_text("!");
  windows.select_window(1);
  EXPECT_TRUE(testkit::screen_is(machine, R"(
first!
)",
                                 kAscii));
}

TEST(VarlenexWindows, MenuOverAWindowLeavesItUnchanged) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x31, 0x48, " MAIN ", 0, 0, 24, 80);
  windows.write_text(
      "some text\nmore text that is long enough to pass under the menu box ........");
  std::vector<platform::Cell> before;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) before.push_back(machine.platform.screen().cell(r, c));
  machine.console.push(platform::keys({"Down", "Enter"}));
  EXPECT_EQ(menu(windows, 0, 54, {"first item", "second item"}), 2);
  std::vector<platform::Cell> after;
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) after.push_back(machine.platform.screen().cell(r, c));
  EXPECT_TRUE(before == after);
  EXPECT_EQ(windows.active_number(), 1);
  windows.write_text("!");
  EXPECT_EQ(testkit::rows_of(machine, kAscii)[2],
            "|more text that is long enough to pass under the menu box ........!            |");
}

TEST(VarlenexWindows, EchoedKeyIsReadWholeAndShowsItsCharacterOrABlank) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x07, 0, "", 0, 0, 2, 10);
  machine.console.push(platform::keys({"a", "Up", "F10", "c"}));
  EXPECT_EQ(read_and_echo_key(windows), platform::Key::character('a'));
  EXPECT_EQ(read_and_echo_key(windows), platform::Key::extended(platform::scan::kUp));
  EXPECT_EQ(read_and_echo_key(windows), platform::Key::extended(platform::scan::kF10));
  EXPECT_EQ(read_and_echo_key(windows), platform::Key::character('c'));
  EXPECT_TRUE(machine.console.script_empty());
  EXPECT_TRUE(testkit::screen_is(machine, "a  c", kAscii));
}

TEST(VarlenexWindows, MisuseIsAFatalError) {
  using Step = std::function<void(Windows&)>;
  // Each case is one call and the error number it must raise. The values sit just past a limit
  // where one exists: 20 + 6 rows is 26 of 25, 1 + 80 columns is 81 of 80, and a field at 5 + 4
  // ends at 9 of 8.
  const struct {
    const char* what;
    Step step;
    int number;
  } cases[] = {
      {"below the screen", [](Windows& w) { w.make_window(4, 7, 7, "", 20, 0, 6, 10); },
       fatal::kWindowOffScreen},
      {"right of the screen", [](Windows& w) { w.make_window(4, 7, 0, "", 0, 1, 5, 80); },
       fatal::kWindowOffScreen},
      {"negative row", [](Windows& w) { w.make_window(4, 7, 0, "", -1, 0, 5, 5); },
       fatal::kWindowOffScreen},
      {"framed without interior", [](Windows& w) { w.make_window(4, 7, 7, "", 0, 0, 2, 5); },
       fatal::kWindowOffScreen},
      {"number 0", [](Windows& w) { w.make_window(0, 7, 0, "", 0, 0, 5, 5); },
       fatal::kWindowNumber},
      {"number 128", [](Windows& w) { w.make_window(128, 7, 0, "", 0, 0, 5, 5); },
       fatal::kWindowNumber},
      {"select 0", [](Windows& w) { w.select_window(0); }, fatal::kWindowNumber},
      {"select 200", [](Windows& w) { w.select_window(200); }, fatal::kWindowNumber},
      {"select a missing one", [](Windows& w) { w.select_window(50); }, fatal::kNoSuchWindow},
      {"field past the edge", [](Windows& w) { w.write_field(0, 5, 4, "x"); },
       fatal::kFieldPastEdge},
      {"negative field", [](Windows& w) { w.write_field(0, 0, -1, "x"); }, fatal::kFieldPastEdge},
      {"field below", [](Windows& w) { w.set_field_attribute(3, 0, 1, 0x70); },
       fatal::kFieldPastEdge},
      {"cursor outside", [](Windows& w) { w.place_cursor(0, 8); }, fatal::kCursorOutside},
  };
  for (const auto& c : cases) {
    // A fresh screen for each case keeps a failed call from affecting the next one.
    Headless machine;
    Windows windows(machine.platform);
    windows.make_window(1, 0x07, 0x07, "", 0, 0, 5, 10);  // interior 3 x 8
    try {
      c.step(windows);
      // This records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": no fatal error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.number, c.number) << c.what;
    }
  }
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x07, 0x07, "", 0, 0, 5, 10);
  // A field from 4 with length 4 ends exactly at the edge of the 8 columns and is allowed.
  windows.write_field(0, 4, 4, "fits");
  // This takes away the only window, so the second removal finds none active.
  windows.remove_window();
  EXPECT_THROW(windows.remove_window(), FatalError) << "nothing left to remove";
}

TEST(VarlenexWindows, FatalErrorBoxWaitsForTheSpaceBar) {
  Headless machine;
  machine.console.push(platform::keys({"Enter", "x", "Esc"}));
  EXPECT_THROW(report_fatal_error(machine.platform, {1001, "Window does not fit on the screen"}),
               platform::ScriptExhausted);
  EXPECT_TRUE(testkit::screen_is(machine, R"(









              +------------------ FATAL ERROR -------------------+
              |                                                  |
              | 1001 Window does not fit on the screen           |
              |                                                  |
              | Press the space bar to end the program.          |
              +--------------------------------------------------+
)",
                                 kAscii));
  EXPECT_EQ(machine.attribute_at(11, 16), kPalette.error);
  machine.console.push(platform::keys({"Space"}));
  report_fatal_error(machine.platform, {42, "Out of memory"});
  EXPECT_NE(machine.row(11).find("0042 Out of memory"), std::string::npos) << "four digits";
}


// The screen's cells and cursor, to compare two compositions.
std::string screen_state(const Headless& machine) {
  const auto& screen = machine.platform.screen();
  std::string state;
  for (int r = 0; r < platform::TextScreen::kRows; ++r)
    for (int c = 0; c < platform::TextScreen::kCols; ++c) {
      state += static_cast<char>(screen.cell(r, c).ch);
      state += static_cast<char>(screen.cell(r, c).attr);
    }
  return state + std::to_string(screen.row()) + "," + std::to_string(screen.col());
}

TEST(VarlenexWindows, ChangedCellsAloneGiveTheScreenThatComposingEverythingGives) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x17, 0x1F, "BACK", 0, 0, 25, 80);
  windows.make_window(2, 0x31, kNoFrame, "", 10, 5, 15, 40);  // its last row under the key line
  const struct {
    const char* what;
    std::function<void()> step;
  } steps[] = {
      {"a field", [&] { windows.write_field(2, 3, 10, "alpha"); }},
      {"the same field again", [&] { windows.write_field(2, 3, 10, "alpha"); }},
      {"a shorter field", [&] { windows.write_field(2, 3, 10, "al"); }},
      {"an attribute", [&] { windows.set_field_attribute(2, 0, 38, 0x70); }},
      {"the key line", [&] { windows.show_key_line("F10:End"); }},
      {"the last row under the key line", [&] { windows.write_field(14, 0, 38, "hidden"); }},
      {"another key line", [&] { windows.show_key_line("F3: Search text, text: ab", true); }},
      {"a field with a prompt", [&] { windows.write_field(0, 0, 38, "top row"); }},
      {"the cursor", [&] { windows.place_cursor(5, 7); }},
      {"text that scrolls", [&] { windows.write_text("one\ntwo\nthree\n\n\n\n\n\n\n\n\n\n\nend"); }},
      {"the key line hidden", [&] { windows.hide_key_line(); }},
      {"the back window chosen", [&] { windows.select_window(1); }},
      {"a field of the back window, now in front", [&] { windows.write_field(11, 6, 20, "back"); }},
      {"its last row, no key line", [&] { windows.write_field(22, 0, 78, "bottom"); }},
      {"the front window again", [&] { windows.select_window(2); }},
      {"a field in a batch", [&] {
         const Windows::Batch batch(windows);
         windows.write_field(1, 0, 38, "batched");
         windows.show_key_line("F10:End");
         windows.set_field_attribute(1, 0, 3, 0x4E);
       }},
  };
  for (const auto& s : steps) {
    s.step();
    const std::string shown = screen_state(machine);
    // Choosing the front window again composes everything from nothing.
    machine.platform.screen().grid().fill(0, 0, 25, 80, platform::Cell{'#', 0x5A});
    windows.select_window(windows.active_number());
    EXPECT_EQ(shown, screen_state(machine)) << s.what;
  }
}

TEST(VarlenexWindows, AFieldOfACoveredWindowStaysUnderTheWindowsInFrontOfIt) {
  Headless machine;
  Windows windows(machine.platform);
  windows.make_window(1, 0x17, kNoFrame, "", 0, 0, 3, 20);
  windows.make_window(2, 0x31, kNoFrame, "", 0, 0, 1, 5);
  windows.select_window(1);
  windows.make_window(3, 0x4E, kNoFrame, "", 0, 10, 1, 5);  // made from window 1
  windows.select_window(2);
  windows.remove_window();  // window 1 is active again, window 3 in front of it
  windows.write_field(0, 0, 20, "abcdefghijklmnopqrst");
  EXPECT_TRUE(testkit::screen_is(machine, R"(
abcdefghij     pqrst
)",
                                 kAscii));
}

}  // namespace
}  // namespace varlenex
