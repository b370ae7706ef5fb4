// The command bar's controls: the primary-command field (the edit control of
// the command combo box) and the "Enter" and "x" buttons, each subclassed;
// what they do not handle goes to the procedure the control had before, which
// the Session keeps.
#pragma once

#include "platform/window.h"

long CmdFieldProc(WinId win, Msg& msg);
long EnterButtonProc(WinId win, Msg& msg);
long CloseButtonProc(WinId win, Msg& msg);
