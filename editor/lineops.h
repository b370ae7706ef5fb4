// The operations on ranges of lines that the line commands and several other
// edit commands share: case changes, column and data shifts, make-data,
// repeat, delete, copy, move, overlay, exclude, insert, join, split and show
// by indentation.
//
// Lines enter and leave the task only through TaskInsertLineBefore and
// TaskDeleteLine (task.h). A range runs from its first to its last line along
// the links; when the last line is an excluded-lines placeholder, the range
// goes on over the hidden lines it stands for. Unless said otherwise an
// operation acts on the data lines of the range and passes over the others.
// Each operation that changes lines raises the task's undo level once at its
// end, so that one line command is one UNDO step.
#pragma once

struct Task;
struct Line;

// The line is empty or holds only blanks.
bool LineIsBlank(const Line* line);
// Clears the ordinals-stale flag (the line index counts the ordinals).
void TaskRenumberOrdinals(Task* task);
// Puts the cursor of the cursor line under the first non-blank of the data
// line above it (at the horizontal offset when there is none).
void CursorToFirstNonBlank(Task* task);

void LineExecLowerCase(Task* task, Line* first, Line* last);
void LineExecUpperCase(Task* task, Line* first, Line* last);
void LineExecColShiftLeft(Task* task, Line* first, Line* last, int n);
void LineExecColShiftRight(Task* task, Line* first, Line* last, int n);
void LineExecDataShiftLeft(Task* task, Line* first, Line* last, int n);
void LineExecDataShiftRight(Task* task, Line* first, Line* last, int n);
// MD: NOTE and COLS lines become data lines.
void LineExecMakeData(Task* task, Line* first, Line* last);
// n copies of the block right after it; the cursor goes to the first copy.
void LineExecRepeat(Task* task, Line* first, Line* last, int n);
void LineExecDeleteRange(Task* task, Line* first, Line* last);
// n copies of the range before the destination.
void LineExecCopy(Task* task, Line* first, Line* last, Line* destination, int n);
// The range goes before the destination, n times.
void LineExecMove(Task* task, Line* first, Line* last, Line* destination, int n);
// Overlays the target lines with the source lines (the source starting again
// when it runs out): 0 when every source character found a place, else 1.
int LineExecOverlay(Task* task, Line* targetFirst, Line* targetLast, Line* sourceFirst, Line* sourceLast);
// Hides the data lines of the range; the caller rebuilds the placeholders.
void LineExecExcludeRange(Task* task, Line* first, Line* last);
// n empty data lines after the line (after the hidden lines that follow it),
// each marked insert-pending. Returns the first new line (null when none was
// inserted); *lastOut receives the last one.
Line* LineExecInsert(Task* task, Line* line, int n, Line** lastOut = nullptr);
// TJ: the next line is joined onto the line.
void LineExecJoin(Task* task, Line* line);
// TS: the text from the data column on goes to a new line below, indented
// like the line.
void LineExecSplit(Task* task, Line* line, int column);
// S n on a placeholder: shows up to n of its hidden lines, the least indented
// first. Returns the first line made visible.
Line* LineExecShowByIndent(Task* task, Line* placeholder, int n);

