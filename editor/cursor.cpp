/*
 * Moves a task's cursor for arrow keys, word moves, tabs, Enter and mouse clicks, and scrolls when
 * a step meets the window's edge. Row 0 with column 0 means the command field; in the edit area
 * columns 1 to prefixWidth are the prefix, and data starts at prefixWidth + 1, shifted by
 * leftOffset. Longer moves within a line are mostly repeated single steps, so scrolling and
 * selection keep up column by column. Moves mark the caret or a repaint as pending in the task,
 * and CaretUpdate brings scroll bars, status line and caret into line with it.
 */
#include "editor/cursor.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "editor/statusline.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "document/clr.h"
#include "editor/editwnd.h"
#include "editor/entercycle.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "document/lineindex.h"
#include "editor/lineops.h"
#include "editor/selection.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "platform/scrollbar.h"

namespace {

// Only a request: the caret itself is created in CaretUpdate.
void Caret(Task* t) { t->caretPending = true; }

// A new left offset: the rows and the field bar's ruler follow it.
void SetOffset(Task* t, int offset) {
  // An unchanged offset returns early, which spares a full repaint on moves that stay in view.
  if (t->leftOffset == offset) return;
  t->leftOffset = offset;
  t->repaintPending = true;
  FieldbarRefresh(t);
}

// The selection ends its life at a step without Shift and begins at the first
// step with it.
void SelectionBeforeStep(Task* t, int mode, bool mayStart) {
  // Must run before the cursor moves. The extension by 0, 0 begins the selection at the cell being
  // left; after the move that cell would be lost.
  if (mode == kSelectModeNone) {
    if (TaskHasSelection(t)) SelClear(t);
  } else if (mayStart && !TaskHasSelection(t)) {
    SelExtendByKey(t, 0, 0, mode);
  }
}

// Lines a horizontal step never selects on.
bool SelectsHorizontally(Task* t, const Line* line, int mode) {
  if (mode == kSelectModeNone || mode == kSelectModeWholeLine || t->hexMode) return false;
  switch (line->type) {
    case LineType::Bnds:
    case LineType::Cols:
    case LineType::Mask:
    case LineType::Note:
    case LineType::Tabs:
    case LineType::Excluded:
    case LineType::TopOfFile: return false;
    case LineType::BottomOfFile: return mode != kSelectModeStream;
    default: return true;
  }
}

// Steps within the cursor's line that scroll at the window's edges whatever
// ZCURSOR.HSCROLL says, so that a word or tab move never leaves the line.
void StepLeftWithin(Task* t, int mode) {
  // At the first data column with text hidden to the left, the window scrolls by one. CursorLeft
  // would go into the prefix there when horizontal scrolling is off.
  if (t->cursorCol == t->prefixWidth + 1 && t->leftOffset > 0) {
    CursorEdgeStepLeft(t);
    if (SelectsHorizontally(t, TaskGetCursorLine(t), mode)) SelExtendByKey(t, -1, 0, mode);
  } else {
    CursorLeft(t, mode);
  }
}

void StepRightWithin(Task* t, int mode) {
  int last = CursorVisibleCols(t);
  if (t->cursorCol > t->prefixWidth && t->cursorCol >= last) {
    // The sum is the data column at the right edge. With prefix 7, 80 columns and offset 0 it is
    // 73, so records of at most 73 columns have nothing further to scroll to.
    if (t->leftOffset + last - t->prefixWidth >= TaskGetMaxRecLen(t)) return;
    CursorEdgeStepRight(t);
    if (SelectsHorizontally(t, TaskGetCursorLine(t), mode)) SelExtendByKey(t, 1, 0, mode);
  } else {
    CursorRight(t, mode);
  }
}

template <typename Step>
void StepsOnLine(Task* t, int count, int mode, Step step) {
  // The line is remembered because a step can wrap to another line or reach the command field.
  // Either ends the loop, so count is an upper limit.
  Line* line = TaskGetCursorLine(t);
  for (int i = 0; i < count && t->cursorRow >= 1 && TaskGetCursorLine(t) == line; ++i) step(t, mode);
}

// To data column d of the cursor's line, one step per column.
void StepsToDataColumn(Task* t, int d, int mode) {
  int from = TaskGetCursorColumn(t);
  if (d > from) StepsOnLine(t, d - from, mode, StepRightWithin);
  if (d < from) StepsOnLine(t, from - d, mode, StepLeftWithin);
}

void ToNextLineStart(Task* t) {
  CursorDown(t, kSelectModeNone);
  // CursorDown may have gone to the command field, where the column has to stay 0.
  if (t->cursorRow >= 1) t->cursorCol = 1;
  Caret(t);
}

// The end of the data line above: offset 0, one line up, then right as many
// columns as that line is long.
void ToPreviousLineEnd(Task* t, Line* line, int mode) {
  // Looked up before the cursor moves, since its length is needed after. If the row above is not
  // data, nothing moves at all.
  Line* above = CursorPrevRowLine(line);
  if (!LineIsData(above)) return;
  SetOffset(t, 0);
  t->cursorCol = t->prefixWidth + 1;
  CursorUp(t, mode);
  if (t->cursorRow < 1) return;
  // As many steps as the line has characters end one past the last: a length of 5 leads from data
  // column 1 to 6.
  StepsOnLine(t, above->length, mode, StepRightWithin);
  Caret(t);
}

// The profile's tab stops, in their order.
std::vector<int> TabStops(Task* t) {
  std::vector<int> stops;
  const int* tabs = TaskGetTabStops(t);
  // The first zero ends the list, and a missing table gives an empty one, which makes the callers
  // fall back to FieldStarts.
  for (int i = 0; tabs && i < kTabStopsUsed && tabs[i] != 0; ++i) stops.push_back(tabs[i]);
  return stops;
}

// Without tab stops of its own a file of a field colorization tabs between
// its fields: their start columns, in their order.
std::vector<int> FieldStarts(Task* t) {
  std::vector<int> starts;
  if (const ClrDef* def = TaskGetColorization(t)) {
    for (int i = 0; i < std::min(def->fieldCount, kClrFieldsMax); ++i) {
      const int from = def->fields[static_cast<std::size_t>(i)].from;
      if (from >= 1) starts.push_back(from);
    }
  }
  return starts;
}

// How far End looks into a line: numbered files keep their number field out.
int LengthForEnd(Task* t, const Line* line) {
  int length = line->length;
  const FileProfile* p = TaskGetFileProfile(t);
  int type = TaskGetNumberType(t);
  // A line of 80 columns is searched only up to 72 here. With the number field starting at column
  // 81 the branch below searches up to 80.
  if (type == kNumberStandard || type == kNumberCobStd) length = std::min(length, 72);
  if (type == kNumberOther && p && p->NumberColStart > 1) length = std::min(length, p->NumberColStart - 1);
  return length;
}

void EndOfVisibleText(Task* t, const Line* line, int length) {
  // Expects a length above leftOffset, as CursorToLineEnd ensures. Only the visible part is
  // searched: at offset 10 with the last non-blank at column 15 the target is 16, five steps from
  // the first visible column 11. A blank stretch leaves the cursor at its start.
  int first = t->leftOffset + 1;
  int last = std::min(length, t->leftOffset + CursorVisibleCols(t) - t->prefixWidth);
  int target = first;
  for (int c = last; c >= first; --c) {
    if (line->text[c - 1] != ' ') {
      target = c + 1;
      break;
    }
  }
  t->cursorCol = t->prefixWidth + 1;
  // Stepping instead of setting the column lets the window scroll by one when the text fills it to
  // the edge.
  StepsOnLine(t, target - first, kSelectModeNone, StepRightWithin);
  Caret(t);
}

// The kept place is valid only for the frame epoch and line count it was taken at; a change in
// either forces a new count.
bool ThumbCountCurrent(Task* t) {
  return t->thumbEpoch == t->frameEpoch && t->thumbLineCount == TaskGetLineCount(t);
}

// The top line's place among the visible lines as a percentage: place 50 of 200 gives 25. The two
// marker lines are fixed at 0 and 100.
int VerticalThumb(Task* t) {
  Line* top = TaskGetTopLine(t);
  if (!top || top->type == LineType::TopOfFile) return 0;
  if (top->type == LineType::BottomOfFile) return 100;
  if (t->hexRows == 0 && top->block) {
    // Without HEX rows the rows are the visible lines, which the index counts.
    const long long count = LineIndexVisibleCount(t);
    // The index counts the lines before the top one, so a visible top line adds itself.
    const long long place = LineIndexVisibleBefore(top) + (top->visible ? 1 : 0);
    return count > 0 ? static_cast<int>(std::clamp(100 * place / count, 0LL, 100LL)) : 0;
  }
  if (!ThumbCountCurrent(t)) {
    // The lines as the rows show them, so that a scroll can shift the place
    // by the rows it moved.
    long long count = 0, place = 0;
    // This walks the whole file, hex rows included, which is why the result is kept in the task
    // and CursorTopMove adjusts it after a scroll.
    for (Line* l = TaskGetFirstLine(t); l; l = CursorNextRowLine(l)) {
      ++count;
      if (l == top) place = count;
    }
    t->thumbEpoch = t->frameEpoch;
    t->thumbLineCount = TaskGetLineCount(t);
    t->thumbTopPlace = place;
    t->thumbVisibleLines = count;
  }
  const long long count = t->thumbVisibleLines;
  return count > 0 ? static_cast<int>(std::clamp(100 * t->thumbTopPlace / count, 0LL, 100LL)) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with scrolling

int CursorVisibleCols(Task* task) {
  // Counts the prefix too, so the data part of a row is this less prefixWidth. Without a session
  // it is 0.
  Session* s = TaskGetSession(task);
  return s ? std::max(s->visibleCols, 0) : 0;
}

// Hex rows are returned as rows of their own, except those of a hidden line, which are passed over
// together with it. Null means there is no further row.
Line* CursorNextRowLine(const Line* line) {
  Line* l = LineNext(line);
  while (l && !l->visible) {
    l = LineNext(l);
    while (LineIsHexRow(l)) l = LineNext(l);
  }
  return l;
}

Line* CursorPrevRowLine(const Line* line) {
  Line* l = LinePrev(line);
  while (l) {
    if (LineIsHexRow(l)) {
      // Hex rows show while the line they belong to shows.
      Line* owner = LineOfHexRow(l);
      if (!owner || owner->visible) return l;
      // The owner is hidden, so the search jumps past it and its remaining hex rows in one go.
      l = LinePrev(owner);
    } else if (!l->visible) {
      l = LinePrev(l);
    } else {
      return l;
    }
  }
  return nullptr;
}

// CursorUp and CursorDown call this first, so even a step that cannot move disarms both flags.
void CursorClearFindWrap(Task* task) {
  task->rfindWrapArmed = 0;
  task->rchangeWrapArmed = 0;
}

// Must be constructed before TaskSetTopLine: it records the old top line and whether the kept
// place was still valid. Moved is called after the change.
CursorTopMove::CursorTopMove(Task* task)
    : task_(task), countKept_(ThumbCountCurrent(task)), top_(TaskGetTopLine(task)) {}

void CursorTopMove::Moved(long long rows) {
  // If no valid place was kept, or lines were added or removed meanwhile, shifting would give a
  // wrong place; it is left stale and VerticalThumb counts again.
  if (!countKept_ || TaskGetLineCount(task_) != task_->thumbLineCount) return;
  // A top line that did not change moved by no rows, whatever the caller says. Otherwise place 50
  // after scrolling down 3 rows becomes 53, and the new epoch marks it as current.
  if (TaskGetTopLine(task_) == top_) rows = 0;
  task_->thumbTopPlace += rows;
  task_->thumbEpoch = task_->frameEpoch;
}

void CursorKeepFocus(Task* task) {
  // Scrolling while the command field has the focus must not pull the cursor into the text.
  if (TaskGetFocusPane(task) != kFocusPaneEdit) {
    CursorToCommand(task);
  } else {
    Caret(task);
  }
}

// ---------------------------------------------------------------------------
// Single steps

void CursorUp(Task* task, int mode) {
  if (!task) return;
  CursorClearFindWrap(task);
  Line* line = TaskGetCursorLine(task);
  // Only a plain step leaves the text for the command field; a selecting step stops at the top
  // marker.
  if (LineGetType(line) == LineType::TopOfFile) {
    if (mode == kSelectModeNone) CursorToCommand(task);
    return;
  }
  // A selection stops at the first data line instead of taking in the top marker.
  if (mode != kSelectModeNone && LineIsData(line) && LineGetNumber(line) == 1) return;
  const bool hex = task->hexMode;
  const bool fromBottom = LineGetType(line) == LineType::BottomOfFile;
  // Read before SelectionBeforeStep, which can start or clear a selection. A step off the bottom
  // marker extends only a selection that was there already, since none may begin on that marker.
  const bool hadSelection = TaskHasSelection(task);
  SelectionBeforeStep(task, mode, !hex && !fromBottom);
  // In the first row the cursor stays put and the text moves under it.
  if (task->cursorRow == 1) {
    CursorEdgeStepUp(task);
  } else if (task->cursorRow > 1 && TaskGetRowLine(task, task->cursorRow - 1)) {
    --task->cursorRow;
  }
  if (mode != kSelectModeNone && !hex && !(fromBottom && !hadSelection)) SelExtendByKey(task, 0, -1, mode);
  Caret(task);
}

void CursorDown(Task* task, int mode) {
  if (!task) return;
  CursorClearFindWrap(task);
  Line* line = TaskGetCursorLine(task);
  // The mirror of CursorUp: a plain step past the last line goes to the command field, a selecting
  // one stays.
  if (LineGetType(line) == LineType::BottomOfFile) {
    if (mode == kSelectModeNone) CursorToCommand(task);
    return;
  }
  const bool hex = task->hexMode;
  const bool fromTop = LineGetType(line) == LineType::TopOfFile;
  const bool hadSelection = TaskHasSelection(task);
  SelectionBeforeStep(task, mode, !hex && !fromTop);
  const int last = TaskFrameRows(task);
  if (task->cursorRow >= 1 && task->cursorRow >= last) {
    CursorEdgeStepDown(task);
  } else if (task->cursorRow >= 1 && TaskGetRowLine(task, task->cursorRow + 1)) {
    ++task->cursorRow;
  }
  if (mode != kSelectModeNone && !hex && !(fromTop && !hadSelection)) SelExtendByKey(task, 0, 1, mode);
  Caret(task);
}

void CursorLeft(Task* task, int mode) {
  Line* line = TaskGetCursorLine(task);
  if (!line) return;
  const int p = task->prefixWidth;
  const bool extend = SelectsHorizontally(task, line, mode);
  SelectionBeforeStep(task, mode, task->cursorCol > p + 1);
  const int col = std::max(task->cursorCol, 1);
  // Tested before column 1 because with no prefix both are the same column, and then scrolling has
  // to be tried before moving up a line.
  if (col == p + 1) {
    if (task->leftOffset > 0 && task->cursorHScroll) {
      CursorEdgeStepLeft(task);
    } else if (p > 0) {
      task->cursorCol = p;
    } else {
      CursorUp(task, mode);
      if (task->cursorRow >= 1) task->cursorCol = CursorVisibleCols(task);
      FieldbarRefresh(task);
    }
  } else if (col == 1) {
    // A selection does not run on from the prefix to the line above.
    if (mode != kSelectModeNone) return;
    CursorUp(task, mode);
    if (task->cursorRow >= 1) task->cursorCol = CursorVisibleCols(task);
  } else {
    task->cursorCol = col - 1;
  }
  // A step that ended in the prefix covers no data column, so it adds nothing to the selection.
  if (extend && task->cursorCol > p) SelExtendByKey(task, -1, 0, mode);
  Caret(task);
}

void CursorRight(Task* task, int mode) {
  Line* line = TaskGetCursorLine(task);
  if (!line) return;
  const int p = task->prefixWidth;
  const int last = CursorVisibleCols(task);
  const bool extend = SelectsHorizontally(task, line, mode);
  SelectionBeforeStep(task, mode, task->cursorCol > p);
  if (task->cursorCol > p && task->cursorCol >= last) {
    // Pulled back to the last column first, since the cursor may lie beyond it after the window
    // narrowed, and the data column read next depends on it.
    task->cursorCol = last;
    if (TaskGetCursorColumn(task) < TaskGetMaxRecLen(task) && task->cursorHScroll) {
      // The window moves on while records reach further right. At the end, or with horizontal
      // scrolling off, a plain step wraps to column 1 of the next line and a selecting one does
      // not.
      CursorEdgeStepRight(task);
    } else if (mode == kSelectModeNone) {
      CursorDown(task, kSelectModeNone);
      if (task->cursorRow >= 1) task->cursorCol = 1;
      FieldbarRefresh(task);
    }
  } else {
    task->cursorCol = std::max(task->cursorCol, 0) + 1;
  }
  if (extend) SelExtendByKey(task, 1, 0, mode);
  Caret(task);
}

// ---------------------------------------------------------------------------
// Edge steps

void CursorEdgeStepUp(Task* task) {
  if (!task) return;
  if (task->cursorRow >= 1) task->cursorRow = 1;
  if (Line* top = TaskGetTopLine(task)) {
    CursorTopMove move(task);
    // The new top is a text line, not one of its hex rows, so a line with two hex rows above the
    // window scrolls by 3 rows.
    int rows = 1;
    Line* newTop = CursorPrevRowLine(top);
    for (; LineIsHexRow(newTop); ++rows) newTop = CursorPrevRowLine(newTop);
    if (newTop) {
      TaskSetTopLine(task, newTop);
      move.Moved(-rows);
    }
  }
  task->repaintPending = true;
  CursorKeepFocus(task);
}

void CursorEdgeStepDown(Task* task) {
  if (!task) return;
  // Comes before the test for a line below, because the file may still be loading and the next
  // line might not exist yet. It also precedes CursorTopMove, which compares line counts.
  LoadNextChunk(task);
  const int last = TaskFrameRows(task);
  Line* bottom = TaskGetRowLine(task, last);
  Line* top = TaskGetTopLine(task);
  // The window scrolls only while a row follows the bottom one, so it does not run past the end of
  // the file.
  if (top && bottom && CursorNextRowLine(bottom)) {
    CursorTopMove move(task);
    int rows = 1;
    Line* newTop = CursorNextRowLine(top);
    for (; LineIsHexRow(newTop); ++rows) newTop = CursorNextRowLine(newTop);
    if (newTop) {
      TaskSetTopLine(task, newTop);
      move.Moved(rows);
    }
  }
  if (task->cursorRow >= 1) {
    // Lines with hex rows scroll by several rows at once, so the last row can be empty afterwards;
    // the cursor goes to the lowest row that has a line.
    int row = last;
    while (row > 1 && !TaskGetRowLine(task, row)) --row;
    task->cursorRow = std::max(row, 1);
  }
  task->repaintPending = true;
  CursorKeepFocus(task);
}

void CursorEdgeStepLeft(Task* task) {
  if (!task) return;
  // The cursor keeps its window column while the offset drops, which moves it one data column to
  // the left.
  task->cursorCol = task->prefixWidth + 1;
  if (task->leftOffset > 0) --task->leftOffset;
  FieldbarRefresh(task);
  task->repaintPending = true;
  CursorKeepFocus(task);
}

void CursorEdgeStepRight(Task* task) {
  if (!task) return;
  const int last = CursorVisibleCols(task);
  // With prefix 7, 80 columns and offset 0 the edge shows data column 73. If records are longer,
  // offset 1 puts 74 under the cursor.
  if (task->leftOffset + last - task->prefixWidth < TaskGetMaxRecLen(task)) {
    task->cursorCol = last;
    ++task->leftOffset;
  }
  FieldbarRefresh(task);
  task->repaintPending = true;
  CursorKeepFocus(task);
}

// ---------------------------------------------------------------------------
// Word, row and line-end moves (data lines only)

void CursorWordRight(Task* task, int mode) {
  Line* line = TaskGetCursorLine(task);
  if (!LineIsData(line)) return;
  const int p = task->prefixWidth;
  if (task->cursorCol <= p) {
    task->cursorCol = p + 1;
    Caret(task);
    return;
  }
  const int d = TaskGetCursorColumn(task);
  const int length = line->length;
  // On the last character or past it there is no next word here, so the move goes to column 1 of
  // the next row if that is data, even when it begins with blanks.
  if (d >= length) {
    if (!LineIsData(CursorNextRowLine(line))) return;
    SetOffset(task, 0);
    task->cursorCol = p + 1;
    CursorDown(task, mode);
    return;
  }
  // First past the rest of the word, then past the blanks. In "ab cd" from column 1 this stops at
  // 3, then at 4. With no further word it ends one past the text.
  int pos = d;
  while (pos <= length && line->text[pos - 1] != ' ') ++pos;
  while (pos <= length && line->text[pos - 1] == ' ') ++pos;
  StepsOnLine(task, pos - d, mode, StepRightWithin);
  Caret(task);
}

void CursorWordLeft(Task* task, int mode) {
  Line* line = TaskGetCursorLine(task);
  if (!LineIsData(line)) return;
  const int p = task->prefixWidth;
  if (task->cursorCol <= p) {
    // The prefix counts as a stop of its own: first its column 1, then the end of the line above.
    if (task->cursorCol > 1) {
      task->cursorCol = 1;
      Caret(task);
    } else {
      ToPreviousLineEnd(task, line, mode);
    }
    return;
  }
  const int d = TaskGetCursorColumn(task);
  const int length = line->length;
  // From far beyond the text the first move goes just behind the last character.
  if (d > length + 1) {
    StepsToDataColumn(task, length + 1, mode);
    Caret(task);
    return;
  }
  if (d <= 1) {
    ToPreviousLineEnd(task, line, mode);
    return;
  }
  // Columns after the text count as blank, so starting one past the end works without reading
  // outside the line.
  auto blank = [&](int c) { return c > length || line->text[c - 1] == ' '; };
  int pos = d;
  // In "ab cd" from column 4 this steps to 3, the first loop goes back to 2 and the second to 1.
  // From column 5 it is skipped, and the move ends at 4.
  if (!blank(pos) && blank(pos - 1)) --pos;  // on a word's first character: the word before it
  while (pos > 1 && blank(pos)) --pos;
  while (pos > 1 && !blank(pos - 1)) --pos;
  StepsToDataColumn(task, pos, mode);
  Caret(task);
}

void CursorToFirstRow(Task* task) {
  if (!task || !TaskGetRowLine(task, 1)) return;
  task->cursorRow = 1;
  // From the command field the column is 0, which is no cell of the edit area.
  task->cursorCol = std::max(task->cursorCol, 1);
  Caret(task);
}

void CursorToLastRow(Task* task) {
  if (!task) return;
  // Searches upward past rows without a line and past hex rows, so the cursor lands on the line
  // itself.
  int row = TaskFrameRows(task);
  while (row >= 1 && (!TaskGetRowLine(task, row) || LineIsHexRow(TaskGetRowLine(task, row)))) --row;
  if (row < 1) return;
  task->cursorRow = row;
  task->cursorCol = std::max(task->cursorCol, 1);
  Caret(task);
}

void CursorToLineEnd(Task* task) {
  Line* line = TaskGetCursorLine(task);
  if (!LineIsData(line)) return;
  const int p = task->prefixWidth;
  // Inside the prefix the first press goes to the prefix's last column, the next one to the end of
  // the text.
  if (task->cursorCol < p) {
    task->cursorCol = p;
    Caret(task);
    return;
  }
  const int length = LengthForEnd(task, line);
  if (length <= 0) {
    SetOffset(task, TaskGetOffset(task));
    task->cursorCol = p + 1;
    Caret(task);
    return;
  }
  // The text ends left of the window, so the view is reset first. If the text is still out of view
  // after that, the cursor stays at the first data column.
  if (length <= task->leftOffset) {
    CursorToFirstDataColumn(task);
    if (length <= task->leftOffset) return;
  }
  EndOfVisibleText(task, line, length);
}

void CursorToFirstDataColumn(Task* task) {
  if (!task) return;
  SetOffset(task, TaskGetOffset(task));
  task->cursorCol = task->prefixWidth + 1;
  Caret(task);
}

void CursorToCommand(Task* task) {
  if (!task) return;
  // Row 0 tells the other moves that the cursor is not in the text; many of them test for it after
  // a step that may have ended here.
  task->cursorRow = 0;
  task->cursorCol = 0;
  task->focusPane = kFocusPaneCommand;
  Caret(task);
  // A quiet session runs without its windows taking part.
  Session* s = TaskGetSession(task);
  if (s && !s->quiet && s->commandField) WinSetFocus(s->commandField);
}

// ---------------------------------------------------------------------------
// Keys

void TabForward(Task* task) {
  if (!task || task->cursorRow < 1) return;
  Line* line = TaskGetCursorLine(task);
  if (LineGetType(line) == LineType::TopOfFile) {
    ToNextLineStart(task);
    return;
  }
  if (LineGetType(line) == LineType::BottomOfFile) {
    CursorToCommand(task);
    return;
  }
  const int p = task->prefixWidth;
  std::vector<int> stops = TabStops(task);
  // Tab stops take precedence, and the colorization's fields are used only when there are none.
  if (stops.empty()) stops = FieldStarts(task);
  if (stops.empty() || task->cursorCol <= p) {
    if (task->cursorCol > p) {
      ToNextLineStart(task);
    } else {
      task->cursorCol = p + 1;
      Caret(task);
    }
    return;
  }
  const int d = TaskGetCursorColumn(task);
  // The first stop beyond the cursor wins, so the list is expected to rise. With stops 10 and 20,
  // column 10 goes to 20, and column 20 goes to the next line.
  for (int stop : stops) {
    if (stop > d) {
      StepsToDataColumn(task, stop, kSelectModeNone);
      Caret(task);
      return;
    }
  }
  ToNextLineStart(task);
}

void TabBackward(Task* task) {
  if (!task || task->cursorRow < 1) return;
  Line* line = TaskGetCursorLine(task);
  if (LineGetType(line) == LineType::TopOfFile) {
    CursorToCommand(task);
    return;
  }
  const int p = task->prefixWidth;
  const int col = task->cursorCol;
  const std::vector<int> stops = TabStops(task);
  if (stops.empty()) {
    int field = 0;
    if (col > p) {
      for (int from : FieldStarts(task)) {
        // No early exit: the last field starting before the cursor is the nearest one when the
        // starts rise.
        if (from < TaskGetCursorColumn(task)) field = from;
      }
    }
    if (field > 0) {
      StepsToDataColumn(task, field, kSelectModeNone);
    } else if (col > p) {
      // Before the first field the way back goes by way of the first data column, and from there
      // to the start of the prefix.
      task->cursorCol = col == p + 1 ? 1 : p + 1;
    } else if (col <= 1) {
      CursorUp(task, kSelectModeNone);
      if (task->cursorRow >= 1) task->cursorCol = p + 1;
    } else {
      task->cursorCol = 1;
    }
    Caret(task);
    return;
  }
  if (col <= 1) {
    CursorUp(task, kSelectModeNone);
    if (task->cursorRow < 1) return;
    // Goes on from the right edge of the row above to find that row's last stop in view. The
    // column is above 1 for the nested call, so it does not come back to this branch.
    task->cursorCol = CursorVisibleCols(task);
    if (task->cursorCol > 1) TabBackward(task);
    return;
  }
  if (col <= p + 1) {
    task->cursorCol = 1;
    Caret(task);
    return;
  }
  const int d = TaskGetCursorColumn(task);
  int target = 0;
  for (int stop : stops) {
    // Keeps the last stop before the cursor: with stops 10 and 20, column 15 goes back to 10. With
    // none before it, the first data column is the target.
    if (stop < d) target = stop;
  }
  if (target > 0) {
    StepsToDataColumn(task, target, kSelectModeNone);
  } else {
    task->cursorCol = p + 1;
  }
  Caret(task);
}

void BackspaceAtCursor(Task* task) {
  if (!task) return;
  if (TaskHasSelection(task)) {
    DeleteAtCursor(task);
    return;
  }
  // From column 1 CursorLeft would go up a line, and the deletion would then hit that line.
  if (task->cursorRow < 1 || task->cursorCol <= 1) return;
  CursorLeft(task, kSelectModeNone);
  DeleteAtCursor(task);
}

void NewLineKey(Task* task) {
  if (!task || task->cursorRow < 1) return;
  const int row = task->cursorRow;
  // A row that exists below is taken without scrolling; the variable matters only at the last row.
  if (row < TaskFrameRows(task) && TaskGetRowLine(task, row + 1)) {
    task->cursorRow = row + 1;
    task->cursorCol = 1;
    Caret(task);
    return;
  }
  // Any other value, an empty one included, scrolls.
  if (VarGetValue(TaskGetSession(task), "ZENTERSCROLL") == "FALSE") {
    CursorToCommand(task);
    return;
  }
  task->cursorCol = 1;
  CursorDown(task, kSelectModeNone);
}

void EnterKeyAction(Task* task) {
  if (!task) return;
  // Noted before ProcessEnter runs, since that may move the cursor. The extra step down is only
  // for Enter pressed in the data part.
  const bool inText = task->cursorRow >= 1 && task->cursorCol > task->prefixWidth;
  if (ProcessEnter(task) != 0) return;
  if (inText) CursorDown(task, kSelectModeNone);
  // The processing or the step may have ended in the command field, where no column is to be set.
  if (task->cursorRow < 1) return;
  const int p = task->prefixWidth;
  Line* line = TaskGetCursorLine(task);
  task->cursorCol = p + 1;
  if (LineIsData(line) && line->length > 0 && line->length > task->leftOffset) {
    const int last = std::min(int{line->length}, task->leftOffset + CursorVisibleCols(task) - p);
    int found = 0;
    for (int c = task->leftOffset + 1; c <= last && !found; ++c) {
      if (line->text[c - 1] != ' ') found = c;
    }
    if (found) {
      // Back from data column to window column: with prefix 7, offset 10 and the first non-blank
      // at 13 the cursor goes to 10.
      task->cursorCol = p + found - task->leftOffset;
    } else {
      CursorToFirstNonBlank(task);
    }
  } else if (LineIsData(line) && line->length == 0) {
    CursorToFirstNonBlank(task);
  }
  Caret(task);
}

// ---------------------------------------------------------------------------
// CURSORMOVE

int CursorMoveCommand(Task* task, std::string_view operand) {
  if (!task) return -1;
  Session* s = TaskGetSession(task);
  if (operand.find_first_not_of(' ') == std::string_view::npos) {
    ShowMessage(s, "CURSORMOVE command requires parameter", MessageIn::Box);
    return -1;
  }
  const std::string text = TextUpper(operand);
  struct Direction {
    std::string_view word;
    void (*step)(Task*, int);
  };
  static constexpr Direction kDirections[] = {
      {"UP", CursorUp}, {"DOWN", CursorDown}, {"LEFT", CursorLeft}, {"RIGHT", CursorRight}};
  void (*step)(Task*, int) = nullptr;
  int count = 1;
  std::string unknown;
  std::size_t pos = 0;
  // Words and numbers come in any order and need no blank between them: "UP5" and "5 UP" both go
  // up five. The last number counts.
  while ((pos = text.find_first_not_of(' ', pos)) != std::string::npos) {
    if (std::isdigit(static_cast<unsigned char>(text[pos]))) {
      long long n = 0;
      while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // Capped while reading, so a long run of digits cannot overflow; the count is then held
        // between 1 and 99.
        n = std::min<long long>(n * 10 + (text[pos] - '0'), 1000);
        ++pos;
      }
      count = static_cast<int>(std::clamp<long long>(n, 1, 99));
      continue;
    }
    bool matched = false;
    for (const Direction& d : kDirections) {
      // Only the first direction is accepted. In "UP DOWN" the second word is reported as unknown.
      if (!step && std::string_view(text).substr(pos).starts_with(d.word)) {
        step = d.step;
        pos += d.word.size();
        matched = true;
        break;
      }
    }
    if (!matched) {
      unknown = text.substr(pos);
      break;
    }
  }
  if (step) {
    // The steps run even when something unknown follows, and the message comes after them: "UP X"
    // moves up once and returns -1. A number alone moves nothing and returns 0.
    for (int i = 0; i < count; ++i) step(task, kSelectModeNone);
  }
  if (!unknown.empty()) {
    ShowMessage(s, "CURSORMOVE unknown parameter: " + unknown, MessageIn::Box);
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Mouse and caret

void CursorFromCell(Session* s, Task* task, int x, int y) {
  if (!s || !task) return;
  // The point is a cell counted from 0: the cursor takes that cell.
  int col = std::clamp(x + 1, 1, std::max(s->visibleCols, 1));
  int row = std::clamp(y + 1, 1, std::max(TaskVisibleRows(task), 1));
  const int p = task->prefixWidth;
  const int maxRecLen = TaskGetMaxRecLen(task);
  // Clicks to the right of the longest record go to its last column. With prefix 7, offset 0 and
  // length 20, column 60 becomes 27. The prefix is not affected.
  if (col > p && task->leftOffset + col - p > maxRecLen) col = std::max(p + 1, p + maxRecLen - task->leftOffset);
  while (row > 1 && !TaskGetRowLine(task, row)) --row;
  task->cursorRow = row;
  task->cursorCol = col;
  Caret(task);
}

void CaretUpdate(Session* s) {
  if (!s) return;
  Task* t = SessionGetCurrentTask(s);
  if (!t) return;
  const int maxRecLen = TaskGetMaxRecLen(t);
  t->lastVThumb = VerticalThumb(t);
  // Offset 20 with records of 80 gives 25. The test for a length above 0 avoids a division by
  // zero.
  t->lastHThumb = maxRecLen > 0 ? std::clamp(100 * t->leftOffset / maxRecLen, 0, 100) : 0;
  // Either scroll bar may be absent, but the positions are kept in the task all the same.
  for (auto [bar, pos] : {std::pair{s->vScrollBar, t->lastVThumb}, std::pair{s->hScrollBar, t->lastHThumb}}) {
    if (!bar) continue;
    ScrollBarSetRange(bar, 0, 100);
    ScrollBarSetPos(bar, pos);
  }
  StatusLineUpdate(s);
  TypingFollowTask(s);
  // The caret is the focused window's: it moves only while the edit area has
  // the focus, so that the command field keeps its own.
  if (t->cursorRow >= 1 && t->cursorCol >= 1 && s->editWindow && WinGetFocus() == s->editWindow)
    CaretCreate(s->editWindow, s);
}
