// The command bar's controls: the primary-command field (the edit control of
// the command combo box) and the "Enter" and "x" buttons, each subclassed;
// what they do not handle goes to the procedure the control had before, which
// the Session keeps.
#pragma once

#include <string_view>

#include "platform/window.h"

struct Task;

// Characters of the field a submitted command takes.
inline constexpr int kCmdFieldTextMax = 254;

long CmdFieldProc(WinId win, Msg& msg);
long EnterButtonProc(WinId win, Msg& msg);
long CloseButtonProc(WinId win, Msg& msg);

// Submits the field's text for the task: an empty text is ENTER alone; a
// text beginning with '&' runs without the '&' and stays in the field, so it
// can be run again; any other text is cleared from the field. What runs is
// recorded in the command history. field is the command combo box or its
// edit control.
void CmdFieldSubmit(WinId field, Task* task, std::string_view text);
