#include "core/frames.h"

#include <new>
#include <string>
#include <vector>

#include "core/commandids.h"
#include "core/mempool.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/mainwnd.h"
#include "core/text.h"
#include "core/textbuf.h"
#include "core/title.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace {

// The idle main window: titled with the key legend, holding the focus.
void ShowIdle(Session* s) {
  SessionSetTitle(s, s->titleText);
  WinSetFocus(s->mainWindow);
}

std::vector<FrameKind>& Kinds() {
  static std::vector<FrameKind> kinds;
  return kinds;
}

const FrameKind* KindOf(const DLGSTACKFRAME* frame) { return frame ? FrameKindFind(frame->kind) : nullptr; }

void HideTop(Session* s) {
  const FrameKind* kind = KindOf(SessionGetTopFrame(s));
  if (kind && kind->hide) kind->hide(s);
}

// Shows what the top frame shows. On an empty stack the main window idles
// with the key legend as its title, or closes when the command line opened
// what has now ended (unless -H was given).
void ShowTop(Session* s) {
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
    return;
  }
  const FrameKind* kind = KindOf(top);
  if (kind && kind->show) kind->show(s, *top);
}

}  // namespace

bool FrameKindRegister(const FrameKind& kind) {
  for (FrameKind& k : Kinds()) {
    if (k.kind == kind.kind) {
      k = kind;
      return true;
    }
  }
  Kinds().push_back(kind);
  return true;
}

const FrameKind* FrameKindFind(std::string_view kind) {
  for (const FrameKind& k : Kinds()) {
    if (k.kind == kind) return &k;
  }
  return nullptr;
}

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
  HideTop(s);
  auto* frame = new (element) DLGSTACKFRAME{};
  CopyToField(frame->kind, kind);
  CopyToField(frame->argument, argument);
  SListPush(&s->frameStack, frame);
  return 0;
}

void FrameShowTopAgain(Session* s) {
  HideTop(s);
  if (s->started) MenuSeparatorDraw(s);
  ShowTop(s);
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
  // Its dialog is done: what was said about it stays on the message line.
  s->dialogMessageFor.clear();
  s->dialogMessage.clear();
  FrameDrop(s);
  ShowTop(s);
  return 0;
}

void FrameRestoreFocus(Session* s) {
  DLGSTACKFRAME* top = SessionGetTopFrame(s);
  if (!top) {
    WinSetFocus(s->mainWindow);
    return;
  }
  const FrameKind* kind = KindOf(top);
  if (kind && kind->focus) kind->focus(s);
}

void FrameEndTop(Session* s) {
  DLGSTACKFRAME* top = SessionGetTopFrame(s);
  if (!top) {
    SessionClose(s);
    return;
  }
  const FrameKind* kind = KindOf(top);
  if (kind && kind->end) kind->end(s);
}

void SessionPushTask(Session* s, Task* task) { SListPush(&s->taskList, task); }
Task* SessionPopTask(Session* s) { return static_cast<Task*>(SListPop(&s->taskList)); }
void SessionPushFileList(Session* s, FileListView* view) { ListInsertHead(&s->fileListViews, view); }
FileListView* SessionPopFileList(Session* s) { return static_cast<FileListView*>(ListPopHead(&s->fileListViews)); }
FileListView* SessionGetFileList(const Session* s) {
  return s ? static_cast<FileListView*>(s->fileListViews.head) : nullptr;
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
  const bool task = SessionGetCurrentTask(s) != nullptr;
  const int sessions = RegistrySessionCount(s->registry);
  for (const CommandRow& row : CommandTable()) {
    if (row.label.empty() || row.enabled == Enabled::Always) continue;
    MenuEnable(menu, IdNumber(row.id), CommandIsEnabled(row.enabled, task, sessions, s->cooperation));
  }
  MenuBarRedraw(s->mainWindow);
}
