#include "varlenex/menu.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/screen.h"
#include "varlenex/palette.h"
#include "platform/scroll_list.h"

namespace varlenex {

namespace {
constexpr int kMenuWindowNumber = 3;

// The size has to match the rows: a spare pair would be zero-filled and turn scan code 0 into kCr.
constexpr std::array<std::pair<uint8_t, KeyKind>, 9> kScanKinds{{
    {platform::scan::kShiftTab, KeyKind::kBtab},
    {platform::scan::kDel, KeyKind::kDel},
    {platform::scan::kIns, KeyKind::kIns},
    {platform::scan::kUp, KeyKind::kUp},
    {platform::scan::kDown, KeyKind::kDown},
    {platform::scan::kLeft, KeyKind::kLeft},
    {platform::scan::kRight, KeyKind::kRight},
    {platform::scan::kHome, KeyKind::kHome},
    {platform::scan::kEnd, KeyKind::kEnd},
}};
// F1 to F10; the scan code after them, 69, follows the same rule.
constexpr uint8_t kFirstFunctionScan = platform::scan::kF1, kLastFunctionScan = 69;

// Indexed by the enumerator's value, so the names must stay in the order of KeyKind; kFtast is 10
// and gives "ftast".
const char* kind_name(KeyKind kind) {
  static constexpr std::array<const char*, 17> kNames{
      "cr",   "esc",   "break", "tab",  "btab", "del",   "bdel", "ins",      "end",
      "home", "ftast", "up",    "down", "left", "right", "tegn", "otherspec"};
  return kNames[static_cast<size_t>(kind)];
}

KeyPress classify_character(uint8_t code) {
  switch (code) {
    case platform::keycode::kEnter: return {KeyKind::kCr};
    case platform::keycode::kEsc: return {KeyKind::kEsc};
    case platform::keycode::kCtrlC: return {KeyKind::kBreak};
    case platform::keycode::kBackspace: return {KeyKind::kBdel};
    default: return {KeyKind::kTegn, 0, code};
  }
}

KeyPress classify_scan_code(uint8_t scan) {
  for (const auto& [code, kind] : kScanKinds) {
    if (code == scan) return {kind};
  }
  // With F1 at 59, scan code 68 gives 68 - 59 + 1 = 10 and 69 gives 11.
  if (scan >= kFirstFunctionScan && scan <= kLastFunctionScan) {
    return {KeyKind::kFtast, scan - kFirstFunctionScan + 1};
  }
  return {KeyKind::kOtherspec};
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const KeyPress& key) {
  out << kind_name(key.kind);
  if (key.kind == KeyKind::kFtast) out << '(' << key.function_number << ')';
  if (key.kind == KeyKind::kTegn) out << '(' << static_cast<int>(key.character) << ')';
  return out;
}

KeyPress classify_key(platform::Key key) {
  return key.is_extended() ? classify_scan_code(key.scan) : classify_character(key.ch);
}

KeyPress read_key(Windows& windows) {
  return classify_key(windows.wait_key());
}

// Limits only the bottom and right: on 80 columns a box 26 wide asked for at column 60 moves to
// 54, while one at column 10 stays.
Position fit_window(int row, int column, int height, int width) {
  const int last_row = platform::TextScreen::kRows - height;
  const int last_column = platform::TextScreen::kCols - width;
  return {row < last_row ? row : last_row, column < last_column ? column : last_column};
}

int menu(Windows& windows, int row, int column, const std::vector<std::string>& items) {
  if (items.empty()) return menu_result::kEmptyList;
  const int count = static_cast<int>(items.size());
  size_t longest = 0;
  for (const auto& item : items) longest = std::max(longest, item.size());
  const int field = static_cast<int>(longest) + 2;
  const int height = count + 2, width = static_cast<int>(longest) + 4;
  const Position at = fit_window(row, column, height, width);
  windows.make_window(kMenuWindowNumber, kPalette.menu, kPalette.menu, "", at.row, at.column,
                      height, width);
  for (int i = 0; i < count; ++i) windows.write_field(i, 0, field, items[static_cast<size_t>(i)]);
  windows.place_cursor(0, 0);

  // The window holds every item: the list never scrolls.
  platform::ScrollList list(count, count);
  int result = menu_result::kEscape;
  for (;;) {
    windows.set_field_attribute(list.current(), 0, field, kPalette.menu_bar);
    windows.place_cursor(list.current(), 0);
    const KeyPress key = read_key(windows);
    if (key.kind == KeyKind::kEsc) {
      result = menu_result::kEscape;
      break;
    }
    if (key.kind == KeyKind::kCr || (key.kind == KeyKind::kFtast && key.function_number == 10)) {
      result = list.current() + 1;
      break;
    }
    // Up on the first item and Down on the last move nothing.
    const int before = list.current();
    if (key.kind == KeyKind::kUp) list.up();
    if (key.kind == KeyKind::kDown) list.down();
    if (list.current() != before) windows.set_field_attribute(before, 0, field, kPalette.menu);
  }
  windows.remove_window();
  return result;
}

}  // namespace varlenex
