#pragma once
// Single-precision steps over the toolkit's checked arithmetic. The reports
// compute as the old single-precision arithmetic did, one rounding per
// operation, because cell, class and leaf boundaries depend on it.
#include <cmath>
#include <cstdint>
#include <source_location>

#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"

namespace statplot {

// a / b rounded to single: 11 for a zero divisor, 6 beyond the float range.
inline float single_divide(float a, float b,
                           std::source_location where = std::source_location::current()) {
  return toolkit::to_single(toolkit::checked_divide(a, b, where), where);
}

// The square root rounded to single: 5 for a negative value.
inline float single_sqrt(float v, std::source_location where = std::source_location::current()) {
  return static_cast<float>(toolkit::checked_sqrt(v, where));
}

// INT(v) stored into a 16-bit count: rounds down, then must fit 16 bits (6).
inline int16_t int_part(double v, std::source_location where = std::source_location::current()) {
  return toolkit::to_int16(std::floor(v), where);
}

}  // namespace statplot
