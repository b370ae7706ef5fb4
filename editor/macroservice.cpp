// The service call's questions and changes of the current edit task.
#include "core/message.h"
#include "core/session.h"
#include "editor/find.h"
#include "editor/line.h"
#include "editor/task.h"
#include "editor/undo.h"
#include "macro/taskservice.h"

namespace {

// The line on the cursor row, else the line on the top row.
Line* ReferenceLine(Task* task) {
  Line* line = TaskGetCursorLine(task);
  return line ? line : TaskGetTopLine(task);
}

std::optional<std::string> Query(Session* s, std::string_view selector, const std::optional<std::string>&) {
  Task* task = SessionGetCurrentTask(s);
  if (selector == "FILESPEC") return task ? task->path : std::string();
  if (selector == "FILEMODIFIED") return task && task->modified ? "TRUE" : "FALSE";
  if (selector == "LINE_DATA" || selector == "LINE_LENGTH" || selector == "LINE_NUMBER") {
    Line* line = task ? ReferenceLine(task) : nullptr;
    if (!line) return std::string();
    if (selector == "LINE_LENGTH") return std::to_string(line->length);
    if (selector == "LINE_NUMBER") return std::to_string(LineGetNumber(line));
    std::string text(line->text ? line->text : "", static_cast<std::size_t>(line->length));
    text.erase(std::min(text.find_last_not_of(' ') + 1, text.size()));
    if (text.size() > 1023) {
      ShowMessage(s, "KOVservice: max length allowed for QUERY result is 1023 characters", MessageIn::Box);
      text.resize(1023);
    }
    return text;
  }
  return std::nullopt;
}

bool Set(Session* s, std::string_view selector, std::string_view value) {
  if (selector != "LINE_DATA") return false;
  Task* task = SessionGetCurrentTask(s);
  if (!task) {
    ShowMessage(s, "KOVSERVICE, SET, LINE_DATA, can not set line contents when no task active.", MessageIn::Box);
    return true;
  }
  Line* line = ReferenceLine(task);
  if (!line || line->type != LineType::Data) {
    ShowMessage(s, "KOVSERVICE, SET, LINE_DATA, can not set contents of non-data line.", MessageIn::Box);
    return true;
  }
  if (task->browse) {
    ShowMessage(s, "KOVSERVICE, SET, LINE_DATA, can not change a file that is browsed.", MessageIn::Box);
    return true;
  }
  // Journalled as a command of its own, so that one UNDO takes it back.
  UndoRecordChange(task, line);
  if (LineReplaceText(task, line, value) < 0) return true;
  TaskIncUndoLevel(task);
  FindRecolourLine(task, line);
  task->modified = true;
  TaskSetRepaintPending(task, 1);
  return true;
}

[[maybe_unused]] const bool kRegistered = MacroTaskServiceRegister({Query, Set});

}  // namespace
