// RECENT and HELPIX on their delivered definitions, through scripted replies:
// the recent-file rows and the files the chosen rows open, and the help
// search's file list with the settings it borrows given back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/task.h"
#include "filelist/filelist.h"
#include "platform/backend/headless.h"
#include "tests/support/filelist_fixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

Strings g_shown;
HeadlessBackend* g_screen = nullptr;
// Every message is recorded; a box is answered as it comes.
void RecordAndAnswer(std::string_view text, int) {
  g_shown.emplace_back(text);
  InputEvent ev;
  ev.kind = InputEvent::Kind::Key;
  ev.key = Key::Escape;
  g_screen->Push(ev);
}

class RecentHelpIxTest : public FileListFixture {
 protected:
  void SetUp() override {
    FileListFixture::SetUp();
    s->registry = &registry;
    g_shown.clear();
    g_screen = backend;
    MessageSetObserver(RecordAndAnswer);
    s->visibleRows = 20;
    s->visibleCols = 80;
    VarSetValue(s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    VarSetValue(s, "ZPATH.FILEPROFILES", dir.string());
    VarSetValue(s, "ZEDITVIRTUALLOAD", "FALSE");
  }
  void TearDown() override {
    while (Task* t = SessionGetCurrentTask(s)) DestroyTask(t);
    DlgCacheDestroy(s);
    FileListFixture::TearDown();
  }
  std::string Get(std::string_view name) { return std::string(VarGetValue(s, name)); }
  Strings Posted() {
    Strings out;
    for (Msg m; WinPeek(m, s->mainWindow, MsgKind::Command, true);) out.push_back(m.text);
    return out;
  }
  std::string File(const std::string& name) {
    std::ofstream(dir / name) << "text of " << name << "\n";
    return (dir / name).string();
  }
  void Run(void (*show)(Session*), std::vector<DlgReply> replies) {
    g_shown.clear();
    DlgScriptInstall(s, std::move(replies));
    show(s);
    EXPECT_EQ(DlgScriptPending(s), 0);
  }
  // The tasks' file names, the current first, and whether each is browsed.
  Strings TaskNames() {
    Strings out;
    for (void* t = s->taskList.head; t; t = static_cast<SListLink*>(t)->next) {
      Task* task = static_cast<Task*>(t);
      out.push_back(fs::path(std::string(TaskGetPath(task))).filename().string() +
                    (task->browse ? " browse" : " edit"));
    }
    return out;
  }

  SessionRegistry registry;
  const fs::path& dir = top;
};

TEST_F(RecentHelpIxTest, RecentRowsShowTheNamesAndEveryPathInFull) {
  const std::string longName = std::string(36, 'n') + ".txt";  // 40 characters
  const std::string a = File("a.txt"), lng = File(longName), odd = File("x --> y.txt");
  for (const std::string& p : {a, lng, odd}) RecentFileAdd(&registry, p);
  VarSetValue(s, "ZMRULIST.9", "stale row  --> /nowhere");
  Run(DlgRecentShow, {{.dialog = "RECENT", .outcome = kDlgClosed}});
  EXPECT_EQ(Get("ZMRULIST.0"), "3");  // the filled entries only
  EXPECT_EQ(Get("ZMRULIST.1"), "x --> y.txt" + std::string(21, ' ') + "  --> " + odd);
  EXPECT_EQ(Get("ZMRULIST.2"), std::string(29, 'n') + "...  --> " + lng);
  EXPECT_EQ(Get("ZMRULIST.3"), "a.txt" + std::string(27, ' ') + "  --> " + a);
  EXPECT_EQ(Get("ZMRULIST.POPUP.0"), "4");
  EXPECT_EQ(Get("ZMRULIST.POPUP.4"), "Print");
  EXPECT_EQ(DlgCacheOf(s)->scriptShown.back().at(0).items.size(), 3u);
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);

  // Nothing selected: refused, and the dialog comes back.
  Run(DlgRecentShow, {{.button = "Edit"}});
  EXPECT_EQ(g_shown, Strings{"Must select a file before applying operation."});
  EXPECT_EQ(Posted(), Strings{"DIALOG RECENT"});
}

TEST_F(RecentHelpIxTest, RecentBrowsesTheChosenFilesInRowOrder) {
  const std::string longName = std::string(36, 'n') + ".txt";
  const std::string a = File("a.txt"), lng = File(longName), odd = File("x --> y.txt");
  for (const std::string& p : {a, lng, odd}) RecentFileAdd(&registry, p);
  Run(DlgRecentShow, {{.dialog = "RECENT", .outcome = kDlgClosed}});
  const Strings rows = {Get("ZMRULIST.1"), Get("ZMRULIST.2"), Get("ZMRULIST.3")};
  FrameClearAll(s);
  // Without files open, RECENT stays below what it opened.
  Run(DlgRecentShow, {{.values = {{"ZMRULIST", rows[0]}, {"ZMRULIST", rows[1]}, {"ZMRULIST", rows[2]}},
                       .button = "Browse"}});
  EXPECT_EQ(g_shown, Strings{});
  // Opened in row order: the last opened is the current task. The name with
  // the marker in it is opened whole.
  EXPECT_EQ(TaskNames(), (Strings{"a.txt browse", longName + " browse", "x --> y.txt browse"}));
}

TEST_F(RecentHelpIxTest, HelpIxSearchesTheHelpFilesAndGivesTheSettingsBack) {
  fs::create_directories(dir / "help");
  std::ofstream(dir / "help" / "one.txt") << "nothing here\n";
  VarSetValue(s, "ZPATH.HELP", (dir / "help").string());
  VarSetValue(s, "ZFLIST.PATH", "/mine");
  VarSetValue(s, "ZFLIST.TYPE", "*.cbl");
  VarSetValue(s, "ZPROFILE", "COBOL");
  VarSetValue(s, "ZMAXRECLEN", "80");
  VarSetValue(s, "ZFLIST.RECURS", "TRUE");

  Run(DlgHelpIxShow, {{.dialog = "HELPIX", .button = "Search"}});
  EXPECT_EQ(g_shown, Strings{"Specify text to look for."});
  EXPECT_EQ(Posted(), Strings{"DIALOG HELPIX"});
  EXPECT_EQ(SessionGetTopFrame(s), nullptr);

  // No file holds the text: the list ends at once and the dialog comes back.
  for (const char* exact : {"TRUE", "FALSE"}) {
    Run(DlgHelpIxShow, {{.values = {{"HELPIX.TEXT", "it's \"absent\""}, {"HELPIX.EXACT", exact}}, .button = "Search"}});
    EXPECT_EQ(SessionGetFileList(s), nullptr) << exact;
    EXPECT_EQ(Posted(), Strings{"DIALOG HELPIX"}) << exact;
    EXPECT_EQ(Get("ZFLIST.PATH"), "/mine");
    EXPECT_EQ(Get("ZFLIST.TYPE"), "*.cbl");
    EXPECT_EQ(Get("ZPROFILE"), "COBOL");
    EXPECT_EQ(Get("ZMAXRECLEN"), "80");
    EXPECT_EQ(Get("ZFLIST.RECURS"), "TRUE");
    FrameClearAll(s);
  }
}

TEST(HelpIxFindOperand, QuotesTheTextExactly) {
  EXPECT_EQ(HelpIxFindOperand("Find"), "c'Find'");
  EXPECT_EQ(HelpIxFindOperand("it's"), "c\"it's\"");
  EXPECT_EQ(HelpIxFindOperand("say \"x\""), "c'say \"x\"'");
  EXPECT_EQ(HelpIxFindOperand("it's \"x\""), "x'6974277320227822'");
}

}  // namespace
