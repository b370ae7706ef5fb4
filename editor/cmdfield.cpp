#include "editor/cmdfield.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/charset.h"
#include "core/history.h"
#include "core/message.h"
#include "core/pfkeys.h"
#include "core/session.h"
#include "core/taskwindows.h"
#include "editor/commandids.h"
#include "editor/ctrlkeys.h"
#include "editor/cursor.h"
#include "editor/editcmd.h"
#include "editor/editwnd.h"
#include "editor/entercycle.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "platform/combobox.h"

namespace {

// The field keeps in this word whether the right-hand Ctrl key went down with
// no other key since (it acts on its release); the edit area has its own.
constexpr int kRightCtrlArmedWord = 3;

void SetArmed(WinId win, bool armed) { WinSetData(win, kRightCtrlArmedWord, armed ? 1 : 0); }
bool IsArmed(WinId win) { return WinGetData(win, kRightCtrlArmedWord) != 0; }

char Signal(const std::string& name) { return name.empty() ? '\0' : name[0]; }

long Previous(WindowProc Session::*proc, WinId win, Msg& msg) {
  Session* s = SessionFromWindow(win);
  return s && s->*proc ? WinCallProc(s->*proc, win, msg) : WinDefaultProc(win, msg);
}

long Default(WinId win, Msg& msg) { return Previous(&Session::commandFieldProc, win, msg); }

std::string FieldText(Session* s) {
  std::string text = ComboGetText(s->commandField);
  if (text.size() > static_cast<std::size_t>(kCmdFieldTextMax)) text.resize(kCmdFieldTextMax);
  return text;
}

// The rows from the first on that show a line.
int FilledRows(Session* s, Task* t) {
  int rows = 0;
  while (rows < s->visibleRows && TaskGetRowLine(t, rows + 1)) ++rows;
  return rows;
}

// The cursor leaves the field for a place in the edit area.
void ToEditArea(Session* s, Task* t, int row, int col) {
  TaskSetCursorRow(t, std::max(row, 1));
  TaskSetCursorCol(t, col);
  TaskSetFocusPane(t, kFocusPaneEdit);
  WinSetFocus(s->editWindow);
}

void Enter(Session* s, Task* t, const Msg& m) {
  std::string text = FieldText(s);
  bool idle = text.empty() && !TaskGetFirstPendingLineCmd(t) && !TaskIsInsertionOpen(t);
  EnterAction action = EditEnterAction(s->winStyleEnter, idle, Signal(s->enterKeyName), Signal(s->newlineKeyName),
                                       IsKeypadEnter(m) != 0, (m.mods & ModCtrl) != 0);
  if (action == EnterAction::Submit) CmdFieldSubmit(s->commandField, t, text);
  if (action == EnterAction::NewLine) ToEditArea(s, t, 1, 1);
}

long KeyDown(WinId win, Session* s, Task* t, Msg& m) {
  if (!s->winStyleEnter && IsRightCtrl(m)) {
    SetArmed(win, true);
    return 0;
  }
  SetArmed(win, false);
  const bool shift = (m.mods & ModShift) != 0, ctrl = (m.mods & ModCtrl) != 0;
  if (int fn = KeyFunctionNumber(m.key); fn >= 1 && fn <= 12) {
    FunctionKeyPress(s, m.key, m.mods);
    return 0;
  }
  switch (m.key) {
    case Key::Tab: ToEditArea(s, t, shift ? FilledRows(s, t) : 1, 1); return 0;
    // Column 10 is the first text column of the usual prefix area.
    case Key::Up: ToEditArea(s, t, FilledRows(s, t), 10); return 0;
    case Key::Down: ToEditArea(s, t, 1, 10); return 0;
    case Key::PageUp:
      if (ctrl) {
        EditExecuteCommandId(s, 181, {});
      } else {
        EditPostId(win, kIdUp, {}, 0);  // the field's text is the amount
      }
      return 0;
    case Key::PageDown:
      if (ctrl) {
        EditExecuteCommandId(s, 104, {});
      } else {
        EditPostId(win, kIdDown, {}, 0);
      }
      return 0;
    case Key::Insert: ShowMessage(s, "Overtype mode not supported in Primary Command Field.", 1); return 0;
    case Key::Enter:
    case Key::KeypadEnter: Enter(s, t, m); return 0;
    default: break;
  }
  return Default(win, m);
}

// The right-hand Ctrl key acts on its release, and only when no other key
// came between.
long KeyUp(WinId win, Session* s, Task* t, Msg& m) {
  if (!IsRightCtrl(m) || !IsArmed(win)) return Default(win, m);
  SetArmed(win, false);
  if (Signal(s->enterKeyName) == 'R') {
    CmdFieldSubmit(s->commandField, t, FieldText(s));
    return 0;
  }
  if (Signal(s->newlineKeyName) == 'R') {
    ToEditArea(s, t, 1, 1);
    return 0;
  }
  return Default(win, m);
}

long Char(WinId win, Session* s, Task* t, Msg& m) {
  const int ch = m.ch;
  // Copy, paste and cut act on the task's selection when it has one, else on
  // the field's own text.
  if (ch == 3 || ch == 22 || ch == 24) {
    if (!TaskHasSelection(t)) return Default(win, m);
    CtrlKeyCommand(s, ch);
    return 0;
  }
  if (CtrlKeyIsLetter(ch)) {
    CtrlKeyCommand(s, ch);
    return 0;
  }
  if (ch == 9 || ch == 10 || ch == 13) return 0;
  if (ch >= 128 && s->ibmPcDisplay) {
    char in = static_cast<char>(m.ch), out = in;
    Iso8859ToIbmPc(s, &in, &out, 1);
    m.ch = static_cast<unsigned char>(out);
  }
  return Default(win, m);
}

}  // namespace

long CmdFieldProc(WinId win, Msg& m) {
  Session* s = SessionFromWindow(win);
  Task* t = s ? SessionGetCurrentTask(s) : nullptr;
  if (!t) return Default(win, m);
  switch (m.kind) {
    case MsgKind::SetFocus:
      // The cursor is in the command field.
      TaskSetCursorCol(t, 0);
      TaskSetCursorRow(t, 0);
      TaskSetFocusPane(t, kFocusPaneCommand);
      CaretUpdate(s);
      return Default(win, m);
    case MsgKind::KeyDown: return KeyDown(win, s, t, m);
    case MsgKind::KeyUp: return KeyUp(win, s, t, m);
    case MsgKind::Char: return Char(win, s, t, m);
    case MsgKind::SysKeyDown:
      if (FunctionKeySysKey(s, m.key, m.mods) == 0) return 0;
      return Default(win, m);
    case MsgKind::Command: return EditExecuteCommandId(s, m.id, m.text, m.mods);
    case MsgKind::MouseUp:
      TaskSetDragging(t, 0);  // a selection dragged over the field ends here
      return Default(win, m);
    case MsgKind::MouseWheel:
      for (int i = 0; i < std::abs(m.delta); ++i) EditPostId(win, m.delta > 0 ? kIdUp : kIdDown, "1", 0);
      return 0;
    default: break;
  }
  return Default(win, m);
}

long EnterButtonProc(WinId win, Msg& m) {
  if (m.kind != MsgKind::MouseDown || m.button != 1) return Previous(&Session::enterButtonProc, win, m);
  Session* s = SessionFromWindow(win);
  if (Task* t = s ? SessionGetCurrentTask(s) : nullptr) CmdFieldSubmit(s->commandField, t, FieldText(s));
  return 0;
}

long CloseButtonProc(WinId win, Msg& m) {
  if (m.kind != MsgKind::MouseDown || m.button != 1) return Previous(&Session::endButtonProc, win, m);
  Session* s = SessionFromWindow(win);
  if (s && SessionGetCurrentTask(s)) WinPostCommand(s->mainWindow, 0, "END");
  return 0;
}

void CmdFieldSubmit(WinId field, Task* task, std::string_view text) {
  Session* s = SessionFromWindow(field);
  if (!s || !task) return;
  if (text.empty()) {
    ProcessEnter(task);
    EditServePending(s);
    return;
  }
  if (text.front() == '&') {
    std::string command(text.substr(1));
    HistoryAdd(s, command);
    EditExecuteCommandId(s, kIdTypedCommand, command);
    return;
  }
  std::string command(text);
  HistoryAdd(s, command);
  // The field is emptied before the command runs, so that what the command
  // puts there (RETRIEVE) stays.
  HistoryFillCombo(s, s->commandField);
  EditExecuteCommandId(s, kIdTypedCommand, command);
}
