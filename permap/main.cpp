#include "permap/permap.h"
#include "platform/terminal_main.h"

int main() {
  return platform::run_in_terminal("permap", permap::run);
}
