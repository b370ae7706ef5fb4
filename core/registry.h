// The session registry: what the sessions of one program file share. This
// process-local form serves a single session; the shared form joins others.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/window.h"

struct Session;

struct SessionSlot {
  WinId window = 0;  // 0 marks a free slot
  int number = 0;
  bool minimized = false, maximized = false;
  std::string title;
};

struct SessionRegistry {
  int count = 0;
  std::array<SessionSlot, 32> slots;
  int lastX = 0, lastY = 0, lastWidth = 0, lastHeight = 0;
  bool lastMaximized = false, lastValid = false;
  std::string version, build, installDir, lastListSearch;
};

// Attaching and leaving.
int RegistryAttach(Session* s);  // the session number, 0 when the registry is full
SessionRegistry* RegistryCurrentView();
int SlotSetWindow(SessionRegistry* r, WinId window, int number);
void RegistryDetach(SessionRegistry* r, WinId window);
int RegistrySessionCount(const SessionRegistry* r);
int SlotIndexOfWindow(const SessionRegistry* r, WinId window);
int SlotSetMinimized(SessionRegistry* r, WinId window, bool flag);
int SlotSetMaximized(SessionRegistry* r, WinId window, bool flag);
void SlotSetTitle(SessionRegistry* r, WinId window, std::string_view title);

// The last placement of any session of the program file.
bool PlacementIsValid(const SessionRegistry* r);
void PlacementSetValid(SessionRegistry* r);
void PlacementSetX(SessionRegistry* r, int v);
void PlacementSetY(SessionRegistry* r, int v);
void PlacementSetWidth(SessionRegistry* r, int v);
void PlacementSetHeight(SessionRegistry* r, int v);
void PlacementSetMaximized(SessionRegistry* r, bool v);
int PlacementGetX(const SessionRegistry* r);
int PlacementGetY(const SessionRegistry* r);
int PlacementGetWidth(const SessionRegistry* r);
int PlacementGetHeight(const SessionRegistry* r);
bool PlacementGetMaximized(const SessionRegistry* r);

const std::string& RegistryGetVersion(const SessionRegistry* r);
const std::string& RegistryGetBuild(const SessionRegistry* r);
const std::string& RegistryGetInstallDir(const SessionRegistry* r);
const std::string& RegistryGetLastListSearch(const SessionRegistry* r);
void RegistrySetLastListSearch(SessionRegistry* r, std::string_view text);

// Requests to every registered session: re-title (341) and rebuild the Window menu (340).
void RegistryBroadcastRetitle(SessionRegistry* r);
void RegistryBroadcastWindowMenu(SessionRegistry* r);
// The Window menu's session items and the File menu's recent files.
void WindowMenuBuild(SessionRegistry* r, WinId ownWindow);
void RecentFileMenuBuild(Session* s);
void SessionActivateSlot(SessionRegistry* r, int index);

// The installation directory as a process finds it: KOVLE45 when set and not
// empty, else the parent of the directory that holds the program.
std::string InstallDirectoryFind();
