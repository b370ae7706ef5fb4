// CHANGE and RCHANGE: occurrences of string 1 replaced by string 2 within the
// bounds, with the text beyond the right bound kept in its columns, the
// record length respected, and data shifting as a 3270 editor does it.
#pragma once

#include <string>
#include <string_view>

struct Task;

// The edit commands (the operand is the text after the verb).
void ChangeCommand(Task* task, std::string_view operand);
void RChangeCommand(Task* task);

// Parses the operands and changes: 0 when they were accepted (whether or not
// anything changed), -1 when refused or in a browse task. Afterwards the
// task's find string count holds the changed occurrences and the find line
// count the changed lines.
int ChangeExecute(Task* task, std::string_view operands);

// The data shift of one change at column c of a text padded to the right
// bound rb: when the text up to rb has room (growing) or has a gap to close
// (shrinking), it is rearranged so that string 2 can overtype and len1
// becomes len2; otherwise the text is left as it was.
void ChangeDataShift(std::string& text, int* len1, int* len2, int c, int rb);
