#include "editor/cmdfield.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/charset.h"
#include "core/frames.h"
#include "core/history.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/pfkeys.h"
#include "core/session.h"
#include "editor/commandids.h"
#include "editor/ctrlkeys.h"
#include "editor/cursor.h"
#include "editor/editcmd.h"
#include "editor/editwnd.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "filelist/filelist.h"
#include "platform/combobox.h"

namespace {

long Previous(WindowProc Session::*proc, WinId win, Msg& msg) {
  Session* s = SessionFromWindow(win);
  return s && s->*proc ? WinCallProc(s->*proc, win, msg) : WinDefaultProc(win, msg);
}

long Default(WinId win, Msg& msg) { return Previous(&Session::commandFieldProc, win, msg); }

// The rows from the first on that show a line.
int FilledRows(Session* s, Task* t) {
  int rows = 0;
  while (rows < s->visibleRows && TaskGetRowLine(t, rows + 1)) ++rows;
  return rows;
}

// The cursor leaves the field for a place in the edit area.
void ToEditArea(Session* s, Task* t, int row, int col) {
  t->cursorRow = std::max(row, 1);
  t->cursorCol = col;
  t->focusPane = kFocusPaneEdit;
  WinSetFocus(s->editWindow);
}

// An Enter key or the release of the right-hand Ctrl key: the field's text
// submitted, or the cursor to the edit area.
void Act(Session* s, Task* t, EnterAction action) {
  if (action == EnterAction::Submit) CmdFieldSubmit(s->commandField, t, CommandFieldText(s));
  if (action == EnterAction::NewLine) ToEditArea(s, t, 1, 1);
}

// The character a key types, or its Ctrl+letter command.
long Char(WinId win, Session* s, Task* t, Msg& m) {
  // Copy, paste and cut act on the task's selection when it has one, else on
  // the field's own text.
  if (int code = KeyCtrlLetter(m.key, m.mods)) {
    if ((code == 3 || code == 22 || code == 24) && !TaskHasSelection(t)) return Default(win, m);
    CtrlKeyCommand(s, code);
    return 0;
  }
  if (m.ch >= 128 && s->ibmPcDisplay) {
    char in = static_cast<char>(m.ch), out = in;
    Iso8859ToIbmPc(s, &in, &out, 1);
    m.ch = static_cast<unsigned char>(out);
  }
  return Default(win, m);
}

long KeyDown(WinId win, Session* s, Task* t, Msg& m) {
  if (RightCtrlKeyDown(win, s, m)) return 0;
  const bool shift = (m.mods & ModShift) != 0;
  if (int fn = KeyFunctionNumber(m.key); fn >= 1 && fn <= 12) {
    FunctionKeyPress(s, m.key, m.mods);
    return 0;
  }
  switch (m.key) {
    case Key::Tab: ToEditArea(s, t, shift ? FilledRows(s, t) : 1, 1); return 0;
    // Column 10 is the first text column of the usual prefix area.
    case Key::Up: ToEditArea(s, t, FilledRows(s, t), 10); return 0;
    case Key::Down: ToEditArea(s, t, 1, 10); return 0;
    // As in the edit area; the field's text is the amount.
    case Key::PageUp:
    case Key::PageDown: EditExecuteCommandId(s, IdNumber(EditKeyCommandId(m.key, m.mods)), {}); return 0;
    case Key::Insert: ShowMessage(s, "Overtype mode not supported in Primary Command Field.", MessageIn::Box); return 0;
    case Key::Enter:
    case Key::KeypadEnter: Act(s, t, EditEnterKeyAction(s, t, CommandFieldText(s), m)); return 0;
    default: break;
  }
  return Char(win, s, t, m);
}

long KeyUp(WinId win, Session* s, Task* t, Msg& m) {
  EnterAction action = EnterAction::Nothing;
  if (!RightCtrlKeyUp(win, s, m, &action) || action == EnterAction::Nothing) return Default(win, m);
  Act(s, t, action);
  return 0;
}

}  // namespace

long CmdFieldProc(WinId win, Msg& m) {
  Session* s = SessionFromWindow(win);
  Task* t = s ? SessionGetCurrentTask(s) : nullptr;
  if (!t) return Default(win, m);
  switch (m.kind) {
    case MsgKind::SetFocus:
      // The cursor is in the command field.
      t->cursorCol = 0;
      t->cursorRow = 0;
      t->focusPane = kFocusPaneCommand;
      CaretUpdate(s);
      return Default(win, m);
    case MsgKind::KeyDown: return KeyDown(win, s, t, m);
    case MsgKind::KeyUp: return KeyUp(win, s, t, m);
    case MsgKind::SysKeyDown:
      if (FunctionKeySysKey(s, m.key, m.mods) == 0) return 0;
      return Default(win, m);
    case MsgKind::Command: return EditExecuteCommandId(s, m.id, m.text, m.mods);
    case MsgKind::MouseUp:
      TaskSetDragging(t, false);  // a selection dragged over the field ends here
      return Default(win, m);
    case MsgKind::MouseWheel: {
      const CommandId id = m.delta > 0 ? CommandId::Up : CommandId::Down;
      for (int i = 0; i < std::abs(m.delta); ++i) EditPostScroll(win, id, true);
      return 0;
    }
    default: break;
  }
  return Default(win, m);
}

long EnterButtonProc(WinId win, Msg& m) {
  if (m.kind != MsgKind::MouseDown || m.button != 1) return Previous(&Session::enterButtonProc, win, m);
  Session* s = SessionFromWindow(win);
  if (Task* t = s ? SessionGetCurrentTask(s) : nullptr) CmdFieldSubmit(s->commandField, t, CommandFieldText(s));
  return 0;
}

long CloseButtonProc(WinId win, Msg& m) {
  if (m.kind != MsgKind::MouseDown || m.button != 1) return Previous(&Session::endButtonProc, win, m);
  Session* s = SessionFromWindow(win);
  if (s && SessionGetCurrentTask(s)) WinPostCommand(s->mainWindow, 0, "END");
  return 0;
}

void CmdFieldSubmit(WinId field, Task* task, std::string_view text) {
  SubmitFieldText(SessionFromWindow(field), task, text, EmptyFieldText::ProcessEnter);
}

// ---------------------------------------------------------------------------
// RETRIEVE: the shown command field gets the next entry of the shared history.

namespace {

void RetrieveCommand(Session* s, const PrimaryCommand& c) {
  WinId field = 0;
  if (FrameKindIs(SessionGetTopFrame(s), "task")) {
    field = s->commandField;
  } else if (FrameKindIs(SessionGetTopFrame(s), "filelist")) {
    if (const FileListView* view = SessionGetFileList(s)) field = view->commandField;
  }
  if (!field) {
    ShowMessage(s, "No primary command field in current context, can not RETRIEVE.", MessageIn::Box);
    return;
  }
  std::string text = c.word2 == "BACK" ? HistoryNewer(s) : HistoryOlder(s);
  // The task's command field is a combo box: its text lives in its edit child.
  if (WinClassName(field) == kComboBoxClass) {
    ComboSetText(field, text);
    if (WinId edit = ComboGetEdit(field)) field = edit;
  } else {
    WinSetText(field, text);
  }
  WinSetFocus(field);
}


[[maybe_unused]] const bool kRegistered = GlobalCommandRegister(GlobalCmd::Retrieve, RetrieveCommand);

}  // namespace
