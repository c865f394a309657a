#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "package/names.h"
#include "permap/data_matrix.h"
#include "permap/permap.h"
#include "platform/failure.h"

namespace fuzz {

// Input: PASALONG.FNM, the data matrix it names, and the keys.
int permap_run(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 3);
  fresh_scratch_folder();
  write_file(permap::kHandOverFile, inside_scratch_folder(parts[0]));
  try {
    permap::RunState named;
    permap::read_hand_over(named);
    write_file(permap::data_matrix_file_name(named.data_set_name), parts[1]);
  } catch (const platform::Failure&) {
    // permap meets the same failure and reports it.
  }

  // The export lists the map program before it writes and hands over.
  write_file(package::kVizoProgram, "");

  platform::Headless machine;
  machine.console.push(keys_from_bytes(parts[2]));
  try {
    permap::run(machine.platform);
    broken("permap returned without a hand-off");
  } catch (const platform::ProgramEnded&) {
  } catch (const platform::ScriptExhausted&) {
  }
  return 0;
}

}  // namespace fuzz
