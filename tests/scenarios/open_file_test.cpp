// Files named on the command line open as tasks: what the user sees of them
// before the edit window paints (the title, the File menu, the messages), and
// what is left of them on disk when the program ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

TEST(OpenFile, AFileOnTheCommandLineBecomesTheCurrentTask) {
  KovDriver kov;
  fs::path file = kov.HomeDir() / "notes.txt";
  std::ofstream(file, std::ios::binary) << "first\r\nsecond\r\n";
  kov.Start({file.string()});
  EXPECT_EQ(kov.Backend().Title(), "notes.txt (" + kov.HomeDir().string() + ")");
  // The file became the newest recent file, and the editor's items are enabled.
  kov.Keys("<A-f>");
  EXPECT_TRUE(Contains(kov.ScreenText(), file.string())) << kov.ScreenText();
  kov.Keys("<Esc><A-f>x");
  EXPECT_EQ(kov.WaitExit(), 0);
  EXPECT_EQ(ReadAll(file), "first\r\nsecond\r\n");  // untouched
}

TEST(OpenFile, ANewFileIsMadeOnlyBySave) {
  KovDriver kov;
  fs::path file = kov.HomeDir() / "new.txt";
  kov.Start({file.string()});
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(kov.Backend().Title(), "new.txt (" + kov.HomeDir().string() + ")");
  kov.Close();
  EXPECT_EQ(kov.WaitExit(), 0);
  EXPECT_FALSE(fs::exists(file));
}

TEST(OpenFile, AnIbmPcFileOpensWithoutAFontWarningOnATerminalScreen) {
  KovDriver kov;
  std::ofstream(kov.InstallDir() / "profiles" / "PCX.fp") << "CharsetDisplay=ASCII-IBMPC\n";
  fs::path file = kov.HomeDir() / "box.pcx";
  std::ofstream(file, std::ios::binary) << "\xC9\xCD\xBB\n";
  kov.Start({file.string()});
  EXPECT_TRUE(Contains(kov.ScreenText(), "\u2554\u2550\u2557")) << kov.ScreenText();  // the glyphs of CP437
  EXPECT_FALSE(Contains(kov.ScreenText(), "Edit font")) << kov.ScreenText();
  kov.Keys("<A-f>x");
  EXPECT_EQ(kov.WaitExit(), 0);
}

TEST(OpenFile, BrowsingAMissingFileIsRefusedAndTheProgramEnds) {
  KovDriver kov;
  fs::path file = kov.HomeDir() / "missing.txt";
  kov.Start({"-B", file.string()});
  EXPECT_TRUE(Contains(kov.ScreenText(), "Unable to BROWSE")) << kov.ScreenText();
  EXPECT_FALSE(fs::exists(file));
  kov.Keys("<Enter>");
  // Nothing was opened of what the command line named: the window closes.
  EXPECT_EQ(kov.WaitExit(), 0);
}

TEST(OpenFile, AReadOnlyFileOpensWithSaveDisabled) {
  KovDriver kov;
  fs::path file = kov.HomeDir() / "ro.txt";
  std::ofstream(file) << "text\n";
  fs::permissions(file, fs::perms::owner_read);
  kov.Start({file.string()});
  EXPECT_TRUE(Contains(kov.ScreenText(), "'ro.txt' WRITE access denied, SAVE disabled")) << kov.ScreenText();
  kov.Keys("<Enter>");
  EXPECT_EQ(kov.Backend().Title(), "ro.txt (" + kov.HomeDir().string() + ")");
  kov.Close();
  EXPECT_EQ(kov.WaitExit(), 0);
}

// A directory becomes a file list: from the command line over the main
// window, from a task over that task, which comes back when the list ends.
TEST(OpenFile, ADirectoryOnTheCommandLineIsListed) {
  KovDriver kov;
  const fs::path dir = kov.HomeDir() / "src";
  fs::create_directories(dir / "lib");
  std::ofstream(dir / "main.c") << std::string(2048, 'x');
  kov.Start({dir.string()});
  EXPECT_EQ(kov.Backend().Title(), "LE  File List  " + dir.string() + "/*.*");
  EXPECT_TRUE(Contains(kov.Row(3), "lib")) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.Row(3), "<DIR>")) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.Row(4), "main") && Contains(kov.Row(4), "2,048")) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.Row(24), "1 dirs,  1 files,  2,048 bytes,  sorted by NAME ASCENDING")) << kov.ScreenText();
  // F3 ends the list, and with it what the command line opened.
  kov.Keys("<F3>");
  EXPECT_EQ(kov.WaitExit(), 0);
}

// A double click on a file's name in the list opens it.
TEST(OpenFile, ADoubleClickInTheListOpensTheFile) {
  KovDriver kov;
  const fs::path dir = kov.HomeDir() / "src";
  fs::create_directories(dir);
  std::ofstream(dir / "main.c") << "int main(void) { return 0; }\n";
  kov.Start({dir.string()});
  ASSERT_TRUE(Contains(kov.Row(3), "main")) << kov.ScreenText();
  const int col = static_cast<int>(kov.Row(3).find("main"));
  kov.Click(3, col);
  kov.Click(3, col);
  EXPECT_TRUE(Contains(kov.ScreenText(), "int main(void)")) << kov.ScreenText();
}

TEST(OpenFile, EditOfADirectoryListsItOverTheTask) {
  KovDriver task;
  const fs::path file = task.HomeDir() / "notes.txt";
  std::ofstream(file, std::ios::binary) << "one\n";
  task.Start({file.string()});
  task.Keys("edit " + task.HomeDir().string() + "<Enter>");
  EXPECT_TRUE(Contains(task.ScreenText(), "1 files,  4 bytes,  sorted by NAME ASCENDING")) << task.ScreenText();
  // END typed in the list's command field closes it; the task is shown again.
  task.Keys("end<Enter>");
  EXPECT_EQ(task.Backend().Title(), "notes.txt (" + task.HomeDir().string() + ")");
  task.Keys("hex on<Enter>");
  EXPECT_TRUE(Contains(task.ScreenText(), "       FE5")) << task.ScreenText();  // the low halves of "one"
}

}  // namespace
