// The named-variable store of a session: settings, dialog fields, macro and
// command variables, the persistent ones saved in the main profile.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/lists.h"

struct Session;
struct VarEntry;
struct VarStore;

VarEntry* VarLookup(Session* s, std::string_view name);
// Never fails: "" for an unset variable or a refused name. The view stays valid
// until the variable is next set.
std::string_view VarGetValue(Session* s, std::string_view name);
// A switch setting is on only when its value is exactly "TRUE".
inline bool VarIsTrue(Session* s, std::string_view name) { return VarGetValue(s, name) == "TRUE"; }
int VarSetValue(Session* s, std::string_view name, std::string_view value);
void VarPushValue(Session* s, std::string_view stem, std::string_view value);
VarEntry* VarSetPersist(Session* s, std::string_view name, bool persist);
void VarDelete(Session* s, std::string_view name);
VarEntry* VarIterFirst(Session* s);
VarEntry* VarIterNext(Session* s);
VarStore* VarStoreCreate();
void VarStoreDestroy(VarStore* store);
void VarSetDsn(Session* s, std::string_view path);
std::string VarExpandDsn(Session* s, std::string_view text);

// As VarExpandDsn, for a text that becomes a command line: every value put in
// place of a reference is quoted for the place it lands in (outside quotes,
// inside '...' or "...", in a command substitution), so that a file name
// cannot change what runs. &ZSEMI still gives a bare ';'. shell: /bin/sh reads
// the line; false: it is only split into words (XcmdSplitWords).
std::string VarExpandDsnForShell(Session* s, std::string_view text, bool shell = true);

// The longest name in the store so far (0 when the session has no store).
int VarLongestName(Session* s);

inline constexpr int kVarNameMax = 63;  // characters of a name that count
inline constexpr int kVarPrefixLists = 400;

// One variable. Entries are never removed: VarDelete only empties them.
struct VarEntry {
  ListLinks links;         // in its prefix list
  char* value = nullptr;   // guarded block, NUL-terminated; null until first set
  int capacity = 0;        // size of the value block, a multiple of 16
  bool persist = false;    // written to the main profile when not empty
  char name[kVarNameMax + 1] = {};  // upper case
};

inline std::string_view VarEntryName(const VarEntry* e) { return e ? e->name : ""; }
inline std::string_view VarEntryValue(const VarEntry* e) {
  return e && e->value ? e->value : "";
}

struct VarStore {
  // List i holds every variable whose name begins with the i-th distinct
  // three-character prefix, in order of creation. Lists fill in order.
  std::array<ListHeader, kVarPrefixLists> prefixLists{};
  VarEntry* cursorEntry = nullptr;  // the entry the walk returned last
  int cursorList = 0;
  int longestName = 0;
};
