#include "toolkit/key_help.h"

namespace toolkit {

std::vector<platform::KeyHelp> pick_list_keys(std::string_view where, bool multi_mark) {
  if (multi_mark) {
    return {
        {where, "Down", "move down; past the last item, the end-of-list message"},
        {where, "Up",
         "move up, dropping the item it moves onto (a kept item stays kept when the highlight "
         "leaves it); after the end-of-list message, drop the last item"},
        {where, "Enter", "keep the highlighted item (SELECTED)"},
        {where, "End", "leave the list with the items kept"},
    };
  }
  return {
      {where, "Down, Up", "move; past the last item, the end-of-list message"},
      {where, "Enter, End", "take the highlighted item"},
  };
}

std::vector<platform::KeyHelp> yes_no_keys() {
  return {
      {"YES/NO answer", "Right", "switch between YES and NO (Left does nothing)"},
      {"YES/NO answer", "Enter", "take the answer"},
  };
}

std::vector<platform::KeyHelp> input_field_keys(std::string_view where) {
  return {
      {where, "Backspace", "rub out the last character typed"},
      {where, "Enter", "take what is typed"},
  };
}

}  // namespace toolkit
