// Directory listings: the entries of one or more directories (optionally of
// their whole subtrees) that match a mask, split into directories and files,
// with their sizes, times and attributes; and their sort by one field.
//
// Masks are matched without regard to case: '*' stands for any run of
// characters, '?' for one, and a mask ending in ".*" also takes names that
// have no '.' ("*.*" takes every name). Hidden is a name beginning with '.',
// read-only a file the user has no write permission for; archive and system
// mean nothing here and stay clear. A recursive walk never follows a symbolic
// link to a directory: the link is listed, its contents are not.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"

struct Session;
struct FIXEDMEMPOOL;
struct DirReadAhead;

// Last file-list actions on an entry, shown in the Action column.
enum : int {
  kDirActionNone = 0, kDirActionBrowsed = 1, kDirActionChanged = 2, kDirActionCopied = 3,
  kDirActionCreated = 4, kDirActionDeleted = 5, kDirActionEdited = 6, kDirActionFound = 7,
  kDirActionInfo = 8, kDirActionMoved = 9, kDirActionPrinted = 10, kDirActionRenamed = 11,
  kDirActionSearchHit = 12, kDirActionUserCommand = 13,
};

// One directory or file of a listing. Entries of a built list come from the
// list's entry pool; records made elsewhere (tests) may be plain `new`.
struct DIRLISTENTRY {
  ListLinks links;            // in the list's directories or files
  std::string_view dirPath;   // the entry's own directory, ending with '/'; only in lists that keep paths
                              // (the text is held by the list, in `entryDirectories`)
  std::string name;           // the name as the directory holds it, without directory
  std::string displayName;    // shortened name for the name column, set by the file list
  std::string properties;     // the size, date, attribute and action columns, set by the file list
  int action = kDirActionNone;
  std::uint64_t size = 0;     // bytes; 0 for directories
  int sizeWidth = 0;          // width of the size with thousands separators
  int compareMark = 0;        // used by the directory compare
  int hitCount = 0;           // hits of the last file-list FIND or CHANGE
  int exclusionLevel = 0;     // the FIND/SEARCH level that excluded it, 0 none
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // last write, local time
  bool excluded = false;
  bool selected = false;
  bool archive = false, readOnly = false, system = false, hidden = false;
  bool isDirectory = false;
  bool unlinked = false;      // taken off the list (DirListUnlink)
  std::string ext;            // extension in upper case, "" when none
  std::string pendingCommand; // line command typed on its row and not yet run
};

// The listing of one or more directories.
struct DirList {
  ListHeader directories;     // DIRLISTENTRY records of directories
  ListHeader files;           // DIRLISTENTRY records of files
  FIXEDMEMPOOL* entryPool = nullptr;  // "DIRLISTENTRY"; null for lists made by hand
  int maxEntries = 0;
  int dirCount = 0, fileCount = 0, totalCount = 0;
  int propertiesSize = 0;     // width of the property texts, set by the file list
  bool hasPaths = false;      // the entries carry their own directory
  bool cancelled = false;     // the build was cancelled with ESC
  bool selectionActive = false;
  std::string sortField;      // the last sort field ("NAME", ...)
  char sortDirection = 0;     // 'A' or 'D'
  int kinds = 0;              // bit 0 directories, bit 1 files
  std::string baseDirectory;  // the directory of the last build, ending with '/'
  std::string pattern;
  std::array<std::string, 4> walkedDirectories;
  std::vector<std::string> unreadable;  // directories that exist but could not be read
  // Every entry made for the list, linked or not, in the order made, which
  // is their order in memory: walks that need no order go through it.
  std::vector<DIRLISTENTRY*> entries;
  std::deque<std::string> entryDirectories;  // the texts of the entries' dirPath, one per directory
  std::shared_ptr<DirReadAhead> readAhead;  // files read ahead of their lists (see DirListBuild)
};

// Kinds of DirListBuild.
enum : int { kDirListDirectories = 1, kDirListFiles = 2 };

// Adds the entries of a directory (and, recursive, of its subtree, depth first)
// that match the pattern to the list; a null list makes a new one. kinds says
// whether directories, files or both are listed; keepPath gives each entry its
// own directory. Null when the directory is not a full path (after a message):
// a list passed in is then left as it was, a new one is not made. Callers test
// `cancelled` afterwards (ESC during a recursive walk).
// A recursive walk of directories given readAheadFiles (a file mask) has the
// files that match it of the directory and of every subdirectory it lists
// (those a directory mask keeps) read on helper threads meanwhile: the builds
// of each directory's files by that mask that follow on the same list then
// take them as read.
DirList* DirListBuild(Session* s, DirList* list, std::string_view directory, std::string_view pattern, int kinds,
                      bool keepPath, bool recursive, std::string_view readAheadFiles = {});
// Whether ESC, pressed during a recursive listing, cancels it: then the list
// is marked cancelled and the user told so.
bool DirListEscapeCancels(Session* s, DirList* list);
// A new entry at the end of the list's directories or files, counted; it is
// freed with the list.
DIRLISTENTRY* DirListAdd(DirList* list, bool directory);
// The directory an entry is in: its own, else the list's.
std::string_view DirEntryDirectory(const DirList* list, const DIRLISTENTRY* entry);
// Takes an entry off its list (directories or files) and out of the counts;
// the entry stays allocated (marked `unlinked`) until the list is freed.
void DirListUnlink(DirList* list, DIRLISTENTRY* entry);
// Frees a listing and its entries; null is ignored.
void DirListFree(DirList* list);
// 1 when `other` is a list other than `list` whose files include one named like
// the entry, ignoring case; else 0. Lists of configuration files use it to show
// a name only from the first directory of a search path that holds it.
int DirListHasName(const DirList* list, const DirList* other, const DIRLISTENTRY* entry);
// Progress of long walks and sorts in the main window's title: a dot for every
// `every` counts, behind "DirList<step>: ". DirListProgressReset starts the row
// of dots afresh.
void DirListProgress(Session* s, std::string_view step, int count, int every);
void DirListProgressReset();

// Sorts by an order of one field and a direction ("NAME", "SIZE D", ...; empty is
// "NAME A"): directories and files each by themselves. 0, or -1 after reporting
// a bad order (the list is then unchanged). A list whose build was cancelled is
// left as it is.
int DirListSort(Session* s, DirList* list, std::string_view order);
// The seconds count the DATE sort orders by.
std::int64_t DirEntryDateSeconds(const DIRLISTENTRY* entry);

// Width of a number written with thousands separators ("1,234,567" is 9).
int ThousandsWidth(std::uint64_t n);
void DirEntrySetSize(DIRLISTENTRY* entry, std::uint64_t size);
// A modification time in seconds since 1970, split in local time; all fields
// are 0 when the time cannot be converted.
void DirEntrySetTime(DIRLISTENTRY* entry, std::int64_t time);
// The extension of a name in upper case: "" for an empty name, a name
// beginning with '.', a name without '.', or a text after the last '.' longer
// than 15 characters.
std::string FileNameGetExt(std::string_view name);

// The masks of a mask text: words separated by ';' or blanks, where nothing
// between two ';' (or an empty text) stands for "*.*".
std::vector<std::string> FileMaskWords(std::string_view text);
// Whether a name matches one mask (see above).
bool FileMaskMatch(std::string_view mask, std::string_view name);
// The names of the plain files (links to them included) of one directory that
// match a mask, in the order the directory holds them: for the short lists of
// configuration files, which need no DirList. nullopt when the directory is
// missing or cannot be read.
std::optional<std::vector<std::string>> DirFileNames(std::string_view directory, std::string_view mask);
