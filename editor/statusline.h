// The message and status lines of the task pane: a task's messages, and the
// columns shown, the cursor's line and column, the task count and the marks
// of the current task.
#pragma once

#include <string>
#include <string_view>

#include "core/message.h"

struct Session;
struct Task;

// A message about a task, as ShowMessage shows it for the task's session.
int TaskMessage(Task* task, std::string_view text, MessageIn in, int kind);

// Shows the current task's state; without a task it is left alone.
void StatusLineUpdate(Session* s);

// What the status line shows of a task, and the text made of it.
struct StatusLineInfo {
  int leftOffset = 0, visibleCols = 0, prefixWidth = 0, maxRecordLength = 0;
  int lineNumber = 0;  // of the data line under the cursor; 0 when none
  int column = 0;      // the data column under the cursor; 0 when none
  int taskCount = 1;
  bool browse = false, saveDisabled = false;
  bool showTerminator = false;
  std::string terminator;
};
std::string StatusLineFormat(const StatusLineInfo& info);
