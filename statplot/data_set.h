#pragma once
// The data set as statplot reads it: the hand-over file, the heading file
// (.HDG), the fixed-length record file (.DAT) and the field statistics file
// (.ELS). The readers work on the files' bytes, so they are pure; the flow
// reads the files through platform/files.h and hands the bytes over.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/where.h"

namespace statplot {

using platform::Where;

// The tables of headings, widths and values hold indices 0 to 500.
constexpr int kMaxFields = 501;
// FIELD statement overflow: the widths do not fit in the record length.
constexpr int16_t kFieldOverflow = 50;

// The files of one data set disagree: the record file does not hold the
// records the heading announces, or the statistics file holds the
// statistics of other fields than the heading names (a set replaced only
// in part). A disk error, as the other troubles with a set's files.
constexpr int16_t kFilesDisagree = 63;

// The five items of PASALONG.FNM (package::HandOver) as statplot uses them.
struct HandOver {
  std::string unused;           // item 1, read and not used
  std::string data_set_name;    // item 2: NAME.HDG and NAME.DAT
  std::string statistics_base;  // item 3: NAME.ELS
  std::string title;            // item 4: "SCATTERPLOT" selects the two-field report
  std::string route_device;     // item 5: "LPT1:" or a file appended to
};

HandOver read_hand_over(std::string bytes);

// Filled from the heading file. Fields are numbered 0 .. last_field.
struct FieldList {
  int16_t last_field = 0;    // NF
  int16_t record_count = 0;  // NREC
  int16_t record_length = 0;
  std::vector<std::string> headings;  // last_field + 1 entries
  std::vector<int16_t> widths;

  int field_count() const { return last_field + 1; }
};

// Fails with 62 when the file ends early, 6 for a count outside 16 bits,
// 9 at the 502nd field.
FieldList read_heading(std::string bytes);

// One field's line of the statistics file: its name and numbers 1 to 15
// (number[0] unused).
struct FieldStatistics {
  std::string name;
  std::array<float, 16> number{};

  float maximum() const { return number[6]; }
  float minimum() const { return number[7]; }
  float range() const { return number[8]; }
  float mean() const { return number[10]; }
  float standard_deviation() const { return number[12]; }
  float skew() const { return number[14]; }
};

struct ChosenStatistics {
  FieldStatistics y;
  FieldStatistics x;  // stays empty when X is not asked for or is the Y field
};

// Skips 16 text items, then reads a name and 15 numbers for every field
// 0 .. last_field. The Y field is tested first, so choosing one field for
// both leaves the X statistics empty.
ChosenStatistics read_field_statistics(std::string bytes, int16_t last_field, int16_t y_field,
                                       std::optional<int16_t> x_field);

// Fails with kFilesDisagree when the record file's `size` in bytes is not
// the heading's record count times its record length. An empty record file
// (a missing one is opened as an empty one) holds no record and passes.
void check_record_file_size(const FieldList& fields, long long size, const std::string& record_file,
                            const std::string& heading_file, Where where = Where::current());

// Fails with kFilesDisagree when the statistics file holds the statistics
// of fewer or of more fields than the heading names. A file that cannot be
// read that far for another reason is left to read_field_statistics.
void check_statistics_fields(std::string bytes, const FieldList& fields,
                             const std::string& statistics_file, const std::string& heading_file,
                             Where where = Where::current());

// Where each field lies in a record: field i starts where field i - 1 ends.
struct RecordLayout {
  std::vector<int32_t> offsets;
  std::vector<int16_t> widths;
  int16_t record_length = 0;

  std::string_view field(std::string_view record, int index) const {
    return record.substr(static_cast<size_t>(offsets[index]), static_cast<size_t>(widths[index]));
  }
};

// Fails with kFieldOverflow when the widths do not fit in the record length,
// with 5 for a negative width.
RecordLayout lay_out_fields(const FieldList& fields, Where where = Where::current());

// The field's text cut before its first blank (a field without blanks is
// taken whole; zero bytes are not blanks).
std::string_view first_word(std::string_view field);

// The numeric lead character rule: usable when the first character is one
// of "-./0123456789" (codes 45 to 57). An empty word has no first character:
// illegal function call (5).
bool is_usable(std::string_view word, Where where = Where::current());

// The number at the start of a usable word: "/", "." and "-" give 0, "1/2" gives 1.
float usable_value(std::string_view word, Where where = Where::current());

// The value list of the one-field report: record count + 3 entries,
// indices 0 .. record count + 2. A negative size fails with 9; memory that
// cannot be had fails with 7.
std::vector<float> make_value_list(int16_t record_count, Where where = Where::current());

}  // namespace statplot
