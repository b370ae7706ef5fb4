// Lines put in at the cursor: DATALINE and NOTELINE (one line of given text),
// IMPORT (the records of another file) and COPYL (IMPORT at an A or B
// destination).
#pragma once

#include <string>
#include <string_view>

struct Line;
struct Session;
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

// The IMPORT operand the import dialog builds: the file in double quotes (a
// quote in it doubled; taken as it stands when it begins with a quote), the
// first line number and, only after it, the last, and ASNOTES.
std::string ImportOperand(std::string_view file, std::string_view from, std::string_view to, bool asNotes);
// IMPORT: leaves the IMPORT operand in ZIMPORTPARMS, "" when none was given.
void DlgImportShow(Session* s);
