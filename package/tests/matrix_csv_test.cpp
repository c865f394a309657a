// The matrix CSV writer on its own: the package's, so that vizo and
// `varlen export-csv` write the same bytes without the menu.
#include "package/matrix_csv.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/table_cases.h"

namespace {

using package::MatrixFile;

TEST(MatrixCsv, WritesEachReadersMatrixWithItsNamesWhole) {
  struct Case {
    const char* what;
    std::string bytes;
    MatrixFile kind;
    std::string csv;
  };
  const Case cases[] = {
      {"a data matrix, names in quotes",
       "\"Cars, 1990\"\r\n2 1\r\n\"Golf, GTI\"\r\nPOLO\r\nPRICE\r\n"
       " 6.8 \r\n-.25 \r\n",
       MatrixFile::kDataMatrix, "OBJECT,PRICE\r\n\"Golf, GTI\",6.8\r\nPOLO,-0.25\r\n"},
      {"the export, names one a line",
       "Cars, 1990\r\n 2             1 \r\nGolf, GTI\r\nPOLO\r\n"
       "PRICE; EUR\r\n 11605818 \r\n 1E+10 \r\n",
       MatrixFile::kExport, "OBJECT,\"PRICE; EUR\"\r\n\"Golf, GTI\",11605818\r\nPOLO,1e+10\r\n"},
      {"a blank at a name's end, a quote in it", "T\r\n1 1\r\nA \"B\" \r\nV\tW\r\n 0 \r\n",
       MatrixFile::kExport, "OBJECT,\"V\tW\"\r\n\"A \"\"B\"\" \",0\r\n"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.what); },
      [](const Case& c) { EXPECT_EQ(package::csv_from_matrix(c.bytes, c.kind), c.csv); });
}

TEST(MatrixCsv, SaysWhyAMatrixCannotBeWritten) {
  struct Case {
    std::string bytes;
    std::string why;
  };
  const Case cases[] = {
      {"T\r\n2 1\r\nA\r\n", "the matrix file ends before all its names and values"},
      {"T\r\n51 1\r\n", "the matrix has more than 50 objects or 20 variables"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return c.why; },
      [](const Case& c) {
        try {
          package::csv_from_matrix(c.bytes, MatrixFile::kExport);
          ADD_FAILURE() << "written";
        } catch (const package::DataError& error) {
          EXPECT_EQ(std::string(error.what()), c.why);
        }
      });
}

}  // namespace
