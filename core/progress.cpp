#include "core/progress.h"

#include "core/message.h"
#include "core/mainwnd.h"
#include "core/session.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace {
constexpr int kProgressTextId = 500;
// The sizing frame has no width of its own in character cells.
constexpr int kFrameCells = 0;

bool Create(Session* s) {
  WinId win = WinCreate("KOVProgress", "", WsChild | WsVisible | WsCaption | WsBorder, Rect{}, s->mainWindow);
  WinId text = 0;
  if (win) {
    SessionMarkWindow(win, s);
    // A border around the text would take a whole row and column of cells
    // on each side; the window's own frame sets the text apart.
    text = WinCreate(kStaticClass, "", WsChild | WsVisible, Rect{}, win, kProgressTextId);
  }
  s->progressWindow = win;
  s->progressText = text;
  if (!win || !text) ShowMessage(s, "Unable to create progress window", MessageIn::Box);
  return win != 0;
}
}  // namespace

void ProgressShow(Session* s, std::string_view title) {
  if (!WinExists(s->progressWindow) && !Create(s)) return;
  constexpr int w = 1, h = 1;  // a dialog character is a cell
  int f = kFrameCells;
  int width = s->clientWidth - 2 * w;
  s->progressShown = true;
  WinMove(s->progressWindow, Rect{w, w, 2 * (f + 2 * h), width});
  WinSetText(s->progressWindow, title);
  WinMove(s->progressText, Rect{w / 2, w / 2, h + 6, width - 2 * f - w});
}

void ProgressSetText(Session* s, std::string_view text) {
  if (!WinExists(s->progressWindow)) return;
  WinSetText(s->progressText, text);
  // The operation keeps the loop waiting: paint now, not when the queue empties.
  WinUpdate(s->progressWindow);
  WinUpdate(s->progressText);
}

void ProgressHide(Session* s) {
  if (!WinExists(s->progressWindow)) return;
  s->progressShown = false;
  WinMove(s->progressWindow, Rect{});
}

long ProgressWndProc(WinId win, Msg& msg) {
  if (msg.kind == MsgKind::Close) return 0;  // the user cannot close a progress window
  return WinDefaultProc(win, msg);
}
