// The main window: its procedure, the menu ids and the status line.
#pragma once

#include <string>
#include <string_view>

#include "platform/window.h"

struct Session;
struct Menu;

long MainWndProc(WinId win, Msg& msg);
long ProgressWndProc(WinId win, Msg& msg);
void RecentFilePick(WinId win, int id);
void StatusLineUpdate(Session* s);

// A menu id that runs a fixed command text; fontContext, when set, is stored in
// ZFONTCONTEXT first.
struct MenuIdCommand {
  int id;
  const char* command;
  const char* fontContext;
};
const MenuIdCommand* MenuIdLookup(int id);

// The menu bar "kovmenu": File, Edit, Search, Utility, Options, Window, Help.
Menu* MainMenuCreate();

// What the status line shows of a task, and the text made of it.
struct StatusLineInfo {
  int leftOffset = 0, visibleCols = 0, prefixWidth = 0, maxRecordLength = 0;
  int lineNumber = 0;  // of the data line under the cursor; 0 when none
  int column = 0;      // the data column under the cursor; 0 when none
  int taskCount = 1;
  bool browse = false, saveDisabled = false;
  bool showTerminator = false;
  std::string terminator;
};
std::string StatusLineFormat(const StatusLineInfo& info);
