#include "statplot/stem_leaf.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/failure.h"
#include "statplot/whole_numbers.h"
#include "toolkit/checked_math.h"

namespace statplot {

using toolkit::int_part;

namespace {

constexpr int kWidth = 60;
// Two runs of the digits, so a leaf of 13 on a line covering 20 units prints as 3.
constexpr std::string_view kLeafDigits = "01234567890123456789";
constexpr std::string_view kSignTexts[] = {"", "-", " ", "|", "+"};

// The digit for a leaf value 0 .. 19; a larger leaf has none.
std::string_view leaf_digit(int leaf) {
  if (leaf < 0 || leaf >= static_cast<int>(kLeafDigits.size())) return {};
  return kLeafDigits.substr(static_cast<size_t>(leaf), 1);
}

bool one_of(int16_t c, std::initializer_list<int16_t> set) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

}  // namespace

StemScale stem_scale(float lowest, float highest, int16_t n, Where where) {
  StemScale scale;
  // The tiny addend keeps the spread above zero when all values are equal, so the logarithm
  // exists.
  const float spread = toolkit::to_single(static_cast<float>(highest - lowest) + 9.9E-30f, where);
  if (spread <= 0) platform::fail(platform::kIllegalFunctionCall, where);  // LOG of a bad value
  // Dividing by ln 10 gives the decimal logarithm. A spread of 42 gives 11, so m = 1 and a = 1;
  // with 100 values c = 5 - 1 = 4, and a line covers 5 units.
  const float decades = std::floor(std::log(spread) / 2.302585f + 10.0f);
  scale.m = toolkit::to_single(std::pow(10.0, 11.0 - static_cast<double>(decades)), where);
  scale.a = int_part(toolkit::to_single(scale.m * spread, where) / 25.0f, where);
  scale.a = std::clamp<int16_t>(scale.a, 0, 2);
  scale.c = int_part(static_cast<float>(3 * scale.a + 2) - 150.0f / (50.0f + static_cast<float>(n)),
                     where);
  if (one_of(scale.c, {1, 2, 5})) scale.m = toolkit::to_single(10.0f * scale.m, where);
  scale.b = 10;
  if (one_of(scale.c, {0, 4, 8})) scale.b = 5;
  if (one_of(scale.c, {1, 5, 6})) scale.b = 20;
  return scale;
}

void stem_and_leaf(const std::vector<float>& values, int16_t n, const LineSink& emit, Where where) {
  emit(" ");
  emit(std::string(29, ' ') + "STEM AND LEAF PLOT");
  emit(" ");
  if (n < 1 || n >= static_cast<int>(values.size()))
    platform::fail(platform::kSubscriptOutOfRange, where);

  const StemScale scale = stem_scale(values[1], values[static_cast<size_t>(n)], n, where);
  const float m = scale.m;
  const auto b = static_cast<float>(scale.b);
  const float stems_per_line = b / 10.0f;
  auto scaled = [&](int i) {
    return toolkit::to_single(m * values[static_cast<size_t>(i)], where);
  };

  int16_t sign = values[1] >= 0 ? 2 : 1;
  int i = 1;
  float stem = (static_cast<float>(sign - 2) + std::floor(scaled(1) / b)) * b / 10.0f;
  for (;;) {
    std::string leaves(kWidth, ' ');
    if (sign == 1 && stem > 0) {
      sign = 2;
      stem -= stems_per_line;
    }
    const float later_line_bound = static_cast<float>(sign - 1) * (b - 1.0f) + 0.5f;
    const float line_base = 10.0f * std::floor(stem);  // the same for every leaf of the line
    int16_t k = 0;
    for (;;) {
      k = next_count(k, where);
      const float v = scaled(i);
      const int16_t leaf = int_part_of(std::fabs(v - line_base) + 0.5f, where);
      if (v - 10.0f * stem >= later_line_bound) break;
      const std::string_view digit = leaf_digit(leaf);
      if (k <= kWidth && !digit.empty()) leaves[static_cast<size_t>(k - 1)] = digit.front();
      ++i;
      if (i > n) break;
    }
    const int16_t s =
        static_cast<int16_t>(toolkit::to_int16(std::fabs(std::floor(stem)), where) % 100);
    const int16_t tens = static_cast<int16_t>(s / 10);
    const int16_t units = static_cast<int16_t>(s - 10 * tens);
    if (k > kWidth + 1) {
      const int h = (k - 58) % 100;
      leaves[57] = '+';
      leaves[58] = leaf_digit(h / 10)[0];
      leaves[59] = leaf_digit(h % 10)[0];
    }
    std::string line(kSignTexts[sign]);
    line.append(leaf_digit(tens)).append(leaf_digit(units)).append("|");
    line.append(leaves, 0, static_cast<size_t>(std::min<int>(k, kWidth)));
    emit(line);
    if (i > n) return;
    stem += stems_per_line;
  }
}

}  // namespace statplot
