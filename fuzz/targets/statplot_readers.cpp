/*
 * Takes fuzz input through statplot's reading steps in the order they depend on each other:
 * heading, field layout, statistics, value list, then the records cut up by that layout. A
 * platform::Failure counts as an ordinary answer to bad bytes, while a result that breaks a size
 * or bounds rule goes to broken(). The field list and layout steer all later steps, so a failure
 * there ends the run.
 */
#include <algorithm>
#include <optional>

#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "platform/failure.h"
#include "statplot/data_set.h"

namespace fuzz {

// Input: heading file, statistics file, record file, and two bytes choosing
// the Y and X fields.
int statplot_readers(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = split_parts(data, size, 4);
  statplot::FieldList fields;
  statplot::RecordLayout layout;
  try {
    fields = statplot::read_heading(parts[0]);
    if (fields.headings.size() != fields.widths.size()) broken("headings and widths differ");
    layout = statplot::lay_out_fields(fields);
  } catch (const platform::Failure&) {
    return 0;
  }
  for (size_t i = 0; i < layout.widths.size(); ++i) {
    if (layout.offsets[i] + layout.widths[i] > layout.record_length)
      broken("a field lies outside the record");
  }

  // The remainder keeps the choice within 0 to last_field: with last_field 4, byte 13 gives 13 % 5
  // = 3. A negative last_field is turned away first, since -1 would make the divisor zero.
  const auto choice = [&](size_t at) -> int16_t {
    if (parts[3].size() <= at || fields.last_field < 0) return 0;
    return static_cast<int16_t>(static_cast<uint8_t>(parts[3][at]) % (fields.last_field + 1));
  };
  const int16_t y_field = choice(0);
  const std::optional<int16_t> x_field =
      parts[3].size() > 1 ? std::optional<int16_t>(choice(1)) : std::nullopt;
  try {
    statplot::read_field_statistics(parts[1], fields.last_field, y_field, x_field);
  } catch (const platform::Failure&) {
  }

  try {
    const std::vector<float> values = statplot::make_value_list(fields.record_count);
    if (values.size() != static_cast<size_t>(fields.record_count) + 3) broken("value list size");
  } catch (const platform::Failure&) {
  }

  // Records as the one-field report reads them: missing bytes read as zero.
  const std::string_view records = parts[2];
  const size_t length = static_cast<size_t>(std::max<int16_t>(fields.record_length, 0));
  // The heading's count is capped at 64 so that a huge claim cannot stretch the loop; a negative
  // one gives no records.
  const int count = std::clamp<int>(fields.record_count, 0, 64);
  std::string record;
  for (int r = 0; r < count && length > 0; ++r) {
    const size_t start = static_cast<size_t>(r) * length;
    record.assign(length, '\0');
    // copy throws when the start lies beyond the text, hence the test.
    if (start < records.size()) records.copy(record.data(), length, start);
    for (size_t f = 0; f < layout.widths.size(); ++f) {
      const std::string_view word = statplot::first_word(layout.field(record, static_cast<int>(f)));
      try {
        if (statplot::is_usable(word)) statplot::usable_value(word);
      } catch (const platform::Failure&) {
      }
    }
  }
  return 0;
}

}  // namespace fuzz
