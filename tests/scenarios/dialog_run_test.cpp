// A dialog from a definition file on the dialog path, run by the DIALOG
// command and used with the keyboard and the mouse as a person would: typing
// into a field, ticking a check box, picking list rows by letter and by popup
// menu, ending with F3, Esc and Enter; and a dialog larger than the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/session.h"
#include "core/varstore.h"
#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

class DialogRunScenario : public ::testing::Test {
 protected:
  void Start(int rows = 25, int cols = 80) {
    fs::create_directories(kov.InstallDir() / "dialogs");
    fs::copy_file(fs::path(KOV_SOURCE_DIR) / "tests/dialogs/fixtures/testdlg.dlg",
                  kov.InstallDir() / "dialogs/testdlg.dlg");
    const fs::path file = kov.HomeDir() / "notes.txt";
    std::ofstream(file) << "line 1\n";
    kov.Start({file.string()}, rows, cols);
    Set("TESTDLG.ROWS.0", "3");
    Set("TESTDLG.ROWS.1", "apple");
    Set("TESTDLG.ROWS.2", "banana");
    Set("TESTDLG.ROWS.3", "cherry");
    Set("TESTDLG.MENU.0", "3");
    Set("TESTDLG.MENU.1", "Open");
    Set("TESTDLG.MENU.2", "---");
    Set("TESTDLG.MENU.3", "Delete");
  }
  // The program is idle between keys: its variables can be looked at.
  static void Set(std::string_view name, std::string_view value) { VarSetValue(ProcessGetSession(), name, value); }
  static std::string Get(std::string_view name) { return std::string(VarGetValue(ProcessGetSession(), name)); }
  void Open() {
    kov.Keys("dialog testdlg<Enter>");
    ASSERT_TRUE(Contains(kov.ScreenText(), "Dialog test")) << kov.ScreenText();
  }
  bool Showing() { return Contains(kov.ScreenText(), "Dialog test"); }
  // The screen row and column of a text, -1 when it is not shown.
  std::pair<int, int> Find(const std::string& text) {
    std::vector<std::string> rows = kov.Screen();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      int c = CellColumn(rows[r], text);
      if (c >= 0) return {r, c};
    }
    return {-1, -1};
  }

  KovDriver kov;
};

TEST_F(DialogRunScenario, TypeTickAndPickByLetter) {
  Start();
  Open();
  // The field has the focus; Tab goes to the check box, Space ticks it, Tab
  // goes on to the list, whose caret is on its first row: Down picks the
  // second, and a letter replies.
  kov.Keys("hello<Tab> <Tab><Down>d");
  EXPECT_FALSE(Showing()) << kov.ScreenText();
  EXPECT_EQ(Get("TESTDLG.NAME"), "hello");
  EXPECT_EQ(Get("TESTDLG.WRAP"), "TRUE");
  EXPECT_EQ(Get("TESTDLG.ROWS.REPLY.0"), "1");
  EXPECT_EQ(Get("TESTDLG.ROWS.REPLY.1"), "banana");
  EXPECT_EQ(Get("TESTDLG.ROWS.REPLY.INDEX.1"), "2");
  EXPECT_EQ(Get("TESTDLG.MENU.REPLY"), "D");
  EXPECT_EQ(Get("TESTDLG.BTNPUSHED"), "OK");

  // Shown again, it holds what was left in it, and the reply.
  Open();
  EXPECT_TRUE(Contains(kov.ScreenText(), "hello")) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.ScreenText(), "[X] Wrap")) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.ScreenText(), "Reply:   D")) << kov.ScreenText();
  kov.Keys("<Esc>");
  EXPECT_FALSE(Showing());
}

TEST_F(DialogRunScenario, PickByPopupMenu) {
  Start();
  Open();
  auto [row, col] = Find("cherry");
  ASSERT_GE(row, 0) << kov.ScreenText();
  kov.Click(row, col);      // picks the row
  kov.Click(row, col, 3);   // and its popup menu opens there
  ASSERT_TRUE(Contains(kov.ScreenText(), "Delete")) << kov.ScreenText();
  auto [itemRow, itemCol] = Find("Delete");
  kov.Click(itemRow, itemCol);
  EXPECT_FALSE(Showing()) << kov.ScreenText();
  EXPECT_EQ(Get("TESTDLG.MENU.REPLY"), "Delete");
  EXPECT_EQ(Get("TESTDLG.ROWS.REPLY.1"), "cherry");
}

TEST_F(DialogRunScenario, F3AndEscCloseWithoutReplyEnterCommits) {
  Start();
  Set("TESTDLG.NAME", "kept");
  Open();
  kov.Keys("<End>xx<F3>");
  EXPECT_FALSE(Showing());
  EXPECT_EQ(Get("TESTDLG.NAME"), "kept");
  Open();
  kov.Keys("<End>yy<Esc>");
  EXPECT_FALSE(Showing());
  EXPECT_EQ(Get("TESTDLG.NAME"), "kept");
  Open();
  // Home goes to the first field; Enter pushes the default button.
  kov.Keys("<Tab><Home>zz<Enter>");
  EXPECT_FALSE(Showing());
  EXPECT_EQ(Get("TESTDLG.NAME"), "zzkept");
  EXPECT_EQ(Get("TESTDLG.BTNPUSHED"), "OK");
  // F6 means nothing here and says so; the dialog stays.
  Open();
  kov.Keys("<F6>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "F6 has no meaning in dialog.")) << kov.ScreenText();
  kov.Keys("<Enter>");
  EXPECT_TRUE(Showing());
  kov.Keys("<F3>");
  EXPECT_FALSE(Showing());
}

// A sorted list shows its rows in its own order; each row chosen is reported
// with its place in the variables, also among rows that read alike.
TEST_F(DialogRunScenario, ASortedListReportsTheStemPlaceOfEachRowChosen) {
  Start();
  std::ofstream(kov.InstallDir() / "dialogs/sorted.dlg")
      << "DIALOG { TITLE='Sorted' }\n"
         "OBJ { TYPE=LIST ROW=1 COL=1 WIDTH=20 DEPTH=4 VAR=Rows SORT=YES FOCUS=YES }\n"
         "OBJ { TYPE=BUTTON ROW=6 COL=1 TEXT='OK' DEFAULT=YES }\n";
  Set("SORTED.ROWS.0", "4");
  Set("SORTED.ROWS.1", "pear");
  Set("SORTED.ROWS.2", "apple");
  Set("SORTED.ROWS.3", "pear");
  Set("SORTED.ROWS.4", "fig");
  kov.Keys("dialog sorted<Enter>");
  ASSERT_TRUE(Contains(kov.ScreenText(), "Sorted")) << kov.ScreenText();
  const auto [apple, col] = Find("apple");
  ASSERT_GE(apple, 0) << kov.ScreenText();
  EXPECT_EQ(Find("fig").first, apple + 1) << kov.ScreenText();
  // The caret starts on the first row: the last row is the second pear.
  kov.Keys("<Down><Down><Down><Enter>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "Sorted")) << kov.ScreenText();
  EXPECT_EQ(Get("SORTED.ROWS.REPLY.0"), "1");
  EXPECT_EQ(Get("SORTED.ROWS.REPLY.1"), "pear");
  EXPECT_EQ(Get("SORTED.ROWS.REPLY.INDEX.1"), "3");
  kov.Keys("dialog sorted<Enter>");
  kov.Keys("<Down><Enter>");
  EXPECT_EQ(Get("SORTED.ROWS.REPLY.1"), "fig");
  EXPECT_EQ(Get("SORTED.ROWS.REPLY.INDEX.1"), "4");
}

// Eleven rows of controls and a frame in a screen of ten rows: the dialog
// shows what fits and scrolls to the control that has the focus.
TEST_F(DialogRunScenario, LargerThanTheScreenScrolls) {
  Start(10, 60);
  kov.Keys("dialog testdlg<Enter>");
  ASSERT_TRUE(Contains(kov.ScreenText(), "Name:")) << kov.ScreenText();
  EXPECT_FALSE(Contains(kov.ScreenText(), "Cancel")) << kov.ScreenText();
  kov.Keys("<Tab><Tab><Tab>");  // to the OK button, below the screen
  EXPECT_TRUE(Contains(kov.ScreenText(), "Cancel")) << kov.ScreenText();
  kov.Keys("<Enter>");
  EXPECT_EQ(Get("TESTDLG.BTNPUSHED"), "OK");
}

// A directory compare refused for its Directory B comes back with what was
// typed, B's text selected: typing replaces it, and A is as it was.
TEST_F(DialogRunScenario, ARefusedFieldComesBackSelected) {
  Start();
  const std::string a = kov.HomeDir().string();
  kov.Keys("dialog compdir<Enter>");
  ASSERT_TRUE(Contains(kov.ScreenText(), "Compare Directories")) << kov.ScreenText();
  kov.Keys(a + "<Tab>/no/such/dir<Enter>");
  ASSERT_TRUE(Contains(kov.ScreenText(), "COMPDIR unable to access PathB")) << kov.ScreenText();
  kov.Keys("<Enter>");
  ASSERT_TRUE(Contains(kov.ScreenText(), "Compare Directories")) << kov.ScreenText();
  kov.Keys("/tmp");
  const std::string screen = kov.ScreenText();
  EXPECT_TRUE(Contains(screen, "Directory A:   " + a)) << screen;
  EXPECT_TRUE(Contains(screen, "Directory B:   /tmp ")) << screen;
  EXPECT_FALSE(Contains(screen, "/no/such/dir")) << screen;
  kov.Keys("<Esc>");
  EXPECT_FALSE(Contains(kov.ScreenText(), "Compare Directories"));
}

}  // namespace
