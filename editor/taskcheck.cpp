/*
 * Checks a task from its lines outward and returns the first inconsistency as text. The document's
 * check runs first and collects the lines of the list in a set. The later checks of pending
 * commands, block ends, selection and screen rows look addresses up in that set, so a stale
 * pointer is reported without being dereferenced.
 */
#include "editor/taskcheck.h"

#include <string>
#include <unordered_set>

#include "document/document.h"
#include "document/line.h"
#include "editor/task.h"

std::string TaskCheckInvariants(Task* task) {
  if (!task) return "no task";
  std::unordered_set<const Line*> live;
  if (std::string wrong = DocCheckInvariants(task, &live); !wrong.empty()) return wrong;
  if (!task->hexRows) {
    int count = 0;
    for (const Line* l = TaskGetFirstLine(task); l; l = LineNext(l), ++count) {
      if (LineIsHexRow(l))
        return "a HEX row while HEX display is off (line " + std::to_string(count) + " of the list, type " +
               std::to_string(static_cast<int>(l->type)) + ")";
    }
  }

  // Null passes: an unset end, selection or row is legal.
  auto dangling = [&](const Line* l) { return l && !live.count(l); };
  int entries = 0;
  for (auto* e = static_cast<PendingLineCommand*>(task->pendingLineCmds.head); e;
       e = static_cast<PendingLineCommand*>(e->links.next)) {
    // This bound also ends the walk when the links form a loop: with a count of 2, the third entry
    // returns at once. A list that is too short is caught after the loop.
    if (++entries > task->pendingLineCmds.count) return "the pending line commands hold more than they count";
    if (!e->line || dangling(e->line)) return std::string("pending line command '") + e->name + "' on no line";
  }
  if (entries != task->pendingLineCmds.count) return "the pending line commands count wrongly";
  for (int k = 0; k < kBlockKinds; ++k) {
    if (dangling(task->blockEnds[k].first) || dangling(task->blockEnds[k].second))
      return "a block end of kind " + std::to_string(k) + " is no line of the task";
  }
  const struct {
    const Line* line;
    const char* what;
  } refs[] = {{task->insertFirst, "first inserted line"},
              {task->insertLast, "last inserted line"}, {task->lastHitLine, "last found line"},
              {task->selStartLine, "selection start"}, {task->selEndLine, "selection end"},
              {task->repositionTop, "line to show at the top"},
              {task->repositionCursor, "line to put the cursor on"}};
  for (const auto& r : refs) {
    if (dangling(r.line)) return std::string("the ") + r.what + " is no line of the task";
  }
  for (int r = 0; r < kTaskRows; ++r) {
    if (dangling(task->rows[r])) return "screen row " + std::to_string(r + 1) + " shows no line of the task";
  }
  return {};
}
