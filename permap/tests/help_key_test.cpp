// The help key's pure parts: which document, its lines, its pages.
#include "permap/help_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HelpKey, DocumentByHelpContextAndMapTitle) {
  struct Case {
    int16_t context;
    const char* title;
    const char* document;
  };
  const Case cases[] = {
      {0, "LABELED 2-D MAP", "2ddoc.asc"},
      {0, "LABELED 3-D MAP", "3ddoc.asc"},
      {1, "LABELED 3-D MAP", "3ddoc.asc"},
      {2, "LABELED 2-D MAP", "2ddoc.asc"},
      {3, "LABELED 3-D MAP", "3ddoc.asc"},
      {1, "EXPORT", "2ddoc.asc"},
      {1, "labeled 3-d map", "2ddoc.asc"},
      {1, "LABELED 3-D MAP ", "2ddoc.asc"},
      {0, "", "2ddoc.asc"},
      {4, "LABELED 2-D MAP", "hires.asc"},
      {4, "LABELED 3-D MAP", "hires.asc"},
      {5, "LABELED 3-D MAP", "hires.asc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(permap::help_document_name(c.context, c.title), c.document)
        << "context " << c.context << ", title [" << c.title << "]";
  }
}

TEST(HelpKey, LinesEndAtCarriageReturnsWithOrWithoutLineFeeds) {
  using Lines = std::vector<std::string>;
  const std::pair<std::string, Lines> cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\r\n\r\n\r\nfour\r\n", {"one", "", "", "four"}},
      {"a, \"quoted\", b\r\n", {"a, \"quoted\", b"}},
      {"cr then lf\r\rnext\n\r", {"cr then lf", "", "next", ""}},
  };
  for (const auto& [text, lines] : cases) {
    EXPECT_EQ(permap::document_lines(text), lines) << "[" << text << "]";
  }
}

std::vector<std::string> numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(HelpKey, TwentyOneLinesAPage) {
  struct Case {
    int lines;
    std::vector<size_t> page_sizes;
  };
  const Case cases[] = {
      {0, {0}},      {1, {1}},          {20, {20}},        {21, {21, 0}},
      {22, {21, 1}}, {42, {21, 21, 0}}, {50, {21, 21, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines");
    const auto pages = permap::help_pages(numbered(c.lines));
    ASSERT_EQ(pages.size(), c.page_sizes.size());
    int next = 1;
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(pages[p].lines.size(), c.page_sizes[p]) << "page " << p + 1;
      EXPECT_EQ(pages[p].last, p + 1 == pages.size()) << "page " << p + 1;
      for (const std::string& line : pages[p].lines)
        EXPECT_EQ(line, "line " + std::to_string(next++));
    }
    EXPECT_EQ(next, c.lines + 1) << "every line on exactly one page, in order";
  }
}

}  // namespace
