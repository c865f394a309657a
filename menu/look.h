#pragma once
// The menu's look: the palette the other programs share (white on blue
// pages, red list items, black on white for what stands out), reverse
// messages that leave the border alone, a single choice in lists.
#include "toolkit/look.h"

namespace menu {

inline toolkit::Look menu_look() {
  toolkit::Look look = toolkit::Look::statplot();
  look.colours.page = look.colours.normal;
  look.message_sets_border = false;
  return look;
}

}  // namespace menu
