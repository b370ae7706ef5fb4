// The UNDO journal of a task: what the editing code records before it changes,
// deletes or inserts a data line, so that UNDO can take it back.
#pragma once

struct Task;
struct Line;

// Journals a data line before its text changes.
void UndoRecordChange(Task* task, Line* line);
// Journals a data line that is being unlinked; it comes back before
// putBackBefore. The journal then keeps the line: the caller does not free it.
void UndoRecordDelete(Task* task, Line* line, Line* putBackBefore);
// Journals a data line that was inserted (or made a data line by MD).
void UndoRecordInsert(Task* task, Line* line);
