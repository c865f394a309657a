#include "permap/map_plot.h"

#include <algorithm>
#include <cmath>

#include "permap/coordinates.h"
#include "platform/data_text.h"

namespace permap {

void overlay(std::string& line, int column, std::string_view label, int count) {
  const std::string_view text = platform::data_text::without_leading_marks(label);
  const std::vector<size_t> at = platform::data_text::boundaries(line);
  const int size = static_cast<int>(at.size()) - 1;
  if (column < 1 || column > size) return;
  const int n =
      std::min({count, static_cast<int>(platform::data_text::width(text)), size - column + 1});
  if (n <= 0) return;
  const size_t from = at[static_cast<size_t>(column - 1)];
  line.replace(from, at[static_cast<size_t>(column - 1 + n)] - from,
               platform::data_text::first(text, static_cast<size_t>(n)));
}

namespace {

constexpr int kLabelCount = 6;
// The rightmost label column is 74, and six characters from there end exactly at column 79.
constexpr int kTwoDLineWidth = 79;
constexpr int kVerticalAxisColumn = 37;

int at_least_one(int v) {
  return v == 0 ? 1 : v;
}

float clamped(float v) {
  if (std::fabs(v) > 1) return v > 0 ? 1.0f : -1.0f;
  return v;
}

}  // namespace

// Rows count downward while Y grows upward, hence the subtraction. With 20 rows, Y = 1 gives 0 and
// becomes row 1, Y = 0 gives row 10 and Y = -1 gives row 20.
int two_d_map_row(float norm_y, int rows) {
  return at_least_one(rows - static_cast<int>(std::floor(rows * (1.0 + norm_y) / 2)));
}

// X = -1 gives 0 and becomes column 1, X = 0 gives 37, the column of the vertical axis, and X = 1
// gives 74.
int two_d_map_column(float norm_x) {
  return at_least_one(static_cast<int>(std::floor(74 * (1.0 + norm_x) / 2)));
}

std::vector<std::string> two_d_map_lines(DataMatrix& working, int object_count, int rows) {
  // Clamping comes before any row or column is computed, since the formulas stay on the map only
  // for values from -1 to 1.
  for (int j = 1; j <= object_count; ++j) {
    working.at(j, kNormY) = clamped(working.at(j, kNormY));
    working.at(j, kNormX) = clamped(working.at(j, kNormX));
  }
  std::vector<std::string> lines;
  lines.push_back(std::string(35, ' ') + "+1");
  // The same row two_d_map_row gives for Y = 0 when the row count is even: 10 of 20, 29 of 58.
  const int axis_row = rows / 2;
  for (int r = 1; r <= rows; ++r) {
    std::string line(kTwoDLineWidth, ' ');
    overlay(line, kVerticalAxisColumn, ".", 1);
    if (r == axis_row) line = "-1" + std::string(72, '.') + "+1";
    // Where labels overlap, the object with the higher number covers the earlier one.
    for (int j = 1; j <= object_count; ++j) {
      if (two_d_map_row(working.at(j, kNormY), rows) != r) continue;
      overlay(line, two_d_map_column(working.at(j, kNormX)), working.object_names[j], kLabelCount);
    }
    lines.push_back(std::move(line));
  }
  lines.push_back(std::string(35, ' ') + "-1");
  return lines;
}

namespace {

constexpr int kThreeDLineWidth = 76;
// Nine pieces of four characters, one per map row, so a unit of height takes two rows: 9 stands on
// row 13, 8 on row 15.
constexpr std::string_view kUpperScale = "   : 9 +   : 8 +   : 7 +   : 6 +   :";
constexpr std::string_view kLowerScale = "   : 4 +   : 3 +   : 2 +   : 1 +   :";
constexpr std::string_view kDepthLabels = ": 9: 8: 7: 6: 5: 4: 3: 2: 1";

// The 4-character piece of a scale text for its k-th row (1-based).
std::string_view scale_piece(std::string_view scale, int k) {
  return scale.substr(4 * (k - 1), 4);
}

void overlay_frame(std::string& line, int r, const ThreeDAxisNames& names) {
  if (r == 6) overlay(line, 1, names.z, kLabelCount);
  if (r == 11) overlay(line, 1, "10 +", 4);
  if (r >= 12 && r <= 20) overlay(line, 1, scale_piece(kUpperScale, r - 11), 4);
  if (r == 21) {
    overlay(line, 1, " 5 +", 4);
    overlay(line, 24, ":" + std::string(39, '-') + ": 10", 44);
  }
  if (r >= 22 && r <= 30) {
    overlay(line, 1, scale_piece(kLowerScale, r - 21), 4);
    // The floor slants two columns per unit of depth. Row 22 is depth 9, with its marks at columns
    // 22 and 62; row 30 is depth 1, with marks at 6 and 46.
    const int depth = 31 - r;
    overlay(line, 2 * depth + 44, kDepthLabels.substr(3 * (9 - depth), 3), 3);
    overlay(line, 2 * depth + 4, ":", 1);
  }
  if (r == 26) overlay(line, 69, names.y, kLabelCount);
}

int label_row(const MapObject& entry) {
  return 32 - entry.row_key;
}
// One row past the end of the drop line. With y = 10 this is 22, so the line stops on row 21, the
// back edge; with y = 1 it stops on row 30.
int floor_row_below(const MapObject& entry) {
  return 32 - entry.y;
}

// The character at a 1-based column, a blank off the line.
std::string_view character_at(std::string_view line, int column) {
  const std::vector<size_t> at = platform::data_text::boundaries(line);
  if (column < 1 || column >= static_cast<int>(at.size())) return " ";
  const size_t from = at[static_cast<size_t>(column - 1)];
  return line.substr(from, at[static_cast<size_t>(column)] - from);
}

// A drop line passes over blanks, the dashes of the back edge and whatever
// belongs only to objects farther back; a label on this row of an object at
// the same depth or nearer hides it, wherever that label stands.
void overlay_drop_lines(std::string& line, int r, const std::vector<MapObject>& table) {
  const int n = static_cast<int>(table.size()) - 1;
  for (int j = 1; j <= n; ++j) {
    const MapObject& dropping = table[j];
    const int bottom = floor_row_below(dropping);
    if (!(label_row(dropping) < r && r < bottom)) continue;
    const int column = dropping.column;
    const std::string_view ch = character_at(line, column);
    bool hidden = false;
    if (ch != " " && ch != "-") {
      for (int k = 1; k <= n; ++k)
        if (label_row(table[k]) == r && floor_row_below(table[k]) >= bottom) hidden = true;
    }
    if (!hidden) overlay(line, column, ":", 1);
  }
}

}  // namespace

std::vector<std::string> three_d_map_lines(std::string_view data_title,
                                           const ThreeDAxisNames& names,
                                           const std::vector<MapObject>& table) {
  std::vector<std::string> lines;
  lines.push_back("TITLE IS: " + std::string(data_title));
  const int n = static_cast<int>(table.size()) - 1;
  for (int r = 1; r <= 30; ++r) {
    std::string line(kThreeDLineWidth, ' ');
    overlay_frame(line, r, names);
    for (int j = 1; j <= n; ++j)
      if (label_row(table[j]) == r) overlay(line, table[j].column, table[j].label, kLabelCount);
    // Drop lines come after the row's labels because they inspect the characters already in the
    // line to decide what hides them.
    overlay_drop_lines(line, r, table);
    lines.push_back(std::move(line));
  }

  // Tick marks fall every four columns from 8 on, and the scale below puts 1 under column 8 and
  // starts 10 under the closing colon at column 44.
  std::string front_edge = "   :---";
  for (int i = 0; i < 9; ++i) front_edge += "+---";
  lines.push_back(front_edge + ":");
  lines.push_back(" ");
  std::string scale = std::string(6, ' ') + " 1";
  for (int k = 2; k <= 10; ++k) scale += "   " + std::to_string(k);
  lines.push_back(scale + " ");
  lines.push_back(" ");
  lines.push_back(std::string(19, ' ') + names.x);
  return lines;
}

}  // namespace permap
