#pragma once
// The console on a real terminal, through ncursesw. It shows the screen
// model (centred when the terminal is larger than 80 x 25, 24 of its rows on
// an 80 x 24 terminal), decodes the keys a terminal sends into PC keys, and
// gives the terminal back as it found it on every way out, signals included.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/graphics_display.h"
#include "platform/keys.h"
#include "platform/output_clock.h"
#include "platform/screen.h"

namespace platform {

namespace terminal {

// How PC colours reach the terminal, decided once at start.
enum class ColourMode {
  kMonochrome,  // NO_COLOR, or a terminal without (enough) colours
  kEight,       // bright foregrounds as bold, bright backgrounds dark
  kSixteen,     // every PC colour as itself
};

ColourMode choose_colour_mode(bool no_color, bool has_colours, int colours, int colour_pairs);

// The curses colour number of a PC colour (0-15): PC 1 blue is ANSI 4,
// PC 4 red ANSI 1, and so on; 8-15 are the bright ones.
int curses_colour(int pc_colour);

// How one PC attribute is drawn.
struct CellLook {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  bool hidden = false;  // monochrome text in its own background colour
  bool operator==(const CellLook&) const = default;
};

// Each fg/bg combination has a fixed colour pair (never allocated on the
// fly, which would evict pairs and recolour the screen): 1 + bg*n + fg with
// n colours, or, when the terminal has exactly n*n pairs, pair 0 (white on
// black) for 0x07 and the rest shifted into 1..n*n-1.
CellLook look_of(uint8_t attribute, ColourMode mode, int colour_pairs);

// True when every combination has a pair of its own, so that no cell is
// drawn in pair 0: it is then left as the terminal's own colours, which
// curses goes back to at the end of every refresh without sending a
// colour (ESC [ 37 m ESC [ 40 m for white on black).
bool pair_zero_is_the_terminals(ColourMode mode, int colour_pairs);

// The key codes given to Ctrl-Home and Ctrl-End, which terminfo leaves out
// or gives codes of its own run: above KEY_MAX and every code ncurses hands
// out for the extended keys of a terminfo entry.
inline constexpr int kCtrlHomeCode = 0x7E00, kCtrlEndCode = 0x7E01;

// The PC key for what get_wch returned: `is_key_code` when it returned
// KEY_CODE_YES. Nothing for keys the programs do not know. On the Linux
// console Shift-F10 arrives as KEY_F(20); elsewhere that is Shift-F8.
std::optional<Key> key_from_curses(bool is_key_code, uint32_t code, bool linux_console);

// The first of the 25 rows (0-based) that a terminal of `terminal_rows`
// shows. With room for all, 0. One row short (the common 80 x 24): rows 1-24,
// where permap and statplot keep everything, unless the bottom row shows
// something and either the cursor is on it or the top row is blank; then
// rows 2-25, so that a prompt or key line at the bottom stays in sight.
int first_row_shown(int terminal_rows, bool top_row_blank, bool bottom_row_blank,
                    bool cursor_on_bottom_row);

// How long after an Esc byte the rest of a key's sequence may come: the
// ESCDELAY setting (milliseconds, as ncurses reads it) when it is a number,
// else 100 ms, enough for an arrow key over a slow remote link. A lone Esc
// counts as the Esc key once this has passed.
int escape_delay_ms(const char* escdelay_setting);

}  // namespace terminal

class TerminalConsole : public Console, private FileWait {
 public:
  // Takes over the terminal on standard input and output. Throws
  // std::runtime_error when the terminal type cannot be used.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void present(const TextScreen& screen) override;
  bool due() override;
  void begin_batch() override;
  std::optional<Key> read_key(int timeout_ms) override;
  void beep() override;
  void discard_typeahead() override;
  void shutdown() override;
  // Asks the terminal once (briefly) what it can show, unless VARLEN_DISPLAY
  // says so.
  bool can_show(DisplayMode mode) override;

 private:
  // What the terminal shows, or would show once it is large enough.
  struct Picture {
    std::array<std::array<Cell, TextScreen::kCols>, TextScreen::kRows> cells{};
    int cursor_row = 0;
    int cursor_col = 0;
    bool cursor_visible = true;
    uint8_t border = 0;
  };

  // Fewer rows than this, or fewer than 80 columns, and the console asks
  // for a larger terminal instead.
  // One row short still works: the console shows 24 of the 25 rows.
  static constexpr int kMinimumRows = TextScreen::kRows - 1;

  bool too_small() const;
  // Follows a resize that the signal handler noted.
  void take_resize();
  void redraw_whole();
  int choose_view_top(const Picture& next) const;
  void draw(const Picture& next);
  void draw_cell(int row, int col, Cell cell);
  void draw_row(int row, const std::array<Cell, TextScreen::kCols>& cells);
  // The pair of a cell's look, set up the first time a cell uses it.
  int pair_of(const terminal::CellLook& look, uint8_t attribute);
  void paint_surround(uint8_t border);
  void show_enlarge_request();
  // Ends the program when a terminating signal has arrived or the terminal
  // has gone.
  void exit_if_signalled();
  // While another program holds a file this one is to append to: after a
  // moment, a line at the bottom of the terminal says so.
  void wait_a_while(const std::string& path, std::chrono::milliseconds waited) override;
  void wait_over() override;

  // Pixel graphics (terminal_graphics.cpp). True when a graphics mode is
  // set: its picture is shown in place of the text screen, once the program
  // waits for a key (show_pending_graphics).
  bool present_graphics_if_set();
  void show_pending_graphics();
  void show_graphics();
  void leave_graphics();
  bool redraw_graphics_after_resize();
  void probe_display();
  void draw_glyph(int row, int col, char32_t glyph, uint8_t attribute);

  bool active_ = false;
  bool utf8_ = false;
  bool linux_console_ = false;
  terminal::ColourMode colour_mode_ = terminal::ColourMode::kMonochrome;
  int colour_pairs_ = 0;
  std::array<bool, 257> pair_ready_{};  // pairs 1 to 256, once set up
  Picture shown_;
  bool repaint_all_ = true;
  bool enlarge_request_shown_ = false;
  bool wait_notice_shown_ = false;
  const TextScreen* last_screen_ = nullptr;  // the model the program presents
  // What curses gave (status, code) while a file wait read the keyboard.
  std::deque<std::pair<int, uint32_t>> keys_read_while_waiting_;
  int origin_row_ = 0;
  int origin_col_ = 0;
  int view_top_ = 0;
  OutputClock output_clock_;  // long output shown every OutputClock::kInterval
  void* curses_screen_ = nullptr;  // SCREEN*, kept opaque here

  bool display_probed_ = false;
  display::Forced forced_display_ = display::Forced::kNotForced;
  display::Capability capability_;
  int cell_width_ = 0;
  int cell_height_ = 0;
  bool graphics_shown_ = false;
  bool graphics_repaint_ = false;
  bool graphics_pending_ = false;
  bool image_on_screen_ = false;
  uint64_t graphics_revision_ = 0;
};

}  // namespace platform
