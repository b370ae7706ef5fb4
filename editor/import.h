// Lines put in at the cursor: DATALINE and NOTELINE (one line of given text),
// IMPORT (the records of another file) and COPYL (IMPORT at an A or B
// destination).
#pragma once

#include <string_view>

struct Line;
struct Task;

// The line new lines go before: the cursor line, the line below the
// top-of-file line (the cursor is moved to it), or the line a HEX row belongs to.
Line* InsertionLine(Task* task);

void DataLineCommand(Task* task, std::string_view operand);
// A note line leaves the task's modified flag as it was.
void NoteLineCommand(Task* task, std::string_view operand);
// IMPORT [file] [start [end]] [ASNOTES]; without an operand the import dialog.
void ImportCommand(Task* task, std::string_view operand);
void CopyLCommand(Task* task, std::string_view operand);
