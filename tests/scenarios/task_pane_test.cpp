// The task pane as a user sees it once a file is open: the toolbar, the
// command bar, the scroll bars and the message line, laid out again when the
// terminal changes size; the toolbar's buttons and the menu items send their
// commands to the edit area, which runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

class TaskPane : public ::testing::Test {
 protected:
  void Open(int rows = 25, int cols = 80, const std::string& text = "first\nsecond\n") {
    fs::path file = kov.HomeDir() / "notes.txt";
    std::ofstream(file, std::ios::binary) << text;
    kov.Start({file.string()}, rows, cols);
  }
  KovDriver kov;
};

TEST_F(TaskPane, WithoutAFileThePaneIsHidden) {
  kov.Start({}, 25, 80);
  EXPECT_EQ(kov.Row(1), std::string(80, ' '));
  EXPECT_FALSE(Contains(kov.ScreenText(), "Command"));
}

TEST_F(TaskPane, AFileShowsTheToolbarTheCommandBarAndTheScrollBars) {
  Open();
  EXPECT_EQ(kov.Row(1).substr(0, 3), " + ");
  EXPECT_NE(CellColumn(kov.Row(1), "8<"), -1);
  EXPECT_EQ(kov.Row(2).substr(0, 8), "Command ");
  EXPECT_EQ(kov.Row(2).substr(kov.Row(2).size() - 10), "[Enter][x]");
  // The text rows end in the vertical bar, the horizontal bar lies below them.
  EXPECT_EQ(kov.Row(3).substr(kov.Row(3).size() - 3), "▲");
  EXPECT_EQ(kov.Row(23).substr(0, 3), "◄");
  // The rows of the edit area in their colour pairs (by default ZCOLOR.EDIT
  // "0,3" for the text, ZCOLOR.NUMBERS "3,2" for the prefix area), below the
  // last line too.
  EXPECT_EQ(kov.Backend().CellAt(10, 10).bg, 3);
  EXPECT_EQ(kov.Backend().CellAt(4, 10).bg, 3);
  EXPECT_EQ(kov.Backend().CellAt(10, 0).bg, 2);
}

TEST_F(TaskPane, ToolbarButtonsAndMenuItemsSendTheirCommands) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
  Open(25, 80, text);
  // What each command says: CUT with the cursor in the command field and no
  // selection, RFIND with no FIND before it, CHANGE its dialog, the user
  // commands not built yet. All but RFIND's message line are boxes, which
  // Enter closes, and the dialog, which F3 closes.
  struct Case {
    const char* glyph;
    const char* shown;
    bool box;
    const char* close = "<Enter>";
  } buttons[] = {{"8<", "No selection", true},
                 {"?»", "No previous FIND.", false},
                 {"a→b", "Occurrence:", true, "<F3>"},
                 {"{}", "unable to open control file 'COMPILE.ucmd'", true}};
  for (const Case& c : buttons) {
    int col = CellColumn(kov.Row(1), c.glyph);
    ASSERT_GE(col, 0) << c.glyph;
    EXPECT_FALSE(Contains(kov.ScreenText(), c.shown)) << c.glyph;
    kov.Click(1, col);
    EXPECT_TRUE(Contains(c.box ? kov.ScreenText() : kov.Row(24), c.shown)) << c.glyph << "\n" << kov.ScreenText();
    kov.Keys(c.close);
    if (c.box) {
      EXPECT_FALSE(Contains(kov.ScreenText(), c.shown)) << c.glyph;
    }
  }
  kov.Click(4, 10);     // the cursor on line 1
  kov.Keys("<A-e>t");  // Edit, Cut: the cursor line goes
  EXPECT_TRUE(Contains(kov.Row(4), "line 2 ")) << kov.ScreenText();
  // Search, Bottom: the end of the file comes into view, its start leaves it.
  EXPECT_TRUE(Contains(kov.ScreenText(), "*** Top of File ***"));
  EXPECT_FALSE(Contains(kov.ScreenText(), "*** Bottom of File ***"));
  kov.Keys("<A-s>b");
  EXPECT_TRUE(Contains(kov.ScreenText(), "*** Bottom of File ***")) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.ScreenText(), "line 60"));
  EXPECT_FALSE(Contains(kov.ScreenText(), "*** Top of File ***"));
}

TEST_F(TaskPane, TheBarsAreLaidOutAgainWhenTheTerminalChangesSize) {
  Open();
  kov.Keys("find x");  // the command field has the focus
  kov.Resize(30, 100);
  EXPECT_EQ(kov.Row(2).substr(kov.Row(2).size() - 10), "[Enter][x]");
  EXPECT_EQ(kov.Row(28).substr(0, 3), "◄");
  EXPECT_EQ(kov.Row(3).substr(kov.Row(3).size() - 3), "▲");
  // What was typed in the command field stays.
  EXPECT_TRUE(Contains(kov.Row(2), "Command find x")) << kov.Row(2);

  kov.Resize(12, 40);
  EXPECT_EQ(kov.Row(2).substr(kov.Row(2).size() - 10), "[Enter][x]");
  EXPECT_EQ(kov.Row(10).substr(0, 3), "◄");
  EXPECT_TRUE(Contains(kov.Row(2), "find x"));
}

// The status line follows what the edit area shows from the first paint on:
// after the file opened, after a resize and after a FIND that scrolled.
TEST_F(TaskPane, TheStatusLineIsUpToDateWithoutAKey) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + (i == 60 ? " target" : "") + "\n";
  Open(25, 80, text);
  EXPECT_TRUE(Contains(kov.Row(24), "COLS 001 072  Line -  Col -")) << kov.Row(24);
  kov.Resize(25, 100);
  EXPECT_TRUE(Contains(kov.Row(24), "COLS 001 092  Line -  Col -")) << kov.Row(24);
  kov.Keys("find target<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "000060 line 60 target"));
  EXPECT_TRUE(Contains(kov.Row(24), "COLS 001 092  Line 60  Col 9")) << kov.Row(24);
}

// The status line is as wide as its text also when the file was read further
// after it was laid out (a file is read as far as the screen needs).
TEST_F(TaskPane, TheStatusLineGrowsWithTheLinesRead) {
  std::string text;
  for (int i = 1; i <= 2000; ++i) text += "line " + std::to_string(i) + "\n";
  Open(25, 80, text);
  kov.Keys("locate 1500,10<Enter>");
  EXPECT_TRUE(Contains(kov.Row(24), "COLS 001 072  Line 1500  Col 10")) << kov.Row(24);
  kov.Resize(25, 120);
  EXPECT_TRUE(Contains(kov.Row(24), "COLS 001 112  Line 1500  Col 10")) << kov.Row(24);
}

}  // namespace
