// Cursor movement in the edit area: by character, word, row, field and tab
// stop, the keys that move it, CURSOR and CURSORMOVE, and the caret that
// shows it.
//
// The cursor is a screen position: cursorRow 1 to the visible rows (0 is the
// primary-command field), cursorCol from 1 at the window's left edge, the
// first prefix-width columns being the line-command area. Column c beyond it
// is data column leftOffset + c - prefixWidth.
//
// Moves only set the cursor, the top line and the offset and mark repaint and
// caret pending; the edit window's command-id dispatcher then repaints and
// calls CaretUpdate.
#pragma once

#include <string_view>

struct Session;
struct Task;
struct Line;

// Selection modes of a step with Shift held.
enum : int { kSelectModeNone = 0, kSelectModeBlock = 1, kSelectModeStream = 2, kSelectModeWholeLine = 3 };

void CursorUp(Task* task, int selectMode);
void CursorDown(Task* task, int selectMode);
void CursorLeft(Task* task, int selectMode);
void CursorRight(Task* task, int selectMode);
void CursorWordLeft(Task* task, int selectMode);
void CursorWordRight(Task* task, int selectMode);
void CursorToFirstRow(Task* task);
// The last row that shows a line, stepping back over hex rows.
void CursorToLastRow(Task* task);
// After the last non-blank character of the line.
void CursorToLineEnd(Task* task);
// The first data column, with the left offset back at the profile's Offset.
void CursorToFirstDataColumn(Task* task);
// The cursor to the primary-command field, which takes the focus (CURSOR).
void CursorToCommand(Task* task);
void TabForward(Task* task);
void TabBackward(Task* task);
void BackspaceAtCursor(Task* task);
// Enter as carriage return: a new line.
void NewLineKey(Task* task);
// The ENTER key with an empty command field.
void EnterKeyAction(Task* task);

// One line up or down, one column left or right, the window moving with the
// cursor (HEX display moves by a line and its hex rows).
void CursorEdgeStepUp(Task* task);
void CursorEdgeStepDown(Task* task);
void CursorEdgeStepLeft(Task* task);
void CursorEdgeStepRight(Task* task);

// CURSORMOVE [n] UP|DOWN|LEFT|RIGHT: 0, or -1 after a message.
int CursorMoveCommand(Task* task, std::string_view operand);

// The cursor to the cell under a point of the edit window (x a column, y a
// row, both counted from 0).
void CursorFromCell(Session* s, Task* task, int x, int y);
// The caret, the scroll-bar thumbs and the status line for the current task.
void CaretUpdate(Session* s);

// ---------------------------------------------------------------------------
// Shared with scrolling.

// The columns of the edit area, prefix included (0 without a session).
int CursorVisibleCols(Task* task);

// The line the screen shows after (before) the line: hidden lines, and the
// hex rows of a hidden line, are passed over. Null at the end (start).
Line* CursorNextRowLine(const Line* line);
Line* CursorPrevRowLine(const Line* line);
// A scroll that moves nothing but the top line: made before the move, told
// after it by how many visible lines the top went down (negative: up), it
// keeps the thumb's count of the visible lines instead of having it redone.
class CursorTopMove {
 public:
  explicit CursorTopMove(Task* task);
  void Moved(long long rows);

 private:
  Task* task_;
  bool countKept_;
  Line* top_;
};
// Vertical moves and scrolling end a failed RFIND or RCHANGE's wrap.
void CursorClearFindWrap(Task* task);
// After a move the window did itself: the caret is placed again while the edit
// area has the focus, else the cursor goes back to the command field.
void CursorKeepFocus(Task* task);
