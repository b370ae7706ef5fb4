#include "editor/taskcheck.h"

#include <string>
#include <unordered_set>

#include "document/line.h"
#include "document/lineindex.h"
#include "editor/task.h"

namespace {

std::string At(const Line* line, int index) {
  return " (line " + std::to_string(index) + " of the list, type " +
         std::to_string(static_cast<int>(line->type)) + ")";
}

}  // namespace

std::string TaskCheckInvariants(Task* task) {
  if (!task) return "no task";
  auto* first = static_cast<Line*>(task->lines.head);
  auto* last = static_cast<Line*>(task->lines.tail);
  if (!first || !last) return "the line list is empty";
  if (first->type != LineType::TopOfFile) return "the first line is not the top of file";
  if (first->prev) return "the first line has a line before it";
  if (last->next) return "the last line has a line after it";

  std::unordered_set<const Line*> live;
  std::unordered_set<std::string> labels;
  int count = 0;
  int hexExpected = 0;  // which HEX row comes next: 0 none, 1 high, 2 low, 3 separator
  for (Line* l = first, *prev = nullptr; l; prev = l, l = LineNext(l), ++count) {
    if (count > task->lines.count) return "the line list holds more lines than it counts";
    if (LinePrev(l) != prev) return "a line's back link is not its predecessor" + At(l, count);
    if (LineStoreOf(l) != task->lineStore) return "a line of another store" + At(l, count);
    if (l != first && l->type == LineType::TopOfFile) return "a second top of file" + At(l, count);
    if (l->type == LineType::BottomOfFile && l != last) return "lines follow the bottom of file" + At(l, count);
    if (l->length > l->capacity) return "a line's length lies outside its buffer" + At(l, count);
    if (l->length > 0 && !l->text) return "a line has a length but no text" + At(l, count);

    const LineType hexTypes[] = {LineType::HexHigh, LineType::HexLow, LineType::HexSep};
    if (LineIsHexRow(l)) {
      if (!task->hexRows) return "a HEX row while HEX display is off" + At(l, count);
      if (hexExpected == 0 && l->type == LineType::HexHigh && prev && !LineIsHexRow(prev)) hexExpected = 1;
      if (hexExpected == 0 || l->type != hexTypes[hexExpected - 1])
        return "a HEX row out of its place after its line" + At(l, count);
      hexExpected = hexExpected == 3 ? 0 : hexExpected + 1;
    } else if (hexExpected != 0) {
      return "a line's HEX rows are incomplete" + At(l, count);
    }
    if (const char* label = LineGetLabel(l); label[0] == '.' && !labels.insert(label).second)
      return std::string("two lines carry the label ") + label + At(l, count);
    live.insert(l);
  }
  if (hexExpected != 0) return "the last line's HEX rows are incomplete";
  if (std::string wrong = LineIndexCheck(task); !wrong.empty()) return "line index: " + wrong;
  if (count != task->lines.count)
    return "the line list counts " + std::to_string(task->lines.count) + " lines but holds " + std::to_string(count);

  auto dangling = [&](const Line* l) { return l && !live.count(l); };
  int entries = 0;
  for (auto* e = static_cast<PendingLineCommand*>(task->pendingLineCmds.head); e;
       e = static_cast<PendingLineCommand*>(e->links.next)) {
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
  } refs[] = {{task->bndsLine, "BNDS line"},         {task->maskLine, "MASK line"},
              {task->tabsLine, "TABS line"},         {task->insertFirst, "first inserted line"},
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
