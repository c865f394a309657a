#include "vizo/profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/data_text.h"
#include "toolkit/number_text.h"

namespace vizo {

namespace {

namespace data_text = platform::data_text;
using data_text::fitted;

constexpr int kNameWidth = 14;
constexpr int kAxisWidth = 6;  // "  10 |"
constexpr int kColumnWidth = 8;

// Letters repeat after 26 objects: object 0 and object 26 are both A.
char letter(size_t object) {
  return static_cast<char>('A' + object % 26);
}

}  // namespace

std::vector<std::string> table_lines(const Matrix& matrix) {
  std::vector<std::string> lines;
  std::string heading = fitted("OBJECT", kNameWidth);
  for (const auto& v : matrix.variables) {
    // Widths of the whole name: a piece of it, on its own, might read otherwise.
    heading += " " + std::string(9 - std::min<size_t>(9, data_text::width(v)), ' ') +
               std::string(data_text::first(v, 9));
  }
  lines.push_back(heading);
  for (size_t i = 0; i < matrix.objects.size(); ++i) {
    std::string row = fitted(matrix.objects[i], kNameWidth);
    for (float value : matrix.values[i]) row += " " + toolkit::masked_value(value);
    lines.push_back(row);
  }
  return lines;
}

int profile_level(float value, float lowest, float highest) {
  // Equal bounds would divide by zero below. The negated test also catches a NaN bound, for which
  // every comparison is false.
  if (!(highest > lowest)) return kTopLevel / 2;
  // Widened before subtracting, since the difference of two large floats can overflow a float.
  const double share =
      (static_cast<double>(value) - lowest) / (static_cast<double>(highest) - lowest);
  // Adding 0.5 before floor rounds to the nearest level: 1.5 between 1 and 3 is share 0.25, then
  // 2.5 + 0.5, level 3.
  return std::clamp(static_cast<int>(std::floor(share * kTopLevel + 0.5)), 0, kTopLevel);
}

std::vector<std::string> profile_lines(const Matrix& matrix) {
  const size_t columns = matrix.variables.size();
  std::vector<std::string> grid(kTopLevel + 1, std::string(columns * kColumnWidth, ' '));
  for (size_t j = 0; j < columns; ++j) {
    float lowest = 0, highest = 0;
    for (size_t i = 0; i < matrix.objects.size(); ++i) {
      const float v = matrix.values[i][j];
      if (i == 0 || v < lowest) lowest = v;
      if (i == 0 || v > highest) highest = v;
    }
    const size_t at = j * kColumnWidth + kColumnWidth / 2;
    for (size_t i = 0; i < matrix.objects.size(); ++i) {
      char& cell =
          grid[static_cast<size_t>(kTopLevel - profile_level(matrix.values[i][j], lowest, highest))]
              [at];
      cell = cell == ' ' ? letter(i) : '*';
    }
  }
  std::vector<std::string> lines;
  lines.push_back("PROFILES: each variable from its lowest value (0) to its highest (10)");
  lines.emplace_back();
  for (int level = kTopLevel; level >= 0; --level) {
    char axis[16];
    std::snprintf(axis, sizeof axis, "  %2d |", level);
    std::string line = axis + grid[static_cast<size_t>(kTopLevel - level)];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  std::string base = std::string(kAxisWidth - 1, ' ') + "+";
  std::string names(kAxisWidth, ' ');
  for (size_t j = 0; j < columns; ++j) {
    base += std::string(kColumnWidth / 2, '-') + "+" + std::string(kColumnWidth / 2 - 1, '-');
    // The name's first characters centred under its column: at most 7, so
    // that the start (4 less half of them) and the name fit the column.
    const std::string& variable = matrix.variables[j];
    const size_t shown = std::min<size_t>(data_text::width(variable), kColumnWidth - 1);
    const size_t start = kColumnWidth / 2 - shown / 2;
    names += std::string(start, ' ') + std::string(data_text::first(variable, shown)) +
             std::string(kColumnWidth - start - shown, ' ');
  }
  lines.push_back(base);
  while (!names.empty() && names.back() == ' ') names.pop_back();
  lines.push_back(names);
  lines.emplace_back();
  std::string legend;
  for (size_t i = 0; i < matrix.objects.size(); ++i) {
    std::string entry = std::string(1, letter(i)) + " " + matrix.objects[i];
    if (data_text::width(legend) + data_text::width(entry) + 3 > 78) {
      lines.push_back(legend);
      legend.clear();
    }
    legend += (legend.empty() ? "  " : "   ") + entry;
  }
  if (!legend.empty()) lines.push_back(legend);
  lines.push_back("  * two or more objects at the same place");
  return lines;
}

}  // namespace vizo
