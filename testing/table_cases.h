#pragma once
// Tables of cases: each case runs under a trace that prints its number and
// its input, so a failure says which row of the table failed.
//
//   testkit::for_each_case(cases, [](const Case& c) { return c.text; },
//                          [](const Case& c) { EXPECT_EQ(parse(c.text), c.value); });
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>

namespace testkit {

// `describe` gives the input of a case, as anything gtest can print.
template <class Cases, class Describe, class Check>
void for_each_case(const Cases& cases, Describe describe, Check check) {
  std::size_t number = 0;
  for (const auto& c : cases) {
    ++number;
    std::ostringstream trace;
    trace << "case " << number << ": " << ::testing::PrintToString(describe(c));
    SCOPED_TRACE(trace.str());
    check(c);
  }
}

}  // namespace testkit
