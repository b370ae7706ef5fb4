// What the rest of the program asks of the edit-task interpreter.
#pragma once

#include <string_view>

struct Session;

// Runs a command text (commands stacked with ';') for the session's current task.
void ExecuteEditCommand(Session* s, std::string_view text);
// Runs one command id of the edit area for the current task (commandids.h);
// always 0. mods are the modifier keys of the key that sent the id: a cursor
// step with Shift extends the selection.
long EditExecuteCommandId(Session* s, int id, std::string_view text, unsigned mods = 0);
// Puts the cursor of the current task on its first row, in this data column.
void EditPlaceCursorAtColumn(Session* s, int column);
