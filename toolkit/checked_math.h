#pragma once
// Arithmetic that the programs treat as failing. IEEE floats do not fail on
// their own, so each operation checks and raises the error-trap code at the
// caller's site: a zero divisor 11, the square root of a negative value 5,
// a result beyond the single-precision range when it is stored 6, a count
// outside 16 bits 6.
//
// Formulas are evaluated in double and rounded to float where a result is
// stored, so a caller writes one `to_single` per stored value; the single_
// forms round once per operation, where boundaries depend on it.
//
// Header-only: it needs nothing but platform/failure.h.
#include <cmath>
#include <cstdint>
#include <limits>
#include <source_location>
#include <string>

#include "platform/failure.h"

namespace toolkit {

// numerator / denominator; a denominator of 0 fails with 11.
inline double checked_divide(double numerator, double denominator,
                             std::source_location where = std::source_location::current()) {
  if (denominator == 0) throw platform::Failure(platform::kDivisionByZero, where);
  return numerator / denominator;
}

// True when the failure is a division by zero that names no cause yet.
inline bool causeless_division(const platform::Failure& failure) {
  return failure.code() == platform::kDivisionByZero && failure.detail().empty();
}

// Called in a handler of `failure`: a division by zero without a cause
// gets the one `cause()` names in the user's words ("field VARIETY holds no
// numbers"), when it names one; anything else goes on as it was. The code
// and the call site stay, so the error screen names the same step.
template <class Cause>
[[noreturn]] void rethrow_naming_the_cause(const platform::Failure& failure, Cause&& cause) {
  if (!causeless_division(failure)) throw;
  const std::string named = cause();
  if (named.empty()) throw;
  throw platform::Failure(failure.code(), failure.where(), named);
}

// The square root; a negative value fails with 5.
inline double checked_sqrt(double v, std::source_location where = std::source_location::current()) {
  if (v < 0) throw platform::Failure(platform::kIllegalFunctionCall, where);
  return std::sqrt(v);
}

// v rounded to single precision, as storing a result does. A value that is
// beyond the float range once rounded (or is not a number) fails with 6.
inline float to_single(double v, std::source_location where = std::source_location::current()) {
  // Checked before the conversion: a double beyond the float range has no
  // defined conversion.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
    throw platform::Failure(platform::kOverflow, where);
  return static_cast<float>(v);
}

// a / b rounded to single: 11 for a zero divisor, 6 beyond the float range.
inline float single_divide(float a, float b,
                           std::source_location where = std::source_location::current()) {
  return to_single(checked_divide(a, b, where), where);
}

// The square root rounded to single: 5 for a negative value.
inline float single_sqrt(float v, std::source_location where = std::source_location::current()) {
  return static_cast<float>(checked_sqrt(v, where));
}

// Rounds to the nearest integer, halves away from zero, as storing into a
// 16-bit count does. Outside -32768..32767 (or not a number) fails with 6.
inline int16_t to_int16(double v, std::source_location where = std::source_location::current()) {
  const double r = std::round(v);
  if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max()))
    throw platform::Failure(platform::kOverflow, where);
  return static_cast<int16_t>(r);
}

// INT(v) stored into a 16-bit count: rounds down, then must fit 16 bits (6).
inline int16_t int_part(double v, std::source_location where = std::source_location::current()) {
  return to_int16(std::floor(v), where);
}

}  // namespace toolkit
