#include "core/frames.h"

#include <array>
#include <new>
#include <string>

#include "core/layout.h"
#include "core/mempool.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/startup.h"
#include "core/text.h"
#include "core/textbuf.h"
#include "core/title.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/task.h"
#include "filelist/filelist.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace {

// The idle main window: titled with the key legend, holding the focus.
void ShowIdle(Session* s) {
  SessionSetTitle(s, s->titleText);
  WinSetFocus(s->mainWindow);
}

void ShowFileList(Session* s) {
  FileListView* view = SessionGetFileList(s);
  if (!view) return;
  if (!view->recursive && view->refreshNeeded) {
    FileListCommand(s, "REFRESH");
    return;
  }
  FileListUpdateActionTexts(s);
  FileListRedraw(s);
  WinMove(view->window, Rect{0, 0, view->height, view->width});
  WinSetFocus(view->commandField);
}

void ShowTask(Session* s) {
  Task* task = SessionGetCurrentTask(s);
  if (!task) return;
  LayoutMainWindow(s);
  WinSetFocus(TaskGetFocusPane(task) == kFocusPaneEdit ? s->editWindow : s->commandField);
  TaskSetCaretPending(task, 1);
  SessionRefreshTitle(s);
  if (!s->quiet) VarSetDsn(s, TaskGetPath(task));
}

}  // namespace

DLGSTACKFRAME* SessionGetTopFrame(const Session* s) { return static_cast<DLGSTACKFRAME*>(s->frameStack.head); }

DLGSTACKFRAME* SessionGetPrevFrame(const Session* s) {
  DLGSTACKFRAME* top = SessionGetTopFrame(s);
  return top ? static_cast<DLGSTACKFRAME*>(top->link.next) : nullptr;
}

int FramePush(Session* s, std::string_view kind, std::string_view argument) {
  if (!s->framePool) s->framePool = FixedMemPoolCreate("DLGSTACKFRAME", sizeof(DLGSTACKFRAME));
  void* element = FixedMemPoolAlloc(s->framePool);
  // Without a frame the top frame stays, and so stays shown.
  if (!element) return -1;
  if (DLGSTACKFRAME* top = SessionGetTopFrame(s)) {
    if (FrameKindIs(top, "filelist")) {
      if (FileListView* view = SessionGetFileList(s)) WinMove(view->window, Rect{});
    } else if (FrameKindIs(top, "task")) {
      LayoutHideClient(s);
    }
  }
  auto* frame = new (element) DLGSTACKFRAME{};
  CopyToField(frame->kind, kind);
  CopyToField(frame->argument, argument);
  SListPush(&s->frameStack, frame);
  return 0;
}

int FrameShowTopAgain(Session* s) {
  if (FramePush(s, "dummy", "dummy") != 0) return -1;
  return FramePop(s);
}

void FrameDrop(Session* s) {
  if (void* frame = SListPop(&s->frameStack)) FixedMemPoolFree(frame);
}

void FrameClearAll(Session* s) {
  while (s->frameStack.head) FrameDrop(s);
  s->frameStack = SListHeader{};
}

int FramePop(Session* s) {
  if (s->started) MenuSeparatorDraw(s);
  FrameDrop(s);
  DLGSTACKFRAME* top = SessionGetTopFrame(s);
  if (!top) {
    if (!s->startedWithArgs) {
      ShowIdle(s);
    } else if (!s->keepWindow) {
      // Closing while tasks remain would take their lines' buffers: the last
      // task to end closes the window instead.
      if (SessionGetTaskCount(s) == 0) SessionClose(s);
    } else {
      // From now on the window stays, as if started without file names.
      s->startedWithArgs = false;
      s->keepWindow = false;
      MenuSeparatorDraw(s);
      ShowIdle(s);
    }
    return 0;
  }
  if (FrameKindIs(top, "dialog")) {
    // The dialog opens again when the loop delivers this, after the caller's reply has finished.
    WinPostCommand(s->mainWindow, 0, "DIALOG " + std::string(top->argument));
  } else if (FrameKindIs(top, "filelist")) {
    ShowFileList(s);
  } else if (FrameKindIs(top, "task")) {
    ShowTask(s);
  }
  return 0;
}

void FrameRestoreFocus(Session* s) {
  DLGSTACKFRAME* top = SessionGetTopFrame(s);
  if (!top) {
    WinSetFocus(s->mainWindow);
  } else if (FrameKindIs(top, "dialog")) {
    DLGCACHE* cache = DlgCacheOf(s);
    if (cache && cache->current) WinSetFocus(cache->current->window);
  } else if (FrameKindIs(top, "filelist")) {
    if (FileListView* view = SessionGetFileList(s)) WinSetFocus(view->commandField);
  } else if (FrameKindIs(top, "task")) {
    Task* task = SessionGetCurrentTask(s);
    if (!task) {
      WinSetFocus(s->mainWindow);
    } else {
      WinSetFocus(TaskGetFocusPane(task) == kFocusPaneEdit ? s->clientWindow : s->commandField);
    }
  }
}

void SessionPushTask(Session* s, Task* task) { SListPush(&s->taskList, task); }
Task* SessionPopTask(Session* s) { return static_cast<Task*>(SListPop(&s->taskList)); }
void SessionPushFileList(Session* s, FileListView* view) { ListInsertHead(&s->fileListViews, view); }
FileListView* SessionPopFileList(Session* s) { return static_cast<FileListView*>(ListPopHead(&s->fileListViews)); }
FileListView* SessionGetFileList(const Session* s) {
  return s ? static_cast<FileListView*>(s->fileListViews.head) : nullptr;
}

int SessionIsFileProfileInUse(Session* s, std::string_view profileName) {
  for (void* t = s->taskList.head; t; t = static_cast<SListLink*>(t)->next) {
    if (TaskFileProfileName(static_cast<Task*>(t)) == profileName) return 1;
  }
  return 0;
}

void SessionClose(Session* s) {
  if (SessionGetTaskCount(s) == 0) {
    FrameClearAll(s);
    FixedMemPoolDestroy(s->framePool);
    s->framePool = nullptr;
    // A task ended under a message box is freed only when the outermost loop
    // is back at the top: its lines give their buffers back first.
    LayerFreeAtTop([s] {
      if (SessionGetTaskCount(s) == 0) TextBufMgrDestroy(s);
    });
  }
  Msg close;
  close.kind = MsgKind::Close;
  WinPost(s->mainWindow, close);
}

void SessionUpdateMenus(Session* s) {
  Menu* menu = SessionGetMenu(s);
  if (!menu) return;
  static constexpr std::array kTaskItems = {172, 173, 127, 159, 105, 117, 116, 156, 119, 111, 182, 144,
                                            132, 174, 167, 136, 169, 106, 164, 152, 153, 181, 104};
  bool task = SessionGetCurrentTask(s) != nullptr;
  for (int id : kTaskItems) MenuEnable(menu, id, task);

  int n = RegistrySessionCount(s->registry);
  bool together = n >= 2 && s->cooperation;
  for (int id : {186, 187, 189, 191, 178, 179, 107}) MenuEnable(menu, id, together);
  for (int id : {188, 190}) MenuEnable(menu, id, together && n == 2);
  MenuBarRedraw(s->mainWindow);
}
