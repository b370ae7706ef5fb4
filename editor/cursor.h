// Cursor movement in the edit area: by character, word, row, field and tab
// stop, the keys that move it, and the caret that shows it.
//
// Moves only set the cursor, the top line and the offset and mark repaint and
// caret pending; the edit window's command-id dispatcher then repaints and
// calls CaretUpdate.
#pragma once

struct Session;
struct Task;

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
void TabForward(Task* task);
void TabBackward(Task* task);
void BackspaceAtCursor(Task* task);
// Enter as carriage return: a new line.
void NewLineKey(Task* task);
// The ENTER key with an empty command field.
void EnterKeyAction(Task* task);
// The cursor to the cell under a point of the edit window (x a column, y a row).
void CursorFromPixel(Session* s, Task* task, int x, int y);
// The caret, the scroll-bar thumbs and the status line for the current task.
void CaretUpdate(Session* s);
