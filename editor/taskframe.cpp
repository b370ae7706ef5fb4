/*
 * Connects edit tasks to the frame mechanism: static initialization registers the callbacks under
 * the kind "task". The callbacks look up the session's current task at each call instead of
 * keeping a pointer, so they cope with a task that has ended meanwhile. The title is refreshed
 * from the same lookup.
 */
#include "editor/taskframe.h"

#include <string>

#include "core/frames.h"
#include "core/pfkeys.h"
#include "editor/layout.h"
#include "core/session.h"
#include "core/title.h"
#include "core/varstore.h"
#include "editor/commandids.h"
#include "editor/task.h"
#include "platform/combobox.h"

namespace {

WinId FocusWindow(Session* s, Task* task, WinId editArea) {
  return TaskGetFocusPane(task) == kFocusPaneEdit ? editArea : s->commandField;
}

void ShowTask(Session* s, const DLGSTACKFRAME&) {
  Task* task = SessionGetCurrentTask(s);
  if (!task) return;
  LayoutMainWindow(s);
  WinSetFocus(FocusWindow(s, task, s->editWindow));
  TaskSetCaretPending(task, true);
  SessionRefreshTitle(s);
  if (!s->quiet) VarSetDsn(s, TaskGetPath(task));
}

void FocusTask(Session* s) {
  Task* task = SessionGetCurrentTask(s);
  WinSetFocus(task ? FocusWindow(s, task, s->clientWindow) : s->mainWindow);
}

void EndCurrentTask(Session* s) {
  if (Task* task = SessionGetCurrentTask(s)) EndTask(task);
}

// A function key runs as a command typed in the session's command field.
void TaskFunctionKey(Session* s, std::string_view command, bool appendField) {
  // The field is read before the next line clears it; in the other order, the appended text would
  // be lost.
  std::string field = appendField ? CommandFieldText(s) : std::string();
  ComboSetText(s->commandField, "");
  RunFieldCommand(s->commandField, SessionGetCurrentTask(s), FunctionKeyCommand(command, field));
}

// The value is never read; the constant exists so that its initializer makes the registration.
[[maybe_unused]] const bool kRegistered =
    FrameKindRegister({"task", ShowTask, LayoutHideClient, FocusTask, EndCurrentTask, TaskFunctionKey});

}  // namespace

void SessionRefreshTitle(Session* s) {
  Task* task = SessionGetCurrentTask(s);
  if (!task) {
    SessionSetTitle(s, {});
    return;
  }
  SessionSetTaskTitle(s, TaskDisplayName(task), TaskDirectory(task));
}
