#include "toolkit/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "testing/test_text.h"
#include "toolkit/checked_math.h"

namespace {

using testkit::blanks;
using testkit::failure_code;

struct StandardCase {
  float value;
  const char* text;
};

TEST(StandardNumberText, WritesTheDocumentedForms) {
  // The first cell holds the minus or a blank, and a 0 before the point is dropped. Seven digits
  // decide the form: 9999999 stays fixed, 10000000 becomes 1E+07. Below 1 the limit is seven
  // decimals, so 0.0123456 stays fixed, but 0.01234567 would need eight and becomes 1.234567E-02.
  const StandardCase cases[] = {
      {12, "·12·"},
      {0, "·0·"},
      {-1, "-1·"},
      {0.5f, "·.5·"},
      {-0.25f, "-.25·"},
      {1234567, "·1234567·"},
      {9999999, "·9999999·"},
      {10000000, "·1E+07·"},
      {12345678, "·1.234568E+07·"},
      {100000000, "·1E+08·"},
      {123456.7f, "·123456.7·"},
      {0.001f, "·.001·"},
      {0.00001f, "·.00001·"},
      {1E-07f, "·.0000001·"},
      {1E-08f, "·1E-08·"},
      {1.2E-07f, "·1.2E-07·"},
      {0.0123456f, "·.0123456·"},
      {0.01234567f, "·1.234567E-02·"},
      {1.5E+10f, "·1.5E+10·"},
      {-1.5E-10f, "-1.5E-10·"},
      {1.0f / 3.0f, "·.3333333·"},
      {2.0f / 3.0f, "·.6666667·"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::standard_number_text(c.value), blanks(c.text)) << "value " << c.value;
}

// Rounding to seven digits starts from the shortest decimal that identifies the float, not from
// its exact binary value. The largest float shows the difference: 3.4028235E+38 rounds up to
// 3.402824E+38, while the exact value, about 3.40282347E+38, would give 3.402823E+38.
TEST(StandardNumberText, RoundsTheShortestDecimalHalfAwayFromZero) {
  const StandardCase cases[] = {
      {1234567.5f, "·1234568·"},   // eighth digit a 5: up
      {-1234567.5f, "-1234568·"},  // and away from zero for negatives
      {1234567.25f, "·1234567·"},  // eighth digit below 5: down
      {1000.9995f, "·1001·"},      // the carry runs through the 9s
      {9999999.0f, "·9999999·"},   // largest fixed form
      {-0.0f, "·0·"},              // a negative zero has no sign
      {1.0f, "·1·"},               // no point when nothing follows it
      {100.0f, "·100·"},           // zeros before the point stay
      {-10000000.0f, "-1E+07·"},   // exponent form also for negatives
      // Shortest forms 3.4028235e+38 and 1e-45: rounding starts from them.
      {std::numeric_limits<float>::max(), "·3.402824E+38·"},
      {std::numeric_limits<float>::denorm_min(), "·1E-45·"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::standard_number_text(c.value), blanks(c.text)) << "value " << c.value;
}

struct MaskCase {
  const char* mask;
  float value;
  const char* text;
};

TEST(MaskFormat, WritesTheDocumentedForms) {
  // Positions before the point hold digits and sign together; a number that needs more is written
  // in full behind a %. With five positions 12345.67 fits, but -12345 needs six and gives
  // %-12345.000. In the exponent mask with one position the minus uses it up, so -12345.6 becomes
  // -.12E+005.
  const MaskCase cases[] = {
      {"#####.###", 0, "····0.000"},
      {"#####.###", 0.5f, "····0.500"},
      {"#####.###", -12.25f, "··-12.250"},
      {"#####.###", 9999, "·9999.000"},
      {"#####.###", 0.001f, "····0.001"},
      {"#####.###", 0.0009f, "····0.001"},
      {"#####.###", 0.0004f, "····0.000"},
      {"#####.###", 1234.5678f, "·1234.568"},
      {"#####.###", 12345.67f, "12345.670"},
      {"#####.###", -1234, "-1234.000"},
      {"#####.###", -12345, "%-12345.000"},
      {"#.##^^^^^", 12345.6f, "1.23E+004"},
      {"#.##^^^^^", -12345.6f, "-.12E+005"},
      {"#.##^^^^^", 0.0005f, "5.00E-004"},
      {"#.##^^^^^", 99999, "1.00E+005"},
      {"####.##", 0, "···0.00"},
      {"####.##", 2.675f, "···2.68"},
      {"####.##", -1234.567f, "%-1234.57"},
      {"####.##", 9999.995f, "%10000.00"},
      {"##.#", 0.25f, "·0.3"},
      {"##.#", -0.25f, "-0.3"},
      {"##.#", 9.95f, "10.0"},
      {"##.#", -10, "%-10.0"},
      {"#####", 0.4f, "····0"},
      {"#####", 2.5f, "····3"},
      {"#####", -12345, "%-12345"},
      {"###.#", 12.25f, "·12.3"},
      {"###.#", 999.95f, "%1000.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::format_mask(c.mask, c.value), blanks(c.text))
        << "mask " << c.mask << " value " << c.value;
}

TEST(MaskFormat, FollowsTheRulesBeyondTheTable) {
  // 12345.6789f is cut to seven digits, 12345.68, and then filled to three decimals as 12345.680.
  // In an exponent mask 9.996 rounds to 10.00, which is written as 1.00 with the exponent raised
  // to 1. With two positions 12345.6 uses both for digits (12.35E+003), while its negative gives
  // one to the sign (-1.23E+004).
  const MaskCase cases[] = {
      // The sign is decided before rounding.
      {"#####.###", -0.0004f, "···-0.000"},
      {"#####", -0.4f, "···-0"},
      // Without decimals the 0 is the only digit, so a sign cannot take its place.
      {"#", -0.4f, "%-0"},
      {"#", 0.4f, "0"},
      // The sign takes the only position before the point, leaving none for 0.
      {"#.##", -0.5f, "-.50"},
      {"#.##", 0.5f, "0.50"},
      {"##.#", -0.04f, "-0.0"},
      // Rounding of the shortest decimal, half away from zero.
      {"####.##", 0.125f, "···0.13"},
      {"####.##", -0.125f, "··-0.13"},
      {"#####", -2.5f, "···-3"},
      {"#######", 1234567.5f, "1234568"},
      // Past the seventh significant digit come zeros, not float noise.
      {"#######.##", 1234567.5f, "1234568.00"},
      {"#####.###", 12345.6789f, "12345.680"},
      {"#########", 123456789.0f, "123456800"},
      // A carry that no longer fits moves to the % form.
      {"#.#", 9.96f, "%10.0"},
      {"##", -9.5f, "%-10"},
      // Fits exactly: no blank in front, no %.
      {"####.##", 9999.99f, "9999.99"},
      {"####.##", -999.99f, "-999.99"},
      // Decimals only.
      {".##", 0.5f, ".50"},
      {".##", -0.5f, "%-.50"},
      {".##", 1.5f, "%1.50"},
      // Exponent masks: carry raises the exponent, the sign costs a digit.
      {"#.##^^^^^", -99999, "-.10E+006"},
      {"#.##^^^^^", 9.996f, "1.00E+001"},
      {"#.##^^^^^", 1.0f, "1.00E+000"},
      {"#.##^^^^^", 0, "0.00E+000"},
      {"#.##^^^^^", -0.0005f, "-.50E-003"},
      {"#.##^^^^^", 1E-20f, "1.00E-020"},
      {"#.##^^^^^", 3E+38f, "3.00E+038"},
      {"##.##^^^^^", 12345.6f, "12.35E+003"},
      {"##.##^^^^^", -12345.6f, "-1.23E+004"},
      {"#.##^^^^", 12345.6f, "1.23E+04"},
      {"#.#######^^^^^", 1.23456789f, "1.2345680E+000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::format_mask(c.mask, c.value), blanks(c.text))
        << "mask " << c.mask << " value " << c.value;
}

TEST(MaskFormat, RejectsTextThatIsNoMask) {
  // These masks lack a #, contain a foreign character such as the comma, have a run of one or six
  // carets where the tables above use four or five, or go on after the carets.
  for (const char* mask : {"", ".", "^^^^^", "#,##", "##.#^", "##.#^^^^^^", "#.##^^^^^#", "x"})
    EXPECT_THROW(toolkit::format_mask(mask, 1.0f), std::invalid_argument) << "mask " << mask;
}

struct ChoiceCase {
  float value;
  const char* mask;
};

TEST(MaskChoice, PicksFixedOrExponentByMagnitude) {
  // Zero and magnitudes from 0.001 to 9999, both ends included, take the fixed mask whatever the
  // sign. -9999 just fills the five positions before the point. 9999.001f is the next float above
  // 9999, so that row tests the upper end as tightly as a float allows.
  const ChoiceCase cases[] = {
      {0, "#####.###"},         {-0.0f, "#####.###"},     {0.001f, "#####.###"},
      {-0.001f, "#####.###"},   {0.000999f, "#.##^^^^^"}, {1E-30f, "#.##^^^^^"},
      {1, "#####.###"},         {9999, "#####.###"},      {-9999, "#####.###"},
      {9999.001f, "#.##^^^^^"}, {10000, "#.##^^^^^"},     {-12345.6f, "#.##^^^^^"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::choose_mask(c.value), std::string_view(c.mask)) << "value " << c.value;
}

TEST(MaskChoice, MaskedValueWritesInTheChosenMask) {
  const StandardCase cases[] = {
      {0, "····0.000"},       {0.5f, "····0.500"},     {-12.25f, "··-12.250"},
      {9999, "·9999.000"},    {12345.6f, "1.23E+004"}, {-12345.6f, "-.12E+005"},
      {0.0005f, "5.00E-004"}, {0.001f, "····0.001"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::masked_value(c.value), blanks(c.text)) << "value " << c.value;
}

struct ReadCase {
  const char* text;
  float value;
};

TEST(NumberTextReading, ReadsTheNumberAtTheStart) {
  const ReadCase cases[] = {
      // The documented examples.
      {"1/2", 1},
      {"12abc", 12},
      {"1.2.3", 1.2f},
      {"1E", 1},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"/", 0},
      {"abc", 0},
      // Blanks, signs, points.
      {"   12", 12},
      {"+5", 5},
      {"-2.5", -2.5f},
      {".5", 0.5f},
      {"-.25", -0.25f},
      {"5.", 5},
      {"007", 7},
      {"12 34", 12},
      {"- 5", 0},
      {"+-5", 0},
      {"-.", 0},
      {".e5", 0},
      // Exponents in all four letters, with and without a sign.
      {"1E3", 1000},
      {"1e-2", 0.01f},
      {"2D2", 200},
      {"2d+2", 200},
      {"1.5E+10", 1.5E+10f},
      {"1E+", 1},
      {"1E-x", 1},
      {"3E2.5", 300},
      // Correct rounding straight to a float.
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},
      {"340282346638528859811704183484516925440", std::numeric_limits<float>::max()},
      {"1.401298E-45", std::numeric_limits<float>::denorm_min()},
      // Too small for a float reads as zero.
      {"1E-50", 0},
      {"-1E-50", 0},
      {"1E-99999999999", 0},
      {"0E99999", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::parse_number(c.text), c.value) << "text \"" << c.text << "\"";
  // Beyond the double range the digits count with the exponent: 400 zeros
  // after the point and then 1, times 1E5, is tiny.
  EXPECT_EQ(toolkit::parse_number("0." + std::string(400, '0') + "1E+5"), 0);
}

TEST(NumberTextReading, ReadsBackWhatTheProgramsWrite) {
  const float values[] = {12,        -1,         0.5f,     -0.25f,    1234567, 1E+07f,
                          123456.7f, 0.0123456f, 1.5E+10f, -1.5E-10f, 1E-08f};
  for (float v : values)
    EXPECT_EQ(toolkit::parse_number(toolkit::standard_number_text(v)), v) << "value " << v;
  const ReadCase masked[] = {
      {"1.23E+004", 12300},   {"-.12E+005", -12000}, {"····0.500", 0.5f},
      {"··-12.250", -12.25f}, {"%-12345.000", 0},  // the % sign is not part of a number
  };
  for (const auto& c : masked)
    EXPECT_EQ(toolkit::parse_number(blanks(c.text)), c.value) << "text \"" << c.text << "\"";
}

TEST(NumberTextReading, EveryWrittenExtremeReadsBack) {
  using limits = std::numeric_limits<float>;
  const float largest_subnormal = std::nextafter(limits::min(), 0.0f);
  const float values[] = {limits::max(),
                          -limits::max(),
                          std::nextafter(limits::max(), 0.0f),
                          -std::nextafter(limits::max(), 0.0f),
                          9.999999E+37f,
                          limits::min(),
                          -limits::min(),
                          largest_subnormal,
                          limits::denorm_min(),
                          -limits::denorm_min(),
                          16777217.0f,
                          9999999.5f,
                          0.99999994f,
                          1.0f};
  for (float v : values) {
    const std::string text = toolkit::standard_number_text(v);
    SCOPED_TRACE("value " + text);
    float back = 0;
    // ASSERT leaves the test here, since back would still be 0 after a failed read and the checks
    // below would mislead.
    ASSERT_EQ(failure_code([&] { back = toolkit::parse_number(text); }), -1);
    // Seven digits: the value comes back to within half a unit of the
    // seventh digit, and writes the same text again.
    EXPECT_LE(std::fabs(static_cast<double>(back) - v), 5E-7 * std::fabs(v));
    EXPECT_EQ(toolkit::standard_number_text(back), text);
    // An exponent mask keeps only three digits, so the value is not compared; the rounded text,
    // such as 3.40E+038 for the largest float, must merely stay readable.
    const std::string masked = toolkit::masked_value(v);
    EXPECT_EQ(failure_code([&] { toolkit::parse_number(masked); }), -1) << masked;
  }
  // This text lies above the largest float by more than half a step, so plain rounding to nearest
  // would overflow. It must still read as the maximum, because it is what the writer gives for it.
  // The slightly larger 3.4028241E+38 is overflow in the next test.
  EXPECT_EQ(toolkit::parse_number("3.402824E+38"), limits::max());
  EXPECT_EQ(toolkit::parse_number("-3.402824E+38"), -limits::max());
  EXPECT_EQ(toolkit::parse_number("1.401298E-45"), limits::denorm_min());
}

TEST(NumberTextReading, EveryFiniteSingleReadsBack) {
  // Bit patterns drawn over the whole range, subnormals and whole numbers
  // included, with a fixed seed so that a failure repeats.
  // The ends of each range come first: largest, smallest normal, largest
  // and smallest subnormal, either sign.
  const uint32_t ends[] = {0x7F7FFFFF, 0xFF7FFFFF, 0x00800000, 0x80800000,
                           0x007FFFFF, 0x807FFFFF, 0x00000001, 0x80000001};
  std::mt19937 bits(20261224);
  int checked = 0;
  while (checked < 200000) {
    const uint32_t pattern =
        checked < static_cast<int>(std::size(ends)) ? ends[checked] : static_cast<uint32_t>(bits());
    const float v = std::bit_cast<float>(pattern);
    if (!std::isfinite(v)) continue;
    ++checked;
    const std::string text = toolkit::standard_number_text(v);
    float back = 0;
    ASSERT_EQ(failure_code([&] { back = toolkit::parse_number(text); }), -1) << text;
    // Seven digits rounded from the shortest decimal: back within half a
    // unit of the seventh digit and a step between singles (half for the
    // shortest decimal, half for the reading), a whole number below the
    // exponent form exactly, and the same text written again.
    const double magnitude = std::fabs(static_cast<double>(v));
    const double seventh_digit =
        magnitude == 0 ? 0 : std::pow(10.0, std::floor(std::log10(magnitude)) - 6);
    const double single_step =
        std::nextafter(std::fabs(v), std::numeric_limits<float>::infinity()) - std::fabs(v);
    const double error = std::fabs(static_cast<double>(back) - v);
    ASSERT_LE(error, seventh_digit / 2 + single_step) << text;
    if (std::fabs(v) < 1E+07f && v == std::trunc(v)) {
      ASSERT_EQ(back, v) << text;
    }
    ASSERT_EQ(toolkit::standard_number_text(back), text);

    const std::string masked = toolkit::masked_value(v);
    float masked_back = 0;
    ASSERT_EQ(failure_code([&] { masked_back = toolkit::parse_number(masked); }), -1) << masked;
    // Two or three digits in the exponent form, three decimals in the other.
    const double masked_error = std::fabs(static_cast<double>(masked_back) - v);
    ASSERT_TRUE(masked_error <= 0.05 * std::fabs(v) || masked_error <= 0.0005) << masked;
  }
}

TEST(NumberTextReading, BeyondTheFloatRangeIsOverflow) {
  for (const char* text : {"1E39", "-1E39", "3.5E38", "3.4028241E+38", "-3.402825E+38",
                           "1E99999999999", "999999999999999999999999999999999999999999"})
    EXPECT_EQ(failure_code([&] { toolkit::parse_number(text); }), platform::kOverflow)
        << "text \"" << text << "\"";
}

TEST(NumberTextReading, OverflowNamesTheCallersLine) {
  // Taken on a different line from the call, so a match shows that the location passed in is
  // reported, not the place of the call.
  const auto here = std::source_location::current();
  try {
    toolkit::parse_number("1E40", here);
    FAIL() << "no failure";
  } catch (const platform::Failure& f) {
    EXPECT_EQ(f.code(), platform::kOverflow);
    EXPECT_EQ(f.where().line(), here.line());
  }
  unsigned line = 0;
  try {
    // Here the default location argument supplies the line of the call. The + 1 ties this
    // statement to the one below: the parse_number call must stay on the very next line, and even
    // a comment put between them breaks the test.
    line = std::source_location::current().line() + 1;
    toolkit::parse_number("1E40");
  } catch (const platform::Failure& f) {
    EXPECT_EQ(f.where().line(), line);
  }
}

struct CountCase {
  double value;
  int expected;
};

TEST(NumberTextInt16, RoundsHalvesAwayAndChecksTheRange) {
  // The range is checked after rounding: 32767.4 becomes 32767 and passes, while 32767.5 in the
  // list below becomes 32768 and is overflow. On the negative side -32768.4 still passes and
  // -32768.5 does not.
  const CountCase cases[] = {
      {0, 0},     {2.5, 3},  {-2.5, -3},     {2.49, 2},        {-2.49, -2},      {0.5, 1},
      {-0.5, -1}, {0.49, 0}, {32767, 32767}, {32767.4, 32767}, {-32768, -32768}, {-32768.4, -32768},
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::to_int16(c.value), c.expected) << "value " << c.value;

  for (double v :
       {32767.5, 32768.0, -32768.5, -32769.0, 1E10, -1E10, std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(failure_code([&] { toolkit::to_int16(v); }), platform::kOverflow) << "value " << v;
}

TEST(NumberTextParse, ANumberTooLargeSaysWhichValue) {
  const struct {
    std::string text;
    std::string detail;
  } cases[] = {
      {"9E+99", "value 9E+99 is too large for a single-precision number"},
      {"  -1D40 ", "value -1D40 is too large for a single-precision number"},
      // 8 followed by 400 zeros, with an exponent of -0: not a tiny value.
      {"8" + std::string(400, '0') + "E-0",
       "value 8" + std::string(39, '0') + "... is too large for a single-precision number"},
  };
  for (const auto& c : cases) {
    try {
      toolkit::parse_number(c.text);
      ADD_FAILURE() << c.text;
    } catch (const platform::Failure& failure) {
      EXPECT_EQ(failure.code(), platform::kOverflow);
      EXPECT_EQ(failure.detail(), c.detail);
    }
  }
}

TEST(NumberTextParse, ANumberTypedForAPurposeNamesIt) {
  try {
    toolkit::parse_number("9E99", "an angle");
    ADD_FAILURE() << "9E99 read";
  } catch (const platform::Failure& failure) {
    EXPECT_EQ(failure.code(), platform::kOverflow);
    EXPECT_EQ(failure.detail(), "value 9E99 is too large for an angle");
  }
  // A number in range reads as without a purpose.
  EXPECT_EQ(toolkit::parse_number(" -12.5", "an angle"), -12.5f);
  EXPECT_EQ(toolkit::parse_number("3.402824E+38", "a zoom factor"),
            std::numeric_limits<float>::max());
}

}  // namespace
