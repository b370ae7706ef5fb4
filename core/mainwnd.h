// The main window's menu bar and the windows it owns besides the task pane.
#pragma once

#include "platform/window.h"

struct Session;
struct Menu;

long ProgressWndProc(WinId win, Msg& msg);

// The menu bar "kovmenu": File, Edit, Search, Utility, Options, Window, Help.
Menu* MainMenuCreate();
// The line under the menu bar.
void MenuSeparatorDraw(Session* s);
