// vizo on the headless platform, to its hand-back: what it tells the menu
// about how the run ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "testing/key_script.h"
#include "testing/screen_picture.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"
#include "toolkit/look.h"
#include "toolkit/run_end.h"
#include "vizo/vizo.h"

namespace {

using platform::keys;
using toolkit::RunEnd;

TEST(VizoRun, TheHandBackTellsTheMenuWhatFailed) {
  struct Case {
    const char* what;
    bool with_export;
    std::vector<platform::ScriptedKey> keys;
    std::optional<RunEnd> told;
    bool saved;  // EXPORT.CSV written
  };
  const Case cases[] = {
      {"no export to read", false, keys({"x"}),
       RunEnd{53, "VIZO could not read zzzzzzzz.dpm", "no such file"}, false},
      {"a CSV that cannot be saved", true, keys({"Esc", "Enter", "no/such.csv", "Enter", "x"}),
       RunEnd{76, "VIZO could not save no/such.csv", "no such folder"}, false},
      {"a CSV saved", true, keys({"Esc", "Enter", "Enter", "x"}), std::nullopt, true},
      {"no CSV asked for", true, keys({"Esc", "Right", "Enter", "x"}), std::nullopt, false},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.what); },
      [](const Case& c) {
        testkit::InTempDir here;
        if (c.with_export)
          here.dir().write("zzzzzzzz.dpm", "T\r\n2 1\r\nA\r\nB\r\nV\r\n1\r\n2\r\n");
        ::setenv(toolkit::kRunEndVariable, "99\tfrom before\tstale", 1);
        platform::Headless h;
        h.console.push(c.keys);
        try {
          vizo::run(h.platform);
          ADD_FAILURE() << "vizo returned";
        } catch (const platform::ProgramEnded& ended) {
          EXPECT_EQ(ended.next_program, "MAIN.EXE");
        }
        EXPECT_EQ(toolkit::take_how_the_run_ended(), c.told);
        EXPECT_EQ(!here.dir().read("EXPORT.CSV").empty(), c.saved);
      });
}

}  // namespace

namespace {

// The export of two cars on two variables, as permap writes it.
constexpr const char* kCars =
    "Cars, 1990\r\n 2             2 \r\nGolf, GTI\r\nPOLO\r\nPRICE\r\nSPEED\r\n 6.8 \r\n 180 \r\n"
    "-.25 \r\n 150 \r\n";

struct FlowCase {
  const char* what;
  std::vector<std::string_view> keys;  // the screen is pictured at the wait after them
  const char* picture;  // FOLDER: the current folder
};

// vizo's screens, one at each wait of a run: the view of the export, the
// CSV questions (again after their help), and the return to MAIN.
TEST(VizoFlow, EachScreenOfARunAsTheUserSeesIt) {
  const FlowCase cases[] = {
      {"the view", {}, R"(
 VIZO  zzzzzzzz.dpm   line 1 of 25
EXPORTED FROM PERMAP: Cars, 1990
2 objects, 2 variables

OBJECT             PRICE     SPEED
Golf, GTI          6.800   180.000
POLO              -0.250   150.000

PROFILES: each variable from its lowest value (0) to its highest (10)

  10 |    A       A
   9 |
   8 |
   7 |
   6 |
   5 |
   4 |
   3 |
   2 |
   1 |
   0 |    B       B
     +----+-------+---
        PRICE   SPEED
 F1:Help  F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q:End
)"},
      {"the view again, at its end", {"F1", "q", "G"}, R"(
 VIZO  zzzzzzzz.dpm   line 25 of 25
OBJECT             PRICE     SPEED
Golf, GTI          6.800   180.000
POLO              -0.250   150.000

PROFILES: each variable from its lowest value (0) to its highest (10)

  10 |    A       A
   9 |
   8 |
   7 |
   6 |
   5 |
   4 |
   3 |
   2 |
   1 |
   0 |    B       B
     +----+-------+---
        PRICE   SPEED

  A Golf, GTI   B POLO
  * two or more objects at the same place
 F1:Help  F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q:End
)"},
      {"the CSV question", {"Esc"}, R"(







         Save the exported matrix as a CSV file (for a spreadsheet or R)?

         [ YES NO ]
)"},
      {"the question again after the help", {"Esc", "F1", "q"}, R"(







         Save the exported matrix as a CSV file (for a spreadsheet or R)?

         [ YES NO ]
)"},
      {"the file name", {"Esc", "Enter"}, R"(







         Save the exported matrix as a CSV file (for a spreadsheet or R)?

         [ YES NO ]

         File name (Enter for EXPORT.CSV): ░░░░░░░░░░░░░░░░░░░░
)"},
      {"the return to MAIN after saving", {"Esc", "Enter", "Enter"}, R"(









         EXPORT.CSV saved in FOLDER.



                            Press any key to return to MAIN
)"},
  };
  testkit::for_each_case(
      cases, [](const FlowCase& c) { return std::string(c.what); },
      [](const FlowCase& c) {
        testkit::InTempDir here;
        here.dir().write("zzzzzzzz.dpm", kCars);
        platform::Headless h;
        for (const auto key : c.keys) h.console.push(testkit::at_waits({key}));
        testkit::run_until_keys_run_out([&] { vizo::run(h.platform); });
        std::string picture = c.picture;
        if (const size_t at = picture.find("FOLDER"); at != std::string::npos)
          picture.replace(at, 6, here.dir().path());
        EXPECT_TRUE(testkit::screen_is(h, picture));
      });
}

}  // namespace

namespace {

// F1 shows vizo's help over the whole screen, in the view (its own key) and
// at the questions (the shell's event); q comes back to where it was.
TEST(VizoFlow, F1ShowsTheHelpInTheViewAndAtTheQuestions) {
  const std::vector<std::string_view> cases[] = {{"F1"}, {"Esc", "F1"}};
  testkit::for_each_case(
      cases, [](const std::vector<std::string_view>& keys) { return keys; },
      [](const std::vector<std::string_view>& keys) {
        testkit::InTempDir here;
        here.dir().write("zzzzzzzz.dpm", kCars);
        platform::Headless h;
        for (const auto key : keys) h.console.push(testkit::at_waits({key}));
        testkit::run_until_keys_run_out([&] { vizo::run(h.platform); });
        const testkit::Rows rows = testkit::rows_of(h);
        EXPECT_EQ(rows[0].substr(0, 24), " VIZO HELP   line 1 of 5");
        EXPECT_EQ(rows[1], "Usage: vizo [-h | --help | --version]");
        EXPECT_EQ(rows[23],
                  " F2:Goto line  F3:Search  g/G:Start/End  Arrows PgUp PgDn:Move  q or Esc:End");
      });
}

// The whole run to its hand-off: the CSV saved, the return to MAIN in the
// prompt's colours, MAIN.EXE started and told the run ended well; without
// the export the return says why in the error colours and MAIN is told.
TEST(VizoFlow, TheRunEndsAtTheReturnToMainAndTheHandOffToIt) {
  const toolkit::Palette colours = toolkit::Look::menu().colours;
  const std::vector<testkit::Role> roles = {{'e', colours.error.attribute()},
                                            {'n', colours.normal.attribute()},
                                            {'p', colours.prompt.attribute()}};
  struct Case {
    const char* what;
    bool with_export;
    std::vector<std::string_view> keys;
    const char* picture;  // FOLDER: the current folder
    const char* roles;
    std::optional<RunEnd> told;
  };
  const Case cases[] = {
      {"saved", true, {"Esc", "Enter", "Enter"}, R"(









         EXPORT.CSV saved in FOLDER.



                            Press any key to return to MAIN
)", R"(









         nnnnnnnnnnnnnnnnnnnn



                           ppppppppppppppppppppppppppppppppp
)", std::nullopt},
      {"no export", false, {}, R"(









         zzzzzzzz.dpm: no such file in FOLDER



                            Press any key to return to MAIN
)", R"(









         eeeeeeeeeeeeeeeeeeeeeeeeeeeeee



                           ppppppppppppppppppppppppppppppppp
)", RunEnd{53, "VIZO could not read zzzzzzzz.dpm", "no such file"}},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.what); },
      [&](const Case& c) {
        testkit::InTempDir here;
        if (c.with_export) here.dir().write("zzzzzzzz.dpm", kCars);
        ::setenv(toolkit::kRunEndVariable, "99\tfrom before\tstale", 1);
        platform::Headless h;
        testkit::Rows at_prompt;
        platform::TextScreen prompt_screen;
        h.console.on_present = [&](const platform::TextScreen& screen) {
          if (screen.row_text(13).find("Press any key to return to MAIN") != std::string::npos) {
            at_prompt = testkit::rows_of(screen);
            prompt_screen = screen;
          }
        };
        for (const auto key : c.keys) h.console.push(testkit::at_waits({key}));
        h.console.push(testkit::at_waits({"x"}));
        std::string next;
        try {
          vizo::run(h.platform);
        } catch (const platform::ProgramEnded& ended) {
          next = ended.next_program;
        }
        EXPECT_EQ(next, "MAIN.EXE");
        EXPECT_TRUE(h.console.script_empty());
        std::string picture = c.picture;
        picture.replace(picture.find("FOLDER"), 6, here.dir().path());
        EXPECT_TRUE(testkit::screen_is(at_prompt, picture));
        EXPECT_TRUE(testkit::attributes_are(prompt_screen, roles, c.roles));
        EXPECT_EQ(toolkit::take_how_the_run_ended(), c.told);
        EXPECT_EQ(here.dir().read("EXPORT.CSV"),
                  c.with_export ? "OBJECT,PRICE,SPEED\r\n\"Golf, GTI\",6.8,180\r\nPOLO,-0.25,150\r\n"
                                : "");
      });
}

}  // namespace
