// The UNDO command of the editor: the journal is the document's
// (document/undo.h); taking a level back also puts the frame and the cursor
// right.
#pragma once

#include <string_view>

struct Session;
struct Task;

// Takes back the entries of the newest level. 0, or -1 when the journal was
// empty ("UNDO journal empty or UNDO is disabled." was shown).
int UndoLevel(Task* task);

// The UNDO command on the task: no operand, a count, ALL, CLEAR, ON, OFF or
// TOGGLE. ON and OFF act on this task's journal and set the session's UNDO
// flag and ZUNDO, which tasks created later follow. 0, or -1 when refused.
int UndoCommand(Task* task, std::string_view operand);
// The UNDO command when the session has no task: ON, OFF and TOGGLE set only
// the session's flag and ZUNDO; an unknown operand is refused; the rest do
// nothing.
int UndoSessionCommand(Session* s, std::string_view operand);

