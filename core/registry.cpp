// The process-local session registry.
#include "core/registry.h"

#include "core/session.h"
#include "platform/os.h"

namespace {
SessionRegistry* g_view = nullptr;
}

std::string InstallDirectoryFind() {
  if (auto env = OsGetEnv("KOVLE45"); env && !env->empty()) {
    std::string dir = *env;
    while (dir.size() > 1 && dir.ends_with('/')) dir.pop_back();
    return dir;
  }
  std::string prog = OsProgramPath();
  size_t cut = prog.rfind('/');
  if (cut != std::string::npos && cut > 0) {
    size_t up = prog.rfind('/', cut - 1);
    if (up != std::string::npos) return up == 0 ? "/" : prog.substr(0, up);
  }
  return "/opt/kov45l";
}

int RegistryAttach(Session*) {
  if (!g_view) g_view = new SessionRegistry;
  SessionRegistry* r = g_view;
  r->version = "4.5";
  r->build = "899";
  if (r->installDir.empty()) r->installDir = InstallDirectoryFind();
  if (r->count >= static_cast<int>(r->slots.size())) return 0;
  int number = 1;
  for (bool taken = true; taken; ++number) {
    taken = false;
    for (int i = 0; i < r->count; ++i) taken = taken || r->slots[i].number == number;
    if (!taken) break;
  }
  SessionSlot& slot = r->slots[r->count++];
  slot = SessionSlot{};
  slot.number = number;
  return number;
}

SessionRegistry* RegistryCurrentView() { return g_view; }

int SlotSetWindow(SessionRegistry* r, WinId window, int number) {
  for (int i = 0; i < r->count; ++i) {
    if (r->slots[i].number == number) {
      r->slots[i].window = window;
      return i;
    }
  }
  return -1;
}

void RegistryDetach(SessionRegistry* r, WinId window) {
  for (int i = 0; i < r->count; ++i) {
    if (r->slots[i].window == window) {
      for (int j = i; j + 1 < r->count; ++j) r->slots[j] = r->slots[j + 1];
      r->slots[--r->count] = SessionSlot{};
      break;
    }
  }
  if (r->count == 0 && r == g_view) {
    delete g_view;
    g_view = nullptr;
  }
}

int RegistrySessionCount(const SessionRegistry* r) { return r ? r->count : 0; }

int SlotIndexOfWindow(const SessionRegistry* r, WinId window) {
  for (int i = 0; i < r->count; ++i) {
    if (r->slots[i].window == window) return i;
  }
  return -1;
}

int SlotSetMinimized(SessionRegistry* r, WinId window, bool flag) {
  int i = SlotIndexOfWindow(r, window);
  if (i >= 0) r->slots[i].minimized = flag;
  return i;
}

int SlotSetMaximized(SessionRegistry* r, WinId window, bool flag) {
  int i = SlotIndexOfWindow(r, window);
  if (i >= 0) r->slots[i].maximized = flag;
  return i;
}

void SlotSetTitle(SessionRegistry* r, WinId window, std::string_view title) {
  int i = SlotIndexOfWindow(r, window);
  if (i >= 0) r->slots[i].title = std::string(title.substr(0, 319));
}

bool PlacementIsValid(const SessionRegistry* r) { return r->lastValid; }
void PlacementSetValid(SessionRegistry* r) { r->lastValid = true; }
void PlacementSetX(SessionRegistry* r, int v) { r->lastX = v; }
void PlacementSetY(SessionRegistry* r, int v) { r->lastY = v; }
void PlacementSetWidth(SessionRegistry* r, int v) { r->lastWidth = v; }
void PlacementSetHeight(SessionRegistry* r, int v) { r->lastHeight = v; }
void PlacementSetMaximized(SessionRegistry* r, bool v) { r->lastMaximized = v; }
int PlacementGetX(const SessionRegistry* r) { return r->lastX; }
int PlacementGetY(const SessionRegistry* r) { return r->lastY; }
int PlacementGetWidth(const SessionRegistry* r) { return r->lastWidth; }
int PlacementGetHeight(const SessionRegistry* r) { return r->lastHeight; }
bool PlacementGetMaximized(const SessionRegistry* r) { return r->lastMaximized; }

const std::string& RegistryGetVersion(const SessionRegistry* r) { return r->version; }
const std::string& RegistryGetBuild(const SessionRegistry* r) { return r->build; }
const std::string& RegistryGetInstallDir(const SessionRegistry* r) { return r->installDir; }
const std::string& RegistryGetLastListSearch(const SessionRegistry* r) { return r->lastListSearch; }
void RegistrySetLastListSearch(SessionRegistry* r, std::string_view text) {
  r->lastListSearch = std::string(text.substr(0, 255));
}

void RegistryBroadcastRetitle(SessionRegistry* r) {
  for (int i = 0; i < r->count; ++i) WinSendCommand(r->slots[i].window, 341);
}

void RegistryBroadcastWindowMenu(SessionRegistry* r) {
  for (int i = 0; i < r->count; ++i) WinSendCommand(r->slots[i].window, 340);
}

// A single session lists no other sessions and keeps no recent files yet.
void WindowMenuBuild(SessionRegistry*, WinId) {}
void RecentFileMenuBuild(Session*) {}
void SessionActivateSlot(SessionRegistry*, int) {}
