// The menu on the headless platform: its screen as a picture, its lists,
// the hand-over it writes, and the import and route dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "package/hand_over.h"
#include "menu/jobs.h"
#include "menu/menu.h"
#include "platform/headless.h"
#include "testing/key_script.h"
#include "testing/screen_picture.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"
#include "toolkit/look.h"

namespace menu {
namespace {

using platform::keys;

// The menu's colours by role.
const toolkit::Palette kColours = toolkit::Look::menu().colours;

class MenuFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv(kRunRecordVariable);
    ::unsetenv(toolkit::kRunEndVariable);
  }
  void TearDown() override {
    ::unsetenv(kRunRecordVariable);
    ::unsetenv(toolkit::kRunEndVariable);
    ::unsetenv("VARLEN_SAVE_MAPS");
  }

  // Runs the menu until it quits (0) or hands off (the program's name or path).
  std::string run_menu() {
    try {
      const int status = run(h_.platform);
      return "quit " + std::to_string(status);
    } catch (const platform::ProgramEnded& ended) {
      return ended.next_program;
    }
  }
  std::string row(int r) const { return h_.row(r); }
  // The message rows (19 to 22) and the prompt row under them against a
  // picture of those five rows.
  ::testing::AssertionResult messages_are(std::string_view picture) const {
    const testkit::Rows shown = testkit::rows_of(h_);
    return testkit::rows_are(testkit::Rows(shown.begin() + 18, shown.begin() + 23),
                             testkit::picture_rows(picture));
  }
  bool screen_has(const std::string& text) const {
    for (int r = 0; r < 25; ++r) {
      if (h_.row(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  testkit::InTempDir here_;
  platform::Headless h_;
};

std::string program_name(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name comes back whole.
  return path.substr(path.rfind('/') + 1);
}

TEST_F(MenuFlow, ShowsTheFolderTheJobsAndTheDataSetsHere) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  for (const char* ext : {".HDG", ".DAT", ".ELS"})
    here_.dir().write(std::string("NILE") + ext, "0");
  here_.dir().write("HALF.HDG", "0");  // no .DAT or .ELS: no data set
  h_.console.push(keys({"F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  std::string picture = R"(
┌─────────────────────────────────────────────────────────────────────────────┐
│                         VARLEN-STAT   PACKAGE MENU                          │
└─────────────────────────────────────────────────────────────────────────────┘
  Folder: FOLDER
  Route:  REPORT.TXT (reports are added at its end)

  ┌─ JOBS ───────────────────────┐  ┌─ DATA SETS HERE ───────────────────────┐
  │  2-D MAP                     │  │ CARS.DPM       matrix for permap       │
  │  3-D MAP                     │  │ NILE           data set for statplot   │
  │  EXPORT FOR VIZO             │  │                                        │
  │  ONE-FIELD REPORT            │  │                                        │
  │  SCATTERPLOT                 │  │                                        │
  │  ADVISOR                     │  │                                        │
  │  READ THE REPORT             │  │                                        │
  │  IMPORT A CSV FILE           │  │                                        │
  │  ROUTE: REPORT.TXT           │  │                                        │
  │  QUIT                        │  │                                        │
  └──────────────────────────────┘  └────────────────────────────────────────┘





 Enter:Choose   Esc:Back   F1:Help   F10:Quit
)";
  picture.replace(picture.find("FOLDER"), 6, here_.dir().path());
  EXPECT_TRUE(testkit::screen_is(h_, picture));  // HALF, without .DAT and .ELS, is no data set
  // The highlight on the first job, the others in the item colours; the
  // key line in the message colours, which in the menu's look are the
  // highlight's.
  ASSERT_EQ(kColours.message, kColours.highlight);
  EXPECT_TRUE(testkit::attributes_are(
      h_.platform.screen(),
      {{'h', kColours.highlight.attribute()}, {'i', kColours.item.attribute()}}, R"(







    hhhhhhhhhhhhhhhhhhhhhhhhhhhh
    iiiiiiiiiiiiiiiiiiiiiiiiiiii
    iiiiiiiiiiiiiiiiiiiiiiiiiiii
    iiiiiiiiiiiiiiiiiiiiiiiiiiii
    iiiiiiiiiiiiiiiiiiiiiiiiiiii
    iiiiiiiiiiiiiiiiiiiiiiiiiiii
    iiiiiiiiiiiiiiiiiiiiiiiiiiii
    iiiiiiiiiiiiiiiiiiiiiiiiiiii
    iiiiiiiiiiiiiiiiiiiiiiiiiiii
    iiiiiiiiiiiiiiiiiiiiiiiiiiii






hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh
)"));
}

TEST_F(MenuFlow, EachJobWritesItsHandOverAndStartsItsProgram) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  for (const char* ext : {".HDG", ".DAT", ".ELS"})
    here_.dir().write(std::string("NILE") + ext, "0");
  // The first Enter chooses the job, the second takes the only entry in the list of data sets.
  // Each Down moves one job on, so two reach EXPORT FOR VIZO and four reach SCATTERPLOT.
  const struct {
    std::vector<platform::ScriptedKey> keys;
    const char* program;
    const char* hand_over;
  } cases[] = {
      {keys({"Enter", "Enter"}), "permap",
       "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nREPORT.TXT\r\n"},
      {keys({"Down", "Down", "Enter", "Enter"}), "permap",
       "PERMAP\r\nCARS\r\nEXPORT FOR VIZO\r\n\r\nREPORT.TXT\r\n"},
      {keys({"Down", "Down", "Down", "Down", "Enter", "Enter"}), "statplot",
       "STATPLOT\r\nNILE\r\nNILE\r\nSCATTERPLOT\r\nREPORT.TXT\r\n"},
  };
  for (const auto& c : cases) {
    // A new console drops the keys and the picture of the case before.
    h_.console = platform::HeadlessConsole();
    h_.console.push(c.keys);
    EXPECT_EQ(program_name(run_menu()), c.program);
    EXPECT_EQ(here_.dir().read("PASALONG.FNM"), c.hand_over);
    const char* record = std::getenv(kRunRecordVariable);
    // Stops here if the menu set no record, before the null pointer is passed on.
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(decode_run_record(record));
  }
}

TEST_F(MenuFlow, TheAdvisorStartsWithoutAHandOver) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  here_.dir().write("PASALONG.FNM", "the last job's\r\n");
  h_.console.push(keys({"Down", "Down", "Down", "Down", "Down", "Enter"}));  // ADVISOR
  EXPECT_EQ(program_name(run_menu()), "varlenex");
  EXPECT_EQ(here_.dir().read("PASALONG.FNM"), "the last job's\r\n");
}

TEST_F(MenuFlow, AJobWithoutDataHereSaysWhatToDoAndStays) {
  h_.console.push(keys({"Enter", "Down", "Down", "Down", "Enter", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(messages_are(R"(
 No data set (.HDG with its .DAT and .ELS) in this folder for statplot.
 Choose IMPORT A CSV FILE to make one from your data.
)"));
  EXPECT_EQ(here_.dir().read("PASALONG.FNM"), "");
}

TEST_F(MenuFlow, EscGoesBackFromAListAndQuitsAtTheTopWhenTheUserSaysSo) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  h_.console.push(keys({"Enter", "Esc", "Esc", "Enter"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_EQ(here_.dir().read("PASALONG.FNM"), "");
}

TEST_F(MenuFlow, ImportsACsvFromTheMenu) {
  here_.dir().write("fruit.csv", "x,SWEET\nAPPLE,6\nLEMON,1\n");
  here_.dir().write("gap.csv", "x,SWEET\nAPPLE,\n");
  const auto import_keys = [](const char* file, const char* kind_moves) {
    // IMPORT A CSV FILE is the eighth item.
    std::vector<platform::ScriptedKey> script =
        keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter", file, "Enter"});
    for (const auto& k : keys({kind_moves})) script.push_back(k);
    for (const auto& k : keys({"Enter", "Enter", "F10"})) script.push_back(k);
    return script;
  };
  h_.console.push(import_keys("fruit.csv", "Up"));  // Up stays on MATRIX
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(messages_are(R"(
 FRUIT.DPM written
)"));
  EXPECT_NE(here_.dir().read("FRUIT.DPM"), "");
  EXPECT_TRUE(screen_has("FRUIT.DPM      matrix for permap"));

  h_.console = platform::HeadlessConsole();
  h_.console.push(import_keys("gap.csv", "Up"));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(messages_are(R"(
 gap.csv: row 2 (APPLE), column 2 (SWEET): missing value; permap would read it
 as 0
)"));
  EXPECT_EQ(here_.dir().read("GAP.DPM"), "");

  h_.console = platform::HeadlessConsole();
  h_.console.push(import_keys("fruit.csv", "Down"));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(messages_are(R"(
 FRUIT.HDG, FRUIT.DAT and FRUIT.ELS written
 x: 0 numbers, 2 text (rows 2-3)
)"));
}

// IMPORT A CSV FILE is the eighth item; then the file, the kind list.
std::vector<platform::ScriptedKey> import_script(std::initializer_list<std::string_view> rest) {
  std::vector<platform::ScriptedKey> script =
      keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});
  for (const auto& k : keys(rest)) script.push_back(k);
  return script;
}

TEST_F(MenuFlow, ImportOfAFileThatIsNotThereIsSaidBeforeAnythingElseIsAsked) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  h_.console.push(import_script({"nosuch.csv", "Enter", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  std::string messages = R"(
 Nothing imported: there is no file nosuch.csv (from HERE).
)";
  messages.replace(messages.find("HERE"), 4, here_.dir().path());
  EXPECT_TRUE(messages_are(messages));
}

TEST_F(MenuFlow, ImportAsksBeforeItReplacesWhatIsHere) {
  here_.dir().write("cars.csv", "x,PRICE\nFIESTA,6.1\n");
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  // Matrix, the name CARS suggested; Enter takes the NO the question stands on.
  h_.console.push(import_script({"cars.csv", "Enter", "Enter", "Enter", "Enter", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(messages_are(R"(
 Nothing imported: CARS.DPM is kept as before.
)"));
  EXPECT_EQ(here_.dir().read("CARS.DPM"), "T\r\n1 1\r\nA\r\nV\r\n1\r\n");

  h_.console = platform::HeadlessConsole();
  bool asked = false;
  bool standing_on_no = false;
  h_.console.on_present = [&](const platform::TextScreen& screen) {
    if (asked) return;
    asked = messages_are(R"(
 CARS.DPM is here already.
 Replace it with the import? Right switches, Enter takes the answer.


 [ YES NO ]
)");
    // The keys that work here on the key line; the chosen word in the
    // message colour: NO, until Right.
    asked = asked && row(23) == " Right:YES or NO   Enter:Take the answer";
    standing_on_no =
        asked && testkit::attributes_are(
                     screen,
                     {{'c', kColours.message.attribute()},
                      {'n', kColours.normal.attribute()}},
                     std::string(23, '\n') + "   nnn cc\n");
  };
  h_.console.push(import_script({"cars.csv", "Enter", "Enter", "Enter", "Right", "Enter", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(asked);
  EXPECT_TRUE(standing_on_no);
  EXPECT_TRUE(messages_are(R"(
 CARS.DPM written
)"));
  EXPECT_EQ(here_.dir().read("CARS.DPM").substr(0, 10), "cars.csv\r\n");
}

TEST_F(MenuFlow, ImportTakesTheCellsChoiceAndSaysWhatWasMissing) {
  // The heading's commas outnumber the semicolons between the cells.
  here_.dir().write("flow.csv", "YEAR;FLOW, M3/S, MEAN\n1871;1120,5\n1872;\n");
  // CELLS, then SEMICOLONS, DECIMAL COMMA; back on CELLS, Up to DATA SET.
  h_.console.push(import_script({"flow.csv", "Enter", "Down", "Down", "Enter", "Down", "Down",
                                 "Enter", "Up", "Enter", "Enter", "F10"}));
  // The kind list as it shows the cells chosen.
  testkit::Rows kinds;
  h_.console.on_present = [&](const platform::TextScreen&) {
    if (screen_has("CELLS: SEMICOLONS")) {
      kinds.clear();
      for (int r = 6; r <= 9; ++r) kinds.push_back(row(r).substr(36));
    }
  };
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(testkit::screen_is(testkit::in_utf8(kinds), R"(
┌─ MAKE IT A ────────────────────────────┐
│  MATRIX for permap (.DPM)              │
│  DATA SET for statplot (HDG/DAT/ELS)   │
│  CELLS: SEMICOLONS, DECIMAL COMMA      │
)"));
  EXPECT_TRUE(messages_are(R"(
 FLOW.HDG, FLOW.DAT and FLOW.ELS written
 FLOW, M3/S, MEAN: 1 number, 1 missing (row 3)
)"));
  EXPECT_EQ(here_.dir().read("FLOW.DAT"), "1871 1120.5 \r\n1872 NA     \r\n");
}

TEST_F(MenuFlow, ImportShowsAHugeCellShortInItsMessage) {
  here_.dir().write("big.csv", "x,PRICE\nFORD," + std::string(10 * 1024 * 1024, 'x') + "\n");
  h_.console.push(import_script({"big.csv", "Enter", "Enter", "Enter", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(messages_are(R"(
 big.csv: row 2 (FORD), column 2 (PRICE):
 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..." is not a number
)"));
}

TEST_F(MenuFlow, ComingBackItCountsAnExportWithCommasInItsNames) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  here_.dir().write(
      "zzzzzzzz.dpm",
      "Cars, 1990\r\n 2             1 \r\nGolf, GTI\r\nPOLO\r\nPRICE\r\n 8 \r\n 6 \r\n");
  const RunRecord before{"EXPORT FOR VIZO", "CARS", "REPORT.TXT", -1, 0, -1, 0};
  ::setenv(kRunRecordVariable, encode_run_record(before).c_str(), 1);
  h_.console.push(keys({"F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(messages_are(R"(
 Last run: EXPORT FOR VIZO of CARS.
 REPORT.TXT: nothing was written to it.
 Export zzzzzzzz.dpm: 2 objects, 1 variable.
 Also written: CARS.DPM
)"));
}

TEST_F(MenuFlow, ComingBackItCountsTheMapsSavedByTheirNumbersOnly) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  testkit::TempDir maps;
  maps.write("permap-001.png", "a map of an earlier run");
  maps.write("notes.txt", "the user's");
  ::setenv("VARLEN_SAVE_MAPS", maps.path().c_str(), 1);
  h_.console.push(keys({"Enter", "Enter"}));  // 2-D MAP of CARS
  EXPECT_EQ(program_name(run_menu()), "permap");
  // The run saves one map; other programs write into the same folder.
  maps.write("permap-002.png", "the new map");
  maps.write("holiday.jpg", "a photo");
  maps.write("permap-002.png~", "an editor's copy");
  h_.console = platform::HeadlessConsole();
  h_.console.push(keys({"F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  std::string messages = R"(
 Last run: 2-D MAP of CARS.
 REPORT.TXT: nothing was written to it.
 Saved maps: 1 new in FOLDER.
)";
  messages.replace(messages.find("FOLDER"), 6, maps.path());
  EXPECT_TRUE(messages_are(messages));
}

TEST_F(MenuFlow, CopyingTheSamplesReplacesNoFileOfTheUsers) {
  // Half a data set of the user's under a sample's name: no set is listed,
  // so the menu offers the samples.
  testkit::TempDir share;
  std::filesystem::create_directory(share.file("samples"));
  share.write("samples/CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  for (const char* ext : {".HDG", ".DAT", ".ELS"})
    share.write(std::string("samples/NILE") + ext, std::string("sample ") + ext);
  ::setenv("VARLEN_SHARE", share.path().c_str(), 1);
  here_.dir().write("NILE.DAT", "MY OWN DATA\r\n");
  here_.dir().write("nile.hdg", "my heading\r\n");
  // COPY THE SAMPLES HERE stands before QUIT.
  h_.console.push(keys({"End", "Up", "Enter", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  ::unsetenv("VARLEN_SHARE");
  EXPECT_EQ(here_.dir().read("NILE.DAT"), "MY OWN DATA\r\n");
  EXPECT_EQ(here_.dir().read("nile.hdg"), "my heading\r\n");
  EXPECT_FALSE(std::filesystem::exists(here_.dir().file("NILE.ELS")));
  EXPECT_EQ(here_.dir().read("CARS.DPM"), "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  std::string messages = R"(
 1 sample files copied from SHARE/samples.
 Kept the files already here; not copied: NILE.DAT NILE.ELS NILE.HDG
 CARS and CITIES are matrices for the maps; NILE, LONGLEY and GARDEN data
 sets.
)";
  messages.replace(messages.find("SHARE"), 5, share.path());
  EXPECT_TRUE(messages_are(messages));
}

TEST_F(MenuFlow, TheRouteCanBeThePrinterOrAnotherFileAndCarriesOver) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  // ROUTE is the third item from the end (COPY THE SAMPLES HERE does not show
  // where there are data sets).
  std::vector<platform::ScriptedKey> script = keys({"End", "Up", "Enter", "Down", "Down", "Enter"});
  // Ten Backspaces clear the ten characters of REPORT.TXT already in the field before MINE.TXT is
  // typed. Home then goes back to 2-D MAP, and the two Enters take the job and CARS.
  for (const auto& k : keys({"Backspace", "Backspace", "Backspace", "Backspace", "Backspace",
                             "Backspace", "Backspace", "Backspace", "Backspace", "Backspace",
                             "MINE.TXT", "Enter", "Home", "Enter", "Enter"}))
    script.push_back(k);
  h_.console = platform::HeadlessConsole();
  h_.console.push(script);
  EXPECT_EQ(program_name(run_menu()), "permap");
  EXPECT_EQ(here_.dir().read("PASALONG.FNM"),
            "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nMINE.TXT\r\n");

  // The next start takes the route of the last hand-over.
  ::unsetenv(kRunRecordVariable);
  // With the run record gone, the PASALONG.FNM of the last run is where MINE.TXT can still come
  // from.
  h_.console = platform::HeadlessConsole();
  h_.console.push(keys({"F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_EQ(row(4), "  Route:  MINE.TXT (reports are added at its end)");

  h_.console = platform::HeadlessConsole();
  // End lands on QUIT and one Up on ROUTE. In the dialog a single Down picks the printer, where
  // two picked another file.
  h_.console.push(keys({"End", "Up", "Enter", "Down", "Enter", "Home", "Enter", "Enter"}));
  EXPECT_EQ(program_name(run_menu()), "permap");
  EXPECT_EQ(here_.dir().read("PASALONG.FNM"), "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nLPT1:\r\n");
}

TEST_F(MenuFlow, ARouteTypedWithALetterBeyondAsciiIsNamedInUtf8) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  // ROUTE, ANOTHER FILE, "Ré port.txt" typed (the page's é is byte 130).
  h_.console.push(
      keys({"End", "Up", "Enter", "Down", "Down", "Enter", "R\x82 port.txt", "Enter", "Home",
            "Enter", "Enter"}));
  EXPECT_EQ(program_name(run_menu()), "permap");
  EXPECT_EQ(here_.dir().read("PASALONG.FNM"),
            "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nR\xC3\xA9 port.txt\r\n");

  // Offered again, as the screen shows it; taken as it is, it stays the same name.
  ::unsetenv(kRunRecordVariable);
  h_.console = platform::HeadlessConsole();
  h_.console.push(keys({"End", "Up", "Enter", "Down", "Down", "Enter", "Enter", "Home", "Enter",
                        "Enter"}));
  EXPECT_EQ(program_name(run_menu()), "permap");
  EXPECT_EQ(here_.dir().read("PASALONG.FNM"),
            "PERMAP\r\nCARS\r\nLABELED 2-D MAP\r\n\r\nR\xC3\xA9 port.txt\r\n");
}

TEST_F(MenuFlow, ComingBackItSaysWhatTheRunLeft) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  here_.dir().write("REPORT.TXT", "one\r\ntwo\r\nthree\r\n");
  const RunRecord before{"2-D MAP", "CARS", "REPORT.TXT", 1, 0, -1, 0};
  ::setenv(kRunRecordVariable, encode_run_record(before).c_str(), 1);
  h_.console.push(keys({"Enter", "Esc", "F10"}));  // Enter reads the report
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_EQ(std::getenv(kRunRecordVariable), nullptr);  // taken once
  EXPECT_TRUE(messages_are(R"(
 Last run: 2-D MAP of CARS.
 REPORT.TXT gained 2 lines, now 3 lines. Choose READ THE REPORT.
 Also written: CARS.DPM
)"));
}

TEST_F(MenuFlow, ComingBackFromAFailedRunItSaysSoFirstInTheErrorColour) {
  for (const char* ext : {".HDG", ".DAT", ".ELS"}) here_.dir().write(std::string("NILE") + ext, "");
  here_.dir().write("REPORT.TXT", "one\r\ntwo\r\n");
  const RunRecord before{"ONE-FIELD REPORT", "NILE", "REPORT.TXT", 2, 0, -1, 0};
  ::setenv(kRunRecordVariable, encode_run_record(before).c_str(), 1);
  ::setenv(toolkit::kRunEndVariable,
           toolkit::encode_run_end({11, "COMPUTATION ERROR!!  11", "division by zero"}).c_str(), 1);
  h_.console.push(keys({"F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_EQ(std::getenv(toolkit::kRunEndVariable), nullptr);  // not left for the next job
  EXPECT_TRUE(messages_are(R"(
 The run failed: COMPUTATION ERROR!!  11 (division by zero).
 Last run: ONE-FIELD REPORT of NILE.
 REPORT.TXT: no new lines (2 lines).
 Also written: NILE.DAT NILE.ELS NILE.HDG
)"));
  EXPECT_TRUE(testkit::attributes_are(
      h_.platform.screen(),
      {{'e', kColours.error.attribute()}, {'n', kColours.normal.attribute()}},
      std::string(19, '\n') + " " + std::string(77, 'e') + "\n " + std::string(77, 'n') + "\n " +
          std::string(77, 'n') + "\n"));
}

TEST_F(MenuFlow, ALongFailureWrapsAndEveryRowOfItIsInTheErrorColour) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  const RunRecord before{"2-D MAP", "CARS", "LPT1:", -1, 0, -1, 0};
  ::setenv(kRunRecordVariable, encode_run_record(before).c_str(), 1);
  ::setenv(toolkit::kRunEndVariable,
           toolkit::encode_run_end({24, "COMPUTATION ERROR!!  24",
                                    "no printer answers (no lp or lpr, and VARLEN_LPT1 not set)"})
               .c_str(),
           1);
  h_.console.push(keys({"F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_TRUE(messages_are(R"(
 The run failed: COMPUTATION ERROR!!  24 (no printer answers (no lp or lpr,
 and VARLEN_LPT1 not set)).
 Last run: 2-D MAP of CARS.
 The report to the printer (LPT1:) is missing or incomplete.
)"));
  EXPECT_TRUE(testkit::attributes_are(
      h_.platform.screen(),
      {{'e', kColours.error.attribute()}, {'n', kColours.normal.attribute()}},
      std::string(19, '\n') + " " + std::string(77, 'e') + "\n " + std::string(77, 'e') + "\n " +
          std::string(77, 'n') + "\n"));
}

TEST_F(MenuFlow, ComingBackItKeepsItsOwnRouteWhateverAnotherMenuHandedOverSince) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  here_.dir().write("PASALONG.FNM", package::hand_over_text({"PERMAP", "CARS", "LABELED 3-D MAP", "", "OTHER.TXT"}));
  const RunRecord before{"2-D MAP", "CARS", "MINE.TXT", -1, 0, -1, 0};
  ::setenv(kRunRecordVariable, encode_run_record(before).c_str(), 1);
  h_.console.push(keys({"F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_EQ(row(4), "  Route:  MINE.TXT (reports are added at its end)");
  EXPECT_TRUE(messages_are(R"(
 Last run: 2-D MAP of CARS.
 MINE.TXT: nothing was written to it.
 Also written: CARS.DPM
)"));
}

TEST_F(MenuFlow, EscAtTheTopAsksBeforeQuitting) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  h_.console.push(keys({"Down", "Esc"}));
  testkit::run_until_keys_run_out([&] { run_menu(); });
  std::string picture = R"(
┌─────────────────────────────────────────────────────────────────────────────┐
│                         VARLEN-STAT   PACKAGE MENU                          │
└─────────────────────────────────────────────────────────────────────────────┘
  Folder: FOLDER
  Route:  REPORT.TXT (reports are added at its end)

  ┌─ JOBS ───────────────────────┐  ┌─ DATA SETS HERE ───────────────────────┐
  │  2-D MAP                     │  │ CARS.DPM       matrix for permap       │
  │  3-D MAP                     │  │                                        │
  │  EXPORT FOR VIZO             │  │                                        │
  │  ONE-FIELD REPORT            │  │                                        │
  │  SCATTERPLOT                 │  │                                        │
  │  ADVISOR                     │  │                                        │
  │  READ THE REPORT             │  │                                        │
  │  IMPORT A CSV FILE           │  │                                        │
  │  ROUTE: REPORT.TXT           │  │                                        │
  │  QUIT                        │  │                                        │
  └──────────────────────────────┘  └────────────────────────────────────────┘




 Quit the menu?  Enter or Y: quit   Esc or N: stay
 Enter:Choose   Esc:Back   F1:Help   F10:Quit
)";
  picture.replace(picture.find("FOLDER"), 6, here_.dir().path());
  EXPECT_TRUE(testkit::screen_is(h_, picture));
  EXPECT_EQ(h_.attribute_at(22, 1), platform::make_attribute(0, 7));
  EXPECT_EQ(h_.attribute_at(8, 5), platform::make_attribute(0, 7));  // 3-D MAP stays current

  const struct {
    std::vector<platform::ScriptedKey> keys;
    std::string ending;
  } cases[] = {
      {keys({"Esc", "Enter"}), "quit 0"},
      {keys({"Esc", "y"}), "quit 0"},
      {keys({"Esc", "Y"}), "quit 0"},
      {keys({"Esc", "F10"}), "quit 0"},
      {keys({"Esc", "x", "F1", "Down", "Esc", "Enter", "Enter"}), "permap"},  // stays: 2-D MAP
      {keys({"Esc", "n", "Enter", "Enter"}), "permap"},
      {keys({"Esc", "N", "Down", "Down", "Enter", "Enter"}), "permap"},  // EXPORT FOR VIZO
  };
  for (const auto& c : cases) {
    h_.console = platform::HeadlessConsole();
    h_.console.push(c.keys);
    const std::string ended = run_menu();
    EXPECT_EQ(ended == "quit 0" ? ended : program_name(ended), c.ending);
  }
  EXPECT_EQ(here_.dir().read("PASALONG.FNM"),
            "PERMAP\r\nCARS\r\nEXPORT FOR VIZO\r\n\r\nREPORT.TXT\r\n");
}

TEST_F(MenuFlow, ASuggestedNameGoesAtTheFirstCharacterTypedAndAMoveKeepsIt) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  // ROUTE, ANOTHER FILE ...: the prompt offers REPORT.TXT.
  const auto route_then = [](std::initializer_list<std::string_view> typed) {
    std::vector<platform::ScriptedKey> script =
        keys({"End", "Up", "Enter", "Down", "Down", "Enter"});
    for (const auto& k : keys(typed)) script.push_back(k);
    return script;
  };
  h_.console.push(route_then({}));
  testkit::run_until_keys_run_out([&] { run_menu(); });
  EXPECT_TRUE(messages_are(R"(
 Where the programs' reports go after the screen. Enter chooses, Esc goes
 back.


 Report file name: REPORT.TXT
)"));
  // The prompt in the message colours, the offered name marked in the item
  // colours.
  EXPECT_TRUE(testkit::attributes_are(
      h_.platform.screen(),
      {{'m', kColours.message.attribute()}, {'i', kColours.item.attribute()}},
      std::string(23, '\n') + " " + std::string(18, 'm') + std::string(10, 'i') +
          std::string(50, 'm') + "\n"));

  const struct {
    std::initializer_list<std::string_view> typed;
    std::string route;
  } cases[] = {
      {{"myrep.txt", "Enter"}, "myrep.txt"},
      {{"Enter"}, "REPORT.TXT"},
      {{"Backspace", "Backspace", "Backspace", "DOC", "Enter"}, "REPORT.DOC"},
      {{"Left", "Left", "Left", "Backspace", "-1.", "Enter"}, "REPORT-1.TXT"},
      {{"Home", "MY", "Enter"}, "MYREPORT.TXT"},
      {{"End", "2", "Enter"}, "REPORT.TXT2"},
      {{"Home", "Del", "Enter"}, "EPORT.TXT"},
  };
  for (const auto& c : cases) {
    h_.console = platform::HeadlessConsole();
    h_.console.push(route_then(c.typed));
    h_.console.push(keys({"F10"}));
    EXPECT_EQ(run_menu(), "quit 0");
    EXPECT_EQ(row(4), "  Route:  " + c.route + " (reports are added at its end)")
        << ::testing::PrintToString(std::vector<std::string_view>(c.typed));
  }
}

TEST_F(MenuFlow, TheHelpKeepsTheTitleOfTheBoxItCameFrom) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  const struct {
    std::vector<platform::ScriptedKey> keys;
    std::string caption;
  } cases[] = {
      {keys({"Enter", "F1", "Esc"}), " CHOOSE THE DATA SET "},
      {keys({"End", "Up", "Enter", "F1", "q"}), " ROUTE OF THE REPORTS "},
      {keys({"F1", "q", "F10"}), " DATA SETS HERE "},
  };
  for (const auto& c : cases) {
    h_.console = platform::HeadlessConsole();
    h_.console.push(c.keys);
    if (c.caption == " DATA SETS HERE ") {
      EXPECT_EQ(run_menu(), "quit 0");
    } else {
      testkit::run_until_keys_run_out([&] { run_menu(); });
    }
    EXPECT_EQ(row(6).substr(36, 2 + c.caption.size()), "\xDA\xC4" + c.caption);
  }
}

TEST_F(MenuFlow, TheReportViewerOpensAtTheReportOfTheLastRun) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  std::string report;
  for (int i = 1; i <= 70; ++i) report += "report line " + std::to_string(i) + "\r\n";
  here_.dir().write("REPORT.TXT", report);
  struct Case {
    const char* what;
    std::optional<RunRecord> before;
    std::vector<platform::ScriptedKey> keys;
    std::string title, first_row;
  };
  // READ THE REPORT is the seventh item; after a run that wrote a report
  // it is the one highlighted.
  const Case cases[] = {
      {"after a run that added lines 41 to 70",
       RunRecord{"2-D MAP", "CARS", "REPORT.TXT", 40, 0, -1, 0}, keys({"Enter"}),
       " REPORT.TXT   line 41 of 70", "report line 41"},
      {"after a run that made the file", RunRecord{"2-D MAP", "CARS", "REPORT.TXT", -1, 0, -1, 0},
       keys({"Enter"}), " REPORT.TXT   line 1 of 70", "report line 1"},
      {"after a run that added lines 19 to 70, on the first page",
       RunRecord{"2-D MAP", "CARS", "REPORT.TXT", 18, 0, -1, 0}, keys({"Enter"}),
       " REPORT.TXT   line 19 of 70", "report line 19"},
      {"then G goes to the end", RunRecord{"2-D MAP", "CARS", "REPORT.TXT", 40, 0, -1, 0},
       keys({"Enter", "G"}), " REPORT.TXT   line 70 of 70", "report line 49"},
      {"without a run from here", std::nullopt,
       keys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter"}),
       " REPORT.TXT   line 1 of 70", "report line 1"},
  };
  testkit::for_each_case(
      cases, [](const Case& c) { return std::string(c.what); },
      [&](const Case& c) {
        ::unsetenv(kRunRecordVariable);
        if (c.before) ::setenv(kRunRecordVariable, encode_run_record(*c.before).c_str(), 1);
        h_.console = platform::HeadlessConsole();
        h_.console.push(c.keys);
        testkit::run_until_keys_run_out([&] { run_menu(); });
        EXPECT_EQ(row(0), c.title);
        EXPECT_EQ(row(1), c.first_row);
        EXPECT_EQ(row(23).rfind(" F1:Help  F2:Goto line", 0), 0u) << row(23);
      });
}

TEST_F(MenuFlow, TheReportViewersF1ShowsTheMenuHelp) {
  here_.dir().write("REPORT.TXT", "one\r\n");
  std::string help_title;
  h_.console.on_present = [&](const platform::TextScreen& screen) {
    if (screen.row_text(1).starts_with("Usage: varlen")) help_title = screen.row_text(0);
  };
  // READ THE REPORT, F1, out of the help, out of the viewer, F10.
  h_.console.push(
      keys({"Down", "Down", "Down", "Down", "Down", "Down", "Enter", "F1", "q", "q", "F10"}));
  EXPECT_EQ(run_menu(), "quit 0");
  EXPECT_EQ(help_title.rfind(" VARLEN MENU HELP   line 1 of ", 0), 0u) << help_title;
}

}  // namespace
}  // namespace menu

namespace menu {
namespace {

// What a command fails on is said in the error colours, and the menu stays.
TEST_F(MenuFlow, AFailedCommandIsSaidInTheErrorColoursAndTheMenuStays) {
  here_.dir().write("CARS.DPM", "T\r\n1 1\r\nA\r\nV\r\n1\r\n");
  // The hand-over cannot be written where a folder has its name.
  std::filesystem::create_directory(here_.dir().path() + "/PASALONG.FNM");
  here_.dir().write("PASALONG.FNM/kept", "");
  h_.console.push(keys({"Enter", "Enter", "F10"}));  // 2-D MAP of CARS, then quit
  EXPECT_EQ(run_menu(), "quit 0");
  std::string picture = R"(
┌─────────────────────────────────────────────────────────────────────────────┐
│                         VARLEN-STAT   PACKAGE MENU                          │
└─────────────────────────────────────────────────────────────────────────────┘
  Folder: FOLDER
  Route:  REPORT.TXT (reports are added at its end)

  ┌─ JOBS ───────────────────────┐  ┌─ DATA SETS HERE ───────────────────────┐
  │  2-D MAP                     │  │ CARS.DPM       matrix for permap       │
  │  3-D MAP                     │  │                                        │
  │  EXPORT FOR VIZO             │  │                                        │
  │  ONE-FIELD REPORT            │  │                                        │
  │  SCATTERPLOT                 │  │                                        │
  │  ADVISOR                     │  │                                        │
  │  READ THE REPORT             │  │                                        │
  │  IMPORT A CSV FILE           │  │                                        │
  │  ROUTE: REPORT.TXT           │  │                                        │
  │  QUIT                        │  │                                        │
  └──────────────────────────────┘  └────────────────────────────────────────┘
 Cannot write PASALONG.FNM in FOLDER: a bad file name.




 Enter:Choose   Esc:Back   F1:Help   F10:Quit
)";
  picture.replace(picture.find("FOLDER"), 6, here_.dir().path());
  picture.replace(picture.find("FOLDER"), 6, here_.dir().path());
  EXPECT_TRUE(testkit::screen_is(h_, picture));
  // The message rows: e the error colours, n the normal ones.
  EXPECT_TRUE(testkit::attributes_are(
      h_.platform.screen(), {{'e', kColours.error.attribute()}, {'n', kColours.normal.attribute()}},
      std::string(19, '\n') + " " + std::string(77, 'e') + "\n " + std::string(77, 'n') + "\n"));
  EXPECT_EQ(here_.dir().read("PASALONG.FNM/kept"), "");
}

}  // namespace
}  // namespace menu
