#pragma once
// The benches' data set: up to 32,767 records of 20 fields of 8 characters, with
// reproducible bell-shaped values, written as BENCH.HDG, BENCH.DAT and
// BENCH.ELS in the current directory.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "statplot/data_set_writer.h"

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

// Through the one writer of the data set files, with the statistics it
// computes from the values as written; `records` from 1 to kRecords.
inline void write_data_set(int records = kRecords) {
  statplot::DataSetLayout layout;
  for (int f = 0; f < kFields; ++f)
    layout.fields.push_back({"FIELD" + std::to_string(f + 1), kWidth, ""});
  std::vector<std::vector<std::string>> columns(kFields);
  layout.records.reserve(static_cast<size_t>(records));
  for (int r = 1; r <= records; ++r) {
    std::vector<std::string> record;
    for (int f = 0; f < kFields; ++f) {
      record.push_back(number(value_for(r, f)));
      columns[static_cast<size_t>(f)].push_back(record.back());
    }
    layout.records.push_back(std::move(record));
  }
  for (int f = 0; f < kFields; ++f) {
    auto& field = layout.fields[static_cast<size_t>(f)];
    field.statistics = statplot::statistics_line(
        field.heading, statplot::field_statistics(columns[static_cast<size_t>(f)]));
  }
  statplot::write_data_set("BENCH", statplot::data_set_files(layout));
}

}  // namespace statplot_bench
