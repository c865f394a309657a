#include "textview/viewer_key_help.h"

namespace textview {

std::vector<platform::KeyHelp> moving_keys(std::string_view where) {
  return {
      {where, "Up, Down", "a line up, down"},
      {where, "Left, Right", "a column left, right"},
      {where, "PgUp, PgDn", "a page up, down"},
      {where, "Home, End", "the start, the end of the line"},
  };
}

std::vector<platform::KeyHelp> go_and_find_keys(std::string_view where) {
  return {
      {where, "F2", "go to a line: its number, then Enter or F2; Esc gives up"},
      {where, "F3",
       "find a text: type it, then Enter or F3; F3 twice finds its next place, going round to "
       "the start; a text found nowhere beeps"},
  };
}

std::vector<platform::KeyHelp> screen_viewer_keys(std::string_view where) {
  std::vector<platform::KeyHelp> keys = moving_keys(where);
  keys.push_back({where, "g, Ctrl-Home", "the start of the text"});
  keys.push_back({where, "G, Ctrl-End", "the end of the text"});
  keys.push_back(go_and_find_keys(where)[0]);
  keys.push_back({where, "F3",
                  "find a text in any case: type it, then Enter or F3; F3 twice finds its next "
                  "place, going round to the start; a text found nowhere beeps and says so"});
  keys.push_back({where, "F1", "the program's help, where it has one"});
  keys.push_back({where, "q, F10, Esc", "leave the viewer"});
  return keys;
}

}  // namespace textview
