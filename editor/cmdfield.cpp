// The command bar's controls do what the controls themselves do: the field
// edits its text, the buttons are pressed, and nothing is submitted yet.
#include "editor/cmdfield.h"

#include "core/session.h"

namespace {

long Previous(WindowProc Session::*proc, WinId win, Msg& msg) {
  Session* s = SessionFromWindow(win);
  return s && s->*proc ? WinCallProc(s->*proc, win, msg) : WinDefaultProc(win, msg);
}

}  // namespace

long CmdFieldProc(WinId win, Msg& msg) { return Previous(&Session::commandFieldProc, win, msg); }
long EnterButtonProc(WinId win, Msg& msg) { return Previous(&Session::enterButtonProc, win, msg); }
long CloseButtonProc(WinId win, Msg& msg) { return Previous(&Session::endButtonProc, win, msg); }
