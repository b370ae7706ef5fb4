// Typing in the edit area: characters typed, inserted and overtyped, Delete
// and DELEOL, and the Ctrl+letter keys with their mapped commands.
#pragma once

struct Session;
struct Task;

// Types one character (a byte of the display code page) at the cursor; 0, or
// -1 when it was refused (the reason was shown).
int EditTypeChar(Task* task, int ch);
// The Delete key: the character or the selection at the cursor.
void DeleteAtCursor(Task* task);
// DELEOL and Ctrl+Delete.
void DelEolCommand(Task* task);
// Runs the command mapped to a Ctrl+letter key (code 1 for Ctrl+A).
void CtrlKeyCommand(Session* s, int code);
