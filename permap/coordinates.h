#pragma once
// Map coordinates from the working matrix: the unit-length vectors of the
// two-dimensional map, and the 1-to-9 scores, map columns and drawing order
// of the three-dimensional map. Single precision as the map program keeps
// it: every stored result, every accumulator after every addition.
// Computation failures (a zero length or deviation, a negative variance,
// too few objects) are raised as platform::Failure at the failing step.
#include <vector>

#include "permap/run_state.h"

namespace permap {

// Variable positions of the two-dimensional working layout.
constexpr int kYValue = 1, kXValue = 2, kNormY = 3, kNormX = 4;

// Reads positions 1 and 2 of objects 1..n and writes positions 3 and 4:
// each column centred on its mean and divided by its length.
void build_two_d_coordinates(DataMatrix& working, int object_count);

// Reads positions 1..3 of objects 1..n (X, depth Y, height Z) and returns
// the object table, 1-based (entry 0 unused), sorted into drawing order.
std::vector<MapObject> compute_three_d_coordinates(const DataMatrix& working, int object_count);

// Entries 1..n into descending row keys by the map program's selection
// sort: strict comparison and a swap on every pass, even of an entry with
// itself, so that the order of equal keys is the one the map has always had.
void sort_into_drawing_order(std::vector<MapObject>& table);

}  // namespace permap
