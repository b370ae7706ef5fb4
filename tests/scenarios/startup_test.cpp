// The program as a user starts it: the main window with its menu bar, the
// menus with keys and mouse, messages, resizing, and the ways it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

TEST(Startup, MainWindowShowsTheMenuBarAndTheKeyLegendTitle) {
  KovDriver kov;
  kov.Start({}, 25, 80);
  // The title stands at the right of the menu bar too, cut from the left to what fits.
  EXPECT_EQ(kov.Row(0), " File  Edit  Search  Utility  Options  Window  Help   TER = Enter,  CR = Enter) ");
  EXPECT_EQ(kov.Backend().Title(), "LE  (3270-ENTER = Enter,  CR = Enter)");
  // The client area below the menu bar is the window's light grey.
  EXPECT_EQ(kov.Backend().CellAt(10, 10).bg, ClrLightGrey);
}

TEST(Startup, FileExitWithTheKeyboardEndsWithStatusZero) {
  KovDriver kov;
  kov.Start();
  kov.Keys("<A-f>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "E" "xit"));
  // Editor items are greyed while no file is open.
  EXPECT_EQ(kov.Backend().CellAt(10, 3).fg, ClrDarkGrey);
  kov.Keys("x");
  EXPECT_EQ(kov.WaitExit(), 0);
  // The last session to end writes the placement file and the main profile.
  EXPECT_TRUE(std::filesystem::exists(kov.InstallDir() / "bin" / "kovlepos.txt"));
  EXPECT_TRUE(std::filesystem::exists(kov.InstallDir() / "profiles" / "kovle.prf"));
}

TEST(Startup, PlacementAndProfileSurviveToTheNextRun) {
  KovDriver kov;
  {
    std::ofstream(kov.InstallDir() / "bin" / "kovlepos.txt") << "X_POS=0\nY_POS=0\nX_EXTENT=60\nY_EXTENT=20\nMAXIMIZED=FALSE";
  }
  kov.Start({}, 25, 80);
  kov.Keys("<A-f>x");
  ASSERT_EQ(kov.WaitExit(), 0);
  // In a terminal the window is the screen: what is stored is its size in cells.
  EXPECT_EQ(ReadAll(kov.InstallDir() / "bin" / "kovlepos.txt"), "X_POS=0\nY_POS=0\nX_EXTENT=80\nY_EXTENT=25\nMAXIMIZED=FALSE");
}

TEST(Startup, FileExitWithTheMouse) {
  KovDriver kov;
  kov.Start();
  kov.Click(0, 2);  // File
  std::string screen = kov.ScreenText();
  int exitRow = -1;
  auto rows = kov.Screen();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (Contains(rows[r], "Exit")) exitRow = static_cast<int>(r);
  }
  ASSERT_GT(exitRow, 0) << screen;
  kov.Click(exitRow, 3);
  EXPECT_EQ(kov.WaitExit(), 0);
}

TEST(Startup, MenusNavigateWithArrowsAndEscape) {
  KovDriver kov;
  kov.Start();
  // F10 is a function key of its own: Alt with a letter opens the menu bar.
  kov.Keys("<A-f><Right><Right>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Find..."));  // the Search menu is open
  kov.Keys("<Esc>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "Find..."));
  kov.Keys("<A-o>k");  // Options, Keys: a submenu opens beside it
  EXPECT_TRUE(Contains(kov.ScreenText(), "Ctrl Keys"));
  kov.Keys("<Esc><Esc>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "Ctrl Keys"));
  EXPECT_FALSE(kov.Finished());
}

TEST(Startup, HelpAboutShowsTheProductAndAMessageSounds) {
  KovDriver kov;
  kov.Start();
  kov.Keys("<A-h>a");  // Help, About
  EXPECT_TRUE(Contains(kov.ScreenText(), "KOV Version 4.5 Build ")) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.ScreenText(), "Installed in " + kov.InstallDir().string())) << kov.ScreenText();
  kov.Keys("<Enter>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "KOV Version"));
  EXPECT_EQ(kov.Backend().BeepCount(), 0);
  kov.Keys("<A-h>s<Enter>");  // Help, Search, without a text
  EXPECT_TRUE(Contains(kov.ScreenText(), "Specify text to look for.")) << kov.ScreenText();
  EXPECT_GE(kov.Backend().BeepCount(), 1);  // Sound1 sounds before every message
  kov.Keys("<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "Search Help")) << kov.ScreenText();
  kov.Keys("<Esc>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "Search Help")) << kov.ScreenText();
}

TEST(Startup, InvalidOptionIsReportedAndNothingOpens) {
  KovDriver kov;
  kov.Start({"-Q", "x.txt"});
  EXPECT_TRUE(Contains(kov.ScreenText(), "Invalid command option 'Q'."));
  kov.Keys("<Enter>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "Invalid"));
}

TEST(Startup, ResizingFollowsTheTerminal) {
  KovDriver kov;
  kov.Start({}, 25, 80);
  kov.Resize(30, 100);
  auto rows = kov.Screen();
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_TRUE(Contains(rows[0], "Help"));
  EXPECT_EQ(kov.Backend().CellAt(29, 99).bg, ClrLightGrey);
}

TEST(Startup, ClosingTheTerminalEndsTheProgram) {
  KovDriver kov;
  kov.Start();
  kov.Close();
  EXPECT_EQ(kov.WaitExit(), 0);
}

TEST(Startup, CtrlKeysRunTheirMappedCommands) {
  KovDriver kov;
  kov.Start();
  kov.Keys("<C-n>");  // Ctrl+N is NEW by default
  EXPECT_TRUE(Contains(kov.ScreenText(), "Navigate to directory, specify new file name (ESC to cancel)"));
  kov.Keys("<Esc><C-b>");  // Ctrl+B has no mapping
  EXPECT_TRUE(Contains(kov.ScreenText(), "No mapping value for CTRL-B"));
}

}  // namespace
