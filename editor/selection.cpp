/*
 * Keeps a task's selection and deletes, changes the case of or excludes the lines it covers. The
 * state is held twice: as a range record in the task, whose end line and end column lie one past
 * the selection, and as inclusive columns on the lines, where a start of 0 means not selected. A
 * cursor step changes the record first; then the lines of the old and new range are cleared and
 * marked again from it. SELECT with five parameters fills both itself. A change to one side must
 * be carried to the other, because deleting reads both.
 */
#include "editor/selection.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "editor/clipboard.h"
#include "document/colorize.h"
#include "editor/cursor.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/linecmd.h"
#include "editor/linenumbers.h"
#include "editor/lineops.h"
#include "editor/locate.h"
#include "editor/task.h"
#include "editor/typing.h"

namespace {

void Box(Task* t, std::string_view text) { ShowMessage(TaskGetSession(t), text, MessageIn::Box); }

// Returns a reference, so that callers can set both ends at once or empty them by assigning {}.
BlockEnds& ZBlock(Task* t) { return t->blockEnds[static_cast<std::size_t>(BlockKind::Select)]; }

bool IsFileEnd(const Line* l) { return l->type == LineType::TopOfFile || l->type == LineType::BottomOfFile; }

// The data column of the cursor; 1 in the line-command area.
int CursorDataColumn(Task* t) { return t->cursorCol > t->prefixWidth ? TaskGetCursorColumn(t) : 1; }

// Clears the selected columns of the lines from first up to (not including) end.
void ClearColumns(Line* first, const Line* end) {
  // A start column of 0 alone makes a line unselected; the end column may keep an old value. The
  // null test ends the walk at the end of the list if end does not follow first.
  for (Line* l = first; l && l != end; l = LineNext(l)) LineSetSelStart(l, 0);
}

void SetColumns(Line* l, int start, int end) {
  LineSetSelStart(l, start);
  LineSetSelEnd(l, end);
}

// Marks the selected columns of every line of the range as the record says,
// and makes its first and last lines the ends of the Z block.
void MarkRange(Task* t) {
  // The lines that left the range must have been cleared before, since only lines inside the
  // present range are touched here. For a stream from column 3 of line A to end column 6 on line
  // C, A gets 3 to 64000, the lines between get 1 to 64000 and C gets 1 to 5.
  Line* first = t->selStartLine;
  Line* end = t->selEndLine;
  if (!first) return;
  Line* last = LinePrev(end);
  // Equal columns mean an empty stream only within one line; over several lines, column 5 to
  // column 5 still covers text.
  const bool oneLine = last == first || first == end;
  for (Line* l = first; l && l != end; l = LineNext(l)) {
    LineSetSelStart(l, 0);
    // The top and bottom of file keep a start of 0, which SelLastLine relies on to step back from
    // them.
    if (IsFileEnd(l)) continue;
    switch (t->selMode) {
      case kSelStream:
        if (oneLine && t->selStartCol == t->selEndCol) break;
        SetColumns(l, l == first ? t->selStartCol : 1, l == last ? t->selEndCol - 1 : kSelWholeLine);
        break;
      case kSelBlock:
        if (t->selStartCol == t->selEndCol) break;
        // A block needs text up to its right edge on each data line, so a shorter one is padded
        // and then coloured anew. With an end column of 11, a line of 4 characters is padded to
        // 10.
        if (LineIsData(l) && l->length < t->selEndCol - 1) {
          LinePad(t, l, t->selEndCol - 1);
          ColorizeLine(t, l);
        }
        SetColumns(l, t->selStartCol, t->selEndCol - 1);
        break;
      case kSelLines: SetColumns(l, 1, kSelWholeLine); break;
      default: break;
    }
  }
  // An empty range has no last line, so the Z block is left as it is; SelExtendByKey empties it
  // itself in that case.
  if (first != end) ZBlock(t) = {first, last};
  t->repaintPending = true;
}

// Lines a selection never starts on.
bool MayStartOn(Task* t, const Line* l) {
  // An excluded line is accepted only with the cursor in the line-command area, as its row shows
  // no text in which a column could be picked.
  switch (l->type) {
    case LineType::TopOfFile:
    case LineType::BottomOfFile:
    case LineType::Bnds:
    case LineType::Cols:
    case LineType::Mask:
    case LineType::Note:
    case LineType::Tabs: return false;
    case LineType::Excluded: return t->cursorCol <= t->prefixWidth;
    default: return true;
  }
}

// A stream selection holds one line while the line after its first is its end.
bool StreamOneLine(Task* t) { return CursorNextRowLine(t->selStartLine) == t->selEndLine; }

// Here d is the cursor column after the step, and it tells which edge the cursor is carrying. A
// block begun at column 5 has start and end 5. A step right (d = 6) moves the end to 6 and selects
// column 5; the step back (d = 5) makes it empty again; one more left (d = 4) moves the start to 4
// and selects column 4.
void StepHorizontally(Task* t, int dx, int d, Line* line) {
  if (t->selMode == kSelBlock) {
    if (dx < 0) {
      (d < t->selStartCol ? t->selStartCol : t->selEndCol) -= 1;
    } else {
      (d <= t->selEndCol ? t->selStartCol : t->selEndCol) += 1;
    }
  } else if (t->selMode == kSelStream) {
    // Over several lines the line, not the column, tells the edge: the first line carries the
    // start column and the last line the end column. Within one line the column is compared with
    // the opposite edge, as for a block, but the edge is set to d and so follows a step of more
    // than one column.
    if (!StreamOneLine(t)) {
      const bool onFirst = line == t->selStartLine;
      const bool onLast = CursorNextRowLine(line) == t->selEndLine;
      if (dx < 0) {
        (onFirst ? t->selStartCol : t->selEndCol) = d;
      } else {
        (onLast ? t->selEndCol : t->selStartCol) = d;
      }
    } else if (dx < 0) {
      (d >= t->selStartCol ? t->selEndCol : t->selStartCol) = d;
    } else {
      (d <= t->selEndCol ? t->selStartCol : t->selEndCol) = d;
    }
  }
}

// Called with the cursor already on its new line. Above the first line the range grows at the top;
// otherwise the cursor is taken to carry the lower edge and the range shrinks there.
void StepUp(Task* t, int d, Line* line) {
  if (LineIsBefore(line, t->selStartLine)) {
    t->selStartLine = line;
    if (t->selMode == kSelStream) t->selStartCol = d;
    return;
  }
  if (t->selMode == kSelStream) {
    // A stream keeps the cursor line as its last line, so the end is the line after it. In the
    // other modes the cursor line itself becomes the end and drops out of the range.
    Line* after = CursorNextRowLine(line);
    t->selEndLine = after;
    if (after && after->type == LineType::BottomOfFile) t->selEndCol = d;
  } else {
    t->selEndLine = line;
  }
  // The end line lies outside the range, so it must not keep columns from when it was inside.
  if (t->selEndLine) LineSetSelStart(t->selEndLine, 0);
}

void StepDown(Task* t, int d, Line* line) {
  const bool stream = t->selMode == kSelStream;
  // The probe is the end line the range would get if it grew to the cursor. If that is not beyond
  // the present end, the cursor is carrying the upper edge and the range shrinks at the top. Whole
  // lines A to B (end B) with the cursor going from A to B: the probe is B, the range does not
  // grow, and the start moves to B, leaving it empty.
  Line* probe = stream ? CursorNextRowLine(line) : line;
  if (probe && LineIsBefore(t->selEndLine, probe)) {
    if (!stream) {
      t->selEndLine = line;
    } else if (line->type != LineType::BottomOfFile) {
      t->selEndLine = probe;
      t->selEndCol = d;
    }
    return;
  }
  Line* first = t->selStartLine;
  LineSetSelStart(first, 0);
  t->selStartLine = CursorNextRowLine(first);
  // With no row after the first line the start falls on the end line, which makes the range empty
  // rather than leaving a null start.
  if (!t->selStartLine) t->selStartLine = t->selEndLine;
}

// The whole file, with everything RESET clears cleared (the selection too).
bool ResetForSelect(Task* t) {
  if (!TaskLoadAll(t)) return false;
  ResetCommand(t, "");
  return true;
}

// Reads a number with an optional sign; false when the word is none.
bool ReadNumber(std::string_view word, long long* out) {
  // The output is written only on success, so a caller's preset value survives a bad word. A sign
  // alone is no number; "+12" gives 12.
  std::size_t i = 0;
  bool negative = false;
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
    negative = word[0] == '-';
    ++i;
  }
  if (i >= word.size()) return false;
  long long v = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    // Capping at each digit keeps a long digit string from overflowing and lets the result be cast
    // to int later.
    v = std::min<long long>(v * 10 + (word[i] - '0'), 1'000'000'000);
  }
  *out = negative ? -v : v;
  return true;
}

int LastDataNumber(Task* t) {
  for (Line* l = TaskGetLastLine(t); l; l = LinePrev(l))
    if (LineIsData(l)) return LineGetNumber(l);
  return 0;
}

// The ordinal number a line word names: a number, or a label whose line
// counts by its number (the top of file as line 1, the bottom of file as the
// line before it). 0 when the word is neither, -1 when the label is unknown.
int LineWord(Task* t, std::string_view word, long long* number) {
  if (!word.empty() && word[0] == '.') {
    Line* l = FindLabelLine(t, word);
    if (!l) return -1;
    // A label on a line without data counts as the next data line below it, or as the last data
    // line when none follows.
    if (l->type == LineType::TopOfFile) {
      *number = 1;
    } else if (l->type == LineType::BottomOfFile) {
      *number = LastDataNumber(t);
    } else {
      while (l && !LineIsData(l)) l = LineNext(l);
      *number = l ? LineGetNumber(l) : LastDataNumber(t);
    }
    return 1;
  }
  return ReadNumber(word, number) ? 1 : 0;
}

Line* DataLineNumbered(Task* t, long long n) {
  return n >= 1 ? TaskGetDataLine(t, static_cast<int>(n)) : nullptr;  // numbers are read capped
}

bool NumbersInColumnOne(const FileProfile* p) { return p && NumberTypeIsCobol(p->NumberType); }

bool Numbered(const FileProfile* p) { return p && p->NumberType != kNumberNone; }

void RenumberAfterDelete(Task* t) {
  const FileProfile* p = TaskGetFileProfile(t);
  // Line numbers are renewed only when the profile both has a number type and asks for full
  // automatic numbering; a missing profile counts as neither.
  if (p && p->NumberAuto == kNumberAutoFull && Numbered(p)) NumberLines(t);
}

// The selected characters of a line within its text: the count from the
// start column.
int SelectedCount(const Line* l) {
  // A whole-line end of 64000 is cut to the text. Start 3 and end 64000 on 10 characters give 8;
  // start 15 gives 0 instead of a negative count.
  const int end = std::min(LineGetSelEnd(l), int{l->length});
  return std::max(0, end - LineGetSelStart(l) + 1);
}

constexpr std::string_view kCobolField = "Not allowed to delete part of COBOL line number field.";

// Deletes a stream selection; the line whose rest stays is returned in
// *partLine with its start column, for the cursor.
void DeleteStream(Task* t, Line** partLine, int* partColumn, bool* linesDeleted) {
  // Works in three parts: the selected rest of the first line, the selected beginning of the last
  // line, then the whole lines left between them. Each trimmed line is taken out of the range
  // before the next part, and the two remainders stay separate lines.
  const FileProfile* p = TaskGetFileProfile(t);
  const bool cobol = NumbersInColumnOne(p);
  Line* first = t->selStartLine;
  Line* last = SelLastLine(LinePrev(t->selEndLine));
  if (!first || !last || LineIsBefore(last, first)) return;
  Line* cursorLine = LineOfHexRow(TaskGetCursorLine(t));

  // A single line selected in full, with the cursor on it, is emptied but stays in the file.
  // Without this case it would pass both partial tests below and be removed as a whole line.
  if (first == last && LineIsData(first) && LineGetSelStart(first) <= 1 && LineGetSelEnd(first) >= first->length &&
      cursorLine == first) {
    if (first->length > 0) LineDeleteChars(t, first, 1, first->length);
    *partLine = first;
    *partColumn = 1;
    return;
  }
  if (LineIsData(first) && LineGetSelStart(first) > 0 && (LineGetSelStart(first) > 1 || LineGetSelEnd(first) < first->length)) {
    // With COBOL numbers a start column of 6 is refused and 7 is accepted. Nothing has been
    // deleted at this point.
    if (cobol && LineGetSelStart(first) < 7) {
      Box(t, kCobolField);
      return;
    }
    const int count = SelectedCount(first);
    if (count > 0) LineDeleteChars(t, first, LineGetSelStart(first), count);
    *partLine = first;
    *partColumn = LineGetSelStart(first);
    if (first == last) return;
    first = LineNext(first);
  }
  if (LineIsData(last) && LineGetSelStart(last) > 0 && LineGetSelEnd(last) < last->length) {
    if (cobol && LineGetSelEnd(last) < 7) {
      Box(t, kCobolField);
      return;
    }
    if (Numbered(p)) {
      // In a numbered file the text is blanked instead of removed, because closing the gap would
      // shift a number field further right. A number field at column 1 is skipped: with numbers in
      // 1 to 6 and a selection up to column 10, columns 7 to 10 become four blanks.
      const int from = p->NumberColStart == 1 ? p->NumberColEnd + 1 : 1;
      if (LineGetSelEnd(last) >= from) {
        std::string blanks(static_cast<std::size_t>(LineGetSelEnd(last) - from + 1), ' ');
        LineOvertypeChars(t, last, blanks.data(), from, static_cast<int>(blanks.size()));
      }
    } else {
      LineDeleteChars(t, last, 1, LineGetSelEnd(last));
    }
    // The remainder of the first line, when there is one, takes precedence as the place for the
    // cursor.
    if (!*partLine) {
      *partLine = last;
      *partColumn = 1;
    }
    if (last == first) return;
    last = LinePrev(last);
    // With only two partly selected lines nothing is left between them, and last now stands before
    // first.
    if (LineIsBefore(last, first)) return;
  }
  if (first && last && !LineIsBefore(last, first)) {
    LineExecDeleteRange(t, first, last);
    *linesDeleted = true;
    RenumberAfterDelete(t);
  }
}

}  // namespace

// Gives 0 for equal lines and when either is null. That is why a range test is written as
// !LineIsBefore(last, first), which lets a one-line range through, and why callers check for null
// separately.
int LineIsBefore(const Line* a, const Line* b) { return a && b && a != b && LineIsAtOrAfter(a, b) ? 1 : 0; }

bool SelIsEmpty(Task* task) {
  if (!task || !task->selStartLine || task->selStartLine == task->selEndLine) return true;
  // A range with lines still counts as empty when none of them has a start column, for instance a
  // block whose two columns are equal.
  for (Line* l = task->selStartLine; l && l != task->selEndLine; l = LineNext(l))
    if (LineGetSelStart(l) > 0) return false;
  return true;
}

void SelClear(Task* task) {
  if (!task) return;
  // Walks the whole list, not just the range, since columns can also stand on lines outside the
  // record, such as the hidden lines SelLastLine marks.
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) LineSetSelStart(l, 0);
  ZBlock(task) = {};
  task->selStartLine = task->selEndLine = nullptr;
  task->selMode = kSelNone;
  task->selStartCol = task->selEndCol = 0;
  task->repaintPending = true;
}

// Sets the record only. The lines keep their columns until the caller marks them, as SelectCommand
// does directly and SelectToEol does through MarkRange.
void SelSetStart(Task* task, Line* line, int column, int mode) {
  task->selStartLine = line;
  task->selStartCol = column;
  task->selMode = mode;
}

// The line is the one after the last selected line and the column one past the last selected
// column. The mode is written here as well, so both calls must be given the same one.
void SelSetEnd(Task* task, Line* line, int column, int mode) {
  task->selEndLine = line;
  task->selEndCol = column;
  task->selMode = mode;
}

// The cursor must already have moved, except for the starting call with no step, which sets the
// anchor where it stands.
void SelExtendByKey(Task* task, int dx, int dy, int mode) {
  if (!task) return;
  Line* line = TaskGetCursorLine(task);
  if (!line) return;
  const int d = CursorDataColumn(task);
  if (dx == 0 && dy == 0) {
    // On a line that cannot start a selection the old selection is left alone, because the test
    // comes before the clearing.
    if (!MayStartOn(task, line)) return;
    SelClear(task);
    SelSetStart(task, line, d, mode);
    // A stream covers its line from the start, with equal columns; the other modes begin with an
    // empty range whose end is the line itself.
    SelSetEnd(task, mode == kSelStream ? CursorNextRowLine(line) : line, d, mode);
    return;
  }
  if (!task->selStartLine || !task->selEndLine) return;
  Line* oldFirst = task->selStartLine;
  Line* oldEnd = task->selEndLine;
  if (dx != 0 && task->selMode != kSelLines) StepHorizontally(task, dx, d, line);
  if (dy < 0) StepUp(task, d, line);
  if (dy > 0) StepDown(task, d, line);
  // The step functions can leave a null end when no row follows; the old end is put back so that
  // the range stays bounded.
  if (!task->selEndLine) task->selEndLine = oldEnd;
  // The lines that left the range lose their columns.
  ClearColumns(LineIsBefore(task->selStartLine, oldFirst) ? task->selStartLine : oldFirst,
               LineIsBefore(oldEnd, task->selEndLine) ? task->selEndLine : oldEnd);
  // The record is kept when the range becomes empty, so the next step can grow it again from the
  // same line.
  if (task->selStartLine == task->selEndLine) {
    ZBlock(task) = {};
    task->repaintPending = true;
    return;
  }
  MarkRange(task);
}

void SelDefaultLine(Task* task) {
  if (!task || task->selStartLine) return;
  Line* line = TaskGetCursorLine(task);
  if (!LineIsData(line)) return;
  SelSetStart(task, line, 1, kSelLines);
  // The end column is one past the whole-line mark, 64001, as the record requires, while the line
  // itself gets 1 to 64000.
  SelSetEnd(task, LineNext(line), kSelWholeLine + 1, kSelLines);
  SetColumns(line, 1, kSelWholeLine);
  ZBlock(task) = {line, line};
  task->repaintPending = true;
}

// Has a side effect: the hidden lines behind a placeholder are marked as selected, so it should be
// called before SelClear, not after.
Line* SelLastLine(Line* line) {
  if (!line) return nullptr;
  if (LineIsPlaceholder(line)) {
    Line* last = line;
    for (Line* l = LineNext(line); l && !l->visible && !LineIsHexRow(l); l = LineNext(l)) {
      // The end of 64000 makes DeleteStream treat a hidden last line as wholly selected and remove
      // it instead of trimming it.
      SetColumns(l, 1, kSelWholeLine);
      last = l;
    }
    return last;
  }
  // Steps back a single line, as from the bottom of file, which MarkRange leaves without columns.
  if (LineGetSelStart(line) == 0) return LinePrev(line);
  return line;
}

void SelDelete(Task* task) {
  if (!task) return;
  SelDefaultLine(task);
  if (!task->selStartLine) return;
  if (task->browse) {
    Box(task, "In BROWSE, no modify allowed");
    return;
  }
  // A range without selected columns deletes nothing, not even the cursor line: SelDefaultLine has
  // already returned because a record exists.
  if (SelIsEmpty(task)) {
    SelClear(task);
    return;
  }
  const int mode = task->selMode;
  // A block is handed over completely; the clearing, cursor placing and undo step below are not
  // run for it.
  if (mode == kSelBlock) {
    ColsDeleteCommand(task, "");
    return;
  }
  Line* partLine = nullptr;
  int partColumn = 1;
  bool linesDeleted = false;
  Line* keptCursorLine = nullptr;
  if (mode == kSelLines) {
    Line* first = task->selStartLine;
    Line* last = SelLastLine(LinePrev(task->selEndLine));
    while (LineIsHexRow(LineNext(last))) last = LineNext(last);
    // The top-of-file line can lie in the range but must not be deleted.
    if (first->type == LineType::TopOfFile) first = LineNext(first);
    if (last && first && !LineIsBefore(last, first)) {
      LineExecDeleteRange(task, first, last);
      linesDeleted = true;
      RenumberAfterDelete(task);
    }
  } else {
    DeleteStream(task, &partLine, &partColumn, &linesDeleted);
  }
  SelClear(task);
  // The frame is rebuilt before the cursor line is read from it, since its rows may have held
  // lines that are now deleted.
  TaskFrameRebuild(task);
  // The cursor goes to where the text was cut, or else to column 1 of the line now on its row, or
  // of the last line in the frame when that row has none.
  if (task->cursorRow >= 1) {
    if (partLine) {
      FindShowHit(task, partLine, partColumn, 1);
    } else {
      keptCursorLine = TaskGetCursorLine(task);
      if (!keptCursorLine) keptCursorLine = TaskGetLastFrameLine(task);
      if (keptCursorLine) FindShowHit(task, keptCursorLine, 1, 1);
    }
  }
  // The undo level is raised here only if no whole lines were deleted, so a new deleting branch
  // has to set linesDeleted correctly.
  if (!linesDeleted) TaskIncUndoLevel(task);
  task->repaintPending = true;
  task->caretPending = true;
}

void SelApplyWholeLine(Task* task, char action) {
  if (!task) return;
  SelDefaultLine(task);
  if (!task->selStartLine) return;
  if (task->selMode != kSelLines) {
    // Any action other than 'L' and 'U' is treated as exclude, here and in the switch below.
    const char* word = action == 'L' ? "STOLOWER" : action == 'U' ? "STOUPPER" : "SXCLUDE";
    Box(task, std::string(word) + " command can only be applied to whole line selection.");
    return;
  }
  Line* first = task->selStartLine;
  Line* last = SelLastLine(LinePrev(task->selEndLine));
  if (first->type == LineType::TopOfFile) first = LineNext(first);
  LineSetCommand(first, "");
  LineSetCommand(last, "");
  // Clearing wipes the record, so the first and last line must have been read before; the actions
  // work on those two pointers.
  SelClear(task);
  task->cursorCol = task->prefixWidth + 1;
  if (!first || !last || LineIsBefore(last, first)) return;
  switch (action) {
    case 'L': LineExecLowerCase(task, first, last); break;
    case 'U': LineExecUpperCase(task, first, last); break;
    default: {
      LineExecExcludeRange(task, first, last);
      // The placeholders have to exist before the frame is rebuilt, or the search below would not
      // find the new one on a row.
      RebuildExcludedPlaceholders(task);
      TaskFrameRebuild(task);
      // Searches from the top line of the window and stops at the first placeholder; the cursor
      // moves only if that one has a row.
      for (Line* l = TaskGetTopLine(task); l; l = LineNext(l)) {
        if (LineIsPlaceholder(l)) {
          if (TaskRowOfLine(task, l)) TaskCursorToLine(task, l);
          break;
        }
      }
      break;
    }
  }
  task->caretPending = true;
  task->repaintPending = true;
}

void SelectCommand(Task* task, std::string_view operand) {
  if (!task) return;
  if (operand.empty()) {
    Box(task, "SELECT requires at least one parameter.");
    return;
  }
  const std::string upper = TextUpper(operand);
  if (upper == "ALL") {
    SelectAllLines(task);
    return;
  }
  if (upper == "EOL") {
    SelectToEol(task);
    return;
  }
  // The whole file is loaded before any operand is looked up, so that numbers and labels further
  // down can be found. The reset also comes first: a SELECT refused below has already cleared the
  // old selection.
  if (!ResetForSelect(task)) return;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < upper.size();) {
    std::size_t j = upper.find(' ', i);
    if (j == std::string::npos) j = upper.size();
    // Repeated blanks give j equal to i and add no empty word.
    if (j > i) words.push_back(upper.substr(i, j - i));
    i = j + 1;
  }
  auto word = [&](std::size_t n) { return n < words.size() ? std::string_view(words[n]) : std::string_view(); };
  int mode = kSelNone;
  if (word(0) == "STREAM") mode = kSelStream;
  if (word(0) == "WHOLELINE") mode = kSelLines;
  if (word(0) == "BLOCK") mode = kSelBlock;
  if (mode == kSelNone) {
    Box(task, "Parameter 1, select mode, must be STREAM, WHOLELINE, or BLOCK.");
    return;
  }
  long long startLine = 0, startCol = 0, endLine = 0, endCol = 0;
  // A missing word passes as valid with the value 0, so that a short command gets the message
  // about the number of parameters, while a malformed word gets the message about itself.
  const int startKind = word(1).empty() ? 1 : LineWord(task, word(1), &startLine);
  if (startKind == 0) {
    Box(task, "Parameter 2 must be first line number in selection.");
    return;
  }
  const int endKind = word(3).empty() ? 1 : LineWord(task, word(3), &endLine);
  if (startKind < 0 || endKind < 0) {
    Box(task, "Parameter 2, label not found.");
    return;
  }
  if (!word(2).empty() && !ReadNumber(word(2), &startCol)) {
    Box(task, "Parameter 3 must be first column number in selection.");
    return;
  }
  if (endKind == 0) {
    Box(task, "Parameter 4 must be last line number in selection.");
    return;
  }
  if (!word(4).empty() && !ReadNumber(word(4), &endCol)) {
    Box(task, "Parameter 5 must be last column number in selection.");
    return;
  }
  if (words.size() != 5) {
    Box(task, "SELECT command requires exactly 5 parameters to specify a selection.");
    return;
  }
  if (startLine < 1) {
    Box(task, "Parameter 2, start line number, must be equal or greater than 1");
    return;
  }
  if (endLine < startLine) {
    Box(task, "Parameter 4, end line number, must be equal or greater than start line number");
    return;
  }
  if (startCol < 1) {
    Box(task, "Parameter 3, start column number, must be equal or greater than 1");
    return;
  }
  if ((mode != kSelStream || startLine == endLine) && endCol < startCol) {
    Box(task, "Parameter 5, end col number must be equal or greater than start col number");
    return;
  }
  Line* first = DataLineNumbered(task, startLine);
  if (!first) {
    Box(task, "Could not find line matching start line number");
    return;
  }
  Line* lastLine = DataLineNumbered(task, endLine);
  // An end number past the last data line is not an error: the last line of the list becomes the
  // exclusive end. A start number that matches no line is refused above.
  Line* end = lastLine ? LineNext(lastLine) : TaskGetLastLine(task);
  // Columns past any record cannot be selected; the counts stay in range.
  const int maxRecLen = TaskGetMaxRecLen(task);
  // Cutting to 64000 before the cast keeps the end column plus one within int.
  const int sc = static_cast<int>(std::min<long long>(startCol, kSelWholeLine));
  const int ec = static_cast<int>(std::min<long long>(endCol, kSelWholeLine));
  SelSetStart(task, first, sc, mode);
  SelSetEnd(task, end, ec + 1, mode);
  Line* last = LinePrev(end);
  // Marks the lines directly instead of through MarkRange, so short lines in a block are not
  // padded and the Z block is not set here.
  for (Line* l = first; l && l != end; l = LineNext(l)) {
    if (IsFileEnd(l)) continue;
    switch (mode) {
      case kSelBlock: SetColumns(l, sc, ec); break;
      case kSelStream: SetColumns(l, l == first ? sc : 1, l == last ? ec : maxRecLen); break;
      default: SetColumns(l, 1, kSelWholeLine); break;
    }
  }
  task->repaintPending = true;
}

void SelectAllLines(Task* task) {
  if (!task || !ResetForSelect(task)) return;
  Line* first = nullptr;
  Line* last = nullptr;
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    if (!LineIsData(l)) continue;
    if (!first) first = l;
    last = l;
  }
  if (!first) {
    Box(task, "No text lines to select, SELECT ALL ignored.");
    return;
  }
  // Only the block ends are set here; LineCmdSelectBlock makes the selection from them. Taking the
  // first and last data line keeps the top and bottom of file outside.
  ZBlock(task) = {first, last};
  LineCmdSelectBlock(task);
}

void SelectToEol(Task* task) {
  if (!task) return;
  SelClear(task);
  Line* line = TaskGetCursorLine(task);
  if (!LineIsData(line) || task->cursorCol <= task->prefixWidth) {
    Box(task, "To select to end of line, you must be in the data area of a data line.");
    return;
  }
  const int d = TaskGetCursorColumn(task);
  const std::string_view text = LineView(line);
  const std::size_t lastNonBlank = text.find_last_not_of(' ');
  const int e = lastNonBlank == std::string_view::npos ? 0 : static_cast<int>(lastNonBlank) + 1;
  // Trailing blanks are not selected. For a text of "abc" and two blanks e is 3: from column 2 the
  // selection is 2 to 3, from column 5 there is none. A blank line gives 0 and also ends here.
  if (e < d) return;
  SelSetStart(task, line, d, kSelStream);
  SelSetEnd(task, CursorNextRowLine(line), e + 1, kSelStream);
  MarkRange(task);
  FindShowHit(task, line, e + 1, 1);
}

void SelectWordAtCursor(Task* task) {
  if (!task) return;
  SelClear(task);
  Line* line = TaskGetCursorLine(task);
  if (!LineIsData(line) || line->length == 0 || task->cursorCol <= task->prefixWidth) return;
  const std::string_view text = LineView(line);
  // Changes to an index from 0 and pulls a cursor beyond the text back to its last character. On a
  // blank the search goes left, so the word before the cursor is taken; if there is none, nothing
  // is selected.
  int i = std::min(TaskGetCursorColumn(task), int{line->length}) - 1;
  while (i >= 0 && text[static_cast<std::size_t>(i)] == ' ') --i;
  if (i < 0) return;
  int from = i, to = i;
  while (from > 0 && text[static_cast<std::size_t>(from - 1)] != ' ') --from;
  while (to + 1 < line->length && text[static_cast<std::size_t>(to + 1)] != ' ') ++to;
  // The word and the blank after it, or the word up to the end of the text.
  const int startCol = from + 1;
  // In "ab cde f" with the cursor on d, from is 3 and to is 5, giving columns 4 to 7, "cde" with
  // its blank. On f the limit of 8 characters gives 8 to 8.
  const int endCol = std::min(to + 2, int{line->length});
  SelSetStart(task, line, startCol, kSelStream);
  SelSetEnd(task, CursorNextRowLine(line), endCol + 1, kSelStream);
  MarkRange(task);
  FindShowHit(task, line, startCol, 1);
  // The second call comes last so that the place behind the selection, not its start, decides the
  // final position.
  FindShowHit(task, line, endCol + 1, 1);
}
