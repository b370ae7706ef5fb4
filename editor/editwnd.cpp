// The task pane is not made yet: its windows do what every window does.
#include "editor/editwnd.h"

long ClientWndProc(WinId win, Msg& msg) { return WinDefaultProc(win, msg); }
long EditWndProc(WinId win, Msg& msg) { return WinDefaultProc(win, msg); }
long FieldbarWndProc(WinId win, Msg& msg) { return WinDefaultProc(win, msg); }
