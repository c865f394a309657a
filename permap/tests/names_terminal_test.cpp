// Names in UTF-8 through the real permap binary in a pseudo-terminal, read
// back through a terminal emulator: what a person sees is the name as typed.
#include <gtest/gtest.h>

#include <string>

#include "map_paths_test_support.h"
#include "package/hand_over.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace key = testkit::keys;

TEST(PermapNamesTerminal, Utf8NamesShowAsTypedInTheListAndOnTheMap) {
  testkit::TempDir dir;
  dir.write("PASALONG.FNM", package::hand_over_text({"MAP", "CARS", "LABELED 2-D MAP", "", "REPORT.TXT"}));
  dir.write("CARS.DPM",
            map_test::dpm("Autos", {"ALPHA", "BRAVO", "Citro\xC3\xABn", "DELTA", "\xC5\xA0koda"},
                          {"SIZE", "Qualit\xC3\xA4t", "PRICE"}, map_test::kFiveRows));
  dir.write("MAIN.EXE", "#!/bin/sh\necho \"MAIN.EXE started\" > MAIN.EXE.ran\n", true);
  PtyScreen term(PERMAP_BINARY, dir.path());

  ASSERT_TRUE(term.shows("Select 2 VARIABLES."));
  const std::string item = std::string(19, ' ') + "\u2502" + std::string(12, ' ') + "Qualit\u00E4t";
  EXPECT_EQ(term.row(5).substr(0, item.size()), item);
  for (auto k : {key::kDown, key::kEnter, key::kDown, key::kEnter, key::kEnd}) term.send(k);
  ASSERT_TRUE(term.shows("* ROTATE"));
  EXPECT_EQ(term.row(4), std::string(36, ' ') + ".Citro\u00EB");
  EXPECT_EQ(term.row(8), std::string(14, ' ') + "Skoda" + std::string(17, ' ') + ".");

  term.send(key::kLeft);
  term.send(key::kEnter);  // END
  ASSERT_TRUE(term.shows("Want High Resolution"));
  term.send(key::kRight);
  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("Press any key to return to MAIN"));
  term.send(key::kEnter);
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_NE(dir.read("REPORT.TXT").find("\r\nCitro\xC3\xABn      8.000"), std::string::npos)
      << "the report file keeps the name's bytes";
}

}  // namespace
