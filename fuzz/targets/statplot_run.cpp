#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "package/names.h"
#include "platform/failure.h"
#include "statplot/data_set.h"
#include "statplot/statplot.h"

namespace fuzz {

// Input: PASALONG.FNM, the heading, record and statistics files it names,
// and the keys.
int statplot_run(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 5);
  fresh_scratch_folder();
  std::string hand_over = inside_scratch_folder(parts[0]);
  write_file(package::kHandOverFile, hand_over);
  hand_over.resize(std::min(hand_over.size(), hand_over.find('\x1a')));  // as the file reads
  try {
    const statplot::HandOver named = statplot::read_hand_over(hand_over);
    write_file(named.data_set_name + ".HDG", parts[1]);
    write_file(named.data_set_name + ".DAT", parts[2]);
    write_file(named.statistics_base + ".ELS", parts[3]);
  } catch (const platform::Failure&) {
    // statplot meets the same failure and reports it.
  }

  platform::Headless machine;
  machine.console.push(keys_from_bytes(parts[4]));
  try {
    statplot::run(machine.platform);
    broken("statplot returned without a hand-off");
  } catch (const platform::ProgramEnded&) {
  } catch (const platform::ScriptExhausted&) {
  }
  return 0;
}

}  // namespace fuzz
