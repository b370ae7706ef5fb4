// The selection of a task: block, stream and whole-line selections made with
// the mouse, the keys and SELECT.
#pragma once

struct Task;

// Clears every line's selected columns and the selection record; repaint pending.
void SelClear(Task* task);
// Selects the blank-delimited word under the cursor (a double click).
void SelectWordAtCursor(Task* task);
// Starts (dx = dy = 0) or extends the selection after a cursor step of dx
// columns or dy lines; mode is the cursor step's selection mode.
void SelExtendByKey(Task* task, int dx, int dy, int mode);
// Deletes the selected text or lines.
void SelDelete(Task* task);
