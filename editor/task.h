// Edit and browse tasks.
#pragma once

struct Task;

// Ends a task, asking whether to save it when it was modified. 1 when it ended.
int EndTask(Task* task);
