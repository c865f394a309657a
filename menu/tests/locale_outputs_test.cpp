// Numbers in files never follow the locale: each program's real binary,
// run under a locale with a decimal comma (de_DE.UTF-8) and under C.UTF-8,
// writes the same bytes into every file it writes (route files, the export,
// the CSV files, the matrices and the data sets it imports).
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/pty_screen.h"
#include "testing/table_cases.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace keys = testkit::keys;
namespace fs = std::filesystem;

const std::string kBin = VARLEN_BIN_DIR;
const std::string kData = VARLEN_DATA_DIR;
constexpr const char* kCommaLocale = "de_DE.UTF-8";

using Environment = std::vector<std::string>;

Environment environment_of(const std::string& locale) {
  return {"LANG=" + locale, "LC_ALL=" + locale};
}

void press(PtyScreen& s, std::string_view key, int times = 1) {
  for (int i = 0; i < times; ++i) s.send(key);
}

// Past the 3-D map's route prompt and the high-resolution offer to the
// return prompt; then the program hands back to MAIN.EXE, here one that
// only ends.
void return_to_main(PtyScreen& s) {
  const auto on_screen = [&](const char* text) {
    return s.screen_text().find(text) != std::string::npos;
  };
  for (;;) {
    ASSERT_TRUE(s.settles(
        [&] {
          return on_screen("Press any key to return to MAIN") ||
                 on_screen("Want High Resolution Graphics?") || on_screen("PRESS ANY KEY TO ROUTE");
        },
        "the return prompt, the high-resolution offer or the route prompt"));
    if (on_screen("Press any key to return to MAIN")) break;
    if (on_screen("Want High Resolution Graphics?")) {
      press(s, keys::kRight);  // NO
      press(s, keys::kEnter);
    } else {
      press(s, "x");
    }
    ASSERT_TRUE(s.settled());
  }
  press(s, "x");
  EXPECT_EQ(s.wait_exit(), 0);
}

void write_hand_over(const testkit::TempDir& dir, const std::string& program,
                     const std::string& data_set, const std::string& third,
                     const std::string& fourth) {
  dir.write("PASALONG.FNM",
            program + "\r\n" + data_set + "\r\n" + third + "\r\n" + fourth + "\r\nREPORT.TXT\r\n");
}

void run_varlen(const testkit::TempDir& dir, const Environment& env,
                const std::vector<std::string>& args) {
  std::vector<std::string> argv = {kBin + "/varlen"};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto result = testkit::run_without_terminal(argv, dir.path(), env);
  EXPECT_EQ(result.status, 0) << result.output;
}

struct Case {
  const char* what;
  // Puts the inputs into the folder and runs the program there.
  std::function<void(const testkit::TempDir&, const Environment&)> run;
  std::vector<std::string> outputs;  // the files it writes
};

const Case kCases[] = {
    {"permap: a 2-D map, printed",
     [](const testkit::TempDir& dir, const Environment& env) {
       dir.copy_in(kData + "/permap/CARS.DPM");
       write_hand_over(dir, "PERMAP", "CARS", "LABELED 2-D MAP", "");
       PtyScreen s(kBin + "/permap", dir.path(), env);
       ASSERT_TRUE(s.shows("Select 2 VARIABLES."));
       for (auto k : {keys::kEnter, keys::kDown, keys::kEnter, keys::kEnd}) press(s, k);
       ASSERT_TRUE(s.shows("* ROTATE"));
       press(s, keys::kRight, 3);  // PRINT
       press(s, keys::kEnter);
       ASSERT_TRUE(s.settled());
       press(s, keys::kLeft);  // END
       press(s, keys::kEnter);
       return_to_main(s);
     },
     {"REPORT.TXT"}},
    {"permap: a 3-D map",
     [](const testkit::TempDir& dir, const Environment& env) {
       dir.copy_in(kData + "/permap/CARS.DPM");
       write_hand_over(dir, "PERMAP", "CARS", "LABELED 3-D MAP", "");
       PtyScreen s(kBin + "/permap", dir.path(), env);
       ASSERT_TRUE(s.shows("Select 3 VARIABLES."));
       for (auto k :
            {keys::kEnter, keys::kDown, keys::kEnter, keys::kDown, keys::kEnter, keys::kEnd})
         press(s, k);
       ASSERT_TRUE(s.shows("Select up to 10 OBJECTS."));
       for (int i = 0; i < 5; ++i) {
         press(s, keys::kEnter);
         press(s, keys::kDown);
       }
       press(s, keys::kEnd);
       return_to_main(s);
     },
     {"REPORT.TXT"}},
    {"permap: the export, and vizo's CSV of it",
     [](const testkit::TempDir& dir, const Environment& env) {
       dir.copy_in(kData + "/permap/CARS.DPM");
       write_hand_over(dir, "PERMAP", "CARS", "EXPORT FOR VIZO", "");
       PtyScreen s(kBin + "/permap", dir.path(), env);
       ASSERT_TRUE(s.shows("Select up to NINE variables."));
       for (auto k :
            {keys::kEnter, keys::kDown, keys::kEnter, keys::kDown, keys::kEnter, keys::kEnd})
         press(s, k);
       ASSERT_TRUE(s.shows("Select up to 10 OBJECTS."));
       for (auto k :
            {keys::kEnter, keys::kDown, keys::kEnter, keys::kDown, keys::kEnter, keys::kEnd})
         press(s, k);
       ASSERT_TRUE(s.shows("VIZO  zzzzzzzz.dpm"));
       press(s, keys::kEsc);
       ASSERT_TRUE(s.shows("Save the exported matrix as a CSV file"));
       press(s, keys::kEnter);  // YES
       ASSERT_TRUE(s.shows("File name"));
       press(s, keys::kEnter);  // EXPORT.CSV
       ASSERT_TRUE(s.shows("EXPORT.CSV saved in"));
       return_to_main(s);
     },
     {"zzzzzzzz.dpm", "EXPORT.CSV"}},
    {"statplot: the one-field report",
     [](const testkit::TempDir& dir, const Environment& env) {
       for (const char* ext : {".HDG", ".DAT", ".ELS"})
         dir.copy_in(kData + "/statplot/NILE" + ext);
       write_hand_over(dir, "STATPLOT", "NILE", "NILE", "ONE-FIELD REPORT");
       PtyScreen s(kBin + "/statplot", dir.path(), env);
       ASSERT_TRUE(s.shows("Locate Row[Y] field"));
       press(s, keys::kDown);  // volume
       press(s, keys::kEnter);
       return_to_main(s);
     },
     {"REPORT.TXT"}},
    {"statplot: the scatterplot",
     [](const testkit::TempDir& dir, const Environment& env) {
       for (const char* ext : {".HDG", ".DAT", ".ELS"})
         dir.copy_in(kData + "/statplot/LONGLEY" + ext);
       write_hand_over(dir, "STATPLOT", "LONGLEY", "LONGLEY", "SCATTERPLOT");
       PtyScreen s(kBin + "/statplot", dir.path(), env);
       ASSERT_TRUE(s.shows("DO YOU WANT DEFAULT RANGES ?"));
       press(s, keys::kEnter);  // YES
       ASSERT_TRUE(s.shows("Locate Row[Y] field"));
       press(s, keys::kDown, 2);  // GNPDEFL
       press(s, keys::kEnter);
       ASSERT_TRUE(s.shows("Locate Column[X] field"));
       press(s, keys::kDown, 3);  // GNP
       press(s, keys::kEnter);
       return_to_main(s);
     },
     {"REPORT.TXT"}},
    {"varlen import --matrix",
     [](const testkit::TempDir& dir, const Environment& env) {
       dir.write("cars.csv",
                 "car,PRICE,SIZE\r\nFORD,6.1,2.25\r\nFIAT,5.5,0.003\r\nSEAT,7,12.5\r\n");
       run_varlen(dir, env, {"import", "--matrix", "cars.csv", "MINE"});
     },
     {"MINE.DPM"}},
    {"varlen import --dataset",
     [](const testkit::TempDir& dir, const Environment& env) {
       dir.copy_in(kData + "/statplot/garden.csv");
       run_varlen(dir, env, {"import", "--dataset", "garden.csv", "PLOTS"});
     },
     {"PLOTS.HDG", "PLOTS.DAT", "PLOTS.ELS"}},
    {"varlen export-csv",
     [](const testkit::TempDir& dir, const Environment& env) {
       dir.copy_in(kData + "/permap/CARS.DPM");
       run_varlen(dir, env, {"export-csv", "CARS.DPM", "cars.csv"});
     },
     {"cars.csv"}},
};

class LocaleOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    locale_t comma = ::newlocale(LC_ALL_MASK, kCommaLocale, nullptr);
    ASSERT_NE(comma, locale_t{})
        << "the " << kCommaLocale
        << " locale is missing; make it (as root) with: apt-get install -y locales && sed -i "
           "'s/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen && locale-gen (or run "
           ".ci/install-packages --tests)";
    const std::string radix = ::nl_langinfo_l(RADIXCHAR, comma);
    ::freelocale(comma);
    ASSERT_EQ(radix, ",") << kCommaLocale << " has no decimal comma here";
  }
};

TEST_F(LocaleOutputs, EveryFileIsTheSameUnderADecimalCommaLocale) {
  testkit::for_each_case(
      kCases, [](const Case& c) { return std::string(c.what); },
      [](const Case& c) {
        testkit::TempDir comma, plain;
        for (const auto* dir : {&comma, &plain})
          dir->write("MAIN.EXE", "#!/bin/sh\nexit 0\n", true);
        c.run(comma, environment_of(kCommaLocale));
        c.run(plain, environment_of("C.UTF-8"));
        for (const std::string& name : c.outputs) {
          const std::string expected = plain.read(name);
          EXPECT_FALSE(expected.empty()) << name << " was not written";
          EXPECT_EQ(comma.read(name), expected) << name << " differs under " << kCommaLocale;
        }
      });
}

}  // namespace
