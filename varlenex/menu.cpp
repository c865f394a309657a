#include "varlenex/menu.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/screen.h"

namespace varlenex {

namespace {
constexpr int kMenuWindowNumber = 3;

constexpr std::array<std::pair<uint8_t, KeyKind>, 9> kScanKinds{{
    {15, KeyKind::btab},
    {83, KeyKind::del},
    {82, KeyKind::ins},
    {72, KeyKind::up},
    {80, KeyKind::down},
    {75, KeyKind::left},
    {77, KeyKind::right},
    {71, KeyKind::home},
    {79, KeyKind::end},
}};
// 59 to 68 are F1 to F10; 69 follows the same rule.
constexpr uint8_t kFirstFunctionScan = 59, kLastFunctionScan = 69;

const char* kind_name(KeyKind kind) {
  static constexpr std::array<const char*, 17> kNames{
      "cr",   "esc",   "break", "tab",  "btab", "del",   "bdel", "ins",      "end",
      "home", "ftast", "up",    "down", "left", "right", "tegn", "otherspec"};
  return kNames[static_cast<size_t>(kind)];
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const KeyPress& key) {
  out << kind_name(key.kind);
  if (key.kind == KeyKind::ftast) out << '(' << key.function_number << ')';
  if (key.kind == KeyKind::tegn) out << '(' << static_cast<int>(key.character) << ')';
  return out;
}

KeyPress classify_character(uint8_t code) {
  switch (code) {
    case 13: return {KeyKind::cr};
    case 27: return {KeyKind::esc};
    case 3: return {KeyKind::break_};
    case 8: return {KeyKind::bdel};
    default: return {KeyKind::tegn, 0, code};
  }
}

KeyPress classify_scan_code(uint8_t scan) {
  for (const auto& [code, kind] : kScanKinds) {
    if (code == scan) return {kind};
  }
  if (scan >= kFirstFunctionScan && scan <= kLastFunctionScan) {
    return {KeyKind::ftast, scan - kFirstFunctionScan + 1};
  }
  return {KeyKind::otherspec};
}

KeyPress read_key(Windows& windows) {
  const int c = windows.read_char();
  if (c == 0) return classify_scan_code(static_cast<uint8_t>(windows.read_char()));
  return classify_character(static_cast<uint8_t>(c));
}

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
  windows.make_window(kMenuWindowNumber, kMenuAttribute, kMenuAttribute, "", at.row, at.column,
                      height, width);
  for (int i = 0; i < count; ++i) windows.write_field(i, 0, field, items[static_cast<size_t>(i)]);
  windows.place_cursor(0, 0);

  int current = 0;
  int result = menu_result::kEscape;
  for (;;) {
    windows.set_field_attribute(current, 0, field, kMenuHighlight);
    windows.place_cursor(current, 0);
    const KeyPress key = read_key(windows);
    if (key.kind == KeyKind::esc) {
      result = menu_result::kEscape;
      break;
    }
    if (key.kind == KeyKind::cr || (key.kind == KeyKind::ftast && key.function_number == 10)) {
      result = current + 1;
      break;
    }
    const int step = key.kind == KeyKind::up && current > 0             ? -1
                     : key.kind == KeyKind::down && current < count - 1 ? 1
                                                                        : 0;
    if (step != 0) {
      windows.set_field_attribute(current, 0, field, kMenuAttribute);
      current += step;
    }
  }
  windows.remove_window();
  return result;
}

}  // namespace varlenex
