// The cursor does not move yet: every step leaves it where it is.
#include "editor/cursor.h"

void CursorUp(Task*, int) {}
void CursorDown(Task*, int) {}
void CursorLeft(Task*, int) {}
void CursorRight(Task*, int) {}
void CursorWordLeft(Task*, int) {}
void CursorWordRight(Task*, int) {}
void CursorToFirstRow(Task*) {}
void CursorToLastRow(Task*) {}
void CursorToLineEnd(Task*) {}
void TabForward(Task*) {}
void TabBackward(Task*) {}
void BackspaceAtCursor(Task*) {}
void NewLineKey(Task*) {}
void EnterKeyAction(Task*) {}
void CursorFromPixel(Session*, Task*, int, int) {}
void CaretUpdate(Session*) {}
