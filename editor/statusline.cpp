#include "editor/statusline.h"

#include <algorithm>
#include <cstdio>

#include "editor/layout.h"
#include "core/message.h"
#include "core/session.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/task.h"
#include "platform/window.h"

std::string StatusLineFormat(const StatusLineInfo& in) {
  int first = std::min(in.leftOffset + 1, in.maxRecordLength);
  int last = std::min(in.leftOffset + 1 + in.visibleCols - in.prefixWidth - 1, in.maxRecordLength);
  int digits = in.maxRecordLength < 100 ? 2 : in.maxRecordLength < 1000 ? 3 : in.maxRecordLength < 10000 ? 4 : 5;
  char cols[64];
  std::snprintf(cols, sizeof cols, " COLS %0*d %0*d", digits, first, digits, last);
  std::string text = cols;
  text += "  Line " + (in.lineNumber > 0 ? std::to_string(in.lineNumber) : std::string("-"));
  text += "  Col " + (in.column > 0 ? std::to_string(in.column) : std::string("-"));
  if (in.taskCount > 1) text += "  Task " + std::to_string(in.taskCount);
  if (in.browse) {
    text += "  BROWSE";
  } else if (in.saveDisabled) {
    text += "  SAVE DISABLED";
  }
  if (in.showTerminator) text += "  Eor=" + in.terminator;
  if (text.size() > 255) text.resize(255);
  return text;
}

// What the status line shows comes from the current task; without one it is left alone.
void StatusLineUpdate(Session* s) {
  if (!s || s->quiet) return;
  Task* t = SessionGetCurrentTask(s);
  FileProfile* profile = TaskGetFileProfile(t);
  TaskFile* file = TaskGetFile(t);
  if (!t || !profile || !file || TaskGetPath(t).empty()) return;
  StatusLineInfo in;
  in.leftOffset = t->leftOffset;
  in.visibleCols = s->visibleCols;
  in.prefixWidth = t->prefixWidth;
  in.maxRecordLength = profile->MaxRecLen;
  Line* line = TaskGetCursorLine(t);
  if (line && LineGetType(line) == LineType::Data && LineGetNumber(line) > 0) in.lineNumber = LineGetNumber(line);
  if (line && t->cursorCol > in.prefixWidth) in.column = TaskGetCursorColumn(t);
  in.taskCount = SessionGetTaskCount(s);
  const TaskStatusMarks marks = TaskStatusMarksOf(t);
  in.browse = marks.browse;
  in.saveDisabled = marks.saveDisabled;
  in.showTerminator = !marks.terminator.empty();
  in.terminator = marks.terminator;
  if (!s->statusWindow) return;
  const std::string text = StatusLineFormat(in);
  // The layout counted the lines loaded so far: a file read further since
  // (numbers of more digits) widens the status line, taking from the message
  // line while that has room.
  if (static_cast<int>(text.size()) > WinClientRect(s->statusWindow).cols && s->messageWidth > 0) {
    LayoutMainWindowResized(s);
  }
  WinSetText(s->statusWindow, text);
}

// The kind callers pass (1 or 2) makes no difference.
int TaskMessage(Task* task, std::string_view text, MessageIn in, int /*kind*/) {
  return ShowMessage(TaskGetSession(task), text, in);
}
