// The man pages and the README say what the programs' guides say: their
// KEYS and ENVIRONMENT sections, and the README's key and environment
// tables, are made from the guides that give each program's --help. A
// difference fails; VARLEN_UPDATE_GOLDEN=1 writes the sections anew (then
// review the change and commit it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "menu/user_guide.h"
#include "permap/user_guide.h"
#include "platform/files.h"
#include "platform/program_guide.h"
#include "statplot/user_guide.h"
#include "testing/files.h"
#include "testing/golden.h"
#include "testing/table_cases.h"
#include "varlenex/user_guide.h"
#include "vizo/user_guide.h"

namespace {

using platform::KeyHelp;
using platform::ProgramGuide;
using platform::VariableHelp;

const std::string kSource = VARLEN_SOURCE_DIR;

// The package's programs in the order the README lists them.
std::vector<const ProgramGuide*> guides() {
  return {&menu::user_guide(), &permap::user_guide(), &statplot::user_guide(), &vizo::user_guide(),
          &varlenex::user_guide()};
}

// --- the man pages ----------------------------------------------------------

// Text as a roff text line: a backslash is written \e, and a line cannot
// start with a control character.
std::string roff(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '\\' ? std::string("\\e") : std::string(1, c);
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string man_keys(const ProgramGuide& guide) {
  std::string text = ".SH KEYS\n";
  std::string_view where;
  for (size_t i = 0; i < guide.keys.size(); ++i) {
    const KeyHelp& key = guide.keys[i];
    if (i == 0 || key.where != where) text += ".SS \"" + platform::heading(key.where) + "\"\n";
    where = key.where;
    text += ".TP\n.B " + roff(key.keys) + "\n" + roff(key.does) + ".\n";
  }
  return text;
}

std::string man_environment(const ProgramGuide& guide) {
  std::string text = ".SH ENVIRONMENT\n";
  for (const VariableHelp& variable : guide.environment)
    text += ".TP\n.B " + roff(variable.name) + "\n" + roff(variable.does) + ".\n";
  return text;
}

// --- the README -------------------------------------------------------------

// Text in a Markdown table cell: a bar would end the cell, and <prefix>
// would be taken for a tag.
std::string cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') {
      out += "\\|";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

constexpr std::string_view kKeysBegin =
    "<!-- The key tables are made from each program's guide (<program>/user_guide.cpp);\n"
    "     docs/tests/user_docs_test.cpp checks them, VARLEN_UPDATE_GOLDEN=1 writes them. -->\n";
constexpr std::string_view kKeysEnd = "<!-- End of the key tables. -->\n";
constexpr std::string_view kEnvironmentBegin =
    "<!-- The environment table is made from the programs' guides (<program>/user_guide.cpp);\n"
    "     docs/tests/user_docs_test.cpp checks it, VARLEN_UPDATE_GOLDEN=1 writes it. -->\n";
constexpr std::string_view kEnvironmentEnd = "<!-- End of the environment table. -->\n";

std::string readme_keys() {
  std::string text;
  for (const ProgramGuide* guide : guides()) {
    text += "\n### `" + std::string(guide->program) + "`\n\n";
    text += "| Where | Keys | What they do |\n|---|---|---|\n";
    std::string_view where;
    for (size_t i = 0; i < guide->keys.size(); ++i) {
      const KeyHelp& key = guide->keys[i];
      const bool first = i == 0 || key.where != where;
      where = key.where;
      text += "| " + (first ? cell(platform::heading(key.where)) : std::string()) + " | " +
              cell(key.keys) + " | " + cell(key.does) + " |\n";
    }
  }
  return text + "\n";
}

std::string readme_environment() {
  // Each variable once, in the order the programs first list it, with the
  // programs that list it.
  std::vector<const VariableHelp*> order;
  std::vector<std::string> programs;
  for (const ProgramGuide* guide : guides()) {
    for (const VariableHelp& variable : guide->environment) {
      size_t i = 0;
      while (i < order.size() && order[i]->name != variable.name) ++i;
      if (i == order.size()) {
        order.push_back(&variable);
        programs.emplace_back();
      }
      programs[i] += (programs[i].empty() ? "" : ", ") + std::string(guide->program);
    }
  }
  std::string text = "\n| Variable | Programs | What it does |\n|---|---|---|\n";
  for (size_t i = 0; i < order.size(); ++i) {
    std::string names;
    for (std::string_view rest = order[i]->name; !rest.empty();) {
      const size_t comma = rest.find(", ");
      names += (names.empty() ? "`" : ", `") + std::string(rest.substr(0, comma)) + "`";
      rest = comma == std::string_view::npos ? "" : rest.substr(comma + 2);
    }
    text += "| " + names + " | " + programs[i] + " | " + cell(order[i]->does) + " |\n";
  }
  return text + "\n";
}

// --- finding and replacing the sections --------------------------------------

struct Section {
  size_t begin = std::string::npos, end = std::string::npos;
  bool found() const { return begin != std::string::npos && end != std::string::npos; }
};

// A man page's section from its .SH line to the next .SH line (or the end).
Section man_section(const std::string& page, std::string_view title) {
  Section s;
  const std::string heading = ".SH " + std::string(title) + "\n";
  s.begin = page.rfind(heading, 0) == 0 ? 0 : page.find("\n" + heading);
  if (s.begin == std::string::npos) return s;
  if (s.begin != 0) ++s.begin;
  s.end = page.find("\n.SH ", s.begin);
  s.end = s.end == std::string::npos ? page.size() : s.end + 1;
  return s;
}

// What stands between the README's two marker lines.
Section marked_section(const std::string& readme, std::string_view begin, std::string_view end) {
  Section s;
  const size_t start = readme.find(begin);
  if (start == std::string::npos) return s;
  s.begin = start + begin.size();
  s.end = readme.find(end, s.begin);
  return s;
}

bool updating() {
  const char* value = std::getenv(testkit::kUpdateGolden);
  return value != nullptr && std::string_view(value) == "1";
}

std::string first_different_line(const std::string& expected, const std::string& actual) {
  size_t e = 0, a = 0;
  for (int line = 1;; ++line) {
    const size_t e_end = expected.find('\n', e), a_end = actual.find('\n', a);
    const std::string el = e < expected.size() ? expected.substr(e, e_end - e) : "(end)";
    const std::string al = a < actual.size() ? actual.substr(a, a_end - a) : "(end)";
    if (el != al)
      return "line " + std::to_string(line) + " of the section:\n  guide: " + el +
             "\n   file: " + al;
    if (e_end == std::string::npos || a_end == std::string::npos) return "the sections differ";
    e = e_end + 1;
    a = a_end + 1;
  }
}

// Checks that `file`'s `section` reads `expected`; when updating, writes
// it so. `what` names the section for the failure.
void check_section(const std::string& path, Section section, const std::string& expected,
                   const std::string& what) {
  std::string text = testkit::read_file(path);
  ASSERT_TRUE(section.found()) << path << " has no " << what;
  const std::string actual = text.substr(section.begin, section.end - section.begin);
  if (actual == expected) return;
  if (updating()) {
    text.replace(section.begin, section.end - section.begin, expected);
    testkit::write_file(path, text);
    std::cout << "[ docs     ] wrote " << what << " of " << path << "\n";
    return;
  }
  ADD_FAILURE() << path << ": " << what << " differs from the program's guide at "
                << first_different_line(expected, actual) << "\n(" << testkit::kUpdateGolden
                << "=1 writes the guide's text into it)";
}

TEST(UserDocs, EachManPageListsTheKeysAndVariablesOfItsProgramsGuide) {
  testkit::for_each_case(
      guides(), [](const ProgramGuide* g) { return std::string(g->program); },
      [](const ProgramGuide* guide) {
        const std::string path = kSource + "/man/" + std::string(guide->program) + ".1";
        // The section found again after each check: an update may move it.
        for (const auto& [title, expected] :
             {std::pair<std::string, std::string>{"KEYS", man_keys(*guide)},
              {"ENVIRONMENT", man_environment(*guide)}}) {
          check_section(path, man_section(testkit::read_file(path), title), expected,
                        "the " + title + " section");
        }
      });
}

TEST(UserDocs, TheReadmeListsTheKeysAndVariablesOfEveryProgramsGuide) {
  const std::string path = kSource + "/README.md";
  check_section(path, marked_section(testkit::read_file(path), kKeysBegin, kKeysEnd), readme_keys(),
                "the key tables");
  check_section(path, marked_section(testkit::read_file(path), kEnvironmentBegin, kEnvironmentEnd),
                readme_environment(), "the environment table");
}

// --help, the man page and the README list a guide's keys under one heading
// for each place they work, so the rows of a place stand together.
TEST(UserDocs, TheKeysOfEachPlaceStandTogether) {
  for (const ProgramGuide* guide : guides()) {
    std::set<std::string_view> done;
    std::string_view where;
    for (const KeyHelp& key : guide->keys) {
      if (key.where == where) continue;
      EXPECT_TRUE(done.insert(key.where).second)
          << guide->program << ": the keys of \"" << key.where << "\" come in two groups";
      where = key.where;
      EXPECT_FALSE(key.keys.empty() || key.does.empty()) << guide->program << ": " << key.where;
    }
  }
}

TEST(UserDocs, EveryHelpHasItsKeysAndVariablesInSeventyNineColumns) {
  for (const ProgramGuide* guide : guides()) {
    const std::string help = platform::help_text(*guide);
    EXPECT_TRUE(help.starts_with("Usage: " + std::string(guide->program))) << help;
    for (const KeyHelp& key : guide->keys)
      EXPECT_NE(help.find("    " + std::string(key.keys)), std::string::npos)
          << guide->program << ": " << key.keys;
    for (const VariableHelp& variable : guide->environment)
      EXPECT_NE(help.find("\n  " + std::string(variable.name)), std::string::npos)
          << guide->program << ": " << variable.name;
    for (std::string_view line : platform::split_lines(help))
      EXPECT_LE(line.size(), 79u) << guide->program << ": " << line;
  }
}

// `varlen batch --help` is the one list of the batch jobs and options; the
// man page and the README's "Scripts and batch" section name each of them.
TEST(UserDocs, TheManPageAndTheReadmeNameEveryBatchJobAndOption) {
  const std::string help = batch::kHelp;
  std::set<std::string> named;
  const std::regex job(R"(\n  ([a-z0-9-]+) )"), option(R"((--[a-z-]+))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), job); it != std::sregex_iterator();
       ++it)
    named.insert((*it)[1]);
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it)
    named.insert((*it)[1]);
  ASSERT_TRUE(named.contains("2d-map") && named.contains("advise") && named.contains("--route"))
      << help;
  std::string man = testkit::read_file(kSource + "/man/varlen.1");
  for (size_t at; (at = man.find("\\-")) != std::string::npos;) man.replace(at, 2, "-");
  const std::string readme = testkit::read_file(kSource + "/README.md");
  const size_t begin = readme.find("## Scripts and batch");
  ASSERT_NE(begin, std::string::npos);
  const std::string section = readme.substr(begin, readme.find("\n## ", begin + 1) - begin);
  for (const std::string& name : named) {
    EXPECT_NE(man.find(name), std::string::npos) << "man/varlen.1 does not name " << name;
    EXPECT_NE(section.find(name), std::string::npos)
        << "the README's Scripts and batch section does not name " << name;
  }
}

}  // namespace
