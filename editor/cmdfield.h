// The command bar's controls: the primary-command field (the edit control of
// the command combo box) and the "Enter" and "x" buttons, each subclassed;
// what they do not handle goes to the procedure the control had before, which
// the Session keeps.
#pragma once

#include <string_view>

#include "platform/window.h"

struct Task;

long CmdFieldProc(WinId win, Msg& msg);
long EnterButtonProc(WinId win, Msg& msg);
long CloseButtonProc(WinId win, Msg& msg);

// Submits the field's text for the task (SubmitFieldText, commandids.h): an
// empty text is ENTER alone, the cursor staying in the field. field is the
// command combo box or its edit control.
void CmdFieldSubmit(WinId field, Task* task, std::string_view text);
