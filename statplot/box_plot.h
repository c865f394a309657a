#pragma once
// The box-and-whisker plot of the one-field report: three lines on a
// 60-position scale from the field's minimum to its maximum.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/where.h"
#include "statplot/histogram.h"

namespace statplot {

using platform::Where;

inline constexpr char kBoxPlotRefusal[] = "FIVE OR FEWER CATEGORIES... CAN'T DO BOX & WHISKER PLOT";

// The blank line, the title and the blank line written before the plot.
std::vector<std::string> box_plot_heading();

// All three quartiles exactly 1: the plot is refused without trying.
bool box_plot_refused_outright(const Quartiles& q);

struct BoxPositions {
  int16_t p1 = 0, p2 = 0, p3 = 0;
};

// P = 1 + INT((quartile - minimum) * 60 / range). A range of 0 divides by
// zero (11); a position beyond 16 bits overflows (6).
BoxPositions box_positions(const Quartiles& q, float minimum, float range,
                           Where where = Where::current());

// 60 positions with "|" at P1 and P3 + 1 and dashes between, cut at 60.
// P1 before position 1 or past 60 is an illegal function call (5).
std::string box_line(const BoxPositions& p, Where where = Where::current());

// "(", whisker, "|", the median "*", "|", whisker, ")". A repeat count below
// 0 (P3 = P2, or P3 >= 60) is an illegal function call (5).
std::string middle_line(const BoxPositions& p, Where where = Where::current());

}  // namespace statplot
