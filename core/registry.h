// The session registry: what the sessions (processes) of one program file
// share. One block of shared memory of a fixed layout holds the session slots,
// the command history, the recent files, the last window placement, version,
// build, installation directory and the last file-list search text; a lock file
// serialises every change. Sessions reach each other with requests on their
// sockets (rebuild the Window menu, re-title, close, activate), which arrive as
// messages posted to the receiver's main window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/commandids.h"
#include "platform/shm.h"
#include "platform/window.h"

struct Menu;
struct Session;

inline constexpr int kRegistrySlots = 32;
inline constexpr int kHistoryEntries = 16;
inline constexpr int kHistoryTextMax = 255;
inline constexpr int kRecentFiles = 27;
inline constexpr int kRecentFileMenuItems = 8;

// ---------------------------------------------------------------------------
// The block. Every field means the same in every process (numbers, texts and
// byte offsets within the block), never an address of one process's memory.
// Numbers are 32 bits in the machine's order: the block never leaves the machine.

// A session slot. A session has one main window, so the process names it:
// the window field holds the process id, and the session word the process's
// start time, by which a slot whose process died is told from a live one.
struct SessionSlot {
  std::int32_t window;        // process id of the session; 0 marks a free slot
  std::uint32_t sessionWord;  // start time of that process (low 32 bits), 0 when unknown
  std::int32_t number;        // session number
  std::int32_t minimized;
  std::int32_t maximized;
  char title[320];  // the main window's title, shown in the Window menus
};

// The open mark names who holds the file open: the session number of a
// registered session, or minus the process id of one that runs without a
// slot; the marks of sessions that are gone are cleared with their slots.
struct RecentFileEntry {
  std::int32_t open;  // 0 while no task of any session has the file open
  char path[256];     // "" ends the list
};

struct RegistryBlock {
  std::int32_t reserved0;
  std::int32_t historyRing[kHistoryEntries];  // offset of the buffer of entry k (0 newest); 0: not set up
  std::int32_t reserved68;
  SessionSlot slots[kRegistrySlots];  // 0 .. count-1 in use, in the order the sessions came
  RecentFileEntry recentFiles[kRecentFiles];  // 0 newest
  std::int32_t count;         // registered sessions
  std::int32_t lastNumber;    // last session number given out
  std::int32_t highestCount;  // most sessions registered at one time
  std::int32_t reserved17984;
  std::int32_t reserved17988;
  std::int32_t placementX, placementY, placementWidth, placementHeight, placementMaximized, placementValid;
  char version[32];
  char build[32];
  char installDir[256];
  char lastListSearch[256];  // operand text of the last FIND, CHANGE or SEARCH over a file list
  char historyBuffers[kHistoryEntries][256];
};

static_assert(sizeof(SessionSlot) == 340);
static_assert(sizeof(RecentFileEntry) == 260);
static_assert(offsetof(RegistryBlock, historyRing) == 4);
static_assert(offsetof(RegistryBlock, slots) == 72);
static_assert(offsetof(RegistryBlock, recentFiles) == 10952);
static_assert(offsetof(RegistryBlock, count) == 17972);
static_assert(offsetof(RegistryBlock, placementX) == 17992);
static_assert(offsetof(RegistryBlock, placementValid) == 18012);
static_assert(offsetof(RegistryBlock, version) == 18016);
static_assert(offsetof(RegistryBlock, build) == 18048);
static_assert(offsetof(RegistryBlock, installDir) == 18080);
static_assert(offsetof(RegistryBlock, lastListSearch) == 18336);
static_assert(offsetof(RegistryBlock, historyBuffers) == 18592);
static_assert(sizeof(RegistryBlock) == 22688);

// ---------------------------------------------------------------------------
// Reading the block. Any process of the user can write it, so what it holds is
// never trusted: before a process reads anything under the lock, the block is
// mended so that every value lies in its range. After RegistryBlockMend the
// slots 0 .. count-1 hold processes (id above 0) with distinct numbers from 1
// to kSessionNumberMax and the others are free; the last number is within
// that range too; the history ring is not set up or names each of the 16
// buffers once; open marks name a registered session or a process; the
// placement lies within kPlacementMax; flags are 0 or 1; the installation
// directory is absolute or empty; every text ends in a zero. It touches
// nothing but the block.

inline constexpr int kSessionNumberMax = 999999;
inline constexpr int kPlacementMax = 1000000;
void RegistryBlockMend(RegistryBlock& b);

// ---------------------------------------------------------------------------
// A process's view of the registry: the mapped block and what the process
// keeps beside it. A view made with the default constructor holds a private
// block of this process alone (a process that cannot share runs on one).

struct SessionRegistry {
  SessionRegistry();
  ~SessionRegistry();
  SessionRegistry(const SessionRegistry&) = delete;
  SessionRegistry& operator=(const SessionRegistry&) = delete;

  RegistryBlock* block = nullptr;
  std::unique_ptr<RegistryBlock> local;  // the block when it is not shared
  ShmMapping shm;
  std::string name;        // of the shared block; "" when private
  std::string runtimeDir;  // of the sockets and the lock file
  std::string tag;         // names this block's sockets and lock file
  int lockFd = -1;
  mutable int lockDepth = 0;
  int socketFd = -1;
  std::string socketPath;
  Session* session = nullptr;
  int ownNumber = 0;   // 0: not registered
  WinId ownWindow = 0;
  bool attached = false;   // the view still maps a block that sessions use
  int historyPosition = kHistoryEntries;  // the retrieve position, 16 after every new entry
  bool windowMenuSeparator = false, fileMenuSeparator = false;
};

// Where a registry lives: the shared block's name ("" for a private block)
// and the private directory of its sockets and its lock file.
struct RegistryPlace {
  std::string name;
  std::string runtimeDir;
};

// The block of one user and one program file ("/kov45l-<uid>" and the program's
// path with '/', '\', ':', '.' and ' ' made '_'). Sessions that name their
// installation tree with KOVLE45 (installKey) share only with sessions of the
// same tree. Names too long for the system keep the path's end and a hash.
std::string RegistryBlockName(std::string_view programPath, unsigned uid, std::string_view installKey);
// This process's place: its real program path, its user, KOVLE45, the runtime
// directory. The name is "" when no private runtime directory can be had.
RegistryPlace RegistryDefaultPlace(std::string& error);

// The installation directory as a process finds it: KOVLE45 when set and not
// empty, else the parent of the directory that holds the program.
std::string InstallDirectoryFind();

// ---------------------------------------------------------------------------
// Attaching and leaving.

// Attaches the process's view (RegistryCurrentView) and registers the Session;
// its session number, 0 when all 32 slots are taken (the process then runs
// without a slot). A block that cannot be shared is replaced by a private one.
int RegistryAttach(Session* s);
// The same on a view of its own at a given place (several in one process are
// separate sessions); the session number is the view's ownNumber.
std::unique_ptr<SessionRegistry> RegistryAttachAt(Session* s, const RegistryPlace& place);
// The process's view; null before attaching and once the last session left.
SessionRegistry* RegistryCurrentView();
// Binds the main window to the slot of the own session number; the slot index or -1.
int SlotSetWindow(SessionRegistry* r, WinId window, int number);
// Unregisters the view's session: hands the front to a neighbour, frees and
// compacts its slot, stops taking requests; the last session removes the block.
void RegistryDetach(SessionRegistry* r, WinId window);
// Removes the blocks whose names begin with namePrefix (those of this user)
// and whose sessions have all ended without leaving, with their lock files and
// sockets in runtimeDir. A block whose lock another process holds is left.
void RegistryClearAbandoned(const std::string& runtimeDir, std::string_view namePrefix);

// ---------------------------------------------------------------------------
// Slots. A window here is the process's own main window (the one bound by
// SlotSetWindow); other sessions' windows are named by their slots.

int SlotIndexOfWindow(const SessionRegistry* r, WinId window);
int SlotIndexOfNumber(const SessionRegistry* r, int number);
// The Session of the own main window's slot, else null.
Session* SlotSessionOfWindow(const SessionRegistry* r, WinId window);
// The window field of a slot (the process id of that session), 0 when index is not below the count.
int SlotWindow(const SessionRegistry* r, int index);
int RegistrySessionCount(const SessionRegistry* r);
// Sets the title of the window's slot; true when that changed it.
bool SlotSetTitle(SessionRegistry* r, WinId window, std::string_view title);
int SlotSetMinimized(SessionRegistry* r, WinId window, bool flag);
int SlotSetMaximized(SessionRegistry* r, WinId window, bool flag);

// ---------------------------------------------------------------------------
// Requests between sessions. They are posted, never waited for: a session
// that hangs cannot hang the one that asks.

enum class RegistryRequest { WindowMenu, Retitle, Close, Activate };
// The request a datagram on a session's socket carries; none for anything
// else (a datagram is never trusted either).
std::optional<RegistryRequest> RegistryRequestParse(std::string_view datagram);
// The commands a main window gets for the first two.
inline constexpr int kCommandWindowMenu = IdNumber(CommandId::WindowMenu);
inline constexpr int kCommandRetitle = IdNumber(CommandId::Retitle);
// Posts a request to the main window of a slot (the own one directly); false
// when it could not be delivered.
bool SlotPostRequest(SessionRegistry* r, int index, RegistryRequest request);
// Command id 341 (re-title) and 340 (rebuild the Window menu) to every
// registered main window in slot order: the own one at once, the others posted.
void RegistryBroadcastRetitle(SessionRegistry* r);
void RegistryBroadcastWindowMenu(SessionRegistry* r);
// CLOSEALL: a close request to every registered main window, slot 0 first.
void RegistryCloseAll(SessionRegistry* r);
// SWAP and SWAPBACK from the own main window.
void SessionSwapNext(SessionRegistry* r, WinId window);
void SessionSwapPrev(SessionRegistry* r, WinId window);
// Window-menu ids 300 to 331: brings the session of a slot to the front and
// has it rebuild its Window menu.
void SessionActivateSlot(SessionRegistry* r, int index);
// Command id 340: the session items of the own Window menu.
void WindowMenuBuild(SessionRegistry* r, WinId ownWindow);

// ---------------------------------------------------------------------------
// The shared command history: a ring of 16 texts, entry 0 the newest.

void RegistryHistoryAdd(SessionRegistry* r, std::string_view text);
std::string RegistryHistoryOlder(SessionRegistry* r);
std::string RegistryHistoryNewer(SessionRegistry* r);
std::string HistoryEntry(const SessionRegistry* r, int k);
// Fills entry k (the main profile of the first session reads them back).
void HistorySetEntry(SessionRegistry* r, int k, std::string_view text);
int HistoryPosition(const SessionRegistry* r);
int HistoryCapacity(const SessionRegistry* r);

// ---------------------------------------------------------------------------
// The recent files, entry 0 the newest. Paths are compared exactly; a path
// that does not fit the 255 characters of an entry is not kept (a cut one would
// name another file).

void RecentFileAdd(SessionRegistry* r, std::string_view path);
void RecentFileSetOpen(SessionRegistry* r, std::string_view path, bool flag);
void RecentFileSet(SessionRegistry* r, std::string_view path, int index);
std::string RecentFileGet(const SessionRegistry* r, int index);
bool RecentFileIsOpen(const SessionRegistry* r, int index);
int RecentFileCapacity(const SessionRegistry* r);
// Items 290 to 297 of the File menu (the menu bar's first) from entries 0 to 7.
void RecentFileMenuBuild(SessionRegistry* r, Menu* mainMenu);
// The same for the Session's own menu bar.
void RecentFileMenuBuild(Session* s);

// ---------------------------------------------------------------------------
// The last placement of any session, version, build and directories.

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

std::string RegistryGetVersion(const SessionRegistry* r);
std::string RegistryGetBuild(const SessionRegistry* r);
std::string RegistryGetInstallDir(const SessionRegistry* r);
std::string RegistryGetLastListSearch(const SessionRegistry* r);
// Stores the search text; "" for an empty one, and for one longer than the
// field's 255 characters (repeating a cut search would find something else).
void RegistrySetLastListSearch(SessionRegistry* r, std::string_view text);
