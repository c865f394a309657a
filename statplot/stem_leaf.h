#pragma once
// The stem-and-leaf plot that ends the one-field report: the sorted values
// scaled by a power of ten, a sign, a two-digit stem and up to 60 leaves a
// line, each line covering half a stem, one stem or two stems.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/where.h"

namespace statplot {

using platform::Where;
using LineSink = std::function<void(const std::string&)>;

inline constexpr char kStemLeafRefusal[] = "NUMBERS TOO BIG... CAN'T DO STEM & LEAF PLOT!!";

// The scale chosen from the spread and the count: scaled value = m * value,
// a line covers b scaled units (5, 10 or 20). The letters are the plot's
// own names for these values.
struct StemScale {
  float m = 1;     // the multiplier, a power of ten: scaled value = m * value
  int16_t a = 0;   // the spread class, 0 .. 2: INT(m * spread / 25), held to 0 .. 2
  int16_t c = 0;   // the choice from the spread class and the count: INT(3a + 2 - 150 / (50 + n))
  int16_t b = 10;  // the scaled units a line covers: 5, 10 or 20 (b / 10 stems)
};

StemScale stem_scale(float lowest, float highest, int16_t n, Where where = Where::current());

// Writes the heading and every line of the plot for values[1 .. n], sorted
// ascending. A failure (a leaf or stem beyond 16 bits, a value too large to
// scale) is thrown after the lines before it have been handed to `emit`.
void stem_and_leaf(const std::vector<float>& values, int16_t n, const LineSink& emit,
                   Where where = Where::current());

}  // namespace statplot
