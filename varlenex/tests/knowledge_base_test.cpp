// The line grammar of VARLEN.DBA, the load, and the lookups.
#include "varlenex/knowledge_base.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/headless.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"
#include "varlenex/consultation.h"
#include "testing/test_text.h"
#include "varlenex/windows.h"

namespace varlenex {
namespace {

using testkit::rows_are;
constexpr auto kAscii = testkit::Glyphs::kAscii;

using testkit::crlf;

// An empty expected makes the test demand two things: no fact and a non-empty error text.
struct GrammarCase {
  std::string line;
  std::optional<Fact> expected;  // nothing: the line cannot be read
};

// Prints only the input line, so a failed check names the case by the text that was parsed.
std::ostream& operator<<(std::ostream& out, const GrammarCase& c) {
  return out << c.line;
}

const std::string kRoot = "Varlen-Stat (c)";

// Runs each line through parse_fact alone, without a knowledge base, so a failure here points at
// the grammar and not at the load or the lookups.
TEST(VarlenexKnowledgeBaseGrammar, ReadsGoodLinesAndRejectsBadOnes) {
  // The fixed part, cond(1," with its 8 characters and ") with its 2, takes 10, so 117 x's make a
  // line of 127, the longest that is read. One more x gives 128, which is rejected.
  const std::string line127 = "cond(1,\"" + std::string(127 - 10, 'x') + "\")";
  const std::string line128 = "cond(1,\"" + std::string(128 - 10, 'x') + "\")";
  // Guards the arithmetic above: with a wrong fixed length the two boundary cases would no longer
  // sit on either side of the limit.
  ASSERT_EQ(line127.size(), 127u);
  const std::vector<GrammarCase> cases = {
      // Every kind, as the templates write them.
      {R"~(rule(1,"Varlen-Stat (c)","COMPARE GROUPS",[12,11,10]))~",
       Rule{1, kRoot, "COMPARE GROUPS", {12, 11, 10}}},
      {R"~(rule(2,"A","B",[]))~", Rule{2, "A", "B", {}}},
      {R"~(cond(13,"not the data are paired"))~", Condition{13, "not the data are paired"}},
      {"yes(5)", YesAnswer{5}},
      {"no(6)", NoAnswer{6}},
      {R"~(data_file("SALES.DAT"))~", DataFile{"SALES.DAT"}},
      {R"~(fact(3,"A","B"))~", CategoryFact{3, "A", "B"}},
      {R"~(topic("Statistics"))~", Topic{"Statistics"}},
      // Blanks in front of numbers, also inside the list.
      {R"~(rule( 3,"A","B",[ 4,  -5]))~", Rule{3, "A", "B", {4, -5}}},
      {"yes(   7)", YesAnswer{7}},
      // Number range and form.
      {"no(-32767)", NoAnswer{-32767}},
      {"yes(32767)", YesAnswer{32767}},
      {"yes(007)", YesAnswer{7}},
      {"yes(-0)", YesAnswer{0}},
      {"yes(32768)", std::nullopt},
      {"no(-32768)", std::nullopt},
      {"yes(99999999999999999999)", std::nullopt},
      {"yes(-)", std::nullopt},
      {"yes(+1)", std::nullopt},
      {"yes(- 1)", std::nullopt},
      {"yes(1.5)", std::nullopt},
      {"yes(x)", std::nullopt},
      {"yes()", std::nullopt},
      // Escapes, and a backslash before anything else standing for itself.
      {R"~(cond(1,"say \"hi\""))~", Condition{1, "say \"hi\""}},
      {R"~(cond(1,"two\nlines"))~", Condition{1, "two\nlines"}},
      {R"~(cond(1,"back\\slash"))~", Condition{1, "back\\slash"}},
      {R"~(cond(1,"keep \t as is"))~", Condition{1, "keep \\t as is"}},
      {R"~(cond(1,""))~", Condition{1, ""}},
      {R"~(cond(1,"a, b (c) [d]"))~", Condition{1, "a, b (c) [d]"}},
      // Whatever follows the closing parenthesis is ignored.
      {R"~(cond(1,"x") this is a comment)~", Condition{1, "x"}},
      {R"~(rule(1,"A","B",[1])garbage))~", Rule{1, "A", "B", {1}}},
      // Line length.
      {line127, Condition{1, std::string(117, 'x')}},
      {line128, std::nullopt},
      // Blank lines, leading blanks, kind names.
      {"", std::nullopt},
      {" ", std::nullopt},
      {R"~( cond(1,"x"))~", std::nullopt},
      {R"~(Cond(1,"x"))~", std::nullopt},
      {R"~(conds(1,"x"))~", std::nullopt},
      {R"~(cond (1,"x"))~", std::nullopt},
      {"yes", std::nullopt},
      {"yes 1", std::nullopt},
      // Blanks anywhere but in front of a number.
      {R"~(rule(1, "A","B",[]))~", std::nullopt},
      {R"~(rule(1,"A","B", [1]))~", std::nullopt},
      {R"~(rule(1,"A","B",[1 ]))~", std::nullopt},
      {R"~(rule(1,"A","B",[1 ,2]))~", std::nullopt},
      {R"~(rule(1,"A","B",[ ]))~", std::nullopt},
      {"yes(1 )", std::nullopt},
      {R"~(cond(1 ,"x"))~", std::nullopt},
      {R"~(cond(1,"x" ))~", std::nullopt},
      // Wrong number or type of fields.
      {"cond(1)", std::nullopt},
      {R"~(cond(1,"a","b"))~", std::nullopt},
      {"yes(1,2)", std::nullopt},
      {R"~(cond("a",1))~", std::nullopt},
      {R"~(rule(1,"A","B",5))~", std::nullopt},
      {R"~(rule(1,A,"B",[]))~", std::nullopt},
      {R"~(rule(1,"A","B"))~", std::nullopt},
      {R"~(data_file(SALES))~", std::nullopt},
      // Malformed texts and lists.
      {R"~(cond(1,"no closing quote))~", std::nullopt},
      {R"~(cond(1,"escaped closing quote\"))~", std::nullopt},
      {R"~(cond(1,"x")~", std::nullopt},
      {R"~(rule(1,"A","B",[1,]))~", std::nullopt},
      {R"~(rule(1,"A","B",[,1]))~", std::nullopt},
      {R"~(rule(1,"A","B",[1))~", std::nullopt},
      {R"~(rule(1,"A","B",[1;2]))~", std::nullopt},
  };
  for (const auto& c : cases) {
    const ParsedLine parsed = parse_fact(c.line);
    if (c.expected) {
      // This has to be an ASSERT, because the next line dereferences the fact, which is undefined
      // when the optional is empty.
      ASSERT_TRUE(parsed.fact.has_value()) << c << " -> " << parsed.error;
      EXPECT_EQ(*parsed.fact, *c.expected) << c;
    } else {
      // The streamed message is evaluated only when the check fails, that is, when a fact exists,
      // so dereferencing it here is valid.
      EXPECT_FALSE(parsed.fact.has_value()) << c << " was read as " << *parsed.fact;
      // A rejected line must also say why, since callers report this text.
      EXPECT_FALSE(parsed.error.empty()) << c;
    }
  }
}

// Leading blanks, tabs and line feeds are skipped, then a lower-case "not" must be followed by a
// separator, of which exactly one character is dropped. So "not  two blanks" keeps its second
// blank. An underscore does not separate, which leaves "not_paired data" a plain text.
TEST(VarlenexKnowledgeBaseGrammar, FindsNegations) {
  const struct {
    std::string text;
    std::optional<std::string> rest;
  } cases[] = {
      {"not the data are paired", "the data are paired"},
      {"  not x", "x"},
      {"\t\nnot x", "x"},
      {"not,x", "x"},
      {"not  two blanks", " two blanks"},
      {"not ", ""},
      {"not", std::nullopt},
      {"nothing is missing", std::nullopt},
      {"not_paired data", std::nullopt},
      {"Not x", std::nullopt},
      {"x not y", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto rest = negated_text(c.text);
    // Absent and empty results must stay distinct: "not " is a negation with an empty rest, while
    // "not" alone is no negation. Comparing optionals keeps the two apart.
    EXPECT_EQ(rest ? std::optional<std::string>(*rest) : std::nullopt, c.rest)
        << "[" << c.text << "]";
  }
}

TEST(VarlenexKnowledgeBaseLoad, StopsAtTheFirstBadLineKeepingTheFactsBefore) {
  KnowledgeBase kb;
  const LoadOutcome outcome =
      add_facts(crlf({"yes(1)", R"~(cond(2,"x"))~", "bad line", "yes(3)"}), kb);
  EXPECT_FALSE(outcome.complete);
  EXPECT_EQ(outcome.bad_line, 3);
  // Only the answer 1 may be here; a 3 would mean that reading went on past the bad line.
  EXPECT_EQ(kb.yes_answers(), std::vector<YesAnswer>{{1}});
  EXPECT_EQ(kb.conditions(), (std::vector<Condition>{{2, "x"}}));
}

// An empty line counts as a bad line, even as the last one. With "yes(1)", "no(2)" and an empty
// line, both facts are kept but the load is incomplete. A text without any fact is incomplete too.
TEST(VarlenexKnowledgeBaseLoad, CompletesOnlyWhenTheEndIsReachedAfterAFact) {
  const struct {
    std::string text;
    bool complete;
    size_t facts;
  } cases[] = {
      {crlf({"yes(1)", "no(2)"}), true, 2},
      {"yes(1)\r\nno(2)", true, 2},               // last line without its line end
      {"yes(1)\nno(2)\n", true, 2},               // line feeds alone
      {crlf({"yes(1)", "no(2)", ""}), false, 2},  // a trailing empty line
      {crlf({"yes(1)", "", "no(2)"}), false, 1},  // an empty line inside
      {"", false, 0},
      {"\r\n", false, 0},
  };
  for (const auto& c : cases) {
    // A new knowledge base for each case, because add_facts adds to what is there and the counts
    // would otherwise pile up.
    KnowledgeBase kb;
    EXPECT_EQ(add_facts(c.text, kb).complete, c.complete) << c.text;
    // The case texts hold only yes and no lines, so these two sizes together count every fact that
    // was read.
    EXPECT_EQ(kb.yes_answers().size() + kb.no_answers().size(), c.facts) << c.text;
  }
}

// The data repeats numbers, categories and texts on purpose: two rules numbered 1, two conditions
// numbered 5 and two with the text "same". That shows which lookups return the first match and
// which return them all.
TEST(VarlenexKnowledgeBaseLookups, FollowFileOrder) {
  KnowledgeBase kb;
  ASSERT_TRUE(add_facts(crlf({
                            R"~(rule(1,"A","B",[1]))~",
                            R"~(rule(2,"C","D",[]))~",
                            R"~(rule(3,"A","E",[2]))~",
                            R"~(rule(1,"X","Y",[]))~",
                            R"~(cond(5,"first"))~",
                            R"~(cond(6,"same"))~",
                            R"~(cond(5,"second"))~",
                            R"~(cond(7,"same"))~",
                            "yes(8)",
                            "no(9)",
                        }),
                        kb)
                  .complete);
  // Rules 1 and 3 belong to A with a rule of C between them; both must come back, in the order of
  // the file.
  const auto rules_of_a = kb.rules_of("A");
  ASSERT_EQ(rules_of_a.size(), 2u);
  EXPECT_EQ(rules_of_a[0].number, 1);
  EXPECT_EQ(rules_of_a[1].number, 3);
  EXPECT_TRUE(kb.rules_of("a").empty()) << "categories are compared with case";
  // Two rules carry the number 1, in categories A and X; the one that stands first in the file
  // wins.
  EXPECT_EQ(kb.first_rule(1)->category, "A");
  EXPECT_FALSE(kb.first_rule(4).has_value());
  EXPECT_EQ(kb.condition_texts(5), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(kb.conditions_with_text("same"), (std::vector<int16_t>{6, 7}));
  EXPECT_TRUE(kb.has_yes(8));
  EXPECT_FALSE(kb.has_yes(9));
  EXPECT_TRUE(kb.has_no(9));
  // An answer can also be added after the load, as happens during a consultation, and is found the
  // same way.
  kb.add_no(10);
  EXPECT_TRUE(kb.has_no(10));
  // Clearing drops the yes and no answers, whether loaded or added, but leaves the rules alone:
  // all 4 are still there.
  kb.clear_answers();
  EXPECT_FALSE(kb.has_yes(8));
  EXPECT_FALSE(kb.has_no(9));
  EXPECT_EQ(kb.rules().size(), 4u);
}

class VarlenexLoadFile : public ::testing::Test {
 protected:
  testkit::InTempDir directory;
  platform::Headless machine;
  Windows windows{machine.platform};
  KnowledgeBase kb;

  // Gives the load an open window to write into, so that its confirmation lands at known screen
  // positions.
  void SetUp() override { windows.make_window(1, 0x31, 0, "", 0, 0, 24, 80); }
};

TEST_F(VarlenexLoadFile, WritesTheConfirmationOnSuccess) {
  directory.dir().write("VARLEN.DBA",
                        crlf({R"~(rule(1,"Varlen-Stat (c)","A",[2]))~", R"~(cond(2,"x"))~"}));
  EXPECT_TRUE(load_knowledge_base(kb, windows));
  EXPECT_TRUE(testkit::screen_is(machine, R"(

 Knowledge Base [VARLEN.DBA] is now in memory.
)",
                                 kAscii));
  EXPECT_EQ(windows.cursor_row(), 3);
  EXPECT_EQ(windows.cursor_column(), 0);
  EXPECT_EQ(kb.rules().size(), 1u);
}

// A load replaces what is in memory instead of adding to it; otherwise the second load would leave
// two copies of each fact.
TEST_F(VarlenexLoadFile, LoadingTwiceKeepsOneCopyOfEachFact) {
  directory.dir().write("VARLEN.DBA", crlf({R"~(cond(2,"x"))~", "yes(2)"}));
  ASSERT_TRUE(load_knowledge_base(kb, windows));
  ASSERT_TRUE(load_knowledge_base(kb, windows));
  EXPECT_EQ(kb.conditions().size(), 1u);
  EXPECT_EQ(kb.yes_answers().size(), 1u);
}

TEST_F(VarlenexLoadFile, FailsSilentlyAndEmptiesTheKnowledgeBase) {
  const struct {
    const char* what;
    std::optional<std::string> file;  // nothing: no VARLEN.DBA at all
    size_t conditions_left;
  } cases[] = {
      {"missing file", std::nullopt, 0},
      {"empty file", "", 0},
      {"end-of-file mark first",
       "\x1a"
       "cond(1,\"x\")\r\n",
       0},
      {"trailing empty line", crlf({R"~(cond(1,"x"))~", ""}), 1},
      {"bad second line", crlf({R"~(cond(1,"x"))~", "rule(", R"~(cond(3,"z"))~"}), 1},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("VARLEN.DBA");
    if (c.file) directory.dir().write("VARLEN.DBA", *c.file);
    kb.add_yes(99);
    windows.clear_window();
    EXPECT_FALSE(load_knowledge_base(kb, windows)) << c.what;
    EXPECT_TRUE(rows_are(machine, {}, kAscii)) << c.what;
    EXPECT_EQ(kb.conditions().size(), c.conditions_left) << c.what;
    EXPECT_FALSE(kb.has_yes(99)) << c.what;
  }
}

// The line after the mark would fail to parse, so a load that succeeds proves that reading ended
// at the mark. The file is written in lower case while the load looks for VARLEN.DBA.
TEST_F(VarlenexLoadFile, StopsAtTheEndOfFileMarkAndFindsTheNameWithoutCase) {
  directory.dir().write("varlen.dba",
                        "cond(1,\"x\")\r\n\x1a"
                        "this is not read\r\n");
  EXPECT_TRUE(load_knowledge_base(kb, windows));
  EXPECT_EQ(kb.conditions().size(), 1u);
}

}  // namespace
}  // namespace varlenex

namespace varlenex {
namespace {

// Every fact of a base, in order, as text.
std::string facts_of(const KnowledgeBase& kb) {
  std::ostringstream out;
  for (const Rule& rule : kb.rules()) out << Fact(rule) << "\n";
  for (const Condition& condition : kb.conditions()) out << Fact(condition) << "\n";
  for (const YesAnswer& yes : kb.yes_answers()) out << Fact(yes) << "\n";
  for (const NoAnswer& no : kb.no_answers()) out << Fact(no) << "\n";
  return out.str();
}

TEST_F(VarlenexLoadFile, AFileReadInBlocksGivesTheBaseItsWholeTextGives) {
  // Over several of the reader's blocks, line ends of every kind, a bad
  // line far in, and the same facts read from memory for comparison.
  std::string text;
  for (int n = 1; text.size() < 400000; ++n) {
    const char* end = n % 3 == 0 ? "\n" : n % 3 == 1 ? "\r\n" : "\r";
    text += "rule(" + std::to_string(n % 32000) + ",\"Category " + std::to_string(n % 70) +
            "\",\"Category " + std::to_string(n % 70 + 1) + "\",[" + std::to_string(n % 9) +
            ",3])" + end;
    text += "cond(" + std::to_string(n % 32000) + ",\"text " + std::to_string(n % 500) +
            " \\\"quoted\\\"\")" + end;
    if (n % 1000 == 0) text += "yes(" + std::to_string(n % 77) + ")\r\nno(4)\r\n";
  }
  const struct {
    const char* what;
    std::string file;
    bool complete;
  } cases[] = {
      {"whole", text, true},
      {"a bad line far in", text + "rule(\r\n" + "yes(1)\r\n", false},
      {"an end-of-file mark", text + "\x1a" + "rule(\r\n", true},
  };
  for (const auto& c : cases) {
    directory.dir().write("VARLEN.DBA", c.file);
    KnowledgeBase from_file;
    EXPECT_EQ(read_knowledge_base(from_file), c.complete) << c.what;
    KnowledgeBase from_memory;
    const std::string before_mark = c.file.substr(0, c.file.find('\x1a'));
    EXPECT_EQ(add_facts(before_mark, from_memory).complete, c.complete) << c.what;
    EXPECT_EQ(facts_of(from_file), facts_of(from_memory)) << c.what;
    EXPECT_EQ(from_file.rules_of("Category 5"), from_memory.rules_of("Category 5")) << c.what;
    EXPECT_EQ(from_file.conditions_with_text("text 7 \"quoted\""),
              from_memory.conditions_with_text("text 7 \"quoted\""))
        << c.what;
    EXPECT_GT(from_file.rule_count(), 3000u) << c.what;
  }
}

TEST(VarlenexKnowledgeBaseCopy, ACopyAndTheBaseGoOnEachWithItsOwnFacts) {
  KnowledgeBase kb;
  ASSERT_TRUE(add_facts(crlf({R"~(cond(1,"shared"))~", R"~(rule(1,"A","B",[1]))~"}), kb).complete);
  KnowledgeBase copy = kb;
  kb.add(Condition{2, "only in the base"});
  copy.add(Condition{2, "only in the copy"});
  copy.add(Rule{3, "A", "C", {2}});
  EXPECT_EQ(kb.condition_texts(2), std::vector<std::string>{"only in the base"});
  EXPECT_EQ(copy.condition_texts(2), std::vector<std::string>{"only in the copy"});
  EXPECT_EQ(copy.condition_texts(1), std::vector<std::string>{"shared"});
  EXPECT_EQ(kb.rules_of("A").size(), 1u);
  EXPECT_EQ(copy.rules_of("A").size(), 2u);
  EXPECT_TRUE(kb.conditions_with_text("only in the copy").empty());
  kb = copy;
  kb.add(Condition{4, "after the assignment"});
  EXPECT_TRUE(copy.condition_texts(4).empty());
  EXPECT_EQ(kb.condition_texts(2), std::vector<std::string>{"only in the copy"});
  EXPECT_EQ(kb.first_rule(3)->subcategory, "C");
  const std::string long_text(40000, 'z');
  kb.add(Condition{5, long_text});
  EXPECT_EQ(kb.condition_texts(5), std::vector<std::string>{long_text});
  EXPECT_EQ(kb.conditions_with_text(""), std::vector<int16_t>{});
  kb.add(Condition{6, ""});
  EXPECT_EQ(kb.conditions_with_text(""), std::vector<int16_t>{6});
}

}  // namespace
}  // namespace varlenex
