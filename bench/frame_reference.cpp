// The reference of the frame bench: a small ncursesw program that draws
// the screens it is given (FRAME_REFERENCE_SCREENS names the file, as
// frame_bench writes it) one after the other, one refresh per key: each
// screen is written whole into the window and curses sends what changed.
// Colour pairs as a small curses program has them: use_default_colors, so
// that pair 0 is the terminal's own colours, and a pair for each colour
// made as it is first needed. Every cell is drawn in its own colours, white
// on black too, as the programs draw them: pair 0 (the terminal's default
// colours, black on white on many terminals) would show another screen.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/cp437.h"

namespace {

constexpr int kRows = 25, kCols = 80;
constexpr size_t kScreenBytes = kRows * kCols * 2 + 4;  // cells, cursor row, column, shown, border

int curses_colour(int pc) {
  static constexpr int kOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return kOfPc[pc & 0x0F];
}

int pair_for(uint8_t attribute) {
  static std::map<uint8_t, int> pairs;
  auto [at, added] = pairs.try_emplace(attribute, static_cast<int>(pairs.size()) + 1);
  if (added) init_extended_pair(at->second, curses_colour(attribute & 0x0F), curses_colour(attribute >> 4));
  return at->second;
}

void draw(const std::string& bytes, size_t at) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const size_t i = at + static_cast<size_t>(r * kCols + c) * 2;
      const wchar_t glyph[2] = {static_cast<wchar_t>(platform::cp437::to_unicode(static_cast<uint8_t>(bytes[i]))), L'\0'};
      int pair = pair_for(static_cast<uint8_t>(bytes[i + 1]));
      cchar_t cell;
      setcchar(&cell, glyph, A_NORMAL, 0, &pair);
      mvadd_wch(r, c, &cell);
    }
  }
  const size_t tail = at + kScreenBytes - 4;
  const bool shown = bytes[tail + 2] != 0;
  curs_set(shown ? 1 : 0);
  if (shown) move(static_cast<uint8_t>(bytes[tail]), static_cast<uint8_t>(bytes[tail + 1]));
  refresh();
}

}  // namespace

int main() {
  const char* path = std::getenv("FRAME_REFERENCE_SCREENS");
  if (path == nullptr) return 2;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  start_color();
  use_default_colors();
  for (size_t at = 0; at + kScreenBytes <= bytes.size(); at += kScreenBytes) {
    draw(bytes, at);
    // One key a change: the bytes of one key's sequence come together.
    wint_t key;
    get_wch(&key);
    nodelay(stdscr, TRUE);
    while (get_wch(&key) != ERR) {
    }
    nodelay(stdscr, FALSE);
  }
  endwin();
  return 0;
}
