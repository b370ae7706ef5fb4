// Saving a task's file.
#pragma once

struct Task;

// Writes the task's lines back to its file. ending is 1 when the task is being
// ended. 0 when saved; otherwise -1, and a refusal or failure that END must
// not pass over clears the task's may-end flag.
int SaveTask(Task* task, int ending);
