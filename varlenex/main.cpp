// varlenex: the package's expert advisor, on the real terminal.
#include "platform/terminal_main.h"
#include "varlenex/advisor.h"

int main() {
  return platform::run_in_terminal("varlenex", varlenex::run);
}
