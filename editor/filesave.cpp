#include "editor/filesave.h"

#include "core/message.h"
#include "editor/task.h"

// Files cannot be written yet: a task that would need saving is kept, so that
// nothing the user changed is lost without a word.
int SaveTask(Task* task, int) {
  if (!task) return -1;
  ShowMessage(TaskGetSession(task), "Saving files is not available in this version yet.", 1);
  task->mayEnd = 0;
  return -1;
}
