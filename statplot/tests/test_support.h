#pragma once
// Small helpers shared by the statplot tests.
#include <string>
#include <string_view>
#include <vector>

#include "testing/test_text.h"

namespace statplot_test {

using testkit::failure_code;
// Expectations write '·' for a blank so that leading and trailing blanks show.
inline std::string dots(std::string_view text) {
  return testkit::blanks(text);
}

inline std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace statplot_test
