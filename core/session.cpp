// The Session record: window lookup and the accessors that do more than read a field.
#include "core/session.h"

#include <algorithm>

#include "core/alias.h"
#include "core/mempool.h"
#include "core/textbuf.h"
#include "core/varstore.h"
#include "platform/menu.h"

namespace {
// The answer SessionFromWindow falls back on; null until ProcessSetSession is called.
Session* g_processSession = nullptr;
}

Session::~Session() {
  // Both hooks are optional and run first, while the alias lists, pools and variable store they
  // are handed with the Session still exist.
  if (macroFree) macroFree(this);
  if (dialogFree) dialogFree(this);
  AliasListFree(this, &cmdAliasList);
  AliasListFree(this, &profileAliasList);
  if (popupMenu) MenuFree(popupMenu);
  while (auto* face = static_cast<FontFaceNode*>(SListPop(&fontList))) delete face;
  FixedMemPoolDestroy(framePool);
  TextBufMgrDestroy(this);
  VarStoreDestroy(varStore);
}

void ProcessSetSession(Session* session) { g_processSession = session; }
Session* ProcessGetSession() { return g_processSession; }

void SessionMarkWindow(WinId win, Session* session) {
  WinSetData(win, kWordMarker, static_cast<std::intptr_t>(kSessionMarker));
  WinSetData(win, kWordSession, reinterpret_cast<std::intptr_t>(session));
}

// Climbs from the window through its parents to the nearest marked one: for an unmarked child of a
// marked window, the second pass finds the Session.
Session* SessionFromWindow(WinId win) {
  while (win && WinExists(win)) {
    // The marker is tested first because only a marked window's session word may be cast to a
    // pointer.
    if (WinGetData(win, kWordMarker) == static_cast<std::intptr_t>(kSessionMarker)) {
      // A marked window without a Session ends the walk: the process's own is the answer.
      if (auto* s = reinterpret_cast<Session*>(WinGetData(win, kWordSession))) return s;
      break;
    }
    win = WinParent(win);
  }
  return g_processSession;
}

Menu* SessionGetMenu(const Session* s) { return WinGetMenu(s->mainWindow); }

// The list's head counts as the current task, so an empty list gives null.
Task* SessionGetCurrentTask(const Session* s) { return static_cast<Task*>(s->taskList.head); }

// Every record on a singly linked list begins with its link word.
bool SessionHasTask(const Session* s, const Task* task) {
  // Only addresses are compared; the task is not dereferenced, so a stale pointer may be asked
  // about.
  for (void* t = s->taskList.head; t; t = static_cast<SListLink*>(t)->next) {
    if (t == task) return true;
  }
  return false;
}

int SessionGetTaskCount(const Session* s) {
  int n = 0;
  for (void* t = s->taskList.head; t; t = static_cast<SListLink*>(t)->next) ++n;
  return n;
}

// Keeps at most 15 bytes: a name of 20 loses its last 5.
void SessionSetEnterKeyName(Session* s, std::string_view name) { s->enterKeyName = std::string(name.substr(0, 15)); }
void SessionSetNewlineKeyName(Session* s, std::string_view name) {
  s->newlineKeyName = std::string(name.substr(0, 15));
}

void SessionClearMessage(Session* s) {
  s->dialogMessageFor.clear();
  s->dialogMessage.clear();
  // The dialog texts are dropped even when nothing shows; the window is touched only when a
  // message is up.
  if (!s->messageShowing) return;
  s->messageShowing = false;
  WinSetText(s->messageWindow, "");
}
