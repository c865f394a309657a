// The help key's pure parts: which document, its lines, its pages.
#include "permap/help_key.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "map_paths_test_support.h"
#include "platform/headless.h"
#include "testing/temp_dir.h"

namespace {

using platform::keys;
using enum toolkit::HelpContext;

TEST(HelpKey, DocumentByHelpContextAndMapTitle) {
  struct Case {
    toolkit::HelpContext context;
    const char* title;
    const char* document;
  };
  const Case cases[] = {
      {kNone, "LABELED 2-D MAP", "2ddoc.asc"},
      {kNone, "LABELED 3-D MAP", "3ddoc.asc"},
      {kSelection, "LABELED 3-D MAP", "3ddoc.asc"},
      {kTwoDMap, "LABELED 2-D MAP", "2ddoc.asc"},
      {kThreeDMap, "LABELED 3-D MAP", "3ddoc.asc"},
      {kSelection, "EXPORT", "2ddoc.asc"},
      {kSelection, "labeled 3-d map", "2ddoc.asc"},
      {kSelection, "LABELED 3-D MAP ", "2ddoc.asc"},
      {kNone, "", "2ddoc.asc"},
      {kHiresScreens, "LABELED 2-D MAP", "hires.asc"},
      {kHiresScreens, "LABELED 3-D MAP", "hires.asc"},
      {kHiresPicture, "LABELED 3-D MAP", "hires.asc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(permap::help_document_name(c.context, c.title), c.document)
        << "context " << c.context << ", title [" << c.title << "]";
  }
}

TEST(HelpKey, LinesEndAtCarriageReturnsWithOrWithoutLineFeeds) {
  using Lines = std::vector<std::string>;
  // A line ends at CR, at LF, or at the pair CR LF taken as one. LF followed by CR is two ends, so
  // "next\n\r" gives "next" and an empty line. Text after the last end still counts as a line, but
  // an end that closes the text opens no further one.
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

// Numbers start at 1 and no two texts are alike, so a lost, repeated or swapped line shows in its
// content.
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
  // A page closes at 21 lines and another always follows it, even with nothing left: 42 lines give
  // 21, 21 and 0, and 50 give 21, 21 and 8. That makes n / 21 + 1 pages, rounded down, so no lines
  // still gives one empty page.
  const Case cases[] = {
      {0, {0}},      {1, {1}},          {20, {20}},        {21, {21, 0}},
      {22, {21, 1}}, {42, {21, 21, 0}}, {50, {21, 21, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines");
    const auto pages = permap::help_pages(numbered(c.lines));
    // Has to stop the test on a mismatch, because the loop below indexes page_sizes by page.
    ASSERT_EQ(pages.size(), c.page_sizes.size());
    // Carried across the pages without a reset. It ends one past the last line seen, so 50 lines
    // leave it at 51 and a dropped tail would leave it lower.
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

// The last page of a document that has no line left for it.
const testkit::Rows kEmptyLastPage = testkit::picture_rows(R"(























    *** END OF FILE. Press ANY key to RETURN. ***
)");

// show_help on the headless console in a folder holding the document.
class HelpPages : public map_test::InTempDir {
 protected:
  // Shows `document` as 2ddoc.asc in `context`, pressing a key on every
  // page; returns each distinct screen that waited on a page prompt.
  std::vector<std::vector<std::string>> show(const std::string& document,
                                             toolkit::HelpContext context = kTwoDMap,
                                             const std::string& name = "2ddoc.asc") {
    map_test::write_file(name, document);
    shell.set_help_context(context);
    std::vector<std::vector<std::string>> pages;
    h.console.on_present = [&](const platform::TextScreen& screen) {
      const auto rows = testkit::rows_of(screen, testkit::Glyphs::kAscii);
      if (rows[23].find("***") == std::string::npos) return;
      if (pages.empty() || pages.back() != rows) pages.push_back(rows);
    };
    for (int i = 0; i < 10; ++i) h.console.push(keys({"x"}));
    permap::show_help(shell, state);
    h.console.on_present = nullptr;
    return pages;
  }

  static std::string numbered_document(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
  }

  // Members are built in the order declared and the shell takes h.platform, so h has to stay above
  // it.
  platform::Headless h;
  toolkit::ProgramShell shell{h.platform, toolkit::Look::permap()};
  permap::RunState state;
};

TEST_F(HelpPages, TwentyLinesFitOnTheEndOfFilePage) {
  // One line short of closing the page, so the first page is also the last and carries the
  // end-of-file prompt at once.
  const auto pages = show(numbered_document(20));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(testkit::rows_are(pages[0], testkit::picture_rows(R"(
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20



    *** END OF FILE. Press ANY key to RETURN. ***
)")));
}

TEST_F(HelpPages, TwentyOneLinesLeaveTheEndOfFilePromptAlone) {
  // The 21st line closes the first page, which therefore asks to continue although no text
  // follows.
  const auto pages = show(numbered_document(21));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(testkit::rows_are(pages[0], testkit::picture_rows(R"(
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20
line 21


    *** Press ANY key to continue! ***
)")));
  EXPECT_TRUE(testkit::rows_are(pages[1], kEmptyLastPage));
}

TEST_F(HelpPages, AnEmptyDocumentShowsOnlyTheEndOfFilePrompt) {
  const auto pages = show("");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(testkit::rows_are(pages[0], kEmptyLastPage));
}

TEST_F(HelpPages, ALongLineWrapsButCountsAsOne) {
  const std::string long_line = std::string(80, 'a') + std::string(20, 'b');
  const auto pages = show(long_line + "\r\n" + numbered_document(21));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_TRUE(testkit::rows_are(pages[0], testkit::picture_rows(R"(
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbb
line 1
line 2
line 3
line 4
line 5
line 6
line 7
line 8
line 9
line 10
line 11
line 12
line 13
line 14
line 15
line 16
line 17
line 18
line 19
line 20

    *** Press ANY key to continue! ***
)"))) << "21 lines on 22 rows";
  EXPECT_TRUE(testkit::rows_are(pages[1], testkit::picture_rows(R"(
line 21






















    *** END OF FILE. Press ANY key to RETURN. ***
)")));
}

TEST_F(HelpPages, ColoursOfTheMapStagesAndNoneInTheHighResolutionStage) {
  struct Case {
    toolkit::HelpContext context;
    const char* document;
    toolkit::Colours text, prompt, after;
  };
  // In the high-resolution stage the pages keep the stage's plain colours.
  const toolkit::Look& look = shell.screen().look();
  const toolkit::Colours plain = look.hires.plain;
  const Case cases[] = {
      {kSelection, "2ddoc.asc", look.help_page.text, look.help_page.prompt, look.colours.normal},
      {kThreeDMap, "2ddoc.asc", look.help_page.text, look.help_page.prompt, look.colours.normal},
      {kHiresScreens, "hires.asc", plain, plain, plain},
      {kHiresPicture, "hires.asc", plain, plain, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "help context " << c.context);
    h.platform.graphics().set_mode(platform::DisplayMode::kEgaVga);
    shell.screen().color(plain);
    std::vector<uint8_t> text, prompt;
    h.console.on_present = [&](const platform::TextScreen& screen) {
      if (screen.row_text(23).find("***") == std::string::npos) return;
      text.push_back(screen.cell(0, 0).attr);
      prompt.push_back(screen.cell(23, 4).attr);
    };
    map_test::write_file(c.document, numbered_document(22));
    shell.set_help_context(c.context);
    h.console.push(keys({"x", "x"}));
    permap::show_help(shell, state);
    EXPECT_EQ(h.platform.graphics().mode(), platform::DisplayMode::kText) << "graphics left";
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), c.text.attribute()) << "document";
    EXPECT_EQ(prompt.front(), c.prompt.attribute()) << "continue prompt";
    EXPECT_EQ(prompt.back(), c.prompt.attribute()) << "end-of-file prompt";
    EXPECT_EQ(h.platform.screen().attribute(), c.after.attribute()) << "colours after";
    EXPECT_TRUE(h.platform.f1_armed());
  }
}

TEST_F(HelpPages, F1OnAPageTurnsItAsAnyKey) {
  map_test::write_file("2ddoc.asc", numbered_document(30));
  shell.set_help_context(kTwoDMap);
  h.platform.arm_f1(true);
  h.console.push(keys({"F1", "F1"}));
  permap::show_help(shell, state);
  EXPECT_TRUE(h.console.script_empty());
  EXPECT_TRUE(h.platform.f1_armed());
}

TEST_F(HelpPages, AMissingDocumentFailsWithFileNotFound) {
  // Nowhere: neither here nor in the package's folder.
  ::setenv("VARLEN_SHARE", std::filesystem::current_path().c_str(), 1);
  shell.set_help_context(kHiresPicture);
  map_test::write_file("2ddoc.asc", "not this one\r\n");
  h.platform.arm_f1(true);
  EXPECT_EQ(map_test::failure_code([&] { permap::show_help(shell, state); }), 53);
  EXPECT_TRUE(h.platform.f1_armed()) << "F1 still works at the prompt";
  ::unsetenv("VARLEN_SHARE");
}

TEST_F(HelpPages, ADocumentMissingHereComesFromThePackagesFolder) {
  testkit::TempDir share;
  share.write("hires.asc", "FROM THE PACKAGE\r\n");
  ::setenv("VARLEN_SHARE", share.path().c_str(), 1);
  EXPECT_EQ(permap::read_help_document("hires.asc"), "FROM THE PACKAGE\r\n");
  map_test::write_file("hires.asc", "FROM HERE\r\n");
  EXPECT_EQ(permap::read_help_document("hires.asc"), "FROM HERE\r\n");
  ::unsetenv("VARLEN_SHARE");
}

}  // namespace
