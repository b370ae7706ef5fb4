// The main window's procedure: every action that reaches the main window, and
// every command text handed to it, becomes work here.
#include "app/mainwnd.h"

#include "core/commandids.h"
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
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/recovery.h"
#include "editor/task.h"
#include "editor/taskframe.h"
#include "filelist/filelist.h"
#include "macro/macro.h"
#include "platform/dialog.h"
#include "platform/menu.h"

namespace {

// A menu id runs its text through the global interpreter; the ids it has
// none for go on to the edit area, when a file is open there.
void OnCommand(WinId win, Session* s, Msg& msg) {
  using enum CommandId;
  const int id = msg.id;
  if (id == 0) {
    ExecPrimaryCommand(win, msg.text);
  } else if (const CommandRow* row = MainWindowCommand(id)) {
    if (!row->fontContext.empty()) VarSetValue(s, "ZFONTCONTEXT", row->fontContext);
    ExecPrimaryCommand(win, row->global);
  } else if (IdInRange(id, RecentFirst, RecentLast)) {
    RecentFilePick(win, id);
  } else if (IdInRange(id, SessionFirst, SessionLast)) {
    SessionActivateSlot(s->registry, id - IdNumber(SessionFirst));
  } else if (id == IdNumber(WindowMenu)) {
    WindowMenuBuild(s->registry, win);
  } else if (id == IdNumber(Retitle)) {
    if (FrameKindIs(SessionGetTopFrame(s), "task")) {
      SessionRefreshTitle(s);
    } else {
      SessionSetTitle(s, "");
    }
  } else if (SessionGetCurrentTask(s)) {
    EditExecuteCommandId(s, id, msg.text);
  }
}

// The edit area is laid out for the new size; every task keeps its cursor
// within the rows and columns now shown, and every file list lays itself out
// again when it is next used (the one shown at once).
void Resized(Session* s) {
  LayoutEditArea(s);
  for (void* p = s->taskList.head; p; p = static_cast<SListLink*>(p)->next) {
    Task* t = static_cast<Task*>(p);
    if (t->cursorCol > s->visibleCols) t->cursorCol = s->visibleCols;
    if (t->cursorRow > s->visibleRows) t->cursorRow = s->visibleRows;
  }
  Task* current = SessionGetCurrentTask(s);
  if (current && FrameKindIs(SessionGetTopFrame(s), "task")) {
    LayoutMainWindowResized(s);
    TaskFrameRebuild(current);
    TaskSetRepaintPending(current, true);
    TaskSetCaretPending(current, true);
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

const CommandRow* MainWindowCommand(int id) {
  const CommandRow* row = CommandFind(id);
  return row && !row->global.empty() ? row : nullptr;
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
      // A hang-up: whoever sent it may end the program for good at any
      // moment, so the edits are kept before any question is asked.
      if (msg.id == kCloseEndRequest) RecoveryWriteModified(s);
      // A macro that waits in a dialog gets its dialog closed; the session
      // ends as below once the macro has returned, which must not find its
      // tasks gone.
      if (MacroIsRunning(s)) {
        s->closeAfterMacro = true;
        DialogCloseAll();
        return 0;
      }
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
      // Only Ctrl+letter keys are mapped: Enter, Tab, Backspace and Esc are not commands.
      if (int code = KeyCtrlLetter(msg.key, msg.mods)) {
        std::string mapped = CtrlKeyMap(s, code, 0);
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
