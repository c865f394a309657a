#include "toolkit/checked_math.h"

#include <cmath>
#include <limits>

#include "platform/failure.h"

namespace toolkit {

double checked_divide(double numerator, double denominator, std::source_location where) {
  if (denominator == 0) throw platform::Failure(platform::kDivisionByZero, where);
  return numerator / denominator;
}

double checked_sqrt(double v, std::source_location where) {
  if (v < 0) throw platform::Failure(platform::kIllegalFunctionCall, where);
  return std::sqrt(v);
}

float to_single(double v, std::source_location where) {
  // Checked before the conversion: a double beyond the float range has no
  // defined conversion.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
    throw platform::Failure(platform::kOverflow, where);
  return static_cast<float>(v);
}

}  // namespace toolkit
