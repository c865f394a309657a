#pragma once
// Quick forms of toolkit's int_part and of a 16-bit count's step, for the
// loops that run once per record or per value: the same results and the
// same failures as toolkit/checked_math.h, without a library call each.
#include <cmath>
#include <cstdint>
#include <source_location>

#include "toolkit/checked_math.h"

namespace statplot {

// floor(v) as a whole number (the sign of a zero aside): through a 64-bit
// integer when |v| < 2^52, where that is exact; std::floor otherwise.
inline double floor_of(double v) {
  constexpr double kExact = 4503599627370496.0;  // 2^52
  if (v > -kExact && v < kExact) {
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1 : t;
  }
  return std::floor(v);
}

// toolkit::int_part: INT(v) stored into a 16-bit count, 6 when it does not fit.
inline int16_t int_part_of(double v, std::source_location where) {
  const double f = floor_of(v);
  if (f >= -32768 && f <= 32767) return static_cast<int16_t>(f);
  return toolkit::int_part(v, where);  // fails as it does
}

// toolkit::to_int16(n + 1) for a count n: 6 past 32767.
inline int16_t next_count(int16_t n, std::source_location where) {
  if (n < 32767) return static_cast<int16_t>(n + 1);
  return toolkit::to_int16(n + 1, where);  // fails as it does
}

}  // namespace statplot
