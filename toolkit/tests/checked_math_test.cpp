#include "toolkit/checked_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/failure.h"
#include "testing/test_text.h"

namespace {

using testkit::failure_code;

// Kept as a double, so that doubling it is still finite and the overflow comes from narrowing to
// single.
constexpr double kFloatMax = std::numeric_limits<float>::max();

struct FailureCase {
  std::string what;
  std::function<void()> operation;
  int code;  // -1: no failure
};

TEST(CheckedMath, FailuresCarryTheirCodes) {
  // The integer limits apply after rounding down: -32768.5 becomes -32769 and fails, while
  // -32767.5 becomes -32768 and still fits.
  const FailureCase cases[] = {
      {"divide by zero", [] { toolkit::checked_divide(1, 0); }, platform::kDivisionByZero},
      {"divide zero by zero", [] { toolkit::checked_divide(0, 0); }, platform::kDivisionByZero},
      {"divide", [] { toolkit::checked_divide(1, 3); }, -1},
      {"root of a negative", [] { toolkit::checked_sqrt(-1e-30); }, platform::kIllegalFunctionCall},
      {"root of zero", [] { toolkit::checked_sqrt(0); }, -1},
      {"single beyond the range", [] { toolkit::to_single(kFloatMax * 2); }, platform::kOverflow},
      {"single below the range", [] { toolkit::to_single(-kFloatMax * 2); }, platform::kOverflow},
      {"single of NaN", [] { toolkit::to_single(std::nan("")); }, platform::kOverflow},
      {"single at the limit", [] { toolkit::to_single(kFloatMax); }, -1},
      {"single divide by zero", [] { toolkit::single_divide(1, 0); }, platform::kDivisionByZero},
      {"single divide overflow", [] { toolkit::single_divide(3e38f, 1e-10f); },
       platform::kOverflow},
      {"single root of a negative", [] { toolkit::single_sqrt(-4); },
       platform::kIllegalFunctionCall},
      {"int part beyond 16 bits", [] { toolkit::int_part(32768.0); }, platform::kOverflow},
      {"int part below 16 bits", [] { toolkit::int_part(-32768.5); }, platform::kOverflow},
      {"int part at the bottom", [] { toolkit::int_part(-32767.5); }, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(failure_code(c.operation), c.code) << c.what;
}

// 0.25 and 1.5 are exact in binary; the other results are not and show which rounding took place.
TEST(CheckedMath, ValuesRoundOnceWhereStored) {
  EXPECT_EQ(toolkit::checked_divide(1, 4), 0.25);
  EXPECT_EQ(toolkit::checked_sqrt(2.25), 1.5);
  // One rounding of the exact quotient, not of a double rounded twice.
  EXPECT_EQ(toolkit::single_divide(1, 3), static_cast<float>(1.0 / 3.0));
  EXPECT_EQ(toolkit::to_single(0.1), 0.1f);
  EXPECT_EQ(toolkit::single_sqrt(2), static_cast<float>(std::sqrt(2.0)));
}

TEST(CheckedMath, IntPartRoundsDown) {
  struct Case {
    double value;
    int expected;
  };
  // Negative values tell rounding down from cutting off: -2.1 must give -3, not -2. 32767.9 fits
  // because its fraction goes first.
  const Case cases[] = {{2.9, 2}, {2.0, 2}, {-2.1, -3}, {-0.5, -1}, {0.99, 0}, {32767.9, 32767}};
  for (const auto& c : cases) EXPECT_EQ(toolkit::int_part(c.value), c.expected) << c.value;
}

TEST(CheckedMath, FailureNamesTheCallersSite) {
  // The offset of 2 points at the dividing call below, so no line may be added or removed between
  // the two.
  const auto line = std::source_location::current().line() + 2;
  try {
    toolkit::single_divide(1, 0);
    FAIL() << "a zero divisor must fail";
  } catch (const platform::Failure& failure) {
    EXPECT_EQ(failure.where().line(), line);
  }
}

}  // namespace
