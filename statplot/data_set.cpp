#include "statplot/data_set.h"

#include <new>
#include <source_location>

#include "platform/failure.h"
#include "package/hand_over_reader.h"
#include "toolkit/item_reader.h"
#include "toolkit/number_text.h"

namespace statplot {

HandOver read_hand_over(std::string bytes) {
  // Read failures are told at this function, as the program's own step.
  package::HandOver record = package::read_hand_over(std::move(bytes), std::source_location::current());
  HandOver hand_over;
  hand_over.unused = std::move(record.program);
  hand_over.data_set_name = std::move(record.data_set);
  hand_over.statistics_base = std::move(record.subject);
  hand_over.title = std::move(record.title);
  hand_over.route_device = std::move(record.route);
  return hand_over;
}

FieldList read_heading(std::string bytes) {
  toolkit::ItemReader reader(std::move(bytes));
  FieldList fields;
  fields.last_field = reader.count_item();
  fields.record_count = reader.count_item();
  reader.number_item();  // not used by statplot
  reader.number_item();  // not used by statplot
  fields.record_length = reader.count_item();
  // last_field is the highest index, so a value of 2 reads three heading and width pairs and a
  // negative one reads none.
  for (int i = 0; i <= fields.last_field; ++i) {
    if (i >= kMaxFields) platform::fail(platform::kSubscriptOutOfRange);
    fields.headings.push_back(reader.whole_line());
    fields.widths.push_back(reader.count_item());
  }
  return fields;
}

ChosenStatistics read_field_statistics(std::string bytes, int16_t last_field, int16_t y_field,
                                       std::optional<int16_t> x_field) {
  toolkit::ItemReader reader(std::move(bytes));
  // These are the column names ahead of the first field's line.
  for (int item = 0; item < 16; ++item) reader.text_item();
  ChosenStatistics chosen;
  for (int i = 0; i <= last_field; ++i) {
    FieldStatistics line;
    line.name = reader.text_item();
    for (int k = 1; k <= 15; ++k) line.number[k] = reader.number_item();
    if (i == y_field) {
      chosen.y = std::move(line);
    } else if (x_field && i == *x_field) {
      chosen.x = std::move(line);
    }
  }
  return chosen;
}

namespace {

std::string counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string trimmed_of_blanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first);
}

}  // namespace

void check_record_file_size(const FieldList& fields, long long size, const std::string& record_file,
                            const std::string& heading_file, Where where) {
  if (size <= 0 || fields.record_length <= 0) return;
  const long long expected = static_cast<long long>(fields.record_count) * fields.record_length;
  if (size == expected) return;
  throw platform::Failure(kFilesDisagree, where,
                          record_file + " has " + counted(size, "byte", "bytes") + ", not " +
                              heading_file + "'s " +
                              counted(fields.record_count, "record", "records") + " of " +
                              counted(fields.record_length, "byte", "bytes"));
}

void check_statistics_fields(std::string bytes, const FieldList& fields,
                             const std::string& statistics_file, const std::string& heading_file,
                             Where where) {
  toolkit::ItemReader reader(std::move(bytes));
  const std::string named = heading_file + "'s " + counted(fields.field_count(), "field", "fields");
  int whole = 0;
  try {
    for (int item = 0; item < 16; ++item) reader.text_item();
    for (; whole < fields.field_count(); ++whole) {
      reader.text_item();
      for (int k = 1; k <= 15; ++k) reader.number_item();
    }
  } catch (const platform::Failure& failure) {
    if (failure.code() != platform::kInputPastEnd) return;
    throw platform::Failure(kFilesDisagree, where,
                            statistics_file + " has the statistics of " +
                                counted(whole, "field", "fields") + ", not " + named);
  }
  while (!reader.at_end()) {
    if (!trimmed_of_blanks(reader.text_item()).empty())
      throw platform::Failure(kFilesDisagree, where,
                              statistics_file + " has the statistics of more than " + named);
  }
}

RecordLayout lay_out_fields(const FieldList& fields, Where where) {
  RecordLayout layout;
  layout.record_length = fields.record_length;
  int32_t offset = 0;
  for (int16_t width : fields.widths) {
    if (width < 0) platform::fail(platform::kIllegalFunctionCall, where);
    layout.offsets.push_back(offset);
    layout.widths.push_back(width);
    offset += width;
    // Checked after each width, so every stored field ends inside the record: widths 4 and 3 in a
    // record of 9 give offsets 0 and 4 and leave 2 bytes over.
    if (offset > fields.record_length) platform::fail(kFieldOverflow, where);
  }
  return layout;
}

std::string_view first_word(std::string_view field) {
  // A plain loop: fields are a few characters, shorter than a call to memchr.
  size_t blank = 0;
  while (blank < field.size() && field[blank] != ' ') ++blank;
  return field.substr(0, blank);
}

bool is_usable(std::string_view word, Where where) {
  if (word.empty()) platform::fail(platform::kIllegalFunctionCall, where);
  const auto lead = static_cast<unsigned char>(word.front());
  return lead >= 45 && lead <= 57;
}

float usable_value(std::string_view word, Where where) {
  // The usual field, digits with at most one point, read directly: the
  // digits as a whole number of at most 2^24 and a power of ten up to 10^10
  // are both exact in single precision, so their quotient rounds once, as
  // the full reading does. Anything else goes to the full reading.
  size_t i = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (negative) i = 1;
  uint32_t digits = 0;
  int places = 0;
  bool point = false;
  bool any_digit = false;
  for (; i < word.size(); ++i) {
    const char c = word[i];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + static_cast<uint32_t>(c - '0');
      if (digits > (1u << 24)) return toolkit::parse_number(word, where);
      any_digit = true;
      if (point) ++places;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return toolkit::parse_number(word, where);
    }
  }
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                               1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  if (!any_digit || places > 10) return toolkit::parse_number(word, where);
  const float value = static_cast<float>(digits) / kPowers[places];
  return negative ? -value : value;
}

std::vector<float> make_value_list(int16_t record_count, Where where) {
  // Computed in int, so 32767 gives 32770 entries; a count of -3 gives 0 and is refused.
  const int entries = record_count + 3;
  if (entries < 1) platform::fail(platform::kSubscriptOutOfRange, where);
  try {
    return std::vector<float>(static_cast<size_t>(entries), 0.0f);
  } catch (const std::bad_alloc&) {
    platform::fail(platform::kOutOfMemory, where);
  }
}

}  // namespace statplot
