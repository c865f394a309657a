/*
 * Drives toolkit's ItemReader over the input's bytes with a sequence of read operations taken from
 * the input itself. The values of text and number items go on to check_number_text, which writes
 * them as text and reads them back. Running out of input and overflow are accepted ends; another
 * failure code, an overlong item or a changed value calls broken.
 */
#include "toolkit/item_reader.h"

#include <cmath>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "platform/failure.h"
#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"

namespace fuzz {
namespace {

// Number text keeps seven significant digits, so reading it back gives
// the value to within half a unit of the seventh; every mask writes
// something.
void check_number_text(float v) {
  if (!std::isfinite(v)) return;
  const std::string written = toolkit::standard_number_text(v);
  float reread = 0;
  try {
    reread = toolkit::parse_number(written);
  } catch (const platform::Failure&) {
    broken("a value the package writes does not read back");
  }
  // The relative rounding error is largest just above a power of ten: half a unit in the seventh
  // digit of 1.000000 is 5e-7, so 6e-7 leaves a little room for float arithmetic. Values below
  // 1e-30 are exempt from the comparison.
  if (std::fabs(v) >= 1e-30f && std::fabs(reread - v) > 6e-7f * std::fabs(v))
    broken("number text reads back as a different value");
  if (toolkit::masked_value(v).empty()) broken("empty masked value");
  for (const char* mask : {"###", "##.##", "#.##^^^^^", "####.#^^^^"}) {
    if (toolkit::format_mask(mask, v).empty()) broken("empty mask text");
  }
  try {
    toolkit::to_int16(v);
  } catch (const platform::Failure& failure) {
    if (failure.code() != platform::kOverflow) broken("count failure other than overflow");
  }
}

}  // namespace

int item_reader(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 2);
  // Without operations the file is read as a line, a text, two numbers ...
  const std::string operations =
      parts[1].empty() || parts[0].empty() ? std::string("\x03\x01\x02\x02") : parts[0];
  toolkit::ItemReader reader(parts[1].empty() ? parts[0] : parts[1]);
  try {
    for (size_t step = 0; step < 4096 && !reader.at_end(); ++step) {
      // The operations start over when they run out, and each byte counts modulo 4, so the
      // characters '0' (48) to '3' (51) also select cases 0 to 3.
      switch (static_cast<uint8_t>(operations[step % operations.size()]) % 4) {
        case 0: {
          const std::string text = reader.text_item();
          if (text.size() > 255) broken("text item longer than 255");
          check_number_text(toolkit::parse_number(text));
          break;
        }
        case 1: check_number_text(reader.number_item()); break;
        case 2: reader.count_item(); break;
        case 3:
          if (reader.whole_line().size() > 255) broken("line longer than 255");
          break;
      }
    }
  } catch (const platform::Failure& failure) {
    if (failure.code() != platform::kInputPastEnd && failure.code() != platform::kOverflow)
      broken("reading failed with an unexpected code");
  }
  return 0;
}

}  // namespace fuzz
