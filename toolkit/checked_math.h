#pragma once
// Arithmetic that the programs treat as failing. IEEE floats do not fail on
// their own, so each operation checks and raises the error-trap code at the
// caller's site: a zero divisor 11, the square root of a negative value 5,
// a result beyond the single-precision range when it is stored 6.
//
// Formulas are evaluated in double and rounded to float where a result is
// stored, so a caller writes one `to_single` per stored value.
#include <source_location>

namespace toolkit {

// numerator / denominator; a denominator of 0 fails with 11.
double checked_divide(double numerator, double denominator,
                      std::source_location where = std::source_location::current());

// The square root; a negative value fails with 5.
double checked_sqrt(double v, std::source_location where = std::source_location::current());

// v rounded to single precision, as storing a result does. A value that is
// beyond the float range once rounded (or is not a number) fails with 6.
float to_single(double v, std::source_location where = std::source_location::current());

}  // namespace toolkit
