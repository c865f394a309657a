// A text file's line index, made a block at a time, and its lines read back.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace platform {
namespace {

std::vector<std::string> lines_of(const LineStarts& index, std::string_view text) {
  std::vector<std::string> lines;
  for (long i = 0; i < index.count(); ++i)
    lines.emplace_back(text.substr(index.start(i), index.end(i) - index.start(i)));
  return lines;
}

std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : split_lines(text)) lines.emplace_back(line);
  return lines;
}

TEST(LineStarts, FindsTheLinesSplitLinesFindsInBlocksOfEverySize) {
  const std::vector<std::string> texts = {
      "",
      "a",
      "a\r\nb\nc\rd",
      "a\r\n",
      "\n\r\n",
      "\r\r\n\n\r",
      "one line of more than sixteen bytes\r\nand another of more than sixteen\r\n\r\nend",
      std::string(40, 'x') + "\r" + std::string(17, 'y') + "\n\n" + std::string(15, 'z') + "\r\n",
  };
  testkit::for_each_case(texts, [](const std::string& t) { return t; }, [](const std::string& t) {
    for (size_t block = 1; block <= std::max<size_t>(t.size(), 1); ++block) {
      LineStarts index;
      for (size_t from = 0; from < t.size(); from += block)
        EXPECT_TRUE(index.add(std::string_view(t).substr(from, block)));
      index.finish();
      EXPECT_EQ(lines_of(index, t), split(t)) << "blocks of " << block;
      EXPECT_EQ(index.size(), t.size());
    }
  });
}

TEST(LineStarts, EndsAtTheFirstEndOfFileMarkWhenAsked) {
  const std::string text = "alpha\r\nbeta" + std::string(30, ' ') + "\x1a" + "after\r\nmore\r\n";
  for (size_t block = 1; block <= text.size(); ++block) {
    LineStarts index(true);
    for (size_t from = 0; from < text.size(); from += block)
      if (!index.add(std::string_view(text).substr(from, block))) break;
    index.finish();
    EXPECT_EQ(index.size(), text.find('\x1a')) << "blocks of " << block;
    EXPECT_EQ(lines_of(index, text), split(text.substr(0, text.find('\x1a'))));
  }
  LineStarts kept;
  EXPECT_TRUE(kept.add(text));
  kept.finish();
  EXPECT_EQ(kept.count(), 3) << "without the mark's rule the mark is a character";
}

TEST(TextFile, ReadsEachLineBackAsReadTextFileHasIt) {
  const testkit::InTempDir here;
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + (i % 3 ? "\r\n" : "\n");
  text += std::string(300000, 'L') + "\r\nlast";  // a line longer than a block
  text += "\x1a" "not text\r\n";
  here.dir().write("REPORT.TXT", text);
  TextFile file("report.txt");  // found without regard to case
  const std::vector<std::string> expected = split(read_text_file("REPORT.TXT"));
  ASSERT_EQ(file.line_count(), static_cast<long>(expected.size()));
  for (long i : {0L, 1L, 4999L, 5000L, 5001L, 2L, 4998L, 5001L, 0L})
    EXPECT_EQ(file.line(i), expected[static_cast<size_t>(i)]) << "line " << i;
}

TEST(TextFile, AFileCutWhileOpenGivesShortLinesAndAMissingOneFails) {
  const testkit::InTempDir here;
  here.dir().write("R.TXT", "first\r\nsecond line\r\nthird\r\n");
  TextFile file("R.TXT");
  here.dir().write("R.TXT", "first\r\nsec");
  EXPECT_EQ(file.line(0), "first");
  EXPECT_EQ(file.line(1), "sec");
  EXPECT_EQ(file.line(2), "");
  try {
    TextFile missing("NONE.TXT");
    ADD_FAILURE() << "a missing file opened";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), kFileNotFound);
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(ForEachLine, GivesTheLinesOfTheTextReadWholeWhereverTheBlocksEnd) {
  constexpr size_t kBlock = size_t{1} << 17;  // the reader's block
  const auto at_block_end = [](const std::string& tail) {
    return std::string(kBlock - 1, 'a') + tail;
  };
  const std::vector<std::string> texts = {
      "",
      "one\r\ntwo\nthree\rfour",
      at_block_end("\r\nnext\r\n"),      // CR LF across the block end
      at_block_end("\rnext\r\n"),        // a lone CR at the block end
      at_block_end("b\r\nnext"),         // a line end at the next block's start
      at_block_end("bc" + std::string(kBlock, 'd') + "\r\n\r\nend\n"),  // a line over three blocks
      "before\r\n\x1a" "after\r\n",
      at_block_end("b\x1a" "after"),     // the mark in the second block
      "\r\n\r\n",
  };
  const testkit::InTempDir here;
  testkit::for_each_case(
      texts, [](const std::string& t) { return t.size() > 40 ? t.substr(kBlock - 2, 12) : t; },
      [&](const std::string& t) {
        here.dir().write("LINES.TXT", t);
        std::vector<std::string> lines;
        for_each_line("lines.txt", [&](std::string_view line) {
          lines.emplace_back(line);
          return true;
        });
        EXPECT_EQ(lines, split(read_text_file("LINES.TXT")));
      });
  here.dir().write("LINES.TXT", "a\r\nb\r\nc\r\n");
  std::vector<std::string> lines;
  for_each_line("LINES.TXT", [&](std::string_view line) {
    lines.emplace_back(line);
    return line != "b";
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"})) << "stops when told";
  EXPECT_THROW(for_each_line("NONE.TXT", [](std::string_view) { return true; }), Failure);
}

}  // namespace
}  // namespace platform
