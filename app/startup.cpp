#include "app/startup.h"

#include <string_view>

#include "app/cmdline.h"
#include "app/mainwnd.h"
#include "core/frames.h"
#include "core/mainwnd.h"
#include "core/message.h"
#include "core/pfkeys.h"
#include "core/placement.h"
#include "core/profile.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/textbuf.h"
#include "core/title.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/editwnd.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "editor/layout.h"
#include "editor/recovery.h"
#include "editor/task.h"
#include "editor/taskwindows.h"
#include "filelist/filelist.h"
#include "macro/macro.h"
#include "platform/backend/backend.h"
#include "platform/filereplace.h"
#include "platform/menu.h"
#include "platform/os.h"
#include "platform/window.h"

namespace {

void RegisterClasses() {
  WinRegisterClass({"KOVMain", MainWndProc, ClrLightGrey, false});
  FileListRegisterClass();
  WinRegisterClass({"KOVProgress", ProgressWndProc, ClrLightGrey, false});
  WinRegisterClass({"KOVClient", ClientWndProc, ClrLightGrey, true});
  WinRegisterClass({"KOVPFShow", PfShowWndProc, ClrDarkGrey, false});
  WinRegisterClass({"KOVEdit", EditWndProc, ClrWhite, true});
  WinRegisterClass({"KOVFieldbar", FieldbarWndProc, ClrLightGrey, false});
}

void LoadFonts(Session* s) {
  s->boldFont = FontSpec{"MS Sans Serif", 8, true, false};
  s->dialogFont = FontFromSetting(VarGetValue(s, "ZFONT.DIALOG"), false);
  s->pfKeyFont = s->dialogFont;
  EditFontLoad(s);
}

// Leaves the registry, telling the sessions that stay.
int ShutDown(Session* s, bool writeProfile, int code) {
  if (writeProfile) ProfileWrite(s);
  int count = RegistrySessionCount(s->registry);
  if (count == 1) PlacementFileWrite(s);
  if (s->registry) RegistryDetach(s->registry, s->mainWindow);
  if (count > 1 && RegistryCurrentView()) {
    RegistryBroadcastRetitle(RegistryCurrentView());
    RegistryBroadcastWindowMenu(RegistryCurrentView());
  }
  return code;
}

// Shows the main window, opens what the command line names and runs the
// message loop; the exit code.
int Run(Session* s, const std::vector<std::string>& args) {
  WinShow(s->mainWindow, true);
  WinSetFocus(s->mainWindow);
  WinUpdate(s->mainWindow);

  if (!args.empty()) {
    s->startedWithArgs = true;
    CommandLineProcess(s, args);
  }
  SessionUpdateMenus(s);
  s->started = true;
  RecentFileMenuBuild(s);
  RegistryBroadcastRetitle(s->registry);
  RegistryBroadcastWindowMenu(s->registry);
  if (!SessionGetCurrentTask(s)) SessionSetTitle(s, s->titleText);
  MenuSeparatorDraw(s);
  if (std::string copies = RecoveryMessage(RecoveryList()); !copies.empty()) ShowMessage(s, copies, MessageIn::Box);
  // Files opened in part are read on while nothing else is to be done.
  WinSetIdleWork([s] { return LoadAheadStep(s); });
  int code = MsgLoopRun();
  WinSetIdleWork(nullptr);
  // The loop ends with tasks still open only when the program is made to end
  // (a SIGTERM, a hang-up, a terminal that went away): the text of the
  // modified ones is kept, then they go without a save.
  RecoveryWriteModified(s);
  while (Task* t = SessionGetCurrentTask(s)) DestroyTask(t);
  while (FileListView* view = SessionPopFileList(s)) FileListDestroy(view);
  return code;
}

}  // namespace

int KovRun(const std::vector<std::string>& args, std::unique_ptr<Backend> backend) {
  LayerInit(std::move(backend));
  auto session = std::make_unique<Session>();
  Session* s = session.get();
  s->pathSeparator = "/";
  s->number = RegistryAttach(s);
  // Temporary files that killed sessions left beside the files they wrote go
  // now; this session notes where it makes its own.
  if (const std::string state = OsUserStateDirectory(); !state.empty()) {
    RemoveTemporariesOfEndedProcesses(state + "/temporaries");
    TemporaryNotesKeepIn(state + "/temporaries");
  }
  s->registry = RegistryCurrentView();
  s->installDrive = "/";
  ProcessSetSession(s);
  RegisterClasses();

  Placement p = PlacementLoad(s, ScreenCols(), ScreenRows());
  PlacementStore(s, p.x, p.y, p.width, p.height, p.maximized);

  // In a terminal the main window is the whole screen.
  int code = 0;
  s->mainWindow = WinCreate("KOVMain", "KOV", WsScreen, {0, 0, ScreenRows(), ScreenCols()});
  if (!s->mainWindow) {
    code = ShutDown(s, false, 1);
  } else {
    SlotSetWindow(s->registry, s->mainWindow, s->number);
    SessionMarkWindow(s->mainWindow, s);
    WinSetMenu(s->mainWindow, MainMenuCreate());
    s->driveListStale = true;
    s->popupMenu = MenuCreate();

    ProfileLoad(s);
    for (int i = 0; i < 16; ++i) PaletteSet(i, s->palette[i]);
    KeyLegendBuild(s);
    VarSetValue(s, "ZKOVVERSION", RegistryGetVersion(s->registry));
    VarSetValue(s, "ZKOVBUILD", RegistryGetBuild(s->registry));
    LoadFonts(s);
    if (CreateTaskWindows(s) != 0) {
      // Without its task pane the program cannot work: it leaves as when the
      // main window cannot be made, without writing the profile.
      code = ShutDown(s, false, 1);
    } else {
      code = ShutDown(s, true, Run(s, args));
    }
  }

  MacroListDestroy(s);  // while the screen is there for what its error lists say
  LayerTerm();
  ProcessSetSession(nullptr);
  TemporaryNotesKeepIn("");
  return code;  // the session frees what it owns as it goes
}
