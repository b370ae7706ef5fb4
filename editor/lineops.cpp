#include "editor/lineops.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/linenumbers.h"
#include "editor/task.h"
#include "document/undo.h"

namespace {

void Box(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }

// The real last line of a range: a placeholder at its end stands for the
// hidden lines after it.
Line* RangeEnd(Line* last) {
  if (!LineIsPlaceholder(last)) return last;
  Line* end = last;
  for (Line* l = LineNext(last); l && !LineIsShown(l); l = LineNext(l)) end = l;
  return end;
}

// The lines of a range, taken before anything changes the list.
std::vector<Line*> RangeLines(Line* first, Line* last) {
  std::vector<Line*> lines;
  Line* end = RangeEnd(last);
  for (Line* l = first; l; l = LineNext(l)) {
    lines.push_back(l);
    if (l == end) break;
  }
  return lines;
}

// New data lines take the sequence number between their neighbours when the
// profile numbers incrementally.
void NumberBetween(Task* task, Line* line) {
  const FileProfile* p = TaskGetFileProfile(task);
  if (LineIsData(line) && p && p->NumberAuto == kNumberAutoIncr && p->NumberType != kNumberNone)
    LineAssignSeqNumber(task, line);
}

// A copy that keeps the line's visibility (labels stay unique: not copied).
Line* CopyLine(Task* task, const Line* line) {
  Line* copy = LineCopy(task, line);
  if (copy) LineSetVisible(copy, line->visible);
  return copy;
}

// A line the placeholders' rebuilding may replace is remembered by the first
// hidden line it stands for; afterwards the new placeholder of that run is
// the nearest shown line before it.
Line* StableAnchor(Line* line) {
  return LineIsPlaceholder(line) && LineNext(line) && !LineNext(line)->visible ? LineNext(line) : line;
}

template <typename F>
void ForDataLines(Line* first, Line* last, F f) {
  for (Line* l : RangeLines(first, last))
    if (LineIsData(l)) f(l);
}

template <typename F>
void ChangeEachDataLine(Task* task, Line* first, Line* last, F f) {
  if (!task || !first || !last) return;
  ForDataLines(first, last, f);
  task->modified = true;
  TaskSetRepaintPending(task, true);
  TaskIncUndoLevel(task);
}

// n copies of the data lines and placeholders of the block before the line
// `before`; the first copy, or null.
Line* InsertCopies(Task* task, const std::vector<Line*>& block, Line* before, int n) {
  Line* firstCopy = nullptr;
  for (int i = 0; i < n; ++i) {
    for (Line* l : block) {
      if (!LineIsData(l) && !LineIsPlaceholder(l)) continue;
      Line* copy = CopyLine(task, l);
      if (!copy) break;
      TaskInsertLineBefore(task, before, copy);
      NumberBetween(task, copy);
      if (!firstCopy) firstCopy = copy;
    }
  }
  return firstCopy;
}

// Repeat without closing the undo step, so that TS can make one step of the
// copy and the change of the split line. The first copy, or null.
Line* RepeatLines(Task* task, Line* first, Line* last, int n) {
  // The copies go right below the block: a block off the screen comes to its
  // top, one ending on the last row moves up for the first copy.
  const int row = TaskRowOfLine(task, last);
  if (row == 0) {
    TaskSetTopLine(task, last);
    task->cursorRow = 1;
  }
  Line* after = LineNext(RangeEnd(last));
  if (!after) {
    Box(task, "Can't replicate Bottom of File line.");
    return nullptr;
  }
  Line* firstCopy = InsertCopies(task, RangeLines(first, last), after, n);
  task->cursorCol = 1;
  TaskFrameRebuild(task);
  if (row != 0) TaskScrollLineIntoFrame(task, firstCopy);
  TaskCursorRowTo(task, firstCopy);
  TaskSetRepaintPending(task, true);
  return firstCopy;
}

int Indentation(const Line* line) {
  int n = 0;
  while (n < line->length && line->text[n] == ' ') ++n;
  return n;
}

}  // namespace

bool LineIsBlank(const Line* line) {
  if (!line || !line->text) return true;
  for (int i = 0; i < line->length; ++i)
    if (line->text[i] != ' ') return false;
  return true;
}

void TaskRenumberOrdinals(Task* task) {
  // The line index counts the ordinals as they are asked for: nothing to walk.
  if (task) task->renumberPending = false;
}

void CursorToFirstNonBlank(Task* task) {
  if (!task) return;
  const int type = TaskGetNumberType(task);
  const int offset = task->leftOffset;
  int column = NumberTypeIsCobol(type) ? std::max(offset, 6) : offset;
  Line* cursorLine = TaskGetCursorLine(task);
  Line* above = cursorLine ? LineShownAtOrBefore(LinePrev(cursorLine)) : nullptr;
  if (LineIsData(above)) {
    int limit = above->length;
    if (type == kNumberStandard || type == kNumberCobStd) limit = std::min(limit, 72);
    int found = offset;
    for (int i = column; i < limit; ++i) {
      if (above->text[i] != ' ') {
        found = i;
        break;
      }
    }
    column = found;
  }
  task->cursorCol = column + task->prefixWidth - offset + 1;
  TaskSetCaretPending(task, true);
}

void LineExecLowerCase(Task* task, Line* first, Line* last) {
  ChangeEachDataLine(task, first, last, [&](Line* l) { LineToLower(task, l); });
}

void LineExecUpperCase(Task* task, Line* first, Line* last) {
  ChangeEachDataLine(task, first, last, [&](Line* l) { LineToUpper(task, l); });
}

void LineExecColShiftLeft(Task* task, Line* first, Line* last, int n) {
  ChangeEachDataLine(task, first, last, [&](Line* l) { LineColShiftLeft(task, l, n); });
}

void LineExecColShiftRight(Task* task, Line* first, Line* last, int n) {
  ChangeEachDataLine(task, first, last, [&](Line* l) { LineColShiftRight(task, l, n); });
}

void LineExecDataShiftLeft(Task* task, Line* first, Line* last, int n) {
  if (task) task->shiftIncompleteShown = false;
  ChangeEachDataLine(task, first, last, [&](Line* l) { LineDataShiftLeft(task, l, n); });
}

void LineExecDataShiftRight(Task* task, Line* first, Line* last, int n) {
  if (task) task->shiftIncompleteShown = false;
  ChangeEachDataLine(task, first, last, [&](Line* l) { LineDataShiftRight(task, l, n); });
}

void LineExecMakeData(Task* task, Line* first, Line* last) {
  if (!task || !first || !last) return;
  bool refused = false;
  for (Line* l : RangeLines(first, last)) {
    if (l->type == LineType::Note || l->type == LineType::Cols) {
      if (l->type == LineType::Note)
        l->wasNote = 1;
      else
        l->wasCols = 1;
      LineSetType(l, LineType::Data);
      task->modified = true;
      NumberBetween(task, l);
      task->renumberPending = true;
      // The task's own journal decides (it does nothing without one): UNDO
      // OFF in another task leaves this one's on.
      UndoRecordInsert(task, l);
    } else if (!refused) {
      refused = true;
      Box(task, "Only NOTE and COLS lines can be converted to data.");
    }
  }
  TaskSetRepaintPending(task, true);
  TaskIncUndoLevel(task);
}

void LineExecRepeat(Task* task, Line* first, Line* last, int n) {
  if (!task || !first || !last) return;
  RepeatLines(task, first, last, n);
  TaskIncUndoLevel(task);
}

void LineExecDeleteRange(Task* task, Line* first, Line* last) {
  if (!task || !first || !last) return;
  Line* before = LinePrev(first);
  Line* after = LineNext(RangeEnd(last));
  // Hidden lines on both sides come together under one placeholder.
  const bool merge = before && !before->visible && LineIsPlaceholder(after) && !LineHasCommand(after);
  Line* cursorAnchor = merge ? StableAnchor(after) : after;
  for (Line* l : RangeLines(first, last)) TaskDeleteLine(task, l, 1, DeletedLines::Free, Repaint::Later);
  if (merge) RebuildExcludedPlaceholders(task);
  TaskFrameRebuild(task);
  TaskSetRepaintPending(task, true);
  Line* target = cursorAnchor ? LineShownAtOrBefore(cursorAnchor) : TaskGetLastLine(task);
  if (task->cursorRow >= 1) {
    if (int row = TaskRowOfLine(task, target)) {
      task->cursorRow = row;
      task->cursorCol = 1;
    }
  }
  TaskIncUndoLevel(task);
}

void LineExecCopy(Task* task, Line* first, Line* last, Line* destination, int n) {
  if (!task || !first || !last) return;
  Line* end = RangeEnd(last);
  if (destination != first && LineInRange(destination, first, end)) {
    Box(task, "C/CC invalid destination.");
    return;
  }
  const int destinationRow = TaskRowOfLine(task, destination);
  Line* firstCopy = InsertCopies(task, RangeLines(first, last), destination, n);
  if (firstCopy && destinationRow < 2) TaskSetTopLine(task, firstCopy);
  TaskFrameRebuild(task);
  task->cursorCol = 1;
  TaskCursorRowTo(task, firstCopy);
  TaskSetRepaintPending(task, true);
  TaskSetCaretPending(task, true);
  TaskIncUndoLevel(task);
}

void LineExecMove(Task* task, Line* first, Line* last, Line* destination, int n) {
  if (!task || !first || !last) return;
  Line* end = RangeEnd(last);
  if (LineInRange(destination, first, end)) {
    Box(task, "M/MM invalid destination.");
    return;
  }
  n = std::max(n, 1);
  const int destinationRow = TaskRowOfLine(task, destination);
  Line* before = LinePrev(first);
  const bool rebuild = before && !before->visible && LineIsPlaceholder(LineNext(end));

  // While UNDO keeps a journal, the journal keeps a deleted data line: the
  // move then goes on with a copy of it.
  std::vector<Line*> held;
  for (Line* l : RangeLines(first, last)) {
    if (!LineIsData(l) && !LineIsPlaceholder(l)) continue;
    Line* keep = l;
    if (LineIsData(l) && UndoIsEnabled(task)) {
      keep = CopyLine(task, l);
      if (!keep) continue;  // without a copy the line stays where it is
      LineSetLabel(keep, LineGetLabel(l));
    }
    TaskDeleteLine(task, l, 1, DeletedLines::Keep, Repaint::Later);
    held.push_back(keep);
  }

  Line* firstInserted = nullptr;
  for (int pass = 1; pass <= n && !held.empty(); ++pass) {
    for (Line* h : held) {
      Line* l = pass == n ? h : CopyLine(task, h);
      if (!l) continue;
      TaskInsertLineBefore(task, destination, l);
      NumberBetween(task, l);
      if (!firstInserted) firstInserted = l;
    }
  }
  if (firstInserted && destinationRow < 2) TaskSetTopLine(task, firstInserted);
  Line* cursorAnchor = StableAnchor(firstInserted);
  if (rebuild) RebuildExcludedPlaceholders(task);
  TaskFrameRebuild(task);
  if (firstInserted) {
    TaskCursorRowTo(task, LineShownAtOrBefore(cursorAnchor));
    task->cursorCol = 1;
  }
  TaskSetRepaintPending(task, true);
  TaskIncUndoLevel(task);
}

int LineExecOverlay(Task* task, Line* targetFirst, Line* targetLast, Line* sourceFirst, Line* sourceLast) {
  if (!task || !targetFirst || !targetLast || !sourceFirst || !sourceLast) return 1;
  auto dataLines = [](Line* first, Line* last) {
    if (LineIsPlaceholder(first) && first != last) first = LineNext(first);
    std::vector<Line*> lines;
    ForDataLines(first, last, [&](Line* l) { lines.push_back(l); });
    return lines;
  };
  std::vector<Line*> targets = dataLines(targetFirst, targetLast);
  std::vector<Line*> sources = dataLines(sourceFirst, sourceLast);
  int result = 0;
  if (!sources.empty()) {
    std::size_t next = 0;
    for (Line* target : targets) {
      if (LineOverlay(task, target, sources[next]) != 0) result = 1;
      next = (next + 1) % sources.size();
    }
  }
  task->modified = true;
  TaskSetRepaintPending(task, true);
  TaskIncUndoLevel(task);
  return result;
}

void LineExecExcludeRange(Task* task, Line* first, Line* last) {
  if (!task || !first || !last) return;
  ForDataLines(first, last, [](Line* l) { LineSetVisible(l, 0); });
  TaskSetRepaintPending(task, true);
}

Line* LineExecInsert(Task* task, Line* line, int n, Line** lastOut) {
  if (lastOut) *lastOut = nullptr;
  if (!task || !line) return nullptr;
  if (line->type == LineType::BottomOfFile) {
    Box(task, "Can't insert below this line.");
    return nullptr;
  }
  // A line on the last row moves up for the first new line.
  const bool lastRow = TaskVisibleRows(task) > 0 && TaskRowOfLine(task, line) == TaskVisibleRows(task);
  if (!LineNext(line)) LoadNextChunk(task);
  Line* before = LineFirstShownAfter(line);
  Line* first = nullptr;
  Line* last = nullptr;
  for (int i = 0; i < n; ++i) {
    Line* l = LineNew(task, nullptr, 0);
    if (!l) break;
    LineSetType(l, LineType::Data);
    LineSetInsertPending(l, 1);
    TaskInsertLineBefore(task, before, l);
    if (!first) first = l;
    last = l;
  }
  TaskFrameRebuild(task);
  if (lastRow) TaskScrollLineIntoFrame(task, first);
  if (int row = TaskRowOfLine(task, first)) {
    task->cursorRow = row;
    CursorToFirstNonBlank(task);
  }
  TaskSetRepaintPending(task, true);
  TaskIncUndoLevel(task);
  if (lastOut) *lastOut = last;
  return first;
}

void LineExecJoin(Task* task, Line* line) {
  if (!task || !line) return;
  if (TaskGetRecfm(task) != 'V') {
    Box(task, "Can't join this record type.");
    return;
  }
  Line* next = LineNext(line);
  if (!next) return;
  if (!LineIsData(line) || !LineIsData(next)) {
    Box(task, "Can't join non-text line.");
    return;
  }
  LineJoin(task, line, next);
  TaskFrameRebuild(task);
  TaskCursorRowTo(task, line);
  TaskSetRepaintPending(task, true);
  TaskIncUndoLevel(task);
}

void LineExecSplit(Task* task, Line* line, int column) {
  if (!task || !line) return;
  if (!LineIsData(line)) return Box(task, "Can't split non-text line.");
  if (TaskGetRecfm(task) != 'V') return Box(task, "Can't split this record type.");
  if (TaskGetCursorLine(task) != line) return Box(task, "Cursor must be on SPLIT line, SPLIT ignored.");
  const int left = TaskGetBoundsLeft(task);
  const int right = TaskGetBoundsRight(task);
  if (column < left || column > right) return Box(task, "SPLIT point outside BOUNDS, SPLIT ignored.");
  if (column > line->length) return Box(task, "No text right of SPLIT point, SPLIT ignored.");

  // The line is journalled whole before anything changes, so that UNDO gives
  // back the text that moves to the new line as well.
  LineJournalChange(task, line);
  LinePad(task, line, right);
  if (line->length < right) return;
  const int width = right - left + 1;
  int indent = 0;
  while (indent < width && line->text[left - 1 + indent] == ' ') ++indent;

  Line* copy = RepeatLines(task, line, line, 1);
  if (!copy) {
    LineTrimForVariable(task, line);
    return;
  }

  const FileProfile* p = TaskGetFileProfile(task);
  const int type = TaskGetNumberType(task);
  std::string head(LineView(line));
  std::string tail(LineView(copy));
  auto blank = [](std::string& text, int from, int to) {
    for (int c = from; c <= to && c <= static_cast<int>(text.size()); ++c) text[c - 1] = ' ';
  };
  if (!NumberTypeIsCobol(type)) blank(tail, 1, left - 1);
  if (right != TaskGetMaxRecLen(task))
    blank(head, column, right);
  else
    head.resize(static_cast<std::size_t>(column - 1));
  if (type != kNumberNone && p && p->NumberColStart >= 2)
    blank(tail, right + 1, p->NumberColStart - 1);
  else
    tail.resize(static_cast<std::size_t>(right));

  // The text right of the split point moves to the start of the bounds with
  // the split line's indentation; columns outside the bounds stay in place.
  std::string field = tail.substr(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(width));
  field.erase(0, static_cast<std::size_t>(column - left));
  field.erase(0, std::min(field.find_first_not_of(' '), field.size()));
  field.insert(0, static_cast<std::size_t>(indent), ' ');
  field.resize(static_cast<std::size_t>(width), ' ');
  tail.replace(static_cast<std::size_t>(left - 1), static_cast<std::size_t>(width), field);

  LineReplaceText(task, line, head);
  LineReplaceText(task, copy, tail);
  LineTrimTrailing(task, line);
  LineTrimTrailing(task, copy);
  task->cursorCol = left + task->prefixWidth + indent - task->leftOffset;
  TaskSetRepaintPending(task, true);
  TaskSetCaretPending(task, true);
  TaskIncUndoLevel(task);
}

Line* LineExecShowByIndent(Task* task, Line* placeholder, int n) {
  if (!task || !placeholder) return nullptr;
  std::vector<Line*> block;
  for (Line* l = LineNext(placeholder); l && !LineIsShown(l); l = LineNext(l))
    if (!LineIsHexRow(l)) block.push_back(l);
  Line* firstShown = nullptr;
  auto show = [&](Line* l) {
    LineSetVisible(l, 1);
    if (!firstShown) firstShown = l;
  };
  auto candidate = [](const Line* l) { return !l->visible && LineIsData(l) && !LineIsBlank(l); };

  while (n > 0) {
    int least = INT_MAX;
    for (Line* l : block)
      if (candidate(l)) least = std::min(least, Indentation(l));
    if (least == INT_MAX) break;
    for (Line* l : block) {
      if (n <= 0) break;
      if (!candidate(l) || Indentation(l) != least) continue;
      show(l);
      --n;
      // A blank line that separated this line from shown text comes along.
      Line* gap = LinePrev(l);
      if (gap && !gap->visible && LineIsData(gap) && LineIsBlank(gap) && LineIsData(LinePrev(gap)) && LinePrev(gap)->visible)
        LineSetVisible(gap, 1);
    }
  }
  for (Line* l : block) {
    if (n <= 0) break;
    if (!l->visible && LineIsData(l) && LineIsBlank(l)) {
      show(l);
      --n;
    }
  }
  TaskFrameRebuild(task);
  TaskSetRepaintPending(task, true);
  return firstShown;
}
