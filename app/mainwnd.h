// The main window's procedure: every action that reaches the main window, and
// every command text handed to it, goes on from here to the subsystem whose
// work it is.
#pragma once

#include "platform/window.h"

long MainWndProc(WinId win, Msg& msg);
void RecentFilePick(WinId win, int id);

struct CommandRow;
// The row of an id the main window runs itself, through the global
// interpreter; null for the ids it hands on.
const CommandRow* MainWindowCommand(int id);
