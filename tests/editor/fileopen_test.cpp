// Opening a file while a task is open, with ZNEWEDITS asking for a new
// session: the arguments the new session is started with, through a recorder
// in place of the terminal host.
#include "editor/fileopen.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "core/frames.h"
#include "platform/os.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

std::vector<Strings>& Started() {
  static std::vector<Strings> started;
  return started;
}
bool RecordStart(const Strings& argv) {
  Started().push_back(argv);
  return true;
}
bool Refuse(const Strings& argv) {
  Started().push_back(argv);
  return false;
}

class NewSessionOpenTest : public TaskFixture {
 protected:
  void SetUp() override {
    TaskFixture::SetUp();
    Started().clear();
    FileOpenSetSessionStarter(RecordStart);
    // The main profile is written into the installation tree of the test,
    // as a session writes it once it has read it at start-up.
    setenv("KOVLE45", dir.string().c_str(), 1);
    s->profileSave = true;
    VarSetValue(s, "ZNEWEDITS", "StartNewSession");
  }
  void TearDown() override {
    FileOpenSetSessionStarter(nullptr);
    unsetenv("KOVLE45");
    TaskFixture::TearDown();
  }
};

TEST_F(NewSessionOpenTest, WithATaskOpenTheFileGoesToANewSession) {
  // Without a task the file opens here, whatever ZNEWEDITS says.
  Profile("");
  const std::string first = File("first.txt", "one\n");
  ASSERT_EQ(FileOpenEdit(s, first), 0);
  Task* task = SessionGetCurrentTask(s);
  ASSERT_TRUE(task);
  EXPECT_TRUE(Started().empty());

  // With one, each option set is its own argument after the name; browse
  // puts -B right before the name. Blanks and ';' stay part of the name.
  VarSetValue(s, "ZPROFILE", "COBOL");
  VarSetValue(s, "ZMAXRECLEN", "120");
  const std::string other = File("a b;c.txt", "two\n");
  const DLGSTACKFRAME* top = SessionGetTopFrame(s);
  EXPECT_EQ(FileOpenBrowse(s, other), 0);
  EXPECT_EQ(FileOpenEdit(s, other), 0);
  VarSetValue(s, "ZPROFILE", "");
  VarSetValue(s, "ZIMACRO", "START");
  VarSetValue(s, "ZXMACRO", "FINISH");
  VarSetValue(s, "ZMAXRECLEN", "");
  EXPECT_EQ(FileOpenEdit(s, other), 0);
  const std::string program = OsProgramPath();
  EXPECT_EQ(Started(), (std::vector<Strings>{{program, "-B" + other, "-PCOBOL", "-M120"},
                                             {program, other, "-PCOBOL", "-M120"},
                                             {program, other, "-ISTART", "-XFINISH"}}));
  // Nothing changed here: the same task, the same frames; the settings were
  // written for the new session to read.
  EXPECT_EQ(SessionGetCurrentTask(s), task);
  EXPECT_EQ(SessionGetTaskCount(s), 1);
  EXPECT_EQ(SessionGetTopFrame(s), top);
  EXPECT_TRUE(std::filesystem::exists(dir / "profiles" / "kovle.prf"));
  EXPECT_EQ(Messages(), Strings{});

  // A session that cannot be started is reported.
  FileOpenSetSessionStarter(Refuse);
  EXPECT_EQ(FileOpenEdit(s, other), -1);
  EXPECT_EQ(Messages(), Strings{"Unable to create process to execute KOV."});
  EXPECT_EQ(SessionGetTopFrame(s), top);

  // Kept in the current session, the file becomes a task here.
  Started().clear();
  VarSetValue(s, "ZNEWEDITS", "KeepInCurrentSession");
  VarSetValue(s, "ZIMACRO", "");
  VarSetValue(s, "ZXMACRO", "");
  EXPECT_EQ(FileOpenBrowse(s, other), 0);
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(SessionGetTaskCount(s), 2);
}

}  // namespace
