#include "toolkit/item_reader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "testing/test_text.h"

namespace {

using toolkit::ItemReader;
using Texts = std::vector<std::string>;
using Numbers = std::vector<float>;

using testkit::blanks;
using testkit::failure_code;

Texts text_items(ItemReader& r, std::size_t n) {
  Texts out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(r.text_item());
  return out;
}

Numbers number_items(ItemReader& r, std::size_t n) {
  Numbers out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(r.number_item());
  return out;
}

struct TextCase {
  std::string file;
  Texts items;
};

TEST(ItemReaderText, CutsItemsAtCommasLineEndsAndQuotes) {
  const TextCase cases[] = {
      // The hand-over file as MAIN writes it.
      {"X\r\nSURVEY\r\nLABELED 2-D MAP\r\nX\r\nLPT1:\r\n",
       {"X", "SURVEY", "LABELED 2-D MAP", "X", "LPT1:"}},
      // Quoted items keep their commas; the quotes are dropped.
      {"\"Smith, John\",Next\r\n", {"Smith, John", "Next"}},
      {"\"LABELED 2-D MAP\"\r\n\"results.txt\"\r\n", {"LABELED 2-D MAP", "results.txt"}},
      // An unquoted item ends at the first comma.
      {"Smith, John\r\n", {"Smith", "John"}},
      {"Weight, kg,Height\r\n", {"Weight", "kg", "Height"}},
      // Leading blanks go, blanks inside and at the end stay.
      {"···New·York··,·x··\r\n", {"New·York··", "x··"}},
      // Only blanks are skipped in front; a tab is text.
      {"\t·a,b\r\n", {"\t·a", "b"}},
      // After a quoted item, blanks and tabs up to the delimiter go.
      {"\"a\"·\t·,b\r\n", {"a", "b"}},
      {"\"a\"··\r\nb\r\n", {"a", "b"}},
      // Line ends inside quotes are part of the item.
      {"\"two\r\nlines\"\r\nc\r\n", {"two\r\nlines", "c"}},
      // A line end met at once is an empty item; so is an empty field.
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"a,,b\r\n", {"a", "", "b"}},
      {"\"\"\r\nb\r\n", {"", "b"}},
      // The last item needs no line end.
      {"a,b", {"a", "b"}},
      {"a\r\n\"b", {"a", "b"}},
      // Text after a closing quote starts the next item.
      {"\"a\"b,c\r\n", {"a", "b", "c"}},
      // Blanks only, up to the end, are an item.
      {"a\r\n···", {"a", ""}},
  };
  for (const auto& c : cases) {
    ItemReader r(blanks(c.file));
    Texts expected;
    for (const auto& item : c.items) expected.push_back(blanks(item));
    EXPECT_EQ(text_items(r, expected.size()), expected) << "file \"" << c.file << "\"";
    EXPECT_TRUE(r.at_end()) << "file \"" << c.file << "\"";
  }
}

TEST(ItemReaderText, EveryKindOfLineEndCountsOnce) {
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    const std::string file =
        std::string("one") + eol + "two" + eol + "\"three\"" + eol + eol + "five" + eol;
    ItemReader r(file);
    EXPECT_EQ(text_items(r, 5), (Texts{"one", "two", "three", "", "five"}))
        << "line end " << int(eol[0]);
    EXPECT_TRUE(r.at_end());
  }
  // LF CR is two line ends, the second giving an empty item.
  ItemReader r("a\n\rb");
  EXPECT_EQ(text_items(r, 3), (Texts{"a", "", "b"}));
}

TEST(ItemReaderText, HoldsAtMost255Characters) {
  const std::string x255(255, 'x');
  const std::string y45(45, 'y');
  const TextCase cases[] = {
      // The 256th character starts the next item.
      {(x255 + y45 + "\r\nz\r\n"), {x255, y45, "z"}},
      {("\"" + x255 + y45 + "\",z\r\n"), {x255, y45 + "\"", "z"}},
      // Exactly 255 and then a delimiter: nothing left over.
      {(x255 + ",z\r\n"), {x255, "z"}},
      {(x255 + "\r\nz\r\n"), {x255, "z"}},
      {("\"" + x255 + "\"\r\nz"), {x255, "z"}},
  };
  for (const auto& c : cases) {
    ItemReader r(c.file);
    EXPECT_EQ(text_items(r, c.items.size()), c.items) << "file \"" << c.file << "\"";
    EXPECT_TRUE(r.at_end());
  }
}

struct NumberCase {
  const char* file;
  Numbers values;
};

TEST(ItemReaderNumber, SeparatesByCommaBlankOrLineEndInAnyMix) {
  const NumberCase cases[] = {
      {"3·4", {3, 4}},
      {"3,4", {3, 4}},
      {"3\r\n4", {3, 4}},
      {"3\n4", {3, 4}},
      {"3\r4", {3, 4}},
      {"3,·4", {3, 4}},
      {"3·,4", {3, 4}},
      {"3···,···4\r\n", {3, 4}},
      {"3\t4", {3, 4}},
      {"··3····4··\r\n", {3, 4}},
      // Blank lines before a number are passed over.
      {"3\r\n\r\n\r\n4\r\n", {3, 4}},
      {"\r\n··\r\n3\r\n4", {3, 4}},
      // An empty field between commas reads 0.
      {"3,,4", {3, 0, 4}},
      {"3·,·,4", {3, 0, 4}},
      // The item is read as a number once it is cut out.
      {"12abc,1/2,-.5E1·1D2", {12, 1, -5, 100}},
      {"-,.,/", {0, 0, 0}},
  };
  for (const auto& c : cases) {
    ItemReader r(blanks(c.file));
    EXPECT_EQ(number_items(r, c.values.size()), c.values) << "file \"" << c.file << "\"";
  }
}

TEST(ItemReaderNumber, CountsFollowedByNamesReadTheSameWhateverTheSeparator) {
  // N and M, then the first object name.
  for (const char* file :
       {"3·4\r\nAlpha\r\n", "3,4\r\nAlpha\r\n", "3\r\n4\r\nAlpha\r\n", "3,·4\r\nAlpha\r\n",
        "3·4··\r\nAlpha\r\n", "3\n4\nAlpha\n", "3\r4\rAlpha\r",
        // The subset file's count line: the second count at column 15.
        "·3·············4·\r\nAlpha\r\n"}) {
    ItemReader r(blanks(file));
    const int16_t n = r.count_item();
    const int16_t m = r.count_item();
    EXPECT_EQ(n, 3) << "file \"" << file << "\"";
    EXPECT_EQ(m, 4) << "file \"" << file << "\"";
    EXPECT_EQ(r.text_item(), "Alpha") << "file \"" << file << "\"";
  }
}

TEST(ItemReaderNumber, ValuesMayBeBrokenIntoLinesAnyWay) {
  const Numbers expected = {1, 2.5f, -3, 4, 5E3f, 0.25f};
  for (const char* file : {"1·2.5·-3·4·5E3·.25\r\n", "1\r\n2.5\r\n-3\r\n4\r\n5E3\r\n.25\r\n",
                           "1·2.5·-3\r\n4·5E3·.25\r\n", "1,2.5,-3\n4,5E3,.25",
                           "1·2.5\r\n-3·4\r\n5E3·.25", "·1·\r\n·2.5·-3·\r\n\r\n4,5E3\r\n.25"}) {
    ItemReader r(blanks(file));
    EXPECT_EQ(number_items(r, expected.size()), expected) << "file \"" << file << "\"";
    EXPECT_TRUE(r.at_end()) << "file \"" << file << "\"";
  }
}

TEST(ItemReaderNumber, CountsBeyond16BitsAreOverflow) {
  struct CountCase {
    const char* file;
    int code;  // -1: read without failure
  };
  const CountCase cases[] = {
      {"32767", -1},
      {"-32768", -1},
      {"32767.4", -1},
      {"32768", platform::kOverflow},
      {"-32769", platform::kOverflow},
      {"32767.5", platform::kOverflow},
      {"1E5", platform::kOverflow},
      {"-1E10", platform::kOverflow},
      {"1E39", platform::kOverflow},
  };
  for (const auto& c : cases) {
    ItemReader r(c.file);
    EXPECT_EQ(failure_code([&] { r.count_item(); }), c.code) << "file \"" << c.file << "\"";
  }
  ItemReader r("2.5,-2.5,0.4,-0.5");
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) counts.push_back(r.count_item());
  EXPECT_EQ(counts, (std::vector<int>{3, -3, 0, -1}));
}

TEST(ItemReaderLine, TakesEverythingUpToTheLineEnd) {
  const TextCase cases[] = {
      {"Weight,·in·kg\r\nnext\r\n", {"Weight,·in·kg", "next"}},
      {"··leading·and·trailing··\r\n", {"··leading·and·trailing··"}},
      {"\"quoted\",·kept\r\n", {"\"quoted\",·kept"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\nx", {"", "", "x"}},
  };
  for (const auto& c : cases) {
    ItemReader r(blanks(c.file));
    Texts lines;
    for (std::size_t i = 0; i < c.items.size(); ++i) lines.push_back(r.whole_line());
    Texts expected;
    for (const auto& item : c.items) expected.push_back(blanks(item));
    EXPECT_EQ(lines, expected) << "file \"" << c.file << "\"";
    EXPECT_TRUE(r.at_end()) << "file \"" << c.file << "\"";
  }
  ItemReader r(std::string(255, 'h') + "rest\r\n");
  EXPECT_EQ(r.whole_line(), std::string(255, 'h'));
  EXPECT_EQ(r.whole_line(), "rest");
}

TEST(ItemReaderLine, HeadingFileMixesNumbersAndLines) {
  // Field count, record count, two ignored numbers, record length, then a
  // heading line and a width per field.
  ItemReader r(blanks("1\r\n3\r\n0\r\n0\r\n15\r\nName,·first\r\n10·\r\nAge\r\n5\r\n"));
  std::vector<int> header;
  for (int i = 0; i < 5; ++i) header.push_back(r.count_item());
  EXPECT_EQ(header, (std::vector<int>{1, 3, 0, 0, 15}));
  EXPECT_EQ(r.whole_line(), "Name, first");
  EXPECT_EQ(r.count_item(), 10);
  EXPECT_EQ(r.whole_line(), "Age");
  EXPECT_EQ(r.count_item(), 5);
  EXPECT_TRUE(r.at_end());
}

TEST(ItemReaderEnd, ReadingPastTheEndIsInputPastEnd) {
  struct EndCase {
    const char* file;
    int items_before_end;
  };
  // Files read with text items, then with number items.
  const EndCase text_cases[] = {
      {"", 0},
      {"a", 1},
      {"a\r\n", 1},
      {"a,b,", 2},
      {"a\r\nb\r\n", 2},
      {"a\r\n\x1a", 1},
      {"a\r\n\x1a"
       "b\r\n",
       1},
      {"\x1a", 0},
  };
  for (const auto& c : text_cases) {
    ItemReader r(c.file);
    for (int i = 0; i < c.items_before_end; ++i)
      EXPECT_EQ(failure_code([&] { r.text_item(); }), -1) << "file \"" << c.file << "\" item " << i;
    EXPECT_TRUE(r.at_end()) << "file \"" << c.file << "\"";
    EXPECT_EQ(failure_code([&] { r.text_item(); }), platform::kInputPastEnd)
        << "file \"" << c.file << "\"";
    EXPECT_EQ(failure_code([&] { r.whole_line(); }), platform::kInputPastEnd)
        << "file \"" << c.file << "\"";
  }
  const EndCase number_cases[] = {
      {"", 0},
      {"1", 1},
      {"1·2\r\n", 2},
      {"1\r\n\r\n", 1},
      {"1·\r\n··\r\n·", 1},
      {"1\x1a"
       "2",
       1},
  };
  for (const auto& c : number_cases) {
    ItemReader r(blanks(c.file));
    for (int i = 0; i < c.items_before_end; ++i)
      EXPECT_EQ(failure_code([&] { r.number_item(); }), -1)
          << "file \"" << c.file << "\" item " << i;
    EXPECT_EQ(failure_code([&] { r.number_item(); }), platform::kInputPastEnd)
        << "file \"" << c.file << "\"";
    EXPECT_EQ(failure_code([&] { r.count_item(); }), platform::kInputPastEnd)
        << "file \"" << c.file << "\"";
  }
}

TEST(ItemReaderEnd, FailuresNameTheCallersLine) {
  ItemReader r("");
  const auto here = std::source_location::current();
  for (auto read : {+[](ItemReader&x, std::source_location w) { x.text_item(w); },
                    +[](ItemReader&x, std::source_location w) { x.number_item(w); },
                    +[](ItemReader&x, std::source_location w) { x.count_item(w); },
                    +[](ItemReader&x, std::source_location w) { x.whole_line(w); }}) {
    try {
      read(r, here);
      ADD_FAILURE() << "no failure";
    } catch (const platform::Failure& f) {
      EXPECT_EQ(f.code(), platform::kInputPastEnd);
      EXPECT_EQ(f.where().line(), here.line());
    }
  }
  ItemReader big("99999");
  unsigned line = 0;
  try {
    line = std::source_location::current().line() + 1;
    big.count_item();
    ADD_FAILURE() << "no failure";
  } catch (const platform::Failure& f) {
    EXPECT_EQ(f.code(), platform::kOverflow);
    EXPECT_EQ(f.where().line(), line);
  }
}

TEST(ItemReaderEnd, TheEndOfFileMarkEndsTheInput) {
  ItemReader r(
      "a,b\x1a"
      "c,d\r\n");
  EXPECT_EQ(text_items(r, 2), (Texts{"a", "b"}));
  EXPECT_TRUE(r.at_end());
}

}  // namespace
