// The fields of a task that the edit window's input handling reads and writes.
#include "editor/task.h"

// A null task answers 0 here and in the other getters, and setters ignore it, so input handlers
// can call them when no task is open.
int TaskIsDragging(Task* task) { return task ? task->dragging : 0; }
void TaskSetDragging(Task* task, bool flag) {
  if (task) task->dragging = flag;
}

void TaskSetLastMousePoint(Task* task, int x, int y) {
  if (!task) return;
  task->lastMouseX = x;
  task->lastMouseY = y;
}

int TaskGetLastVThumb(Task* task) { return task ? task->lastVThumb : 0; }
int TaskGetLastHThumb(Task* task) { return task ? task->lastHThumb : 0; }
// Stores the number and returns it; a result of 0 can also mean there was no task.
int TaskSetLastCursorLineNumber(Task* task, int number) { return task ? task->lastCursorLineNumber = number : 0; }
int TaskSetLastCursorColumn(Task* task, int column) { return task ? task->lastCursorColumn = column : 0; }
int TaskGetFilledRowsHeight(Task* task) { return task ? task->filledRowsHeight : 0; }
int TaskIsInsertionOpen(Task* task) { return task && task->insertFirst ? 1 : 0; }
