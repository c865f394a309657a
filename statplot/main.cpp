#include "platform/terminal_main.h"
#include "statplot/statplot.h"

int main() {
  return platform::run_in_terminal("statplot", statplot::run);
}
