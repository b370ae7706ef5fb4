// The window procedures of the task pane: the client window that holds the
// edit area, the edit area itself, and the field bar.
#pragma once

#include "platform/window.h"

long ClientWndProc(WinId win, Msg& msg);
long EditWndProc(WinId win, Msg& msg);
long FieldbarWndProc(WinId win, Msg& msg);
