// The main window's procedure: every action that reaches the main window, and
// every command text handed to it, goes on from here to the subsystem whose
// work it is.
#pragma once

#include "platform/window.h"

long MainWndProc(WinId win, Msg& msg);
void RecentFilePick(WinId win, int id);

// A menu id that runs a fixed command text; fontContext, when set, is stored in
// ZFONTCONTEXT first.
struct MenuIdCommand {
  int id;
  const char* command;
  const char* fontContext;
};
const MenuIdCommand* MenuIdLookup(int id);
