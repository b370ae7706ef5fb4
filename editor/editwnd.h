// The window procedures of the task pane: the container that holds the
// toolbar, the command bar, the field bar and the edit area, the edit area
// itself, and the field bar. Everything the edit area is given becomes a
// command id (commandids.h) or a call of the typing, cursor and selection
// routines.
#pragma once

#include <string_view>

#include "core/commandids.h"
#include "core/pfkeys.h"
#include "platform/window.h"

struct Session;
struct Task;

long ClientWndProc(WinId win, Msg& msg);
long EditWndProc(WinId win, Msg& msg);
long FieldbarWndProc(WinId win, Msg& msg);

// Creates and shows the caret in the edit window, as wide as ZCURSORWIDTH.INSERT
// or ZCURSORWIDTH.OVERTYPE says for the insert mode.
void CaretCreate(WinId win, Session* s);
// 1 when a row of the edit window shows a line.
int CaretRowVisible(Task* task, int y);
// The Enter key of the keypad (the right-hand Ctrl key: core/pfkeys.h).
int IsKeypadEnter(const Msg& msg);
// Marks rows firstRow to lastRow (1-based) of the edit area for painting.
void EditInvalidateRows(Task* task, int firstRow, int lastRow, int erase);
// Repaints the field bar when the task shows it, so the ruler follows the text.
void FieldbarRefresh(Task* task);

// The command id a key of the edit area runs at once (Enter, Insert, Home and
// the function keys aside); None for a key without one. The command field
// takes PgUp and PgDn the same way.
CommandId EditKeyCommandId(Key key, unsigned mods);


// What an Enter key message does for the task while the command field holds
// fieldText: idle when the field is empty, no line command is pending and no
// continuous insert is open; the signals are the session's.
EnterAction EditEnterKeyAction(const Session* s, Task* task, std::string_view fieldText, const Msg& msg);
