#include "editor/task.h"

// No task can be opened yet, so there is never one to end.
int EndTask(Task*) { return 0; }
