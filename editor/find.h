// The search engine of the editor and the commands built on it: FIND, RFIND,
// EXCLUDE and FLIP; the scan CHANGE uses; colouring and showing hits; the
// placeholder lines that stand for runs of excluded lines; DUPLINES.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialogs/finddlg.h"

struct Task;
struct Line;
struct FindOperands;

// The edit commands (the operand is the text after the verb).
void FindCommand(Task* task, std::string_view operand);
void RFindCommand(Task* task, std::string_view operand);
void ExcludeCommand(Task* task, std::string_view operand);
void FlipCommand(Task* task);

// Parses the operands and runs the search, without clearing earlier hits: -1
// when the operands were refused, else 0. The task's find string and line
// counts tell what was found. Empty operands are not parsed: both counts 0.
int FindQuiet(Task* task, std::string_view operands);
// Runs the search the task's record describes.
void FindExecute(Task* task);
// The first hit at or after (NEXT, ALL) or at or before (PREV) the start; the
// hit line is null when there is none. Sets the task's last hit.
void FindScanLines(Task* task, FindOperands* ops, Line* start, int startCol, Line** hitLine, int* hitCol);
// Brings a hit into view and puts the cursor on it (col 0: only the row).
void FindShowHit(Task* task, Line* line, int col, int len);
// Colours columns col .. col + len - 1 as a hit and sets the line's find mark.
void LineHighlightRange(Task* task, Line* line, int col, int len);
// Removes every find mark (not in a quiet session).
void FindClearHits(Task* task);
// Makes the placeholder lines match the excluded lines again.
void RebuildExcludedPlaceholders(Task* task);
// DUPLINES: shows the excluded lines whose columns occur in another one.
void FindDuplicateLines(Task* task, FindOperands* ops);
// What the Find and Change dialogs show of a task's last search.
FindDialogFields FindDialogFieldsOf(const FindOperands& f);
// Trims the blanks a search or change added to lines.
void TaskUnpadLines(Task* task);

// 1 when b is a or comes after a (0 for a null a).
int LineFollows(const Line* a, const Line* b);
// 1 when the line carries the label; .ZFIRST/.ZF is the first line of the
// task, .ZLAST/.ZL the last, .ZCSR/.ZC the cursor line (else the top line).
int LineMatchesLabel(Task* task, const Line* line, std::string_view label);
// 1 when there is a cursor line and it lies from the line of label1 through
// the line of label2 (the last data line when label2 names none).
int CursorLineInLabelRange(Task* task, std::string_view label1, std::string_view label2);
// The line that carries a label: .ZF/.ZFIRST the first data line, .ZL/.ZLAST
// the last, .ZC/.ZCSR the cursor line or else the top line; null when none.
Line* FindLabelLine(Task* task, std::string_view name);

// ---------------------------------------------------------------------------
// Shared with CHANGE.

struct FindStart {
  Line* line = nullptr;
  int col = 1;
};
// The start line and column of a search by the record's Occurrence (FIRST
// and LAST become NEXT and PREV). With prevTakesCursorColumn, a cursor in the
// line-command area gives its own column for PREV (FIND does so).
FindStart FindStartPosition(Task* task, FindOperands* ops, bool prevTakesCursorColumn);
// Entering and leaving a search command: the search kind, the whole file
// loaded, and (clearRepeat) the repeat and wrap flags cleared; at the end the
// padding of a variable-length file trimmed.
// False (nothing changed) when ESC stopped the load: the command is not to run.
bool FindCommandBegin(Task* task, int kind, bool clearRepeat);
void FindCommandEnd(Task* task);
// RFIND and RCHANGE after a failed repetition: from the top (NEXT) or the bottom.
void FindWrapAround(Task* task);
// 1 when string 1 of the record matches the line's text at the column.
int FindMatchesAt(const FindOperands* ops, const Line* line, int col);
// String 1 matches the record's Len1 bytes from text on.
bool FindStringMatches(const FindOperands* ops, const char* text);
// The line passes the record's X/NX filter.
bool FindFilterPasses(const FindOperands* ops, const Line* line);
// "Target string not found between columns c1 and c2".
std::string FindNotFoundText(const FindOperands* ops);
void FindFocusEditArea(Task* task);
// The screen before a repetition, put back when it finds nothing.
struct FindScreenPlace {
  Line* top = nullptr;
  int offset = 0, col = 0, row = 0;
};
FindScreenPlace FindRememberScreen(Task* task);
void FindRestoreScreen(Task* task, const FindScreenPlace& place);
// Entering RFIND (kSearchRFind) or RCHANGE (kSearchRChange), beside
// FindCommandBegin: the search kind, the whole file loaded, the repetition
// marked, and the wrap made when the last repetition failed. The screen as
// it was before, for FindRestoreScreen; none when ESC stopped the load.
std::optional<FindScreenPlace> FindRepeatBegin(Task* task, int kind);
// The line's colours as they are without hits.
void FindRecolourLine(Task* task, Line* line);
