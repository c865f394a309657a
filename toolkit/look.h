#pragma once
// How the toolkit's screens look and behave in one program: colours by
// role, the behaviour of the pick list and of the YES/NO toggle, the error
// trap's texts and places, and the return-to-MAIN prompt. A program hands
// its look to the toolkit once; no widget asks which program is running.
// Every colour the screens use has a role here, and its value is set once,
// in a preset (look.cpp; the toggle's below).
#include <cstdint>
#include <ostream>
#include <string_view>

#include "platform/cell_grid.h"

namespace toolkit {

// A foreground on a background, PC colour numbers.
struct Colours {
  int foreground;
  int background;

  // The cell attribute the screen stores for these colours.
  constexpr uint8_t attribute() const { return platform::make_attribute(foreground, background); }
  bool operator==(const Colours&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, Colours colours) {
  return out << colours.foreground << " on " << colours.background;
}

// Colours by role. Where a role colours a whole page, the border takes its
// background.
struct Palette {
  Colours normal;     // the page the flows write on
  Colours page;       // the pick list's page, boxes and message line
  Colours item;       // pick list items and their mark fields
  Colours highlight;  // the item under the highlight, a chosen menu word
  Colours message;    // reverse-video messages, the toggle's word
  Colours error;      // the error trap's screen, a failed run named in the menu
  Colours prompt;     // the return-to-MAIN prompt
  Colours found;      // a found text in the report viewer
};

// permap's high-resolution stage, all on the black of its graphics modes.
// The frame, point, label and prompt colours of a map are the display
// mode's (permap's display record): a monochrome mode draws them all in 7.
struct HiresColours {
  Colours plain;         // its plain text, the probe's notice, the 3-D dashed lines
  Colours box;           // the frames of the offer and the map-kind screen
  Colours offer;         // the offer's question and notes
  Colours mode;          // "System is operating in" and the mode found
  Colours map_kinds;     // "2-D   3-D" over the map-kind toggle
  Colours question;      // "What kind of map? "
  Colours two_d_axes;    // the 2-D map's title, scale values, axis names (and dashed grid)
  Colours three_d_axes;  // the 3-D map's title, axis names and ranges
  int ring;              // the ring round each point
  int foot;              // the circle where a 3-D stem stands on the floor
  int stem;              // the 3-D stem from the floor up to its point
};

// permap's help pages of the two map stages; in the high-resolution stage
// they show in the colours the switch to text mode leaves.
struct HelpPageColours {
  Colours text;    // the document's lines
  Colours prompt;  // "*** Press ANY key to continue! ***" and the end-of-file prompt
};

struct PickListOptions {
  enum class Mode {
    kMultiMark,     // Enter marks and the list stays open; Up drops marks; End leaves
    kSingleChoice,  // Enter or End leaves with the highlighted item
  };
  Mode mode;
  // The page colours are set again after the end-of-list message.
  bool page_colours_after_message;

  static PickListOptions multi_mark() { return {Mode::kMultiMark, false}; }
  static PickListOptions single_choice() { return {Mode::kSingleChoice, true}; }
};

struct ToggleOptions {
  // One state of the field: before the word (current colours), the word
  // (message colours), after it.
  struct Pieces {
    std::string_view before, word, after;
  };
  Pieces yes, no;
  Colours after;  // the piece after the word
  bool normal_colours_on_return;

  // The brackets move to the chosen word: "[ YES ] NO   ", "  YES [ NO  ]".
  static ToggleOptions moving_brackets() {
    return {{"[ ", "YES", " ] NO   "}, {"  YES [ ", "NO ", " ]"}, {7, 0}, false};
  }
  // The brackets stay and only the reverse word moves: "[ YES NO ]".
  static ToggleOptions moving_word() {
    return {{"[ ", "YES", " NO ]"}, {"[ YES ", "NO", " ]"}, {7, 1}, true};
  }
};

// The error trap's red screen: the first line at (row, column), the code
// address (when the program shows one) below it, the message of the code's
// group below that.
struct TrapLook {
  std::string_view first_line;
  std::string_view address_line;  // empty: the row stays blank
  std::string_view out_of_memory, printer, computation, disk;
  int row, column;
  // The row of the line under the prompt that names the cause in plain
  // words, centred.
  int cause_row;
  // The screen goes back to text mode first, leaving any graphics mode.
  bool text_mode_first = false;
};

// The last screen of a run: " Press any key to return to MAIN ".
struct ReturnPromptLook {
  int row, column;
  bool normal_page_before_clear;  // when no trap message is to stay above it
  bool normal_page_after_prompt;
  bool f1_is_a_key;  // F1 ends the run like any key; otherwise it is passed over
  Colours leaving;   // set as the page before the hand-off
  bool clear_on_leaving;
};

struct Look {
  Palette colours;
  // Only permap has these screens; the other looks leave them black.
  HiresColours hires = {};
  HelpPageColours help_page = {};
  // A reverse-video message ends with the normal colours as the whole
  // page, border included; otherwise the border is left alone.
  bool message_sets_border;
  // The input field shows the typed text once Enter is pressed.
  bool input_field_keeps_text;
  PickListOptions pick_list;
  ToggleOptions toggle;
  TrapLook trap;
  ReturnPromptLook return_prompt;

  // The presets: the two programs', and the one of the package's menu,
  // its export viewer and the report viewer.
  static Look permap();
  static Look statplot();
  static Look menu();
};

}  // namespace toolkit
