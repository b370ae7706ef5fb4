// The commands that act on the whole session: RETURN ends every task, saving
// what was changed; DEFAULTS asks, then throws the main profile away and shuts
// down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/registry.h"
#include "core/session.h"
#include "core/varstore.h"
#include "platform/window.h"
#include "tests/support/driver.h"
#include "tests/support/text.h"

namespace {

namespace fs = std::filesystem;

Session* S() { return ProcessGetSession(); }

TEST(SessionCommands, ReturnEndsEveryTaskAndSavesTheModifiedOnesWithoutAsking) {
  KovDriver kov;
  const fs::path one = kov.HomeDir() / "one.txt", two = kov.HomeDir() / "two.txt";
  std::ofstream(one, std::ios::binary) << "a1\na2\n";
  std::ofstream(two, std::ios::binary) << "b1\nb2\n";
  kov.Start({one.string()});
  // A change leaves the cursor on its line: a click goes back to the command field.
  kov.Keys("change a1 z1<Enter>");
  kov.Click(2, 12);
  kov.Keys("edit " + two.string() + "<Enter>");
  kov.Keys("change b2 z2<Enter>");
  ASSERT_TRUE(SessionGetCurrentTask(S()));
  kov.Click(2, 12);
  ASSERT_EQ(RecentFileGet(S()->registry, 1), one.string());
  EXPECT_TRUE(RecentFileIsOpen(S()->registry, 0) && RecentFileIsOpen(S()->registry, 1));
  kov.Keys("return<Enter>");
  EXPECT_EQ(SessionGetCurrentTask(S()), nullptr) << kov.ScreenText();
  // Neither stays marked open in the recent list: each can be opened from it again.
  EXPECT_FALSE(RecentFileIsOpen(S()->registry, 0));
  EXPECT_FALSE(RecentFileIsOpen(S()->registry, 1));
  EXPECT_FALSE(Contains(kov.ScreenText(), "modified")) << kov.ScreenText();
  EXPECT_FALSE(kov.Finished());  // the session goes on with nothing shown
  EXPECT_EQ(ReadAll(one), "z1\na2\n");
  EXPECT_EQ(ReadAll(two), "b1\nz2\n");
}

// Every session's Window menu names this one by its registered title: the
// file on top, after a SORT and after END brought the other file back.
TEST(SessionCommands, TheRegisteredTitleNamesTheFileOnTop) {
  KovDriver kov;
  const fs::path one = kov.HomeDir() / "one.txt", two = kov.HomeDir() / "two.txt";
  std::ofstream(one, std::ios::binary) << "b\na\n";
  std::ofstream(two, std::ios::binary) << "d\nc\n";
  kov.Start({one.string()});
  kov.Keys("edit " + two.string() + "<Enter>");
  auto named = [] {
    const int slot = SlotIndexOfWindow(S()->registry, S()->mainWindow);
    return slot < 0 ? std::string("no slot") : std::string(S()->registry->block->slots[slot].title);
  };
  const std::string dir = kov.HomeDir().string();
  ASSERT_EQ(named(), "two.txt (" + dir + ")");
  kov.Keys("sort<Enter>");
  EXPECT_EQ(WinGetText(S()->mainWindow), "two.txt (" + dir + ")");
  EXPECT_EQ(named(), "two.txt (" + dir + ")");
  kov.Keys("save<Enter>");
  kov.Keys("end<Enter>");
  ASSERT_EQ(SessionGetTaskCount(S()), 1) << kov.ScreenText();
  EXPECT_EQ(named(), "one.txt (" + dir + ")");
}

TEST(SessionCommands, DefaultsAsksThenShutsDownWithoutAProfile) {
  KovDriver kov;
  const fs::path file = kov.HomeDir() / "one.txt";
  const fs::path profile = kov.InstallDir() / "profiles" / "kovle.prf";
  std::ofstream(file, std::ios::binary) << "a1\n";
  kov.Start({file.string()});
  kov.Keys("pfshow<Enter>");  // a setting the profile keeps
  kov.Keys("defaults<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "The following are not restored:")) << kov.ScreenText();
  EXPECT_TRUE(Contains(kov.ScreenText(), "OK to shut down KOV to restore defaults?")) << kov.ScreenText();
  kov.Keys("<Esc>");  // Cancel
  EXPECT_FALSE(kov.Finished());
  EXPECT_FALSE(Contains(kov.ScreenText(), "restore defaults?"));

  kov.Keys("defaults<Enter><Enter>");  // OK
  EXPECT_EQ(kov.WaitExit(), 0);
  EXPECT_FALSE(fs::exists(profile)) << ReadAll(profile);  // not even an empty one
}

TEST(SessionCommands, DefaultsOnAThinClientDeletesNothing) {
  KovDriver kov;
  const fs::path file = kov.HomeDir() / "one.txt";
  const fs::path profile = kov.InstallDir() / "profiles" / "kovle.prf";
  std::ofstream(file, std::ios::binary) << "a1\n";
  kov.Start({file.string()});
  kov.Keys("pfshow<Enter>");
  VarSetValue(S(), "ZCLIENT", "TRUE");
  kov.Keys("defaults<Enter>");
  EXPECT_TRUE(Contains(kov.ScreenText(), "To restore defaults have network administrator re-install thin client"))
      << kov.ScreenText();
  EXPECT_FALSE(Contains(kov.ScreenText(), "restore defaults?"));
  kov.Keys("<Enter>exit<Enter>");
  EXPECT_EQ(kov.WaitExit(), 0);
  EXPECT_TRUE(Contains(ReadAll(profile), "ZPFSHOW")) << ReadAll(profile);
}

}  // namespace
