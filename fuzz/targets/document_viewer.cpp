#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "varlenex/advisor.h"
#include "varlenex/browser.h"
#include "varlenex/windows.h"

namespace fuzz {

// Every key redraws the window; a few hundred reach whatever the viewer
// does, and an input stays as quick as the other targets'.
constexpr size_t kMostViewerKeys = 200;

// Input: the document, then the keys pressed in the viewer.
int document_viewer(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 2);
  platform::Headless machine;
  machine.console.push(keys_from_bytes(parts[1], kMostViewerKeys));
  varlenex::Windows windows(machine.platform);
  varlenex::make_start_windows(windows);
  try {
    varlenex::view_text(windows, parts[0]);
  } catch (const platform::ScriptExhausted&) {
  }
  return 0;
}

}  // namespace fuzz
