// The reference of the start-up benchmark: a trivial ncursesw program that
// draws a full 80 x 25 screen in colour (a frame, a title, 23 rows of text
// and a key line) with one refresh, then waits for a key.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>
#include <cwchar>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLUE);
  init_pair(2, COLOR_BLACK, COLOR_WHITE);
  bkgd(COLOR_PAIR(1));
  attron(COLOR_PAIR(1));
  box(stdscr, 0, 0);
  mvaddstr(0, 30, " REFERENCE SCREEN ");
  for (int row = 1; row < 24; ++row) {
    wchar_t line[80];
    std::swprintf(line, 80, L"%2d \u2500 the quick brown fox jumps over the lazy dog %*ls", row,
                  28, L"");
    mvaddwstr(row, 2, line);
  }
  attron(COLOR_PAIR(2));
  mvaddstr(24, 0, " Enter:Choose   Esc:Back   F1:Help   F10:Quit   END OF THE REFERENCE SCREEN ");
  refresh();
  getch();
  endwin();
  return 0;
}
