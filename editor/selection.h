// The selection of a task: block, stream and whole-line selections made with
// the mouse, the keys and SELECT, and what is done to them as a whole
// (deleted, case-changed, excluded).
//
// The record in the task holds the first line, the end line (the line after
// the last one; equal to the first while the range is empty), the mode and
// the start column and the end column plus one. Each line of the range keeps
// its own selected columns (first and last, inclusive), which the painter
// shows and the copy commands read; a whole line is 1 to kSelWholeLine.
#pragma once

#include <string_view>

struct Task;
struct Line;

inline constexpr int kSelWholeLine = 64000;

// Clears every line's selected columns, the Z block ends and the record;
// repaint pending.
void SelClear(Task* task);
// The range holds no line or no column (also when there is no selection).
bool SelIsEmpty(Task* task);
// Starts (dx = dy = 0) or extends the selection after a cursor step of dx
// columns or dy lines; mode is the cursor step's selection mode.
void SelExtendByKey(Task* task, int dx, int dy, int mode);
void SelSetStart(Task* task, Line* line, int column, int mode);
void SelSetEnd(Task* task, Line* line, int column, int mode);
// 1 when a comes before b in the task's line list.
int LineIsBefore(const Line* a, const Line* b);
// With nothing selected and the cursor on a data line: that line as a
// whole-line selection.
void SelDefaultLine(Task* task);
// The last line to process for the line before the end line: the last of the
// hidden lines a placeholder stands for (marked wholly selected), the line
// before a line without selected columns, else the line itself.
Line* SelLastLine(Line* line);
// Deletes the selected text or lines (the cursor line when nothing is
// selected); one UNDO takes it back.
void SelDelete(Task* task);
// STOLOWER ('L'), STOUPPER ('U'), SXCLUDE ('X') of a whole-line selection.
void SelApplyWholeLine(Task* task, char action);

// SELECT, SELECT ALL, SELECT EOL (Shift+End) and the double click.
void SelectCommand(Task* task, std::string_view operand);
void SelectAllLines(Task* task);
void SelectToEol(Task* task);
void SelectWordAtCursor(Task* task);
