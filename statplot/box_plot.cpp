/*
 * Turns a field's quartiles into columns counted from 1 and draws the box and its whiskers as
 * text. box_positions does the scaling, and its result feeds both box_line and middle_line, whose
 * bars must fall in the same columns. Values that cannot be drawn end in platform::fail with the
 * caller's location.
 */
#include "statplot/box_plot.h"

#include <algorithm>
#include <cmath>

#include "platform/failure.h"
#include "toolkit/checked_math.h"

namespace statplot {

using toolkit::single_divide;

namespace {

constexpr int kScale = 60;

// STRING$(count, c): a negative count is an illegal function call.
std::string repeated(int count, char c, Where where) {
  if (count < 0) platform::fail(platform::kIllegalFunctionCall, where);
  return std::string(static_cast<size_t>(count), c);
}

// With minimum 10 and scale 2, a quartile of 17.3 gives offset 14.6 and position 15. A quartile
// equal to the maximum gives 61, one past the scale.
int16_t position(float quartile, float minimum, float scale, Where where) {
  const float offset = toolkit::to_single((quartile - minimum) * scale, where);
  return toolkit::to_int16(1.0 + std::floor(offset), where);
}

}  // namespace

std::vector<std::string> box_plot_heading() {
  return {" ", std::string(29, ' ') + "BOX AND WHISKER PLOT", " "};
}

bool box_plot_refused_outright(const Quartiles& q) {
  return q.q1 == 1 && q.median == 1 && q.q3 == 1;
}

BoxPositions box_positions(const Quartiles& q, float minimum, float range, Where where) {
  const float scale = single_divide(static_cast<float>(kScale), range, where);
  return {position(q.q1, minimum, scale, where), position(q.median, minimum, scale, where),
          position(q.q3, minimum, scale, where)};
}

std::string box_line(const BoxPositions& p, Where where) {
  std::string line(kScale, ' ');
  std::string box(1, '|');
  box.append(repeated(p.p3 - p.p1, '-', where)).push_back('|');
  // Overwriting from a position outside the line is an illegal function call.
  if (p.p1 < 1 || p.p1 > kScale) platform::fail(platform::kIllegalFunctionCall, where);
  const size_t start = static_cast<size_t>(p.p1 - 1);
  // With P3 at 60 the closing bar would be column 61, so it is dropped.
  const size_t kept = std::min(box.size(), line.size() - start);
  line.replace(start, kept, box, 0, kept);
  return line;
}

std::string middle_line(const BoxPositions& p, Where where) {
  std::string line(1, '(');
  // For positions 15, 20 and 30 the bars land in columns 15 and 31, as in box_line, and the star
  // in 21. With P1 below 3 the left whisker and its bar are both left out.
  if (p.p1 - 2 >= 1) line.append(repeated(p.p1 - 2, '-', where)).push_back('|');
  if (p.p2 - p.p1 >= 1) line.append(repeated(p.p2 - p.p1, ' ', where));
  line.push_back('*');
  line.append(repeated(p.p3 - p.p2 - 1, ' ', where)).push_back('|');
  line.append(repeated(kScale - p.p3 - 1, '-', where)).push_back(')');
  return line;
}

}  // namespace statplot
