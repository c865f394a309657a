// vizo on the headless platform, to its hand-back: what it tells the menu
// about how the run ended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"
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
