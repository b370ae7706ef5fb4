/*
 * Turns mouse, key, scroll, focus and paint messages into command ids, cursor moves and repaints.
 * EditWndProc finds the session and its current task, then hands most kinds of message to a
 * helper; line and page scrolling is posted as command ids, which come back as Command messages.
 * The helpers share state through the task (cursor cell, left offset, dragging flag) and the
 * session (insert mode, visible size). Cursor rows and columns count from 1, with row 0 for the
 * command field, while mouse and caret cells count from 0, hence the many steps of one. A session
 * may have no current task, so the task pointer is tested before it is used.
 */
#include "editor/editwnd.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/charset.h"
#include "core/mainwnd.h"
#include "core/pfkeys.h"
#include "core/session.h"
#include "document/clr.h"
#include "editor/taskwindows.h"
#include "core/varstore.h"
#include "editor/commandids.h"
#include "editor/ctrlkeys.h"
#include "editor/cursor.h"
#include "editor/editcmd.h"
#include "document/line.h"
#include "editor/linecmd.h"
#include "editor/locate.h"
#include "editor/paint.h"
#include "editor/scroll.h"
#include "editor/selection.h"
#include "editor/statusline.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "platform/menu.h"
#include "platform/scrollbar.h"

namespace {

// Only the first character of a key name counts; an empty name gives a null character, so name[0]
// is read only when there is one.
char Signal(const std::string& name) { return name.empty() ? '\0' : name[0]; }

// Cursor columns include the prefix: with a prefix of 8, columns 1 to 8 are prefix and text begins
// at 9. Row 0 is the command field.
bool CursorInPrefixOrField(Task* t) {
  return t->cursorRow <= 0 || t->cursorCol <= t->prefixWidth;
}

// A plain press drops the selection, while Shift hands the cell to the same routine a drag uses.
// The prefix test looks at the cursor as it was before this press, because CursorFromCell moves it
// only further down; Shift with the cursor still in the prefix or the command field therefore
// counts as a plain press. Hex mode leaves the selection alone.
void LeftDown(WinId win, Session* s, Task* t, const Msg& m) {
  bool hex = t->hexMode;
  bool shift = (m.mods & ModShift) != 0;
  if (!hex && (!shift || CursorInPrefixOrField(t))) {
    SelClear(t);
    // The old selection may have covered any visible row, so all of them are marked.
    EditInvalidateRows(t, 1, s->visibleRows, 1);
  } else if (!hex) {
    AutoScrollSelection(win, t, m.col, m.row, m.mods);
  }
  // Set in hex mode too, which is why the mouse move handler tests hexMode itself.
  TaskSetDragging(t, true);
  TaskSetLastMousePoint(t, m.col, m.row);
  CursorFromCell(s, t, m.col, m.row);
  CaretUpdate(s);
  WinSetFocus(win);
}

// The popup menu opens where the mouse is; what is chosen comes back as a
// command id.
void RightDown(WinId win, Session* s, Task* t, const Msg& m) {
  // With a selection the cursor stays put; without one it goes to the clicked cell first, so the
  // chosen command finds it there.
  if (!TaskHasSelection(t)) {
    CursorFromCell(s, t, m.col, m.row);
    CaretUpdate(s);
  }
  // The menu wants screen cells and the message has window cells: a window whose client area
  // starts at screen row 5 and a click in its row 3 give row 8.
  Rect sc = WinScreenClientRect(win);
  if (s->popupMenu) MenuPopupTrack(s->popupMenu, win, sc.row + m.row, sc.col + m.col, true);
}

void DoubleClick(WinId win, Task* t) {
  Session* s = TaskGetSession(t);
  // The macro takes precedence and runs in hex mode as well; selecting the word is left for tasks
  // outside hex mode.
  if (VarGetValue(s, "ZDBLCLICKMACRO") == "TRUE") {
    WinSendCommand(win, IdNumber(CommandId::DoubleClick));
  } else if (!t->hexMode) {
    SelectWordAtCursor(t);
  }
}

// Posts one line scroll per notch, upwards for positive counts: -3 posts Down three times, and 0
// posts nothing.
void Wheel(WinId win, int notches) {
  const CommandId id = notches > 0 ? CommandId::Up : CommandId::Down;
  for (int i = 0; i < std::abs(notches); ++i) EditPostScroll(win, id, true);
}

// The last argument of EditPostScroll tells a line step (true) from a page step (false). Dragging
// the thumb is handled here at once instead of being posted.
void VerticalScroll(WinId win, Task* t, const Msg& m) {
  switch (ScrollMsgCode(m)) {
    case ScrollCode::LineUp: EditPostScroll(win, CommandId::Up, true); break;
    case ScrollCode::LineDown: EditPostScroll(win, CommandId::Down, true); break;
    case ScrollCode::PageUp: EditPostScroll(win, CommandId::Up, false); break;
    case ScrollCode::PageDown: EditPostScroll(win, CommandId::Down, false); break;
    case ScrollCode::ThumbTrack: {
      int p = static_cast<int>(m.param);
      // Tracking can report the same thumb position again; nothing needs to move then.
      if (p == TaskGetLastVThumb(t)) break;
      ScrollToVisibleLine(t, TaskVisibleLinesPercent(t, p));
      // The cursor's old row now shows another line, so it starts again on the first row.
      t->cursorRow = 1;
      WinSendCommand(win, 0);
      break;
    }
    default: break;
  }
}

void HorizontalScroll(WinId win, Session* s, Task* t, const Msg& m) {
  switch (ScrollMsgCode(m)) {
    case ScrollCode::LineUp: EditPostScroll(win, CommandId::Left, true); break;
    case ScrollCode::LineDown: EditPostScroll(win, CommandId::Right, true); break;
    case ScrollCode::PageUp: EditPostScroll(win, CommandId::Left, false); break;
    case ScrollCode::PageDown: EditPostScroll(win, CommandId::Right, false); break;
    case ScrollCode::ThumbTrack: {
      int p = static_cast<int>(m.param);
      if (p == TaskGetLastHThumb(t)) break;
      // Turns a column counted from 1 into an offset counted from 0: column 41 gives 40, and both
      // 1 and 0 give 0, so the offset cannot become negative.
      int offset = std::max(1, TaskRecLenPercent(t, p)) - 1;
      int old = t->leftOffset;
      // A small thumb move can round to the offset already in use; leaving here spares the focus
      // change and the repaint.
      if (offset == old) break;
      t->leftOffset = offset;
      t->focusPane = kFocusPaneEdit;
      WinSetFocus(win);
      // The cursor stays on the same text column where it can.
      int col = t->cursorCol, prefix = t->prefixWidth;
      if (col > prefix) {
        // With a prefix of 8 and the cursor in column 20, going from offset 0 to 5 puts it in 15.
        // Going to 40 would give -20, so it stops at 9, the first text column. Scrolling back can
        // push it right, where visibleCols is the limit.
        col = std::min(col - offset + old, s->visibleCols);
        if (col <= prefix) col = prefix + 1;
      } else {
        // A cursor in the prefix has no text column to follow and goes to the first column.
        col = 1;
      }
      t->cursorCol = col;
      // Both flags are raised before the command is sent, so they are already set while it runs.
      TaskSetRepaintPending(t, true);
      TaskSetCaretPending(t, true);
      WinSendCommand(win, 0);
      break;
    }
    default: break;
  }
}

// Codes from 128 up differ between the two character sets and are converted when the display uses
// the IBM PC set; those below 128 go through as they are. Typing does not pass through
// EditExecuteCommandId, so the pending work is served here after the character is in.
void TypeChar(Session* s, Task* t, unsigned char ch) {
  if (ch >= 128 && s->ibmPcDisplay) {
    char in = static_cast<char>(ch), out = in;
    Iso8859ToIbmPc(s, &in, &out, 1);
    ch = static_cast<unsigned char>(out);
  }
  EditTypeChar(t, ch);
  EditServePending(s);
}

// Home remembers where the cursor was (MATCH and the macro queries read it)
// and goes to the command field.
void Home(Session* s, Task* t) {
  if (t) {
    Line* line = TaskGetCursorLine(t);
    int number = 0, column = 0;
    // Number and column stay 0 when the cursor is not on a data line; the column alone stays 0
    // when it is in the prefix. Both are stored even then, which wipes the values of an earlier
    // Home.
    if (line && LineGetType(line) == LineType::Data) {
      number = LineGetNumber(line);
      if (t->cursorCol > t->prefixWidth) column = TaskGetCursorColumn(t);
    }
    TaskSetLastCursorLineNumber(t, number);
    TaskSetLastCursorColumn(t, column);
  }
  WinSetFocus(s->commandField);
}

// Shift+Home opens the popup menu at the cursor, as a right click there would.
void PopupAtCursor(WinId win, Task* t) {
  // Builds a right-button press and posts it, so it reaches RightDown by way of Mouse once this
  // key message is done. Cursor cell 5,10 becomes mouse cell 4,9; row 0, the command field, is
  // held at 0.
  Msg press;
  press.kind = MsgKind::MouseDown;
  press.button = 3;
  if (t) {
    press.row = std::max(0, t->cursorRow - 1);
    press.col = std::max(0, t->cursorCol - 1);
  }
  WinPost(win, std::move(press));
}

// An Enter key or the release of the right-hand Ctrl key: the command
// field's text submitted, or a new line.
void Act(Session* s, Task* t, EnterAction action) {
  // The field text is read at this moment, not when the key went down. EnterAction::Nothing
  // matches neither test. Callers make sure there is a task.
  if (action == EnterAction::Submit) RunFieldCommand(s->commandField, t, CommandFieldText(s));
  if (action == EnterAction::NewLine) EditExecuteCommandId(s, IdNumber(CommandId::NewLine), {});
}

// The order of the tests matters: the right-hand Ctrl key sees each key first, then come F1 to
// F12, keys with a command id, Ctrl+letter, the keys named in the switch, and last plain
// characters. A key taken by an earlier step is never typed as text.
long KeyDown(WinId win, Session* s, Task* t, Msg& m) {
  if (RightCtrlKeyDown(win, s, m)) return 0;
  int fn = KeyFunctionNumber(m.key);
  if (fn >= 1 && fn <= 12) {
    FunctionKeyPress(s, m.key, m.mods);
    return 0;
  }
  if (CommandId id = EditKeyCommandId(m.key, m.mods); id != CommandId::None) {
    // The modifiers travel with the id because EditKeyCommandId returns the same id for Left and
    // Shift+Left; only mods tells the command to extend the selection.
    EditExecuteCommandId(s, IdNumber(id), {}, m.mods);
    return 0;
  }
  if (int code = KeyCtrlLetter(m.key, m.mods)) {
    CtrlKeyCommand(s, code);
    return 0;
  }
  bool shift = (m.mods & ModShift) != 0;
  switch (m.key) {
    case Key::Insert:
      // The caret's width depends on the insert mode, so it is hidden, the mode switched and the
      // caret made anew. CaretCreate reads insertMode and must come after the switch.
      CaretShow(win, false);
      s->insertMode = !s->insertMode;
      VarSetValue(s, "ZINSERT", s->insertMode ? "TRUE" : "FALSE");
      CaretCreate(win, s);
      return 0;
    case Key::Home:
      if (shift) {
        PopupAtCursor(win, t);
      } else {
        Home(s, t);
      }
      return 0;
    case Key::Enter:
    case Key::KeypadEnter:
      if (!t) break;
      Act(s, t, EditEnterKeyAction(s, t, CommandFieldText(s), m));
      return 0;
    default: break;
  }
  // Codes below 32 are control characters and go to the default procedure. A printable character
  // without a task is dropped.
  if (m.ch >= 32) {
    if (t) TypeChar(s, t, m.ch);
    return 0;
  }
  return WinDefaultProc(win, m);
}

// A Ctrl+letter made with the right-hand Ctrl key disarms it: the release does nothing.
long KeyUp(WinId win, Session* s, Task* t, Msg& m) {
  EnterAction action = EnterAction::Nothing;
  // False means the key released was not the right-hand Ctrl key. The action starts as Nothing, so
  // a release that sets none does nothing.
  if (!RightCtrlKeyUp(win, s, m, &action)) return WinDefaultProc(win, m);
  if (t) Act(s, t, action);
  return 0;
}

long Mouse(WinId win, Session* s, Task* t, Msg& m) {
  if (!t) return WinDefaultProc(win, m);
  bool left = m.button == 1, right = m.button == 3;
  // Rows below the last line shown do not count. A left press there goes to the default procedure,
  // while a right press opens the menu anywhere in the window.
  bool inRows = CaretRowVisible(t, m.row) != 0;
  switch (m.kind) {
    case MsgKind::MouseDown:
      if (left && inRows) LeftDown(win, s, t, m);
      if (right) RightDown(win, s, t, m);
      if ((left && inRows) || right) return 0;
      break;
    case MsgKind::MouseDouble:
      if (left) DoubleClick(win, t);
      // The second of two quick right clicks arrives as a double click and is treated as another
      // press.
      if (right) RightDown(win, s, t, m);
      if (left || right) return 0;
      break;
    case MsgKind::MouseMove:
      if (TaskIsDragging(t) && inRows && !t->hexMode) AutoScrollSelection(win, t, m.col, m.row, m.mods);
      return 0;
    case MsgKind::MouseUp:
      if (left && TaskIsDragging(t)) {
        TaskSetDragging(t, false);
        // The drag ends wherever the button is released, but the last point is kept only when it
        // lies on a row with a line.
        if (inRows) TaskSetLastMousePoint(t, m.col, m.row);
      }
      return 0;
    case MsgKind::MouseWheel: Wheel(win, m.delta); return 0;
    default: break;
  }
  return WinDefaultProc(win, m);
}

}  // namespace

// Messages can arrive before the window has a session, and those take the default path. Returning
// 0 marks a message as handled; a break out of the switch leads to the default procedure.
long EditWndProc(WinId win, Msg& m) {
  Session* s = SessionFromWindow(win);
  if (!s) return WinDefaultProc(win, m);
  Task* t = SessionGetCurrentTask(s);
  switch (m.kind) {
    case MsgKind::Paint:
      // Without lines to show, the window's white background is all there is.
      if (t && TaskGetFirstLine(t) && m.canvas) EditPaintRows(s, t, *m.canvas);
      // The status line says what the rows show: after a file opened, the
      // screen was resized or a command scrolled, as after a key.
      StatusLineUpdate(s);
      return 0;
    case MsgKind::SetFocus:
      if (t) t->focusPane = kFocusPaneEdit;
      // The caret is given its shape first and then brought to the cursor.
      CaretCreate(win, s);
      CaretUpdate(s);
      return 0;
    case MsgKind::KillFocus:
      // The button may be released over another window once the focus is gone, so the drag ends
      // here rather than waiting for a release.
      if (t) TaskSetDragging(t, false);
      CaretShow(win, false);
      return 0;
    case MsgKind::MouseDown:
    case MsgKind::MouseDouble:
    case MsgKind::MouseMove:
    case MsgKind::MouseUp:
    case MsgKind::MouseWheel: return Mouse(win, s, t, m);
    case MsgKind::Scroll:
      if (!t) break;
      if (ScrollMsgVertical(m)) {
        VerticalScroll(win, t, m);
      } else {
        HorizontalScroll(win, s, t, m);
      }
      return 0;
    case MsgKind::SysKeyDown:
      // A result of 0 means the key was used; anything else is left to the default procedure,
      // which knows the system's own key combinations.
      if (FunctionKeySysKey(s, m.key, m.mods) == 0) return 0;
      break;
    case MsgKind::Command: return EditExecuteCommandId(s, m.id, m.text, m.mods);
    case MsgKind::KeyUp: return KeyUp(win, s, t, m);
    case MsgKind::KeyDown: return KeyDown(win, s, t, m);
    default: break;
  }
  return WinDefaultProc(win, m);
}

// The container has no text of its own: it runs function keys and Ctrl+letters, swallows other
// keys, and passes the focus on to a child window. Commands go the same way as in EditWndProc, so
// it makes no difference which of the two windows receives an id.
long ClientWndProc(WinId win, Msg& m) {
  Session* s = SessionFromWindow(win);
  if (!s) return WinDefaultProc(win, m);
  switch (m.kind) {
    case MsgKind::KeyDown:
      if (int fn = KeyFunctionNumber(m.key); fn >= 1 && fn <= 12) FunctionKeyPress(s, m.key, m.mods);
      if (int code = KeyCtrlLetter(m.key, m.mods)) CtrlKeyCommand(s, code);
      return 0;
    case MsgKind::SysKeyDown:
      if (FunctionKeySysKey(s, m.key, m.mods) == 0) return 0;
      break;
    case MsgKind::Command: return EditExecuteCommandId(s, m.id, m.text, m.mods);
    case MsgKind::SetFocus: {
      Task* t = SessionGetCurrentTask(s);
      if (!t) {
        CaretShow(s->editWindow, false);
      } else if (t->cursorRow == 0) {
        t->focusPane = kFocusPaneCommand;
        WinSetFocus(s->commandField);
      } else {
        t->focusPane = kFocusPaneEdit;
        WinSetFocus(s->editWindow);
      }
      return 0;
    }
    // Closing is for the main window; the pane stays.
    case MsgKind::Close: return EditExecuteCommandId(s, IdNumber(CommandId::Exit), {});
    case MsgKind::Notify:
      if (ToolbarTooltipText(win, m)) return 1;
      break;
    default: break;
  }
  return WinDefaultProc(win, m);
}

// The field bar stands over the text columns, scrolled with the text: the
// COLS ruler while RULER is on, else the first word of the name of each
// field of a field colorization, over the field's first column.
long FieldbarWndProc(WinId win, Msg& msg) {
  // The session is looked up for Paint alone. For other messages both pointers stay null and the
  // test below sends them to the default procedure.
  Session* s = msg.kind == MsgKind::Paint ? SessionFromWindow(win) : nullptr;
  Task* t = s ? SessionGetCurrentTask(s) : nullptr;
  if (!t || !t->fieldBarShown || !msg.canvas) return WinDefaultProc(win, msg);
  if (t->ruler) {
    std::string ruler;
    int length = ColsRulerBuild(s, &ruler, TaskGetMaxRecLen(t));
    int offset = t->leftOffset, prefix = t->prefixWidth;
    // Draws the smaller of what is left of the ruler and what fits beside the prefix. Length 80,
    // offset 60, 100 visible columns and a prefix of 8 give min(20, 92), so 20.
    int count = std::min(length - offset, s->visibleCols - prefix);
    // Scrolled past the end of the ruler the count is 0 or less and nothing is drawn. The test
    // must precede the cast, which would turn a negative offset into a huge one.
    if (offset >= 0 && count > 0) {
      msg.canvas->Text(0, prefix, std::string_view(ruler).substr(static_cast<std::size_t>(offset), count), ClrBlack,
                       ClrLightGrey);
    }
  } else if (const ClrDef* def = TaskGetColorization(t)) {
    // The stored count is capped at kClrFieldsMax, the most entries this loop will index.
    for (int i = 0; i < std::min(def->fieldCount, kClrFieldsMax); ++i) {
      const ClrFieldEntry& f = def->fields[static_cast<std::size_t>(i)];
      // A field without a first column, or one that ends before it starts, gets no name.
      if (f.from == 0 || f.to < f.from) continue;
      // A field scrolled off to the left loses the part of its name that is off.
      const std::string_view name = std::string_view(f.name).substr(0, f.name.find(' '));
      // The field's first column as a cell counted from 0: from 21, offset 5 and prefix 8 give 23.
      const int col = f.from - t->leftOffset + t->prefixWidth - 1;
      // At cell -3 a name of 8 letters loses 3 and is drawn from cell 0. The cut never exceeds the
      // name's length, which keeps substr within range.
      const int cut = std::min<int>(std::max(0, -col), static_cast<int>(name.size()));
      msg.canvas->Text(0, col + cut, name.substr(static_cast<std::size_t>(cut)), ClrBlack, ClrLightGrey);
    }
  }
  return 0;
}

// Uses the task's cursor cell, or cell 0,0 without a task. Any width other than Narrow or Medium,
// an unset one included, gives the full block.
void CaretCreate(WinId win, Session* s) {
  std::string_view width = VarGetValue(s, s->insertMode ? "ZCURSORWIDTH.INSERT" : "ZCURSORWIDTH.OVERTYPE");
  CaretShape shape = width == "Narrow" ? CaretShape::Quarter : width == "Medium" ? CaretShape::Half : CaretShape::Block;
  int row = 0, col = 0;
  if (Task* t = SessionGetCurrentTask(s)) {
    row = std::max(0, t->cursorRow - 1);
    col = std::max(0, t->cursorCol - 1);
  }
  CaretSet(win, row, col, shape);
  CaretShow(win, true);
}

int CaretRowVisible(Task* task, int y) { return y >= 0 && y < TaskGetFilledRowsHeight(task) ? 1 : 0; }

int IsKeypadEnter(const Msg& msg) { return msg.key == Key::KeypadEnter ? 1 : 0; }

// Rows 3 to 5 become a rectangle starting at row 2 that is 3 rows high and as wide as the visible
// columns. An empty range marks nothing.
void EditInvalidateRows(Task* task, int firstRow, int lastRow, int) {
  Session* s = TaskGetSession(task);
  if (!s || lastRow < firstRow) return;
  // Painting always draws the background first: erasing or not is the same here.
  Rect rows{firstRow - 1, 0, lastRow - firstRow + 1, s->visibleCols};
  WinInvalidate(s->editWindow, &rows);
}

void FieldbarRefresh(Task* task) {
  Session* s = TaskGetSession(task);
  if (s && task->fieldBarShown) WinInvalidate(s->fieldbarWindow);
}

// Ctrl wins over Shift for Left and Right, but Ctrl+Shift with Up or Down is a single cursor step,
// not a jump to the first or last row. Shift on the arrows changes no id and has to be read from
// the modifiers by whoever runs the command.
CommandId EditKeyCommandId(Key key, unsigned mods) {
  using enum CommandId;
  const bool shift = (mods & ModShift) != 0, ctrl = (mods & ModCtrl) != 0;
  switch (key) {
    case Key::Backspace: return Backspace;
    case Key::Tab: return shift ? BackTab : Tab;
    case Key::PageUp: return ctrl ? Top : Up;
    case Key::PageDown: return ctrl ? Bottom : Down;
    case Key::End: return shift ? SelectToLineEnd : LineEnd;
    case Key::Left: return ctrl ? WordLeft : CursorLeft;
    case Key::Right: return ctrl ? WordRight : CursorRight;
    case Key::Up: return ctrl && !shift ? CursorFirstRow : CursorUp;
    case Key::Down: return ctrl && !shift ? CursorLastRow : CursorDown;
    case Key::Delete: return ctrl ? DelEol : DeleteChar;
    default: return None;
  }
}

// The task must not be null; KeyDown checks that before calling.
EnterAction EditEnterKeyAction(const Session* s, Task* task, std::string_view fieldText, const Msg& msg) {
  const bool idle = fieldText.empty() && !TaskGetFirstPendingLineCmd(task) && !TaskIsInsertionOpen(task);
  return EditEnterAction(s->winStyleEnter, idle, Signal(s->enterKeyName), Signal(s->newlineKeyName),
                         IsKeypadEnter(msg) != 0, (msg.mods & ModCtrl) != 0);
}
