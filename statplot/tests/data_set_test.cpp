#include "statplot/data_set.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "statplot/tests/test_support.h"
#include "testing/table_cases.h"
#include "toolkit/number_text.h"

namespace statplot {
namespace {

using statplot_test::failure_code;

TEST(StatplotHandOver, ReadsQuotedItemsWithoutTheirQuotes) {
  // Quotes are dropped, and the comma inside them does not split the item. The sixth line shows
  // that reading stops after five.
  const HandOver h = read_hand_over(
      "anything\r\nSURVEY\r\nSURVSTAT\r\n\"SCATTERPLOT\"\r\n\"out, file.txt\"\r\nignored\r\n");
  EXPECT_EQ(h.unused, "anything");
  EXPECT_EQ(h.data_set_name, "SURVEY");
  EXPECT_EQ(h.statistics_base, "SURVSTAT");
  EXPECT_EQ(h.title, "SCATTERPLOT");
  EXPECT_EQ(h.route_device, "out, file.txt");
}

TEST(StatplotHandOver, EndingEarlyIsInputPastEnd) {
  EXPECT_EQ(failure_code([] { read_hand_over("a\r\nb\r\nc\r\nd\r\n"); }), 62);
}

TEST(StatplotHeading, ReadsCountsThenWholeLineHeadingsAndWidths) {
  // The first number is the index of the last field, counted from 0, so 2 announces three pairs of
  // heading and width. Headings are whole lines and keep their commas and quotes, unlike the
  // hand-over items. The widths 4 + 10 + 10 fill the record length of 24.
  const FieldList f = read_heading(
      "2\r\n100\r\n7\r\n8\r\n24\r\nAGE, IN YEARS\r\n4\r\nINCOME\r\n10\r\n\"CITY\" NAME\r\n10\r\n");
  EXPECT_EQ(f.last_field, 2);
  EXPECT_EQ(f.record_count, 100);
  EXPECT_EQ(f.record_length, 24);
  EXPECT_EQ(f.headings, (std::vector<std::string>{"AGE, IN YEARS", "INCOME", "\"CITY\" NAME"}));
  EXPECT_EQ(f.widths, (std::vector<int16_t>{4, 10, 10}));
}

TEST(StatplotHeading, FailsThroughTheTrapCodes) {
  struct Case {
    const char* what;
    std::string bytes;
    int code;
  };
  std::string five_hundred_two_fields = "501\r\n1\r\n0\r\n0\r\n600\r\n";
  // All 502 pairs are written, so the case fails for the number of fields and not because the
  // input ends early.
  for (int i = 0; i <= 501; ++i) five_hundred_two_fields += "F\r\n1\r\n";
  const Case cases[] = {
      {"ends before the widths", "1\r\n5\r\n0\r\n0\r\n8\r\nA\r\n4\r\nB\r\n", 62},
      {"record count beyond 16 bits", "0\r\n40000\r\n0\r\n0\r\n8\r\nA\r\n4\r\n", 6},
      {"a 502nd field", five_hundred_two_fields, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(failure_code([&] { read_heading(c.bytes); }), c.code) << c.what;
}

TEST(StatplotHeading, FiveHundredAndOneFieldsAreRead) {
  // The largest heading accepted: indexes 0 to 500, one field fewer than the failing case above.
  std::string bytes = "500\r\n1\r\n0\r\n0\r\n600\r\n";
  for (int i = 0; i <= 500; ++i) bytes += "F\r\n1\r\n";
  EXPECT_EQ(read_heading(bytes).field_count(), 501);
}

std::string statistics_file(const std::vector<std::string>& field_lines) {
  std::string bytes;
  // Sixteen heading items in four lines of four; both the comma and the line end close an item, so
  // the reader has to count items and not lines.
  for (int i = 1; i <= 16; ++i) bytes += "H" + std::to_string(i) + (i % 4 == 0 ? "\r\n" : ",");
  for (const auto& line : field_lines) bytes += line + "\r\n";
  return bytes;
}

// Numbers are items of their own: ended by a comma, a blank or a line end;
// a name is a text item ended by a comma or the line end.
TEST(StatplotFieldStatistics, SkipsSixteenItemsAndTakesTheChosenFields) {
  // The second argument picks the Y field and the third the X field. Of the 15 numbers after a
  // name, the 6th is the maximum, the 7th the minimum, the 8th the range, the 10th the mean, the
  // 12th the standard deviation and the 14th the skew.
  const ChosenStatistics s =
      read_field_statistics(statistics_file({
                                "AGE,1,2,3,4,5,60,18,42,9,35.5,11,12.25,13,0.5,15",
                                "INCOME\r\n1 2 3 4 5 9000 100 8900 9 4000 11 1500 13 -1.25 15",
                            }),
                            1, 1, 0);
  EXPECT_EQ(s.y.name, "INCOME");
  EXPECT_EQ(s.y.maximum(), 9000);
  EXPECT_EQ(s.y.minimum(), 100);
  EXPECT_EQ(s.y.range(), 8900);
  EXPECT_EQ(s.y.mean(), 4000);
  EXPECT_EQ(s.y.standard_deviation(), 1500);
  EXPECT_EQ(s.y.skew(), -1.25f);
  EXPECT_EQ(s.x.name, "AGE");
  EXPECT_EQ(s.x.maximum(), 60);
  EXPECT_EQ(s.x.minimum(), 18);
  EXPECT_EQ(s.x.skew(), 0.5f);
}

TEST(StatplotFieldStatistics, TheSameFieldForYAndXLeavesXEmpty) {
  const ChosenStatistics s =
      read_field_statistics(statistics_file({"A,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"}), 0, 0, 0);
  EXPECT_EQ(s.y.name, "A");
  EXPECT_EQ(s.y.maximum(), 6);
  EXPECT_EQ(s.x.name, "");
  EXPECT_EQ(s.x.maximum(), 0);
  EXPECT_EQ(s.x.minimum(), 0);
}

TEST(StatplotFieldStatistics, ANameWithACommaShiftsTheNumbers) {
  // The name ends at its comma, so " KG" takes the place of number 1 and the others move up by
  // one. The maximum, number 6, is therefore 5.
  const ChosenStatistics s =
      read_field_statistics(statistics_file({"WEIGHT, KG,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                                             "B,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"}),
                            1, 0, std::nullopt);
  EXPECT_EQ(s.y.name, "WEIGHT");
  EXPECT_EQ(s.y.number[1], 0);  // " KG" read as a number
  EXPECT_EQ(s.y.maximum(), 5);
}

TEST(StatplotFieldStatistics, EndingEarlyIsInputPastEnd) {
  EXPECT_EQ(
      failure_code([] { read_field_statistics(statistics_file({"A,1,2,3"}), 0, 0, std::nullopt); }),
      62);
}

// The cause a check gives, or "" when the set passes.
template <class Check>
std::string disagreement(Check&& check) {
  try {
    check();
  } catch (const platform::Failure& failure) {
    return std::to_string(failure.code()) + " " + failure.detail();
  }
  return "";
}

TEST(StatplotSetAgreement, TheRecordFileHoldsTheHeadingsRecords) {
  FieldList f;
  f.record_count = 100;
  f.record_length = 12;
  struct Case {
    long long size;
    std::string cause;
  };
  const Case cases[] = {
      {1200, ""},
      {0, ""},   // empty, as a missing one is opened: no record is usable
      {-1, ""},  // missing: the record pass opens it empty
      {6840, "63 S.DAT has 6840 bytes, not S.HDG's 100 records of 12 bytes"},
      {1188, "63 S.DAT has 1188 bytes, not S.HDG's 100 records of 12 bytes"},
      {1201, "63 S.DAT has 1201 bytes, not S.HDG's 100 records of 12 bytes"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.size; },
      [&](const Case& c) {
        EXPECT_EQ(disagreement([&] { check_record_file_size(f, c.size, "S.DAT", "S.HDG"); }),
                  c.cause);
      });
  f.record_count = 1;
  f.record_length = 1;
  EXPECT_EQ(disagreement([&] { check_record_file_size(f, 2, "S.DAT", "S.HDG"); }),
            "63 S.DAT has 2 bytes, not S.HDG's 1 record of 1 byte");
}

TEST(StatplotSetAgreement, TheStatisticsFileHoldsTheHeadingsFields) {
  FieldList f;
  f.last_field = 1;  // two fields
  const std::string a = "A,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
  const std::string b = "B,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
  struct Case {
    std::string bytes;
    std::string cause;
  };
  const Case cases[] = {
      {statistics_file({a, b}), ""},
      {statistics_file({a, b}) + "\r\n  \r\n", ""},
      {statistics_file({"\"A, B\",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", b}), ""},
      {statistics_file({a}), "63 S.ELS has the statistics of 1 field, not S.HDG's 2 fields"},
      {statistics_file({a, "B,1,2"}),
       "63 S.ELS has the statistics of 1 field, not S.HDG's 2 fields"},
      {statistics_file({}), "63 S.ELS has the statistics of 0 fields, not S.HDG's 2 fields"},
      {statistics_file({a, b, a}), "63 S.ELS has the statistics of more than S.HDG's 2 fields"},
      // A name with a comma, unquoted, shifts the numbers: one item is left over.
      {statistics_file({"A, KG,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", b}),
       "63 S.ELS has the statistics of more than S.HDG's 2 fields"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.bytes; },
      [&](const Case& c) {
        EXPECT_EQ(disagreement([&] { check_statistics_fields(c.bytes, f, "S.ELS", "S.HDG"); }),
                  c.cause);
      });
}

TEST(StatplotRecordLayout, FieldsFollowOneAnotherAndMustFitTheRecord) {
  FieldList f;
  f.last_field = 2;
  f.record_length = 12;
  f.widths = {3, 4, 5};
  const RecordLayout layout = lay_out_fields(f);
  EXPECT_EQ(layout.offsets, (std::vector<int32_t>{0, 3, 7}));
  // The string ends at the first NUL of the literal, so it holds the 12 characters that the widths
  // 3 + 4 + 5 cover.
  const std::string record = "12 abcdXYZ.5\0\0";
  EXPECT_EQ(layout.field(record, 0), "12 ");
  EXPECT_EQ(layout.field(record, 1), "abcd");
  EXPECT_EQ(layout.field(record, 2), "XYZ.5");

  // 3 + 4 + 6 = 13 exceeds the record length of 12. The negative width below is refused for
  // itself, since its sum of 7 would fit.
  f.widths = {3, 4, 6};
  EXPECT_EQ(failure_code([&] { lay_out_fields(f); }), kFieldOverflow);
  f.widths = {3, -1, 5};
  EXPECT_EQ(failure_code([&] { lay_out_fields(f); }), 5);
}

TEST(StatplotUsableValue, FollowsTheNumericLeadCharacterRule) {
  struct Case {
    std::string field;
    bool usable;
    float value;
  };
  // Only the first character decides: "-", ".", "/" and the digits, which are neighbours in ASCII,
  // are accepted, while "+" is not. The value then stops at the first character that does not fit
  // a number, so "1/2" gives 1 and a lone "/" gives 0. The NUL field needs its explicit length, or
  // it would be empty.
  const Case cases[] = {
      {"12.5 kg  ", true, 12.5f}, {"kg 12.5  ", false, 0}, {"/        ", true, 0},
      {".        ", true, 0},     {"-        ", true, 0},  {"1/2      ", true, 1},
      {"-3.25E2", true, -325},    {"7", true, 7},          {"+5       ", false, 0},
      {"*        ", false, 0},    {"?        ", false, 0}, {std::string("\0\0\0", 3), false, 0},
      {"12abc    ", true, 12},    {"0", true, 0},
  };
  for (const Case& c : cases) {
    const std::string_view word = first_word(c.field);
    ASSERT_EQ(is_usable(word), c.usable) << c.field;
    if (c.usable) {
      EXPECT_EQ(usable_value(word), c.value) << c.field;
    }
  }
}

TEST(StatplotUsableValue, ReadsEveryWordAsTheFullNumberReadingDoes) {
  // Words on both sides of the direct reading's limits: 2^24 in the
  // digits, ten places, one point, a sign.
  std::vector<std::string> words = {
      "16777216",   "16777217",    "167772.16",    "1677721.7",  "0.1",        "0.3",
      "1.0000001",  "0.0000000001", "0.00000000001", "-0",       "-0.0",       "-",
      ".",          "-.",          "..5",          "1.2.3",      "5.",         ".5",
      "-.5",        "007",         "00000000000012", "3.4028235", "9999999.9", "12E3",
      "1D2",        "1e",          "-12abc",       "1/2",        "/",          "0.30000001",
  };
  uint32_t state = 3;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    const int places = static_cast<int>(state >> 28) % 9;
    const uint32_t digits = (state >> 4) % 20000000u;
    std::string text = std::to_string(digits);
    if (places > 0) {
      while (static_cast<int>(text.size()) <= places) text.insert(0, 1, '0');
      text.insert(text.size() - static_cast<size_t>(places), 1, '.');
    }
    if (state & 1) text.insert(0, 1, '-');
    words.push_back(text);
  }
  for (const std::string& word : words) {
    const float expected = toolkit::parse_number(word);
    const float got = usable_value(word);
    ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << word;
  }
}

TEST(StatplotUsableValue, AnEmptyFirstWordIsAnIllegalFunctionCall) {
  // Leading blanks are not skipped, so " 12.5" has an empty first word just like a blank field.
  for (const std::string field : {"     ", " 12.5", ""}) {
    EXPECT_EQ(failure_code([&] { is_usable(first_word(field)); }), 5) << '"' << field << '"';
  }
}

TEST(StatplotValueList, HoldsRecordCountPlusThreeEntries) {
  EXPECT_EQ(make_value_list(10).size(), 13u);
  // 32770 does not fit 16 bits, so the size has to be computed in a wider type than the count. A
  // count of -2 still leaves one entry; -3 would leave none and fails.
  EXPECT_EQ(make_value_list(32767).size(), 32770u);
  EXPECT_EQ(make_value_list(-2).size(), 1u);
  EXPECT_EQ(failure_code([] { make_value_list(-3); }), 9);
}

}  // namespace
}  // namespace statplot
