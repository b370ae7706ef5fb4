#include "editor/entercycle.h"

#include <string>
#include <string_view>
#include <vector>

#include "editor/editcmd.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "document/lineindex.h"
#include "editor/linecmd.h"
#include "editor/linenumbers.h"
#include "editor/lineops.h"
#include "editor/task.h"
#include "document/undo.h"

namespace {

std::string_view MaskOf(Task* task) {
  const FileProfile* p = TaskGetFileProfile(task);
  return p ? std::string_view(p->MaskLine) : std::string_view();
}

void RewriteProfile(Task* task) {
  if (FileProfile* p = TaskGetFileProfile(task)) WriteFileProfile(TaskGetSession(task), p, 1);
}

// The bound a BNDS line gives from its marks of one kind (the first two, by
// column): none keeps the default; of two, the one that moved.
int BoundFromMarks(const int marks[2], int count, int fallback, int current) {
  if (count == 0) return fallback;
  if (count == 1) return marks[0];
  return marks[0] == current ? marks[1] : marks[0];
}

// The typing since the last ENTER becomes one UNDO step. Every touched line
// was journalled as changed, so the journal finds them; only marks the
// journal no longer holds (it was cleared meanwhile) are looked for in the file.
void CloseTypingStep(Task* task) {
  int marked = task->changeCount;
  if (marked == 0) return;
  task->changeCount = 0;
  marked -= UndoClearTouched(task, marked);
  for (Line* l = TaskGetFirstLine(task); l && marked > 0; l = LineNext(l)) {
    if (LineIsTouched(l)) {
      LineSetTouched(l, 0);
      --marked;
    }
  }
  TaskIncUndoLevel(task);
}

// In HEX display the new line gets its rows, and the window moves down until
// the line is on the screen.
void ShowNewHexLine(Task* task, Line* line) {
  if (Line* after = LineNext(line)) TaskInsertHexRows(task, after);
  TaskFrameRebuild(task);
  TaskScrollLineIntoFrame(task, line);
  TaskCursorRowTo(task, line);
  TaskSetCaretPending(task, true);
}

// Continuous insert: while the user types on the last line opened and presses
// ENTER, the typed lines are confirmed and one more line opens below. 1 when
// it did.
int ContinueInsertion(Task* task) {
  Line* cursorLine = TaskGetCursorLine(task);
  const bool goesOn = cursorLine && cursorLine == task->insertLast && LineGetLength(cursorLine) > 0 &&
                      !LineHasCommand(cursorLine) && LineView(cursorLine) != MaskOf(task);
  ConfirmInsertedLines(task);
  if (!goesOn) {
    task->textEntryBound = 0;
    return 0;
  }
  Line* added = LineCmdInsertLines(task, cursorLine, 1);
  if (!added) return 0;
  task->insertFirst = task->insertLast = added;
  if (task->hexMode) ShowNewHexLine(task, added);
  return 1;
}

}  // namespace

int ProcessEnter(Task* task) {
  if (!task) return 0;
  if (task->bndsEdited) BoundsLineApply(task);
  if (task->maskEdited) MaskLineApply(task);
  if (task->tabsEdited) TabsLineApply(task);
  CloseTypingStep(task);
  int result = 0;
  if (task->insertFirst || task->insertLast) result = ContinueInsertion(task);
  if (TaskGetFirstPendingLineCmd(task)) result = ProcessLineCommands(task);
  if (task->renumberPending) TaskRenumberOrdinals(task);
  return result;
}

void BoundsLineApply(Task* task) {
  if (!task) return;
  task->bndsEdited = false;
  Line* line = task->bndsLine;
  task->bndsLine = nullptr;
  if (!line) return;

  BndsLineBounds defaults{1, 255};
  if (const FileProfile* p = TaskGetFileProfile(task)) {
    bool card = p->NumberType == kNumberStandard || p->NumberType == kNumberCobStd;
    defaults = {p->Offset + 1, card ? 72 : p->MaxRecLen};
  }
  BndsLineBounds b = BndsLineMarks(LineView(line), defaults, {TaskGetBoundsLeft(task), TaskGetBoundsRight(task)});
  if (b.left > 0 && b.left < b.right)
    ExecuteEditCommand(TaskGetSession(task), "BOUNDS " + std::to_string(b.left) + " " + std::to_string(b.right));
}

BndsLineBounds BndsLineMarks(std::string_view text, BndsLineBounds defaults, BndsLineBounds current) {
  int lefts[2] = {}, rights[2] = {};
  int leftCount = 0, rightCount = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int column = static_cast<int>(i) + 1;
    if (text[i] == '<' && leftCount < 2) lefts[leftCount++] = column;
    if (text[i] == '>' && rightCount < 2) rights[rightCount++] = column;
  }
  return {BoundFromMarks(lefts, leftCount, defaults.left, current.left),
          BoundFromMarks(rights, rightCount, defaults.right, current.right)};
}

void MaskLineApply(Task* task) {
  if (!task) return;
  task->maskEdited = false;
  if (Line* line = task->maskLine) {
    task->maskLine = nullptr;
    if (FileProfile* p = TaskGetFileProfile(task))
      p->MaskLine = std::string(LineView(line).substr(0, kProfileMaskMax));
  }
  RewriteProfile(task);
}

void TabsLineApply(Task* task) {
  if (!task) return;
  task->tabsEdited = false;
  if (Line* line = task->tabsLine) {
    task->tabsLine = nullptr;
    TaskAddTabStop(task, 0);
    std::string_view text = LineView(line);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '*' && TaskAddTabStop(task, static_cast<int>(i) + 1) < 0) break;  // the stops are full
    }
  }
  RewriteProfile(task);
}

void ConfirmInsertedLines(Task* task) {
  if (!task) return;
  const std::string mask(MaskOf(task));
  const bool fixed = TaskGetRecfm(task) == 'F';
  const int recordLength = TaskGetMaxRecLen(task);
  const bool open = task->insertFirst || task->insertLast;
  // Numbering starts at the first inserted line that stays, also when the
  // first line of the insertion was dropped.
  Line* numberFrom = nullptr;
  bool any = false;
  // Confirms a line of the insertion, or drops it (with its HEX rows) when it
  // was left empty; the line after what was looked at.
  auto confirm = [&](Line* l) {
    Line* next = LineNext(l);
    any = true;
    LineSetInsertPending(l, 0);
    std::string_view text = LineView(l);
    if (text.empty() || (!mask.empty() && text == mask)) {
      int count = 1;
      while (next && LineIsHexRow(next)) {
        next = LineNext(next);
        ++count;
      }
      UndoDropUnconfirmedLine(task, l, count);
      return next;
    }
    if (!numberFrom) numberFrom = l;
    // Only records are padded: the special lines are no part of the file.
    if (fixed && LineGetType(l) == LineType::Data && LineGetLength(l) < recordLength) LinePad(task, l, recordLength);
    return next;
  };
  if (fixed) {
    // RECFM F pads every short record, wherever it is.
    for (Line* l = TaskGetFirstLine(task); l;) {
      if (LineIsInsertPending(l)) {
        l = confirm(l);
        continue;
      }
      if (LineGetType(l) == LineType::Data && LineGetLength(l) < recordLength) LinePad(task, l, recordLength);
      l = LineNext(l);
    }
  } else {
    // The index knows the lines of the insertion; an empty one going takes
    // only its own HEX rows, none of which is pending.
    for (Line* l : LineIndexLinesWith(task, &LineCounts::pending)) confirm(l);
  }
  const FileProfile* p = TaskGetFileProfile(task);
  if (open && numberFrom && p && p->NumberType != kNumberNone) {
    if (p->NumberAuto == kNumberAutoFull) {
      NumberLines(task);
    } else if (p->NumberAuto == kNumberAutoIncr) {
      LineAssignSeqNumber(task, numberFrom);
    }
  }
  task->insertFirst = task->insertLast = nullptr;
  if (any) TaskSetRepaintPending(task, true);
}
