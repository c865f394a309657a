// A small program on the terminal console: a box in PC glyphs, text in
// colours, and the PC code of every key it gets, so a person (or the pty
// tests) can see what the console shows and what it decoded from the
// terminal. Esc ends the key list; the next key hands off to NEXTPROG.
// 'p' runs a long pass with a record counter, 'b' beeps, 'h' hides or shows
// the cursor, and '!' fails with an exception. 'r' opens ROUTE.TXT to append
// to, as a report's route pass does, and leaves it open with a line and a
// half written; 'w' closes it.
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/files.h"
#include "platform/terminal_main.h"

namespace {

using platform::Key;
using platform::Platform;

constexpr int kKeyListRow = 10;
constexpr int kKeyListRows = 10;
constexpr int kPassRecords = 30000;

void put(Platform& p, int row, int col, uint8_t attribute, const std::string& cp437_text) {
  p.screen().locate(row, col);
  p.screen().set_attribute(attribute);
  p.screen().print(cp437_text);
}

void draw_page(Platform& p) {
  auto& screen = p.screen();
  screen.set_border(1);
  screen.set_attribute(0x07);
  screen.clear();
  put(p, 0, 0, 0x07, "\xDA" + std::string(38, '\xC4') + "\xBF");
  const std::string title = " Console demo \x19 \xB0\xB0\xB0 \x01\x03";
  put(p, 1, 0, 0x07, "\xB3" + title + std::string(38 - title.size(), ' ') + "\xB3");
  put(p, 2, 0, 0x07, "\xC0" + std::string(38, '\xC4') + "\xD9");
  put(p, 4, 0, 0x1E, "Yellow on blue");
  put(p, 4, 20, 0x70, " Reverse ");
  put(p, 4, 32, 0x4F, "White on red");
  put(p, 4, 50, 0x0A, "Light green");
  put(p, 4, 64, 0xF0, "Bright bg");
  put(p, 24, 0, 0x70, " p: long pass  !: fail  Esc: end ");
  put(p, 8, 0, 0x07, "Keys (Esc ends): ");
}

std::string code_text(Key key) {
  return key.is_extended() ? "0 " + std::to_string(key.scan) : std::to_string(key.ch);
}

void long_pass(Platform& p) {
  for (int record = 1; record <= kPassRecords; ++record) {
    put(p, 22, 0, 0x07, "record " + std::to_string(record));
    p.check_point();
    p.poll_key();
  }
  put(p, 22, 20, 0x07, "pass done");
}

void open_route(Platform& p, std::unique_ptr<platform::OutputFile>& route) {
  if (!route) {
    route =
        std::make_unique<platform::OutputFile>("ROUTE.TXT", platform::OutputFile::Mode::kAppend);
  }
  route->write("demo line\r\n");
  route->write("demo half line");
  put(p, 21, 0, 0x07, "ROUTE.TXT held    ");
}

int run_demo(Platform& p) {
  std::unique_ptr<platform::OutputFile> route;
  draw_page(p);
  for (int count = 1;; ++count) {
    const Key key = p.wait_key();
    const std::string line = "key " + std::to_string(count) + ": " + code_text(key);
    const int row = kKeyListRow + (count - 1) % kKeyListRows;
    put(p, row, 0, 0x07, line + std::string(30, ' '));
    p.screen().locate(row, static_cast<int>(line.size()));
    if (key == Key::character('p')) long_pass(p);
    if (key == Key::character('!')) throw std::runtime_error("demo failure");
    if (key == Key::character('b')) p.beep();
    if (key == Key::character('h')) p.screen().set_cursor_visible(!p.screen().cursor_visible());
    if (key == Key::character('r')) open_route(p, route);
    if (key == Key::character('w')) {
      route.reset();
      put(p, 21, 0, 0x07, "ROUTE.TXT let go");
    }
    if (key == Key::character(platform::keycode::kEsc)) break;
  }
  put(p, 23, 0, 0x07, "Press a key to start NEXTPROG");
  p.wait_key();
  p.hand_off("NEXTPROG");
}

}  // namespace

int main() {
  return platform::run_in_terminal("console_demo", run_demo);
}
