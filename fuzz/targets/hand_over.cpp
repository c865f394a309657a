/*
 * Writes the input as the hand-over file, has permap read it from disk and statplot from a string,
 * then compares the outcomes. Each reader may fail only with the codes listed for it. What permap
 * can read, statplot must read too, with the same route device; the reverse is not required.
 */
#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "permap/data_matrix.h"
#include "platform/failure.h"
#include "statplot/data_set.h"

namespace fuzz {

int hand_over(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fresh_scratch_folder();
  write_file(permap::kHandOverFile, bytes);

  permap::RunState state;
  bool permap_read = false;
  try {
    permap::read_hand_over(state);
    // Set before the file name is built, so a file whose data set name is refused still counts as
    // read.
    permap_read = true;
    permap::data_matrix_file_name(state.data_set_name);
  } catch (const platform::Failure& failure) {
    if (failure.code() != platform::kInputPastEnd &&
        failure.code() != platform::kIllegalFunctionCall)
      broken("permap's hand-over reading failed with an unexpected code");
  }

  // The file on disk ends at its first end-of-file mark; statplot gets the
  // bytes the same way.
  const std::string text = bytes.substr(0, bytes.find('\x1a'));
  try {
    const statplot::HandOver read = statplot::read_hand_over(text);
    if (permap_read && read.route_device != state.route_device)
      broken("the two programs read different route devices");
  } catch (const platform::Failure& failure) {
    if (failure.code() != platform::kInputPastEnd) broken("statplot's hand-over reading failed");
    if (permap_read) broken("statplot cannot read a hand-over file that permap read");
  }
  return 0;
}

}  // namespace fuzz
