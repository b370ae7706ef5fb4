// The main window's procedure: every action that reaches the main window, and
// every command text handed to it, becomes work here.
#include "app/mainwnd.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/frames.h"
#include "core/interp.h"
#include "editor/fileopen.h"
#include "editor/layout.h"
#include "core/pfkeys.h"
#include "core/placement.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/mainwnd.h"
#include "core/title.h"
#include "core/varstore.h"
#include "editor/ctrlkeys.h"
#include "editor/editcmd.h"
#include "editor/fileload.h"
#include "editor/fileprofile.h"
#include "editor/line.h"
#include "editor/task.h"
#include "editor/taskframe.h"
#include "filelist/filelist.h"
#include "platform/menu.h"

namespace {

constexpr std::array<MenuIdCommand, 67> kMenuIdCommands = {{
    {101, "ALIASCMD", nullptr},
    {102, "ALIASPRF", nullptr},
    {103, "DIALOG BACKUP", nullptr},
    {107, "CLOSEALL", nullptr},
    {108, "DIALOG CLRPALETTE", nullptr},
    {109, "COLORS", nullptr},
    {110, "DIALOG CLRTYPE", nullptr},
    {112, "COMPARE", nullptr},
    {113, "COMPAREDIR", nullptr},
    {115, "CONVERT", nullptr},
    {120, "DIALOGTEST", nullptr},
    {122, "DRIVELIST", nullptr},
    {123, "DIALOG VARS", nullptr},
    {124, "DIALOG FONT", "EDIT"},
    {125, "DIALOG EDOPTGEN", nullptr},
    {126, "DIALOG EDOPTPOP", nullptr},
    {130, "DIALOG EXECMACRO", nullptr},
    {131, "EXIT", nullptr},
    {133, "FILEOPENCOD", nullptr},
    {134, "FILESCAN", nullptr},
    {135, "FILTERS", nullptr},
    {137, "FLISTOPEN", nullptr},
    {138, "FLISTOPTIONS", nullptr},
    {139, "DIALOG FONT", "DIALOG"},
    {140, "DIALOG FONT", "EDIT"},
    {141, "DIALOG FONT", "PRINT"},
    {142, "GENOPTIONS", nullptr},
    {145, "DIALOG KEYSBASE", nullptr},
    {146, "DIALOG KEYSSHFT", nullptr},
    {147, "DIALOG KEYSCTRL", nullptr},
    {148, "DIALOG KEYSALT", nullptr},
    {149, "DIALOG KEYSATOZ", nullptr},
    {150, "DIALOG KEYSENTER", nullptr},
    {154, "MULTILIST", nullptr},
    {155, "NEW", nullptr},
    {157, "PATHS", nullptr},
    {160, "PRINTSETUP", nullptr},
    {161, "PRINTSTYLE", nullptr},
    {162, "PROFILES", nullptr},
    {163, "PROJECTLIST", nullptr},
    {165, "REDIT", nullptr},
    {168, "DEFAULTS", nullptr},
    {178, "SWAP", nullptr},
    {179, "SWAPBACK", nullptr},
    {184, "USERCMD", nullptr},
    {186, "WINOVERLAY", nullptr},
    {187, "WINOVERLAYFULL", nullptr},
    {188, "WINSTEPH", nullptr},
    {189, "WINTILEH", nullptr},
    {190, "WINSTEPV", nullptr},
    {191, "WINTILEV", nullptr},
    {200, "DIALOG QRFEPCMD", nullptr},
    {201, "DIALOG QRFELCMD", nullptr},
    {202, "DIALOG QRFGPCMD", nullptr},
    {203, "DIALOG QRFFPCMD", nullptr},
    {204, "DIALOG QRFFLCMD", nullptr},
    {205, "DIALOG HELPTOC", nullptr},
    {206, "DIALOG HELPIX", nullptr},
    {207, "HELP FAQ", nullptr},
    {208, "HELP LICENSE", nullptr},
    {209, "ABOUT", nullptr},
    {220, "HELP README CHANGES", nullptr},
    {221, "HELP README GENERAL", nullptr},
    {222, "HELP README NETWORK", nullptr},
    {223, "HELP README MICROFOCUS", nullptr},
    {230, "HELP CTAGS README", nullptr},
    {231, "HELP CTAGS GNULICENSE", nullptr},
}};
// Ids 232 and 233 follow the same form.
constexpr std::array<MenuIdCommand, 2> kMenuIdCommandsCtags = {{
    {232, "HELP CTAGS CMDOPTIONS", nullptr},
    {233, "HELP CTAGS SOURCE", nullptr},
}};

void OnCommand(WinId win, Session* s, Msg& msg) {
  if (msg.id == 0) {
    ExecPrimaryCommand(win, msg.text);
    return;
  }
  if (const MenuIdCommand* c = MenuIdLookup(msg.id)) {
    if (c->fontContext) VarSetValue(s, "ZFONTCONTEXT", c->fontContext);
    ExecPrimaryCommand(win, c->command);
    return;
  }
  if (msg.id >= 290 && msg.id <= 297) {
    RecentFilePick(win, msg.id);
  } else if (msg.id >= 300 && msg.id <= 331) {
    SessionActivateSlot(s->registry, msg.id - 300);
  } else if (msg.id == kCommandWindowMenu) {
    WindowMenuBuild(s->registry, win);
  } else if (msg.id == kCommandRetitle) {
    if (FrameKindIs(SessionGetTopFrame(s), "task")) {
      SessionRefreshTitle(s);
    } else {
      SessionSetTitle(s, "");
    }
  } else if (SessionGetCurrentTask(s)) {
    EditExecuteCommandId(s, msg.id, msg.text);
  }
}

// The edit area is laid out for the new size; every task keeps its cursor
// within the rows and columns now shown, and every file list lays itself out
// again when it is next used (the one shown at once).
void Resized(Session* s) {
  LayoutEditArea(s);
  for (void* p = s->taskList.head; p; p = static_cast<SListLink*>(p)->next) {
    Task* t = static_cast<Task*>(p);
    if (TaskGetCursorCol(t) > s->visibleCols) TaskSetCursorCol(t, s->visibleCols);
    if (TaskGetCursorRow(t) > s->visibleRows) TaskSetCursorRow(t, s->visibleRows);
  }
  Task* current = SessionGetCurrentTask(s);
  if (current && FrameKindIs(SessionGetTopFrame(s), "task")) {
    LayoutMainWindowResized(s);
    TaskFrameRebuild(current);
    TaskSetRepaintPending(current, 1);
    TaskSetCaretPending(current, 1);
  }
  for (void* p = s->fileListViews.head; p; p = static_cast<ListLinks*>(p)->next) {
    auto* view = static_cast<FileListView*>(p);
    view->resizePending = true;
    view->clickReady = true;
  }
  if (FrameKindIs(SessionGetTopFrame(s), "filelist")) {
    if (FileListView* view = SessionGetFileList(s)) view->resizePending = false;
    WinPostCommand(s->mainWindow, 0, "FILELIST RESIZE");
  }
}

// The outer placement from the client area: the menu bar's row lies above it.
void StoreOuterPlacement(Session* s) {
  PlacementStore(s, s->clientX, s->clientY - 1, s->clientWidth, s->clientHeight + 1, s->maximized);
}

}  // namespace

const MenuIdCommand* MenuIdLookup(int id) {
  for (const MenuIdCommand& c : kMenuIdCommands) {
    if (c.id == id) return &c;
  }
  for (const MenuIdCommand& c : kMenuIdCommandsCtags) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

long MainWndProc(WinId win, Msg& msg) {
  Session* s = SessionFromWindow(win);
  if (!s) return WinDefaultProc(win, msg);
  switch (msg.kind) {
    case MsgKind::Move:
      // A minimized window reports positions that are not its own.
      if (s->minimized) break;
      s->clientX = msg.col;
      s->clientY = msg.row;
      StoreOuterPlacement(s);
      break;
    case MsgKind::Size:
      s->minimized = msg.id == SizeMinimized;
      s->maximized = msg.id == SizeMaximized;
      if (s->registry) {
        SlotSetMinimized(s->registry, win, s->minimized);
        SlotSetMaximized(s->registry, win, s->maximized);
      }
      if (s->minimized) break;
      s->clientWidth = msg.cols;
      s->clientHeight = msg.rows;
      Resized(s);
      MenuSeparatorDraw(s);
      StoreOuterPlacement(s);
      break;
    case MsgKind::Activate:
      if (!SessionGetCurrentTask(s)) SessionSetTitle(s, s->titleText);
      if (msg.id) RecentFileMenuBuild(s);
      break;
    case MsgKind::SetFocus: FrameRestoreFocus(s); break;
    case MsgKind::Close: {
      // Tasks end before the frames are cleared: ending a task may still ask
      // to save it, and what it saves must still be whole.
      for (Task* t = SessionGetCurrentTask(s); t;) {
        EndTask(t);
        Task* next = SessionGetCurrentTask(s);
        if (next == t) break;  // the user kept this task
        t = next;
      }
      if (SessionGetCurrentTask(s)) return 0;
      FrameClearAll(s);
      WinPostQuit(0);
      return 0;
    }
    case MsgKind::KeyDown:
      if (KeyFunctionNumber(msg.key) >= 1 && KeyFunctionNumber(msg.key) <= 12) {
        FunctionKeyPress(s, msg.key, msg.mods);
        return 0;
      }
      break;
    case MsgKind::Char:
      // Only Ctrl+letter keys are mapped: Enter, Tab, Backspace and Esc are not commands.
      if (CtrlKeyIsLetter(msg.ch)) {
        std::string mapped = CtrlKeyMap(s, msg.ch, 0);
        if (!mapped.empty()) ExecPrimaryCommand(win, mapped);
        return 0;
      }
      break;
    case MsgKind::SysKeyDown:
      if (FunctionKeySysKey(s, msg.key, msg.mods) == 0) return 0;
      break;
    case MsgKind::Command: OnCommand(win, s, msg); return 0;
    default: break;
  }
  return WinDefaultProc(win, msg);
}

void RecentFilePick(WinId win, int id) {
  Session* s = SessionFromWindow(win);
  std::string text;
  if (!s || !MenuGetText(SessionGetMenu(s), id, text)) return;
  size_t blank = text.find(' ');
  if (blank == std::string::npos) return;
  size_t start = text.find_first_not_of(' ', blank);
  if (start == std::string::npos) return;
  std::string path;
  for (size_t i = start; i < text.size(); ++i) {
    path += text[i];
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
  }
  // Opened as EDIT opens it, but never as a command text: a name with a ';'
  // or quotes, or one longer than a command, is the file's name as it stands.
  OpenPath(s, path, false);
}
