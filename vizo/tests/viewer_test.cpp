// VIZO on the headless console: the export's names as typed on the screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "testing/files.h"
#include "testing/screen_picture.h"
#include "testing/temp_dir.h"
#include "vizo/vizo.h"

namespace vizo {
namespace {

class VizoViewer : public testkit::InTempDirTest {};

TEST_F(VizoViewer, ShowsUtf8NamesInTheScreensGlyphs) {
  testkit::write_file("zzzzzzzz.dpm",
                      "Autos \xE2\x80\x93 1990\r\n2 1\r\nCitro\xC3\xABn DS\r\n\xC5\xA0koda\r\n"
                      "Qualit\xC3\xA4t\r\n6.1\r\n8.2\r\n");
  platform::Headless h;
  testkit::Rows viewer;
  h.console.on_present = [&](const platform::TextScreen& screen) {
    if (viewer.empty() && screen.row_text(0).find("VIZO") != std::string::npos)
      viewer = testkit::rows_of(screen);
  };
  // Leave the viewer, no CSV, any key at the return to MAIN.
  h.console.push(platform::keys({"Esc", "Right", "Enter", "Enter"}));
  try {
    run(h.platform);
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.next_program, "MAIN.EXE");
  }
  ASSERT_FALSE(viewer.empty());
  EXPECT_EQ(viewer[1], "EXPORTED FROM PERMAP: Autos - 1990");
  EXPECT_EQ(viewer[4], "OBJECT          Qualität");
  EXPECT_EQ(viewer[5], "Citroën DS         6.100");
  EXPECT_EQ(viewer[6], "Skoda              8.200");
}

TEST_F(VizoViewer, ACsvNameTypedWithAccentsIsTheFolderNameAsTyped) {
  testkit::write_file("zzzzzzzz.dpm", "Autos\r\n1 1\r\nCitro\xC3\xABn\r\nV\r\n6.1\r\n");
  platform::Headless h;
  // Leave the viewer, YES, the name with the page's ë as the terminal hands it over.
  h.console.push(platform::keys({"Esc", "Enter", "Citro\x89n.csv", "Enter", "Enter"}));
  try {
    run(h.platform);
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.next_program, "MAIN.EXE");
  }
  EXPECT_EQ(testkit::read_file("Citro\xC3\xABn.csv"), "OBJECT,V\r\nCitro\xC3\xABn,6.1\r\n");
  EXPECT_EQ(testkit::rows_of(h)[9].rfind("         Citroën.csv saved in /", 0), 0u);
}

}  // namespace
}  // namespace vizo
