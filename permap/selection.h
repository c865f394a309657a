#pragma once
// Taking a pick list's marks into the choice slots.
#include <array>
#include <cstddef>
#include <cstdint>
#include <set>

namespace permap {

// Stores the first `limit` of the kept item numbers, in list order, in slots
// 1, 2, ...; returns how many were taken. Slots past that keep what they held.
template <size_t N>
int16_t take_marks(const std::set<int>& marks, int limit, std::array<int16_t, N>& slots) {
  int16_t taken = 0;
  for (const int item : marks) {
    if (taken >= limit) break;
    slots[static_cast<size_t>(++taken)] = static_cast<int16_t>(item);
  }
  return taken;
}

}  // namespace permap
