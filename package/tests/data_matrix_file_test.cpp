#include "package/data_matrix_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/table_cases.h"
#include "testing/test_text.h"

namespace {

using testkit::failure_code;

TEST(DataMatrixFile, ReadsTitleNamesAndValuesFreeFormWithoutARunState) {
  const package::MatrixData m = package::read_data_matrix(
      "\"Cars, 1990\"\r\n2 3\r\n\"Golf, GTI\"\r\nPolo\r\nPRICE,SPEED\r\nWEIGHT\r\n"
      "1 2 3\r\n4,5,6\r\n\x1a ignored");
  EXPECT_EQ(m.title, "Cars, 1990");
  EXPECT_EQ(m.objects, (std::vector<std::string>{"Golf, GTI", "Polo"}));
  EXPECT_EQ(m.variables, (std::vector<std::string>{"PRICE", "SPEED", "WEIGHT"}));
  EXPECT_EQ(m.values, (std::vector<std::vector<float>>{{1, 2, 3}, {4, 5, 6}}));
}

TEST(DataMatrixFile, FailsLikePermapsReader) {
  struct Case {
    std::string bytes;
    int code;
  };
  std::string fifty_one = "T\r\n51 1\r\n";
  for (int i = 0; i < 51; ++i) fifty_one += "O\r\n";
  std::string twenty_one = "T\r\n1 21\r\nA\r\n";
  for (int j = 0; j < 21; ++j) twenty_one += "V\r\n";
  const std::vector<Case> cases = {
      {"", 62},                              // nothing at all
      {"T\r\n2 1\r\nA\r\n", 62},             // ends in the names
      {"T\r\n1 2\r\nA\r\nX\r\nY\r\n1\r\n", 62},  // ends in the values
      {"T\r\n-1 2\r\n", 9},                  // a negative count
      {fifty_one, 9},                        // the 51st object name
      {twenty_one, 9},                       // the 21st variable name
      {"T\r\n1 21\r\nA\r\n", 62},            // too many variables, but the file ends first
      {"T\r\n40000 1\r\n", 6},               // a count beyond 16 bits
  };
  testkit::for_each_case(cases, [](const Case& c) { return c.bytes; }, [](const Case& c) {
    EXPECT_EQ(failure_code([&] { package::read_data_matrix(c.bytes); }), c.code);
  });
}

}  // namespace
