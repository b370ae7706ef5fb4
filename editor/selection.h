// The selection of a task: block, stream and whole-line selections made with
// the mouse, the keys and SELECT.
#pragma once

struct Task;

// Clears every line's selected columns and the selection record; repaint pending.
void SelClear(Task* task);
// Selects the blank-delimited word under the cursor (a double click).
void SelectWordAtCursor(Task* task);
