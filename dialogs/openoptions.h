// What the dialogs that open file lists (the file-list open dialog, the drive
// list, the multi-path list) share: the working copies ZOPEN.* of the options
// the next file list and the files opened from it get, and their checks as
// they are stored.
#pragma once

#include <string_view>

struct Session;

// ZOPEN.PROFILE, when not empty, must name a profile along ZPATH.FILEPROFILES:
// false after "File profile override '...' does not exist."; else it is
// stored in ZPROFILE (also when empty).
bool OpenProfileOverrideStore(Session* s);

// Stores ZMAXRECLEN, ZBROWSE, the recursion (from `recursVar`) and the show
// flags of the file list from their working copies. Neither directories nor
// files shown: files are, after a message that says so.
void OpenListOptionsStore(Session* s, std::string_view recursVar);

// Whether a name holds '*' or '?'.
bool OpenHasWildcard(std::string_view name);
