/*
 * Computes every field value from its record and field number alone, so the same files come out on
 * each run. write_data_set goes over the values twice: first to build the records with their sums
 * and extremes, then, once a field's mean is known, to total the squared and cubed deviations.
 * value_for must therefore stay free of state, or the statistics would no longer describe the
 * records.
 */
#pragma once
// The benches' data set: 32,767 records of 20 fields of 8 characters, with
// reproducible bell-shaped values, written as BENCH.HDG, BENCH.DAT and
// BENCH.ELS in the current directory.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace statplot_bench {

constexpr int kRecords = 32767;
constexpr int kFields = 20;
constexpr int kWidth = 8;

// A reproducible bell-shaped value for record r, field f.
inline double value_for(int r, int f) {
  // Unsigned arithmetic wraps by definition, which the mixing relies on.
  uint32_t state = static_cast<uint32_t>(r) * 2654435761u + static_cast<uint32_t>(f) * 40503u + 1u;
  double sum = 0;
  for (int i = 0; i < 6; ++i) {
    state = state * 1664525u + 1013904223u;
    // Each step adds a fraction from 0 up to 1, so six of them centre on 3. Field 0 centres on 60
    // and stays within 36 of it.
    sum += (state >> 8) / 16777216.0;
  }
  return std::round((50 + 10 * (f + 1) + (sum - 3) * 12) * 100) / 100;
}

inline std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

inline void write_data_set() {
  std::string heading = std::to_string(kFields - 1) + "\r\n" + std::to_string(kRecords) + "\r\n" +
                        std::to_string(kFields) + "\r\n0\r\n" +
                        std::to_string(kFields * kWidth + 2) + "\r\n";
  std::vector<double> sum(kFields), sum_sq(kFields), sum_cube(kFields), low(kFields, 1e30),
      high(kFields, -1e30);
  std::string records;
  records.reserve(static_cast<size_t>(kRecords) * (kFields * kWidth + 2));
  for (int r = 1; r <= kRecords; ++r) {
    for (int f = 0; f < kFields; ++f) {
      const double v = value_for(r, f);
      std::string text = number(v);
      // Pads to the fixed width; a longer text would be cut, but the values need at most six
      // characters, as in "285.99".
      text.resize(kWidth, ' ');
      records += text;
      sum[f] += v;
      low[f] = std::min(low[f], v);
      high[f] = std::max(high[f], v);
    }
    records += "\r\n";
  }
  std::string statistics =
      "FIELD,N,MISSING,SUM,SUMSQ,MEDIAN,MAX,MIN,RANGE,VAR,MEAN,SEM,SD,KURT,SKEW,CV\r\n";
  for (int f = 0; f < kFields; ++f) {
    const double mean = sum[f] / kRecords;
    for (int r = 1; r <= kRecords; ++r) {
      const double d = value_for(r, f) - mean;
      sum_sq[f] += d * d;
      sum_cube[f] += d * d * d;
    }
    const double sd = std::sqrt(sum_sq[f] / (kRecords - 1));
    // The double cast keeps the first division from being done in integers.
    const double skew =
        kRecords / double(kRecords - 1) / (kRecords - 2) * sum_cube[f] / (sd * sd * sd);
    const std::string name = "FIELD" + std::to_string(f + 1);
    heading += name + "\r\n" + std::to_string(kWidth) + "\r\n";
    // Columns not computed here, such as MEDIAN and VAR, are written as 0.
    statistics += name + "," + std::to_string(kRecords) + ",0,0,0,0," + number(high[f]) + "," +
                  number(low[f]) + "," + number(high[f] - low[f]) + ",0," + number(mean) + ",0," +
                  number(sd) + ",0," + number(skew) + ",0\r\n";
  }
  std::ofstream("BENCH.HDG", std::ios::binary) << heading;
  std::ofstream("BENCH.DAT", std::ios::binary) << records;
  std::ofstream("BENCH.ELS", std::ios::binary) << statistics;
}

}  // namespace statplot_bench
