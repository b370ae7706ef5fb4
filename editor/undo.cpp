#include "editor/undo.h"

// The journal itself is not kept yet: no task has an undo pool, and a task
// without one records nothing.
void UndoRecordChange(Task*, Line*) {}
void UndoRecordDelete(Task*, Line*, Line*) {}
void UndoRecordInsert(Task*, Line*) {}
