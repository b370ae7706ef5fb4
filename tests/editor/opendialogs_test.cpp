// The file-open and file-list open dialogs on their delivered definitions,
// through the scripted DlgShow: what they refuse and in which order, what
// they store, and what they open.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/defaults.h"
#include "core/frames.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/opendialogs.h"
#include "editor/task.h"
#include "dialog_task_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class OpenDialogTest : public DialogTaskFixture {
 protected:
  void SetUp() override {
    DialogTaskFixture::SetUp();
    VarSetValue(s, "ZPATH.FILEPROFILES", (dir / "profiles").string());
    VarSetValue(s, "ZPROFILE", "");
    fs::create_directories(dir / "my src");
    std::ofstream(dir / "my src" / "it's a.cbl") << "line\n";
    std::ofstream(dir / "profiles" / "COBOL.fp") << "Recfm=Variable\nMaxRecLen=80\n";
    src = (dir / "my src").string();
  }
  void LoadSettings() override { DefaultsApply(s); }  // the history lists among them
  std::string src;
};

TEST_F(OpenDialogTest, FileOpenChecksItsFieldsAndOpensTheFileByItsFullPath) {
  VarSetValue(s, "ZDSNPATH", "");
  const struct {
    std::string path, name;
    const char* message;
  } refused[] = {
      {"", "a", "PATH must be specified."},
      {"/tmp", "   ", "NAME must be specified."},
      {"/tmp", "  *.cbl", "NAME may not have wildcard characters, use item OPEN"},
      {"/tmp", "a?.cbl", "NAME may not have wildcard characters, use item OPEN"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(Run(DlgFileOpenShow, {.dialog = "FILEOPEN",
                                    .values = {{"FileOpen.Path", c.path}, {"FileOpen.Name", c.name}},
                                    .button = "Open"}),
              Strings{c.message});
    EXPECT_EQ(Posted(), Strings{"DIALOG FILEOPEN"});
  }
  // The name keeps no leading blanks, also after a refusal.
  EXPECT_EQ(Get("FileOpen.Name"), "a?.cbl");
  // The directory of the current file is offered, else the process's.
  Run(DlgFileOpenShow, {.outcome = kDlgClosed});
  EXPECT_EQ(Get("FileOpen.Path"), fs::current_path().string());
  EXPECT_EQ(Get("FileOpen.Browse"), "FALSE");
  VarSetValue(s, "ZDSNPATH", src);
  // Blanks and a quote in the path, with and without a trailing '/'.
  for (const std::string& path : {src, src + "/"}) {
    EXPECT_EQ(Run(DlgFileOpenShow, {.values = {{"FileOpen.Name", " it's a.cbl"}, {"FileOpen.Browse", "TRUE"}},
                                    .button = "Open"}),
              Strings{});
    Task* t = SessionGetCurrentTask(s);
    ASSERT_NE(t, nullptr) << path;
    EXPECT_EQ(TaskGetPath(t), src + "/it's a.cbl");
    EXPECT_TRUE(t->browse);
    DestroyTask(t);
    VarSetValue(s, "ZDSNPATH", src + "/");
  }
  // The dialog stays below the task.
  ASSERT_NE(SessionGetTopFrame(s), nullptr);
}

TEST_F(OpenDialogTest, FileListOpenRefusesBeforeItStoresAndStoresBeforeTheProfileCheck) {
  VarSetValue(s, "ZFLIST.DIRMASK", "*");
  VarSetValue(s, "ZFLIST.PATH", "old");
  VarSetValue(s, "ZFLIST.SHOW.FILES", "TRUE");
  VarSetValue(s, "ZIMACRO", "OLDI");
  const struct {
    std::vector<std::pair<std::string, std::string>> values;
    std::string message;
  } refused[] = {
      {{{"ZOPEN.PATH", src + "/none"}, {"ZOPEN.TYPE", "*.cbl"}},
       "'" + src + "/none' is not a valid path or does not exist."},
      // A name of blanks only, as the history may hold it.
      {{{"ZOPEN.TYPE.1", "   "}, {"ZOPEN.PATH", src}}, "NAME field is required."},
      {{{"ZOPEN.PATH", src}, {"ZOPEN.TYPE", "*.cbl"}, {"ZOPEN.DIRMASK", "abc"}}, "Field 'DirMask' must have wildcard."},
  };
  for (const auto& c : refused) {
    std::vector<std::pair<std::string, std::string>> values = c.values;
    values.emplace_back("ZOPEN.IMACRO", "NEWI");
    // The history entry is set before the dialog shows it.
    if (values.front().first == "ZOPEN.TYPE.1") {
      VarSetValue(s, "ZOPEN.TYPE.1", values.front().second);
      values.erase(values.begin());
    }
    EXPECT_EQ(Run(DlgFlstOpenShow, {.dialog = "FLSTOPEN", .values = values, .button = "Open"}), Strings{c.message});
    EXPECT_EQ(Posted(), Strings{"DIALOG FLSTOPEN"});
    EXPECT_EQ(Get("ZFLIST.PATH"), "old");
    EXPECT_EQ(Get("ZIMACRO"), "OLDI");
  }
  // A path with trailing blanks is taken without them; a missing profile is
  // refused after the list's path, name, mask and macros were stored.
  EXPECT_EQ(Run(DlgFlstOpenShow, {.values = {{"ZOPEN.PATH", src + "  "},
                                             {"ZOPEN.TYPE", "*.cbl"},
                                             {"ZOPEN.IMACRO", "NEWI"},
                                             {"ZOPEN.PROFILE", "NOSUCH"}},
                                  .button = "Open"}),
            Strings{"File profile override 'NOSUCH' does not exist."});
  EXPECT_EQ(Posted(), Strings{"DIALOG FLSTOPEN"});
  EXPECT_EQ(Get("ZFLIST.PATH"), src);
  EXPECT_EQ(Get("ZFLIST.TYPE"), "*.cbl");
  EXPECT_EQ(Get("ZIMACRO"), "NEWI");
  EXPECT_EQ(Get("ZPROFILE"), "");
}

TEST_F(OpenDialogTest, FileListOpenListsAPatternAndOpensAName) {
  VarSetValue(s, "ZFLIST.DIRMASK", "*");
  // Neither directories nor files: files, after the message.
  EXPECT_EQ(Run(DlgFlstOpenShow, {.values = {{"ZOPEN.PATH", src},
                                             {"ZOPEN.TYPE", "*.cbl;*.cpy"},
                                             {"ZOPEN.PROFILE", "COBOL"},
                                             {"ZOPEN.RECURS", "TRUE"},
                                             {"ZOPEN.SHOW.DIRS", "FALSE"},
                                             {"ZOPEN.SHOW.FILES", "FALSE"}},
                                  .button = "Open"}),
            Strings{"Field 'Show', no directories or files requested, set to default (files=ON)."});
  EXPECT_EQ(Posted(), Strings{"FILELIST NEW"});
  EXPECT_EQ(Get("ZFLIST.TYPE"), "*.cbl;*.cpy");
  EXPECT_EQ(Get("ZPROFILE"), "COBOL");
  EXPECT_EQ(Get("ZFLIST.RECURS"), "TRUE");
  EXPECT_EQ(Get("ZFLIST.SHOW.FILES"), "TRUE");
  EXPECT_EQ(Get("ZOPEN.SHOW.FILES"), "TRUE");
  // The recursion is offered off each time.
  VarSetValue(s, "ZPROFILE", "");
  EXPECT_EQ(Run(DlgFlstOpenShow, {.values = {{"ZOPEN.PATH", src}, {"ZOPEN.TYPE", "it's a.cbl"}}, .button = "Open"}),
            Strings{});
  EXPECT_EQ(Get("ZFLIST.RECURS"), "FALSE");
  EXPECT_EQ(Posted(), Strings{});
  Task* t = SessionGetCurrentTask(s);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TaskGetPath(t), src + "/it's a.cbl");
  EXPECT_FALSE(t->browse);
}

}  // namespace
