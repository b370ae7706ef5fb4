#include "editor/task.h"

#include "core/session.h"

// No task can be opened yet, so there is never one to end, and the accessors
// below are never reached with a task.
int EndTask(Task*) { return 0; }

// Every task belongs to the one Session of its process.
Session* TaskSession(Task*) { return ProcessGetSession(); }
std::string_view TaskDisplayName(Task*) { return {}; }
std::string_view TaskDirectory(Task*) { return {}; }
std::string_view TaskGetPath(Task*) { return {}; }
std::string_view TaskFileProfileName(Task*) { return {}; }
int TaskGetFocusPane(Task*) { return kFocusPaneCommand; }
int TaskSetCaretPending(Task*, int flag) { return flag; }
