// The UNDO command: takes back the newest levels of a task's journal
// (document/undo.h) and puts the frame and the cursor right after them, or
// turns the journal on and off.
#include "editor/undocmd.h"

#include <climits>
#include <string>

#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "document/undo.h"
#include "editor/task.h"

namespace {

constexpr std::string_view kInvalidMessage = "UNDO: invalid parameter";

std::string Normalized(std::string_view operand) {
  std::size_t start = operand.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  std::size_t end = operand.find_last_not_of(' ');
  return TextUpper(operand.substr(start, end - start + 1));
}

// The leading digits of the operand, kept within an int.
int Count(std::string_view text) {
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(n);
}

void SetSessionFlag(Session* s, bool enabled) {
  s->undoEnabled = enabled;
  VarSetValue(s, "ZUNDO", enabled ? "TRUE" : "FALSE");
}

}  // namespace

int UndoLevel(Task* task) {
  const UndoTaken taken = UndoTakeBackLevel(task);
  if (!taken.any) return -1;
  if (taken.linesMoved) TaskFrameRebuild(task);
  if (taken.linesRemoved) {
    if (task->cursorRow == 0) task->cursorRow = 1;
    while (task->cursorRow > 1 && !TaskGetRowLine(task, task->cursorRow)) --task->cursorRow;
  }
  task->repaintPending = true;
  return 0;
}

namespace {

// The command itself; task may be null (then only the session's flag).
int RunUndoCommand(Session* s, Task* task, std::string_view operand) {
  const std::string op = Normalized(operand);
  const bool enabled = task ? task->undoPool != nullptr : s->undoEnabled;
  std::string_view action = op;
  if (op == "TOGGLE") action = enabled ? "OFF" : "ON";

  if (action == "ON") {
    SetSessionFlag(s, true);
    UndoPoolCreate(task);
    return 0;
  }
  if (action == "OFF") {
    SetSessionFlag(s, false);
    UndoJournalClear(task);
    return 0;
  }
  const bool known = op.empty() || op == "ALL" || op == "CLEAR" || (op[0] >= '0' && op[0] <= '9');
  if (!known) {
    ShowMessage(s, kInvalidMessage, MessageIn::Box);
    return -1;
  }
  if (!task) return 0;
  if (op.empty()) return UndoLevel(task);
  if (op == "CLEAR") {
    UndoJournalReset(task);
    return 0;
  }
  int times = op == "ALL" ? INT_MAX : Count(op);
  for (; times > 0 && !UndoJournalEmpty(task); --times) UndoLevel(task);
  return 0;
}

}  // namespace

int UndoCommand(Task* task, std::string_view operand) {
  Session* s = TaskGetSession(task);
  if (!s) return -1;
  return RunUndoCommand(s, task, operand);
}

int UndoSessionCommand(Session* s, std::string_view operand) {
  if (!s) return -1;
  return RunUndoCommand(s, nullptr, operand);
}
