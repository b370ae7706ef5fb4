// Every menu item and every DIALOG name, run with a file open and every
// dialog answered by closing it: none may say that it is not available,
// except those listed below, which are still being built.
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "core/commandids.h"
#include "core/frames.h"
#include "core/interp.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "dialogs/help.h"
#include "task_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class MenuWalkTest : public ScreenTaskFixture {
 protected:
  void SetUp() override {
    ScreenTaskFixture::SetUp();
    WinRegisterClass({"KOVMain", MainWndProc, 7, false});
    s->mainWindow = WinCreate("KOVMain", "", WsScreen | WsVisible, {0, 0, 25, 80});
    SessionMarkWindow(s->mainWindow, s);
    s->visibleRows = 20;
    s->visibleCols = 80;
    VarSetValue(s, "ZPATH.DIALOGS", KOV_SOURCE_DIR "/share/dialogs");
    VarSetValue(s, "ZPATH.HELP", KOV_SOURCE_DIR "/share/help");
    // Nothing outside the program runs: no help viewer, no printer.
    HelpSetProcessStarter([](const std::vector<std::string>&) { return true; });
    if (const char* path = std::getenv("PATH")) savedPath = path;
    setenv("PATH", dir.c_str(), 1);
    OpenLines({"one", "two"});
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    HelpSetProcessStarter(nullptr);
    DlgScriptRemove(s);
    DlgCacheDestroy(s);
    ScreenTaskFixture::TearDown();
  }
  // Runs one action with every dialog closing at once, then the commands it
  // posted (one round); the "not available" messages it gave.
  Strings Walk(const std::function<void()>& action) {
    DlgScriptInstall(s, std::vector<DlgReply>(64, DlgReply{.outcome = kDlgClosed}));
    const std::size_t before = ShownMessages().size();
    action();
    for (Msg m; WinPeek(m, s->mainWindow, MsgKind::Command, true);) {
      if (m.id == 0) ExecPrimaryCommand(s->mainWindow, m.text);
    }
    for (Msg m; WinPeek(m, s->mainWindow, MsgKind::Command, true);) {
    }
    Strings missing;
    for (std::size_t i = before; i < ShownMessages().size(); ++i) {
      const std::string& text = ShownMessages()[i].text;
      const std::string tail = " is not available in this version yet.";
      if (text.ends_with(tail)) missing.push_back(text.substr(0, text.size() - tail.size()));
    }
    return missing;
  }
  std::string savedPath;
};

TEST_F(MenuWalkTest, NoMenuItemOrDialogNameSaysItIsNotAvailable) {
  std::map<std::string, std::string> found;
  // The menu bar's items with a file open, as the user may choose them.
  // Those that end the file or the program are left out.
  const std::set<CommandId> leaving = {CommandId::Exit, CommandId::Close, CommandId::Cancel,
                                       CommandId::RestoreDefaults};
  for (const CommandRow& row : CommandTable()) {
    if (row.label.empty() || leaving.contains(row.id)) continue;
    if (!CommandIsEnabled(row.enabled, true, 1, s->cooperation)) continue;
    if (!SessionGetCurrentTask(s)) OpenLines({"one", "two"});
    std::string label(row.label);
    // Labels the menu shows in two places are told apart by their submenu.
    if (row.id == CommandId::FileListOptions) label += " (options)";
    if (row.id == CommandId::EditFont) label += " (font)";
    if (row.id == CommandId::PrintFont) label += " (font)";
    Msg m;
    m.kind = MsgKind::Command;
    m.win = s->mainWindow;
    m.id = IdNumber(row.id);
    for (const std::string& what : Walk([&] { WinSend(s->mainWindow, m); })) found[label] = what;
  }
  // The Utility menu shows MultiList a second time.
  if (found.contains("&Multi List")) found["Find &Text"] = found["&Multi List"];
  for (const std::string& name : DialogNamesAll()) {
    if (!SessionGetCurrentTask(s)) OpenLines({"one", "two"});
    for (const std::string& what : Walk([&] { ExecPrimaryCommand(s->mainWindow, "DIALOG " + name); }))
      found["DIALOG " + name] = what;
  }
  // Where each was reached (the menu item's label or "DIALOG <name>") and what it said.
  EXPECT_EQ(found, (std::map<std::string, std::string>{}));
}

}  // namespace
