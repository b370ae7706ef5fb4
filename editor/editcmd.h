// What the rest of the program asks of the edit-task interpreter.
#pragma once

#include <string_view>

struct Session;

// Runs a command text (commands stacked with ';') for the session's current task.
void ExecuteEditCommand(Session* s, std::string_view text);
// Runs one command id of the edit area for the current task; always 0.
long EditExecuteCommandId(Session* s, int id, std::string_view text);
// Puts the cursor of the current task on its first row, in this data column.
void EditPlaceCursorAtColumn(Session* s, int column);
