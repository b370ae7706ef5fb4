// The main profile kovle.prf: what survives from one run to the next (the
// persistent variables, the alias lists, the shared command history and the
// recent files), read once at start-up and written back at shut-down.
//
// The file holds lines of a name, a comma and a value:
//   ZALIAS.CMD.n,alias command     ZALIAS.PRF.n,extension profile
//   NAME,value                     (every persistent variable with a value)
//   ZPCMDHISTORY.n,text            ZFILEMRU.n,path
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/registry.h"

struct Session;
struct SListHeader;

// Reads the profile, then applies every built-in default. 0 when the file was
// read, -1 when it could not be opened (the defaults are applied all the same).
// Sets the session's profile-save flag.
int ProfileLoad(Session* s);
// Writes the profile (nothing but an empty file once the profile-save flag is
// clear). 0 when written, -1 after a message when it could not be written.
int ProfileWrite(Session* s);

// <settings>/profiles/kovle.prf, the directories matched without regard to case.
std::string ProfilePath(Session* s);

// The installation directory: the registry's, else as this process finds it
// (KOVLE45 when set and not empty, else the parent of the program's directory).
std::string InstallDirectory(Session* s);

// Where this user's main profile (profiles/kovle.prf) and user directory
// (user/) live: the installation when the user may write it; else, for an
// installation the user cannot write (a system-wide one), the user's own
// $XDG_CONFIG_HOME/kov45l (~/.config/kov45l), so that nothing is ever written
// into the installation.
std::string SettingsDirectory(Session* s);
// The same answer for an installation directory and this process's
// environment: writable tells whether the user may write the installation.
std::string SettingsDirectoryFor(const std::string& install, bool writable);
// Whether the user may write in the installation directory: false only when
// it is there and the system refuses (permissions, a read-only mount).
bool InstallIsWritable(const std::string& install);

// ---------------------------------------------------------------------------
// What the profile keeps of the alias lists (their nodes are the alias
// module's, core/alias.h), so that aliases survive from one run to the next.

struct ProfileAlias {
  std::string alias;   // the verb (command aliases) or the extension
  std::string actual;  // the command or the profile name
};

// Appends an alias made from a text: the alias up to the first blank, the
// actual after the blanks that follow. An empty text adds nothing.
void ProfileAliasAdd(Session* s, SListHeader* list, std::string_view text);
// The aliases of a list, in list order.
std::vector<ProfileAlias> ProfileAliasEntries(Session* s, const SListHeader* list);
// Frees every alias of a list.
void ProfileAliasClear(Session* s, SListHeader* list);

// ---------------------------------------------------------------------------
// What the profile keeps of the session registry: the number of running
// sessions, the 16 shared command-history slots and the 27 recent files.
// They live in the session registry (core/registry.h). A session without a
// registry counts as the only one and keeps them in a private block.

inline constexpr int kProfileHistorySlots = kHistoryEntries;
inline constexpr int kProfileRecentFiles = kRecentFiles;

int ProfileSessionCount(Session* s);
std::string ProfileHistoryEntry(Session* s, int slot);
void ProfileHistorySetEntry(Session* s, int slot, std::string_view text);
std::string ProfileRecentFile(Session* s, int index);
void ProfileRecentFileSet(Session* s, int index, std::string_view path);
