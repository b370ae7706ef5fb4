// The file list and the file utilities as the rest of the program calls them:
// search paths, opening files, file-list views, directory listings, user and
// external commands, printing and the utility dialogs.
//
// The search-path helpers, the directory-entry helpers and the name sort are
// complete, and files open into tasks. The file-list window, printing and the
// utilities are not in this version yet: they tell the user so in a message box.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/cmdtable.h"
#include "core/lists.h"
#include "core/searchpath.h"
#include "platform/window.h"

struct Session;
struct Line;



// ---------------------------------------------------------------------------
// Opening files and file lists

// The directory in which a macro named without a path is looked for: the
// listed directory when a file list is shown, the edited file's directory when
// a task exists, else the last directory of the open dialog (ZCOD) or of the
// current file list, else the process's current directory.
std::string CommandDefaultDirectory(Session* s);

// The directory a relative file name is taken in: the shown file list's
// directory, the shown task's directory, or the process's current directory.
std::string CommandBaseDirectory(Session* s);
// The full path an EDIT, BROWSE or OPEN operand names, resolved against
// CommandBaseDirectory.
std::string CommandOperandPath(Session* s, std::string_view operands);

// NEW: asks for the name of a new file and opens it for edit.
void FileNew(Session* s);

// A file list of ZFLIST.PATH and ZFLIST.TYPE (pathCount 1), or of the paths in
// ZMULT.PATH.1 to ZMULT.PATH.<pathCount>, in a new view on a "filelist" frame.
// 0 when it was shown, -1 when not.
int FileListCreate(Session* s, int pathCount);

// The window procedure of the class KOVFileList.
long FileListWndProc(WinId win, Msg& msg);

// ---------------------------------------------------------------------------
// Directory listings

// Last file-list actions on an entry, shown in the Action column.
enum : int {
  kDirActionNone = 0, kDirActionBrowsed = 1, kDirActionChanged = 2, kDirActionCopied = 3,
  kDirActionCreated = 4, kDirActionDeleted = 5, kDirActionEdited = 6, kDirActionFound = 7,
  kDirActionInfo = 8, kDirActionMoved = 9, kDirActionPrinted = 10, kDirActionRenamed = 11,
  kDirActionSearchHit = 12, kDirActionUserCommand = 13,
};

// One directory or file of a listing.
struct DIRLISTENTRY {
  ListLinks links;            // in the list's directories or files
  std::string dirPath;        // the entry's own directory, ending with '/'; only in lists that keep paths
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
  std::string ext;            // extension in upper case, "" when none
  std::string pendingCommand; // line command typed on its row and not yet run
};

// The listing of one or more directories.
struct DirList {
  ListHeader directories;     // DIRLISTENTRY records of directories
  ListHeader files;           // DIRLISTENTRY records of files
  int maxEntries = 0;
  int dirCount = 0, fileCount = 0, totalCount = 0;
  bool hasPaths = false;      // the entries carry their own directory
  bool cancelled = false;     // the build was cancelled with ESC
  bool selectionActive = false;
  std::string sortField;      // the last sort field ("NAME", ...)
  char sortDirection = 0;     // 'A' or 'D'
  int kinds = 0;              // bit 0 directories, bit 1 files
  std::string baseDirectory;  // the directory of the last build, ending with '/'
  std::string pattern;
  std::array<std::string, 4> walkedDirectories;
};

// Kinds of DirListBuild.
enum : int { kDirListDirectories = 1, kDirListFiles = 2 };

// Builds (list null) or extends a listing with the entries of one directory
// that match the pattern. Null means nothing was listed.
DirList* DirListBuild(Session* s, DirList* list, std::string_view directory, std::string_view pattern, int kinds,
                      bool keepPath, bool recursive);

// Sorts by an order of one field and a direction ("NAME", "SIZE D", ...; empty is
// "NAME A"): directories and files each by themselves. 0, or -1 after reporting
// a bad order. A list whose build was cancelled is left as it is. Only the name
// sort is in this version: another field tells the user so and gives -1.
int DirListSort(Session* s, DirList* list, std::string_view order);

// Frees a listing and its entries; null is ignored.
void DirListFree(DirList* list);

// Width of a number written with thousands separators ("1,234,567" is 9).
int ThousandsWidth(std::uint64_t n);
void DirEntrySetSize(DIRLISTENTRY* entry, std::uint64_t size);
// A modification time in seconds since 1970, split in local time; all fields
// are 0 when the time cannot be converted.
void DirEntrySetTime(DIRLISTENTRY* entry, std::int64_t time);

// ---------------------------------------------------------------------------
// The file-list view

// One file-list view; the session's fileListViews holds them, the current first.
struct FileListView {
  ListLinks links;
  DirList* dirList = nullptr;   // its baseDirectory is the list's current directory
  WinId window = 0;             // sized 0x0 while another frame is over the list
  int width = 0, height = 0;    // the remembered client size of the window
  WinId commandField = 0;
  bool recursive = false;       // made with ZFLIST.RECURS
  bool refreshNeeded = false;   // a file operation changed the listed directory
  bool resizePending = false;   // the main window changed size: post "FILELIST RESIZE" when next used
  bool clickReady = true;       // cleared when the main window is deactivated
  bool actionsDirty = false;    // the Action column words must be rewritten
  std::uint64_t bytesShown = 0; // total size of the listed files
};

// Runs ';'-separated file-list primary commands on the current view.
int FileListCommand(Session* s, std::string_view text);

// The file-list primary commands, searched after the global and edit tables.
extern const CommandTableEntry FileListCommandTable[26];

// Runs the pending line commands of the current file list (FILELIST OPEN).
void FileListRunLineCommands(Session* s);

// FILELIST RESIZE runs these in this order, the last four only while the file
// list is the top frame: rows and column widths, title, controls, headers,
// focus on the command field, repaint. Nothing without a current view.
void FileListLayout(Session* s);
void FileListLayoutColumns(Session* s);
void FileListSetTitle(Session* s);
void FileListPlaceControls(Session* s);
void FileListPlaceHeaders(Session* s);
void FileListFocusCommand(Session* s);
void FileListInvalidate(Session* s);

// FILELIST SHOW: clears the excluded marks and shows the list from its first row.
void FileListShowAll(Session* s);
// END on a file list: undoes its latest search level, or closes the list.
void FileListEnd(Session* s);
// Frees a view with its listing and its windows; the caller has unlinked it.
void FileListDestroy(FileListView* view);
// Rewrites the Action column words when the current view is marked for it.
void FileListUpdateActionTexts(Session* s);
// Re-titles the current view and redraws its rows.
void FileListRedraw(Session* s);
// The entry (directory or file, not excluded) of the shown list for a full
// path; null when no list is shown or it has no such entry.
DIRLISTENTRY* FileListFindEntry(Session* s, std::string_view fullPath);
// Rebuilds the entry's date column by the form of ZFLIST.FORMAT.DATE.
void FileListFormatEntryDate(FileListView* view, DirList* list, DIRLISTENTRY* entry, std::string_view dateForm);
// A new file was saved: with ZFLIST.AUTOREFRESH "TRUE" and the path inside the
// shown list, refreshes the list, marks the entry created and locates it.
void FileListNoteNewFile(Session* s, std::string_view path, int isDirectory);

// FIND, CHANGE and SEARCH in every listed file.
int FileListCmdFind(Session* s, std::string_view operands);
void FileListCmdChange(Session* s, std::string_view operands);
int FileListCmdSearch(Session* s, std::string_view operands);

// ---------------------------------------------------------------------------
// User commands, external commands, printing and utilities

// USERCMD: runs the user command of that name; without a name, the dialog.
void RunUserCommand(Session* s, std::string_view name);
// SYSTEM: runs an external command; without a command, the XCMD dialog.
void XcmdCommand(Session* s, std::string_view operands);

enum class PrintFilter { All = 1, OnlyExcluded = 2, OnlyShown = 3 };
// Prints the data lines from first to last (both included) that pass the filter.
void PrintTask(Session* s, Line* first, Line* last, std::string_view filePath, PrintFilter filter);

// Dialog show functions of the file utilities.
void DlgConvert1Show(Session* s);    // CONVERT1
void DlgConvert2Show(Session* s);    // CONVERT2
void DlgConvert3Show(Session* s);    // CONVERT3
void DlgConvv1Show(Session* s);      // CONVV1
void DlgConvv2Show(Session* s);      // CONVV2
void DlgConvf1Show(Session* s);      // CONVF1
void DlgConvf2Show(Session* s);      // CONVF2
void DlgConvf3Show(Session* s);      // CONVF3
void DlgConvf4Show(Session* s);      // CONVF4
void DlgConvc1Show(Session* s);      // CONVC1
void DlgCopyShow(Session* s);        // COPY
void DlgFilescanShow(Session* s);    // FILESCAN
void DlgPrnSetupShow(Session* s);    // PRNSETUP
void DlgPrnStyleShow(Session* s);    // PRNSTYLE
void DlgProjectShow(Session* s);     // PROJECT
void DlgProjNewShow(Session* s);     // PROJNEW
void DlgProjOpenShow(Session* s);    // PROJOPEN
void DlgUserCmdShow(Session* s);     // USERCMD
void DlgUserCmd2Show(Session* s);    // USERCMD2

// 1 when `other` is a list other than `list` whose files include one named like
// the entry, ignoring case; else 0. Lists of configuration files use it to show
// a name only from the first directory of a search path that holds it.
int DirListHasName(const DirList* list, const DirList* other, const DIRLISTENTRY* entry);
