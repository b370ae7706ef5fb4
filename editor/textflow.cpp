// Paragraphs cannot be reflowed yet: TF says so and leaves the lines as they are.
#include "editor/textflow.h"

#include "core/message.h"
#include "editor/task.h"

void LineExecTextFlow(Task* task, Line*, int) {
  ShowMessage(TaskGetSession(task), "Text flow (TF) is not available in this version yet.", MessageIn::Box);
}
