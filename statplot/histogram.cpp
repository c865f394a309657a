#include "statplot/histogram.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/failure.h"
#include "statplot/whole_numbers.h"
#include "toolkit/checked_math.h"
#include "toolkit/number_text.h"

namespace statplot {

using toolkit::int_part;
using toolkit::single_divide;

namespace {

constexpr float kSentinel = 9.9E+30f;
constexpr int kBarWidth = 38;

std::string blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

// The normal curve's position on the 38-column bar for class centre z.
int16_t curve_position(float z, Where where) {
  // At the mean, 39.89 / 1.05 + 0.5 gives 38, the last column; at 3 deviations the result is 0 and
  // is raised to 1.
  const float density = 100.0f * 0.3989422f * std::exp(-(z * z) / 2.0f);
  const int16_t p = int_part(density / 1.05f + 0.5f, where);
  return p < 1 ? int16_t{1} : p;
}

}  // namespace

ClassTable build_class_table(float mean, float standard_deviation, Where where) {
  auto single = [&](float v) { return toolkit::to_single(v, where); };
  ClassTable classes;
  float z = -3.0f;
  for (int k = 1; k <= kClasses; ++k) {
    classes.z[k] = z;
    // For mean 50 and deviation 10, class 1 runs from 19 to just under 21, and class 2 starts at
    // 21.
    classes.lower[k] = single(mean + single(standard_deviation * (z - 0.1f)));
    classes.upper[k] = single(mean + single(standard_deviation * (z + 0.09998999f)));
    z += 0.2f;
  }
  // Gives the last class a next lower limit to compare with. With a deviation of 0 all other
  // limits equal the mean, and a value at the mean lands in the last class through this entry.
  classes.lower[kClasses + 1] = kSentinel;
  return classes;
}

void value_step(Tally& tally, float v, Where where) {
  const int16_t next = toolkit::to_int16(tally.n + 1, where);
  // Refused before anything is stored, so n stays a valid index into the list; entry 0 is left
  // unused.
  if (next >= static_cast<int>(tally.values.size()))
    platform::fail(platform::kSubscriptOutOfRange, where);
  tally.values[next] = v;
  tally.n = next;
  ClassTable& c = tally.classes;
  for (int k = 1; k <= kClasses; ++k) {
    if (v < c.lower[1]) {
      tally.below = toolkit::to_int16(tally.below + 1, where);
      return;
    }
    if (v > c.upper[kClasses]) {
      tally.above = toolkit::to_int16(tally.above + 1, where);
      return;
    }
    // Tested against the next lower limit, not upper[k], so a value in the sliver between the two
    // still finds a class.
    if (c.lower[k] <= v && v < c.lower[k + 1]) {
      c.count[k] += 1.0f;
      return;
    }
  }
}

ClassLookup::ClassLookup(const ClassTable& c) {
  // Rising lower limits 1 .. 32 (the sentinel included), all finite.
  rising_ = true;
  for (int k = 1; k <= kClasses + 1; ++k) {
    if (!std::isfinite(c.lower[k]) || (k > 1 && !(c.lower[k - 1] <= c.lower[k]))) rising_ = false;
  }
  if (!std::isfinite(c.upper[kClasses])) rising_ = false;
  const double span = static_cast<double>(c.lower[kClasses]) - c.lower[1];
  origin_ = c.lower[1];
  per_class_ = span > 0 ? (kClasses - 1) / span : 0;
}

int ClassLookup::class_of(const ClassTable& c, float v) const {
  if (!rising_) {
    for (int k = 1; k <= kClasses; ++k) {
      if (c.lower[k] <= v && v < c.lower[k + 1]) return k;
    }
    return 0;
  }
  // A first guess from the width of the classes, then the limits decide:
  // the one class with lower(k) <= v < lower(k + 1).
  double guess = (static_cast<double>(v) - origin_) * per_class_;
  if (!(guess >= 0)) guess = 0;
  if (guess > kClasses - 1) guess = kClasses - 1;
  int k = 1 + static_cast<int>(guess);
  while (k > 1 && !(c.lower[k] <= v)) --k;
  while (k < kClasses && c.lower[k + 1] <= v) ++k;
  return c.lower[k] <= v && v < c.lower[k + 1] ? k : 0;
}

void value_step(Tally& tally, float v, const ClassLookup& lookup, Where where) {
  const int16_t next = next_count(tally.n, where);
  if (next >= static_cast<int>(tally.values.size()))
    platform::fail(platform::kSubscriptOutOfRange, where);
  tally.values[next] = v;
  tally.n = next;
  ClassTable& c = tally.classes;
  if (v < c.lower[1]) {
    tally.below = next_count(tally.below, where);
  } else if (v > c.upper[kClasses]) {
    tally.above = next_count(tally.above, where);
  } else if (const int k = lookup.class_of(c, v); k > 0) {
    c.count[k] += 1.0f;
  }
}

void shell_sort(std::vector<float>& values, int n) {
  int gap = n;
  for (;;) {
    gap /= 2;
    if (gap == 0) return;
    for (int j = 1; j <= n - gap; ++j) {
      int i = j;
      while (i >= 1) {
        // Entries a gap apart below i are already in order from earlier turns, so the first
        // ordered pair ends the search.
        if (values[i] <= values[i + gap]) break;
        std::swap(values[i], values[i + gap]);
        i -= gap;
      }
    }
  }
}

namespace {

// The value's bits turned so that they sort as unsigned numbers in the
// order of the values.
uint32_t sort_key(float v) {
  const auto bits = std::bit_cast<uint32_t>(v);
  return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

}  // namespace

void sort_values(std::vector<float>& values, int n) {
  constexpr int kSmall = 64;
  if (n < kSmall) {
    shell_sort(values, n);
    return;
  }
  float* first = values.data() + 1;
  for (int i = 0; i < n; ++i) {
    // Equal values are the same bits except for the two zeros; equal bits
    // end the same in any order.
    if (std::isnan(first[i]) || std::bit_cast<uint32_t>(first[i]) == 0x80000000u) {
      shell_sort(values, n);
      return;
    }
  }
  // Least significant byte first, four passes of 256 buckets (few enough
  // for the buckets' ends to stay in the first-level cache); a pass whose
  // byte is the same in every key is left out. The keys take the values'
  // place, so that only one more list is needed (fresh memory costs a
  // page fault every 4 KiB).
  constexpr int kBits = 8;
  constexpr uint32_t kBuckets = 1u << kBits;
  const auto load = [](const float* at) {
    uint32_t key;
    std::memcpy(&key, at, sizeof key);
    return key;
  };
  const auto store = [](float* at, uint32_t key) { std::memcpy(at, &key, sizeof key); };
  std::vector<uint32_t> counts(kBuckets * 4, 0);
  for (int i = 0; i < n; ++i) {
    const uint32_t key = sort_key(first[i]);
    store(first + i, key);
    ++counts[key & 0xFF];
    ++counts[kBuckets + ((key >> 8) & 0xFF)];
    ++counts[2 * kBuckets + ((key >> 16) & 0xFF)];
    ++counts[3 * kBuckets + (key >> 24)];
  }
  std::vector<float> spare_list(static_cast<size_t>(n));
  float* from = first;
  float* to = spare_list.data();
  for (int pass = 0; pass < 4; ++pass) {
    uint32_t* count = counts.data() + pass * kBuckets;
    const int shift = pass * kBits;
    if (count[(load(from) >> shift) & 0xFF] == static_cast<uint32_t>(n)) continue;
    uint32_t start = 0;
    for (uint32_t b = 0; b < kBuckets; ++b) start += std::exchange(count[b], start);
    for (int i = 0; i < n; ++i) {
      const uint32_t key = load(from + i);
      store(to + count[(key >> shift) & 0xFF]++, key);
    }
    std::swap(from, to);
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t key = load(from + i);
    first[i] = std::bit_cast<float>(key & 0x80000000u ? key & 0x7FFFFFFFu : ~key);
  }
}

float compute_percentages(ClassTable& classes, int16_t n, Where where) {
  float cumulative = 0;
  float largest = 0;
  const auto count = static_cast<float>(n);
  for (int k = 1; k <= kClasses; ++k) {
    cumulative += classes.count[k];
    classes.percent[k] = single_divide(100.0f * classes.count[k], count, where);
    // n includes the values outside the classes, so when there are some the last cumulative figure
    // stays below 100.
    classes.cumulative[k] = single_divide(100.0f * cumulative, count, where);
    if (classes.count[k] >= largest) largest = classes.count[k];
  }
  return largest;
}

Quartiles quartiles(const std::vector<float>& values, int16_t n, Where where) {
  const float q = static_cast<float>(n) / 4.0f;
  auto at = [&](int index) {
    if (index < 0 || index >= static_cast<int>(values.size()))
      platform::fail(platform::kSubscriptOutOfRange, where);
    return values[static_cast<size_t>(index)];
  };
  float quartile[4] = {};
  for (int m = 1; m <= 3; ++m) {
    // Averages two entries, one counted from each end: for n = 8 the first quartile takes entries
    // 2 and 3 and the median 4 and 5; for n = 5 both median indices are 3.
    const int lo = 1 + int_part(q * static_cast<float>(m), where);
    const int hi = n - int_part(q * static_cast<float>(4 - m), where);
    quartile[m] = toolkit::to_single(at(hi) + at(lo), where) / 2.0f;
  }
  return {quartile[1], quartile[2], quartile[3]};
}

int16_t per_x(float largest, Where where) {
  // Keeps the fullest bar within 38 columns: 37 observations give 1 per X, 38 give 2, 100 give 3.
  return toolkit::to_int16(1 + int_part(largest / 38.0f, where), where);
}

std::string class_line(const ClassTable& classes, int k, int16_t observations_per_x, Where where) {
  const float z = classes.z[k];
  std::string bar = blanks(kBarWidth);
  // Set first, so a bar of X long enough to reach the curve mark covers it.
  bar[static_cast<size_t>(curve_position(z, where) - 1)] = '*';
  if (classes.count[k] > 0) {
    // Rounds to the nearest X: at 3 per X, a count of 1 shows nothing and a count of 2 shows one.
    const int16_t length =
        int_part(0.5f + classes.count[k] / static_cast<float>(observations_per_x), where);
    for (int p = 0; p < length && p < kBarWidth; ++p) bar[static_cast<size_t>(p)] = 'X';
  }
  const std::string_view limit_mask = toolkit::choose_mask(classes.lower[k]);
  return toolkit::format_mask("##.#", z) + " +" + bar +
         toolkit::format_mask(limit_mask, classes.lower[k]) +
         toolkit::format_mask(limit_mask, classes.upper[k]) +
         toolkit::format_mask("#####", classes.count[k]) +
         toolkit::format_mask("###.#", classes.percent[k]) +
         toolkit::format_mask("####.##", classes.cumulative[k]);
}

std::vector<std::string> histogram_lines(const HistogramReport& report, Where where) {
  const Tally& tally = *report.tally;
  const ClassTable& classes = tally.classes;
  std::vector<std::string> lines;
  lines.push_back(blanks(24) + "FREQUENCY HISTOGRAM: " + report.field_name + " [" +
                  report.data_set_name + "]");
  lines.push_back(" ");
  lines.push_back("SIGMA" + blanks(43) + "LOWER    UPPER    #    %   CUM%");
  lines.push_back(" ");
  const int16_t each_x = per_x(report.largest, where);
  for (int k = 1; k <= kClasses; ++k) lines.push_back(class_line(classes, k, each_x, where));
  lines.push_back(" ");
  lines.push_back("EACH 'X'= " + toolkit::standard_number_text(each_x) + " OBSERVATION(S)");
  lines.push_back(" ");

  // The whole block takes the mask that the last class line chose, lower(31)'s.
  const std::string_view mask = toolkit::choose_mask(classes.lower[kClasses]);
  auto num = [&](float v) { return toolkit::format_mask(mask, v); };
  const FieldSummary& s = report.summary;
  const Quartiles& q = report.quartiles;
  lines.push_back("MAXIMUM= " + num(s.maximum) + " MINIMUM= " + num(s.minimum) +
                  " RANGE  = " + num(s.range));
  lines.push_back("AVERAGE= " + num(s.mean) + " STD-DEV= " + num(s.standard_deviation) +
                  " SKEW   = " + num(s.skew));
  lines.push_back("25th % = " + num(q.q1) + " MEDIAN = " + num(q.median) +
                  " 75th % = " + num(q.q3));
  lines.push_back("OBSERVATIONS LESS THAN 3 SIGMA = " + num(tally.below));
  lines.push_back("OBSERVATIONS MORE THAN 3 SIGMA = " + num(tally.above));
  return lines;
}

}  // namespace statplot
