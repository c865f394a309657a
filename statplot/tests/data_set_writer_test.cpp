// The data set writer, read back through statplot's own readers.
#include "statplot/data_set_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "statplot/data_set.h"
#include "testing/decimal_comma_locale.h"

namespace statplot {
namespace {

// The layout is taken as it stands: the heading announces 5 records although two are given, and
// the cell missing from the second record is laid out as blanks. The record length is 4 + 3 + 3 of
// slack = 10; CR LF takes the last two bytes, which leaves one blank before it.
TEST(DataSetWriter, LaysOutFieldsAndRecordsAsTold) {
  DataSetLayout layout;
  layout.fields = {{"NAME", 4, "NAME,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"},
                   {"SIZE, CM", 3, "SIZE,0,0,0,0,0,9,1,8,0,5,0,2,0,0.5,0"}};
  layout.records = {{"ABCDEFG", "12"}, {"B"}};
  layout.announced_records = 5;
  layout.slack = 3;
  const DataSetFiles files = data_set_files(layout);

  EXPECT_EQ(files.records, "ABCD12  \r\nB       \r\n");  // cut, padded, record length 10
  const FieldList fields = read_heading(files.heading);
  EXPECT_EQ(fields.last_field, 1);
  EXPECT_EQ(fields.record_count, 5);
  EXPECT_EQ(fields.record_length, 10);
  EXPECT_EQ(fields.headings, (std::vector<std::string>{"NAME", "SIZE, CM"}));
  EXPECT_EQ(fields.widths, (std::vector<int16_t>{4, 3}));
  // After the text come the last field's index, the Y field and the X field: here the size as Y
  // and the name as X.
  const ChosenStatistics chosen = read_field_statistics(files.statistics, 1, 1, 0);
  // The name comes from the statistics line, not from the heading "SIZE, CM"; maximum and skew are
  // numbers 6 and 14 of that line.
  EXPECT_EQ(chosen.y.name, "SIZE");
  EXPECT_EQ(chosen.y.maximum(), 9);
  EXPECT_EQ(chosen.y.skew(), 0.5f);
  EXPECT_EQ(chosen.x.number[15], 15);
}

// CR LF needs two bytes of slack. With none the record length is just the width, 3, and the
// records follow one another directly.
TEST(DataSetWriter, SlackBelowTwoEndsRecordsWithoutLineEnds) {
  DataSetLayout layout;
  layout.fields = {{"V", 3, "V"}};
  layout.records = {{"1"}, {"2"}};
  layout.slack = 0;
  EXPECT_EQ(data_set_files(layout).records, "1  2  ");
}

TEST(DataSetWriter, TableCellsBecomeWhatStatplotReadsAsTheirValues) {
  // A cell can be kept and counted, kept but not counted (+5, nan), or replaced by NA and not
  // counted.
  struct Case {
    const char* cell;
    const char* record_text;
    bool counted;
  };
  const Case cases[] = {
      {"2.5", "2.5", true},  {"-1E2", "-1E2", true}, {".5", ".5", true},    {"+5", "+5", false},
      {"0x1A", "NA", false}, {"-inf", "NA", false},  {"nan", "nan", false}, {"12 kg", "NA", false},
      {"", "NA", false},     {"  7 ", "7", true},
  };
  for (const Case& c : cases) {
    const DataSetLayout layout = layout_from_table({"V"}, {{c.cell}});
    ASSERT_EQ(layout.records.size(), 1u);
    EXPECT_EQ(layout.records[0][0], c.record_text) << c.cell;
    const auto v = read_field_statistics(data_set_files(layout).statistics, 0, 0, std::nullopt);
    EXPECT_EQ(v.y.number[1], c.counted ? 1 : 0) << c.cell;  // N
    EXPECT_EQ(v.y.number[2], c.counted ? 0 : 1) << c.cell;  // missing
  }
}

TEST(DataSetWriter, ComputesTheStatisticsStatplotReads) {
  // Row F has no size cell: it adds to the record count but not to N.
  const DataSetLayout layout = layout_from_table(
      {"NAME", "SIZE, CM"}, {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}, {"E", "10"}, {"F"}});
  const DataSetFiles files = data_set_files(layout);
  const FieldList fields = read_heading(files.heading);
  EXPECT_EQ(fields.record_count, 6);
  // A width is the longest record text plus one, whatever the heading's length: 1 + 1 and 2 + 1.
  // The line end makes the record 2 + 3 + 2 = 7 bytes.
  EXPECT_EQ(fields.widths, (std::vector<int16_t>{2, 3}));
  EXPECT_EQ(fields.record_length, 7);
  const auto size = read_field_statistics(files.statistics, 1, 1, std::nullopt);
  EXPECT_EQ(size.y.name, "SIZE, CM");
  EXPECT_EQ(size.y.number[1], 5);
  EXPECT_EQ(size.y.maximum(), 10);
  EXPECT_EQ(size.y.minimum(), 1);
  EXPECT_EQ(size.y.range(), 9);
  EXPECT_EQ(size.y.mean(), 4);
  // About the mean 4 the squared deviations sum to 9 + 4 + 1 + 0 + 36 = 50, the cubes to -27 - 8 -
  // 1 + 0 + 216 = 180.
  EXPECT_FLOAT_EQ(size.y.standard_deviation(), 3.5355339f);  // sqrt(50 / 4)
  EXPECT_FLOAT_EQ(size.y.skew(), 1.6970563f);                // 5 / 12 * 180 / 12.5^1.5
}

TEST(DataSetWriter, RefusesTablesBeyondTheReadersLimits) {
  struct Case {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{}, {}, "no fields"},
      {std::vector<std::string>(502, "F"), {}, "502 fields"},
      {{"V"}, std::vector<std::vector<std::string>>(32768, {"1"}), "32768 records"},
      {{std::string(256, 'H')}, {}, "longer than 255"},
      {{"A\"B"}, {}, "double quote"},
      // The readers end the heading and statistics files at byte 26.
      {{"V",
        "A\x1A"
        "B"},
       {},
       "field 2 (A\\x1AB): a name may not hold the end-of-file byte 26 (Ctrl-Z), which would "
       "end the heading file for every reader"},
      {{"A", "B"}, {{"1", "2", "3"}}, "record 1 has 3 cells for 2 fields"},
      {{"V"}, {{std::string(32766, 'a')}}, "records of 32769 bytes"},
  };
  for (const Case& c : cases) {
    try {
      layout_from_table(c.headings, c.rows);
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const DataSetError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  EXPECT_NO_THROW(layout_from_table(std::vector<std::string>(501, "F"), {}));
  EXPECT_NO_THROW(layout_from_table({"V"}, std::vector<std::vector<std::string>>(32767, {"1"})));
}

TEST(DataSetWriter, WritesAndReadsNumbersInTheCFormUnderAnyLocale) {
  const auto files_of = [] {
    const DataSetLayout layout =
        layout_from_table({"NAME", "W"}, {{"A", "1.5"}, {"B", "2.25"}, {"C", "-1E-3"}, {"D", "x"}});
    const DataSetFiles files = data_set_files(layout);
    return files.heading + files.records + files.statistics;
  };
  const std::string under_c = files_of();
  EXPECT_NE(under_c.find("\r\nW,3,1,3.749,7.312501,1.5,2.25,-0.001,2.251,1.31375033,"),
            std::string::npos)
      << under_c;
  testkit::DecimalCommaLocale comma;
  ASSERT_TRUE(comma.active());
  EXPECT_EQ(files_of(), under_c);
  EXPECT_EQ(number_in_full("2.5"), 2.5);
  EXPECT_EQ(record_text("2.5"), "2.5");
  EXPECT_EQ(statistics_line("V", {0.5, 1e-7, 1234567.891}), "V,0.5,1e-07,1234567.89");
}

TEST(DataSetWriter, RefusesAFieldStatplotCouldNotReadNamingTheFieldAndTheValue) {
  struct Case {
    std::vector<std::vector<std::string>> rows;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{{"1", "1e20"}, {"2", "2"}},
       "field 2 (FLOW): its sum of squares 1e+40 is beyond the single-precision range that "
       "statplot reads (at most about 3.4E+38); its largest value is 1e20"},
      {{{"1", "3.5e38"}}, "field 2 (FLOW): the value 3.5e38 is beyond"},
      {{{"1", "1e400"}}, "field 2 (FLOW): the value 1e400 is beyond"},
      {{{"-2e39", "1"}}, "field 1 (YEAR): the value -2e39 is beyond"},
      {{{"1", std::string(50, '9')}},
       "field 2 (FLOW): the value " + std::string(40, '9') + "... is beyond"},
      // A long cell is cut in the message, however it is named.
      {{{"1", std::string(5000, '0') + "1e20"}},
       "field 2 (FLOW): its sum of squares 1e+40 is beyond the single-precision range that "
       "statplot reads (at most about 3.4E+38); its largest value is " +
           std::string(40, '0') + "..."},
  };
  for (const Case& c : cases) {
    try {
      layout_from_table({"YEAR", "FLOW"}, c.rows);
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const DataSetError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  // Up to the range, statplot reads the set; a tiny value reads as 0.
  const DataSetFiles files =
      data_set_files(layout_from_table({"V"}, {{"1.5e19"}, {"-1e19"}, {"1e-400"}}));
  EXPECT_NO_THROW(read_field_statistics(files.statistics, 0, 0, std::nullopt));
}

}  // namespace
}  // namespace statplot
