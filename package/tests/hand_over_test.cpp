#include "package/hand_over_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/hand_over.h"
#include "testing/table_cases.h"
#include "testing/test_text.h"

namespace {

using package::HandOver;
using testkit::failure_code;

std::vector<std::string> items(const HandOver& h) {
  return {h.program, h.data_set, h.subject, h.title, h.route};
}

TEST(HandOverRecord, TheWriterGivesFiveCrLfLinesAndQuotesAnItemWithAComma) {
  EXPECT_EQ(package::hand_over_text({"PERMAP", "CARS", "LABELED 2-D MAP", "", "REPORT.TXT"}),
            "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nREPORT.TXT\r\n");
  EXPECT_EQ(package::hand_over_text({"STATPLOT", "NILE, 1950", "NILE, 1950", "SCATTERPLOT", "LPT1:"}),
            "STATPLOT\r\n\"NILE, 1950\"\r\n\"NILE, 1950\"\r\nSCATTERPLOT\r\nLPT1:\r\n");
}

TEST(HandOverRecord, WhatTheWriterWritesTheReaderReadsBack) {
  const std::vector<HandOver> records = {
      {"PERMAP", "CARS", "LABELED 3-D MAP", "", "REPORT.TXT"},
      {"STATPLOT", "a, b", "a, b", "ONE-FIELD REPORT", "out, file.txt"},
      {"", "", "", "", ""},
      {"PERMAP", "TRAILING BLANKS  ", "EXPORT FOR VIZO", "", "LPT1:"},
      {"PERMAP", "  LEADING BLANKS", "LABELED 2-D MAP", "", " REPORT.TXT"},
  };
  testkit::for_each_case(records, [](const HandOver& h) { return items(h); },
                         [](const HandOver& h) {
                           EXPECT_EQ(items(package::read_hand_over(package::hand_over_text(h))),
                                     items(h));
                         });
}

TEST(HandOverRecord, TheReaderTakesTheItemsFreeFormAndStopsAfterTheFifth) {
  const HandOver h = package::read_hand_over("MAP,CARS\n\"LABELED 2-D MAP\"\rX\r\nR.TXT\r\nmore\r\n");
  EXPECT_EQ(items(h), (std::vector<std::string>{"MAP", "CARS", "LABELED 2-D MAP", "X", "R.TXT"}));
}

TEST(HandOverRecord, AFileEndingBeforeTheFifthItemIsInputPastEndAtTheCaller) {
  const auto here = std::source_location::current();
  try {
    package::read_hand_over("a\r\nb\r\nc\r\nd\r\n", here);
    ADD_FAILURE() << "no failure";
  } catch (const platform::Failure& f) {
    EXPECT_EQ(f.code(), 62);
    EXPECT_EQ(f.where().line(), here.line());
  }
  EXPECT_EQ(failure_code([] { package::read_hand_over(""); }), 62);
}

}  // namespace
