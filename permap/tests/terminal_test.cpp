// The real permap binary in a pseudo-terminal, read back through a terminal
// emulator: key decoding, UTF-8 glyphs, colours and the hand-offs.
#include <gtest/gtest.h>

#include "package/hand_over.h"
#include "testing/files.h"
#include "testing/pty_screen.h"
#include "testing/temp_dir.h"

namespace {

using testkit::PtyScreen;
namespace key = testkit::keys;

const char* const kMatrix =
    "Terminal check\r\n3 3\r\nALPHA\r\nBETA\r\nGAMMA\r\nTASTE\r\nPRICE\r\nLOOK\r\n"
    "1 2 3\r\n4 5 6\r\n7 8 9\r\n";

void write_stand_in(const testkit::TempDir& dir, const std::string& name) {
  dir.write(name, "#!/bin/sh\necho \"" + name + " started\" > " + name + ".ran\n", true);
}

TEST(PermapTerminal, ExportRunsFromBannerThroughPickListsToVizo) {
  testkit::TempDir dir;
  dir.write("PASALONG.FNM", package::hand_over_text({"MAP", "SHOPDATA", "VIEW EXPORT", "", "REPORT.TXT"}));
  dir.write("SHOPDATA.DPM", kMatrix);
  write_stand_in(dir, "VIZO.EXE");
  PtyScreen term(PERMAP_BINARY, dir.path());

  ASSERT_TRUE(term.shows("Select up to NINE variables."));
  EXPECT_NE(term.all_output().find("*** VIEW EXPORT ZQ 04-07-90 ***"), std::string::npos);
  EXPECT_NE(term.all_output().find("READING AND PROCESSING :"), std::string::npos);
  EXPECT_NE(term.all_output().find("SHOPDATA"), std::string::npos);
  // Title centred on row 2 with the down arrow of the hint, in a box.
  const std::string title = "Select up to NINE variables.    ENTER to keep. [\u2193] to drop.";
  EXPECT_EQ(term.row(1), "\u2502" + std::string(8, ' ') + title + std::string(10, ' ') + "\u2502");
  EXPECT_EQ(term.cell_text(0, 0), "\u250c");
  EXPECT_EQ(term.cell_text(3, 19), "\u250c");
  EXPECT_NE(term.row(4).find("TASTE"), std::string::npos);
  // Highlight black on white, other items white on red (ANSI 1), page blue
  // on cyan (ANSI 4 on 6).
  const auto highlight = term.cell_colors(4, 32);
  const auto item = term.cell_colors(5, 32);
  const auto page = term.cell_colors(20, 5);
  EXPECT_EQ(highlight.fg.index, 0);
  EXPECT_EQ(highlight.bg.index, 7);
  EXPECT_EQ(item.fg.index, 7);
  EXPECT_EQ(item.bg.index, 1);
  EXPECT_EQ(page.bg.index, 6);

  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("TASTE SELECTED"));
  term.send(key::kDown);
  term.send(key::kDown);
  term.send(key::kEnter);
  term.send(key::kEnd);
  ASSERT_TRUE(term.shows("Select up to 10 OBJECTS."));
  term.send(key::kDown);
  term.send(key::kEnter);
  term.send(key::kEnd);
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_EQ(dir.read("VIZO.EXE.ran"), "VIZO.EXE started\n");
  EXPECT_EQ(dir.read("zzzzzzzz.dpm"),
            "Terminal check\r\n 1             2 \r\nBETA\r\nTASTE\r\nLOOK\r\n 4 \r\n 6 \r\n");
  EXPECT_TRUE(term.line_mode());  // the terminal was given back before the hand-off
}

TEST(PermapTerminal, MissingDataShowsTheRedScreenThenHandsOffToMain) {
  testkit::TempDir dir;
  dir.write("PASALONG.FNM", package::hand_over_text({"MAP", "NOSUCH", "LABELED 2-D MAP", "", "LPT1:"}));
  write_stand_in(dir, "MAIN.EXE");
  // No help document here nor in the package's folder: F1 fails quietly.
  PtyScreen term(PERMAP_BINARY, dir.path(), {"VARLEN_SHARE=" + dir.path()});
  ASSERT_TRUE(term.shows("Press any key to return to MAIN"));
  EXPECT_EQ(term.row(12), std::string(34, ' ') + "DISK RELATED ERROR #  53");
  EXPECT_EQ(term.row(10).substr(0, 47), std::string(34, ' ') + "ERROR LINE # ");
  EXPECT_NE(term.cell_colors(12, 40).bg, term.cell_colors(13, 30).bg);
  term.send(key::kF1);  // the help key's: the prompt stays
  ASSERT_TRUE(term.settled());
  EXPECT_EQ(term.wait_exit(0), -1) << "F1 ended the run";
  EXPECT_TRUE(term.shows("Press any key to return to MAIN"));
  EXPECT_FALSE(testkit::file_exists(dir.file("MAIN.EXE.ran")));
  term.send(key::kF5);  // any other key, an extended one too
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_EQ(dir.read("MAIN.EXE.ran"), "MAIN.EXE started\n");
}

TEST(PermapTerminal, NoTerminalIsRefused) {
  testkit::TempDir dir;
  auto result = testkit::run_without_terminal({PERMAP_BINARY}, dir.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_FALSE(result.output.empty());
}

// Screen readers and braille displays follow the terminal's cursor: from
// the first frame it stands on the current item of the pick list, the map
// menu's bar and the YES/NO answer, and follows the keys.
TEST(PermapTerminal, TheCursorStandsOnTheCurrentItemFromTheFirstFrame) {
  testkit::TempDir dir;
  dir.write("PASALONG.FNM", package::hand_over_text({"MAP", "SHOPDATA", "LABELED 2-D MAP", "", "REPORT.TXT"}));
  dir.write("SHOPDATA.DPM", kMatrix);
  write_stand_in(dir, "MAIN.EXE");
  PtyScreen term(PERMAP_BINARY, dir.path(), {"VARLEN_DISPLAY=ega"});
  const auto cursor_at = [&](int row, int col, std::string_view what) {
    return term.settles([&] { return term.cursor_row() == row && term.cursor_col() == col; },
                        std::string(what) + " at row " + std::to_string(row + 1) + ", column " +
                            std::to_string(col + 1));
  };
  ASSERT_TRUE(term.shows("Select 2 VARIABLES."));
  EXPECT_TRUE(cursor_at(4, 32, "the cursor on TASTE, the first item"));
  term.send(key::kDown);
  EXPECT_TRUE(cursor_at(5, 32, "the cursor on PRICE"));
  term.send(key::kEnter);
  EXPECT_TRUE(cursor_at(5, 32, "the cursor on PRICE, marked"));
  term.send(key::kDown);
  term.send(key::kEnter);
  term.send(key::kEnd);
  ASSERT_TRUE(term.shows("* ROTATE"));
  EXPECT_TRUE(cursor_at(23, 2, "the cursor on ROTATE"));
  term.send(key::kRight);
  EXPECT_TRUE(cursor_at(23, 12, "the cursor on ZOOM"));
  for (int i = 0; i < 3; ++i) term.send(key::kRight);
  EXPECT_TRUE(cursor_at(23, 42, "the cursor on END"));
  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("Want High Resolution Graphics?"));
  EXPECT_TRUE(cursor_at(11, 51, "the cursor on YES"));
  term.send(key::kRight);
  EXPECT_TRUE(cursor_at(11, 57, "the cursor on NO"));
  term.send(key::kEnter);
  ASSERT_TRUE(term.shows("Press any key to return to MAIN"));
  term.send("x");
  EXPECT_EQ(term.wait_exit(), 0);
}

}  // namespace
