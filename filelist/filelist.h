// The file list and the file utilities as the rest of the program calls them:
// search paths, opening files, file-list views, directory listings, user and
// external commands, printing and the utility dialogs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/cmdtable.h"
#include "core/lists.h"
#include "core/searchpath.h"
#include "filelist/dirlist.h"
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

// A file list of ZFLIST.PATH and ZFLIST.TYPE (pathCount 1), or of the paths in
// ZMULT.PATH.1 to ZMULT.PATH.<pathCount>, in a new view on a "filelist" frame.
// 0 when it was shown, -1 when not.
int FileListCreate(Session* s, int pathCount);

// The window procedure of the class KOVFileList.
long FileListWndProc(WinId win, Msg& msg);
// Registers the file list's window class, which takes double clicks (a double
// click on a row opens it); false when the name is taken.
bool FileListRegisterClass();

// ---------------------------------------------------------------------------
// The file-list view

// The most rows a file list shows at once.
inline constexpr int kFileListMaxRows = 64;

// One file-list view; the session's fileListViews holds them, the current first.
// Its window paints the column headers, the rows and the status line itself;
// each row has a line-command field (lineCommandText), a name cell and a
// property cell, which the mouse and the keys reach through the window.
struct FileListView {
  ListLinks links;
  std::vector<std::string> paths;  // the listed directories: one, or one per path of a multi-path list
  DirList* dirList = nullptr;   // its baseDirectory is the list's current directory
  std::array<DIRLISTENTRY*, kFileListMaxRows> rowEntries{};  // the entry on each row, null for an empty row
  std::array<std::string, kFileListMaxRows> lineCommandText;  // what each row's line-command field shows
  WinId window = 0;             // class KOVFileList; sized 0x0 while another frame is over the list
  WinId commandLabel = 0, commandField = 0, enterButton = 0, endButton = 0;
  WindowProc commandFieldProc = nullptr;  // the command field's own procedure, behind the list's
  WinId vScroll = 0, hScroll = 0, cornerBox = 0;
  std::string statusText;       // the line under the rows
  // Where the controls are, in the window's cells (FileListLayout).
  Rect labelRect, fieldRect, enterRect, closeRect, vScrollRect, hScrollRect, cornerRect;
  std::uint64_t dirsShown = 0, filesShown = 0;
  std::uint64_t bytesShown = 0; // total size of the listed files
  int rows = 0;                 // rows that fit, 0 to kFileListMaxRows
  int rowsTop = 0;              // the window row of row 0 (the headers are on the row above)
  int statusRow = 0;            // the window row of the status line
  bool wide = false;            // the columns need the horizontal scroll bar
  int searchLevel = 0;
  int maxNameWidth = 30, maxExtWidth = 6;
  int nameWidth = 4, extWidth = 0;
  int sizeWidth = 5, dateWidth = 19, attrWidth = 4, actionWidth = 7;
  int propertiesWidth = 56;
  int hOffset = 0;              // into the property text
  int topIndex = 0;             // the shown entry on row 0
  int maxTop = 0;               // shown entries - 1 (0 when none)
  int width = 0, height = 0;    // the remembered client size of the window
  int maxDirName = 0, maxFileName = 0, maxBaseName = 0, maxExt = 0;
  bool showDirs = true, showFiles = true;
  bool extSeparate = false;     // extensions have a column of their own
  bool recursive = false;       // made with ZFLIST.RECURS
  bool locked = false;          // not rebuilt after file operations
  bool refreshNeeded = false;   // a file operation changed the listed directory
  bool resizePending = false;   // the main window changed size: post "FILELIST RESIZE" when next used
  bool clickReady = true;       // cleared when the main window is deactivated
  bool actionsDirty = false;    // the Action column words must be rewritten
  bool repaintFrame = false;
  std::array<bool, 32> savedLocked{};
  char popupVerb = 0;
  int focusRow = -1;            // the row whose line-command field has the focus; -1 the command field
  std::vector<DIRLISTENTRY*> pendingCommands;  // entries with a line command typed, in the order typed
  std::string mask = "*.*";     // ZFLIST.TYPE: masks separated by ';' or blanks
};

// Runs ';'-separated file-list primary commands on the current view; a verb
// the file-list table does not know hands that command and the rest of the
// line to the global interpreter.
int FileListCommand(Session* s, std::string_view text);

// One command of a stacked line: the verb in upper case (S and SEL are
// SELECT), its operands as typed, and where in the line the command began.
struct FileListStackedCommand {
  std::string verb;
  std::string operands;
  size_t start = 0;
};
std::vector<FileListStackedCommand> FileListSplitCommands(std::string_view text);

// The parent of a directory path, ending in '/'; "" at the root ("/").
std::string PathParentDir(std::string_view path);

// The file-list primary commands, searched after the global and edit tables.
extern const CommandTableEntry FileListCommandTable[26];

// Writes the shown entries of the current list as a text listing (LF line
// ends); false when there is no list or the file could not be written.
bool FileListToFile(Session* s, std::string_view path);
// One entry line of the listing, the name in w columns.
std::string FileListWriteEntry(const DIRLISTENTRY* entry, int w);
// Renames every file of the current list to upper case ("UPCASE") or lower
// case ("LOWCASE") after asking; never over another file. The count renamed.
int FileListRenameCase(Session* s, std::string_view mode);

// Scrolling the current list (n 0 counts as 1).
void FileListScrollUp(Session* s, int n);
void FileListScrollDown(Session* s, int n);
void FileListPageUp(Session* s);
void FileListPageDown(Session* s);
void FileListScrollLeft(Session* s, int n);
void FileListScrollRight(Session* s, int n);
void FileListColumnLeft(Session* s);
void FileListColumnRight(Session* s);

// Line commands and the selection.
// Runs the pending line commands of the current file list, then the
// selection, then the opens they asked for (FILELIST OPEN).
void FileListRunLineCommands(Session* s);
// Takes the text typed in a row's line-command field: drops the row's pending
// command, and queues the new one when it is letters (after leading blanks).
// False after the message when it is not.
bool FileListTypeLineCommand(Session* s, int row, std::string_view text);
// Drops the pending command of an entry.
void FileListDropCommand(Session* s, DIRLISTENTRY* entry);
// Checks and runs one line command on one entry; 0, or -1 after the message.
int FileListLineCommand(Session* s, DIRLISTENTRY* entry, char letter);
// The entry's place among the shown entries; 0 past maxTop.
int FileListEntryIndex(Session* s, const DIRLISTENTRY* entry);
void FileListSelectAdd(Session* s, DIRLISTENTRY* entry);
void FileListSelectClear(Session* s);
void FileListSelectRange(Session* s, DIRLISTENTRY* entry);
// A click on a row's name or property cell with the mouse modifiers.
void FileListMouseSelect(Session* s, int row, unsigned mods);
// ENTER: the command field's text, a sort by a header, or the line commands.
void FileListEnter(Session* s);
// Moves the focus between the command field and the line-command fields.
void FileListFocusRow(Session* s, int row);
void FileListFocusNext(Session* s);
void FileListFocusPrev(Session* s);
// A key of the list; true when it was handled.
bool FileListKeyDown(Session* s, const Msg& msg);
// A key coming up: the armed right-hand Ctrl runs ENTER or moves to the next
// field by the session's signals; true when it was that key.
bool FileListKeyUp(Session* s, const Msg& msg);
// The row popup menu at a cell of the list window (a right click on a name,
// property or line-command cell); a verb chosen runs as FileListPopupVerb.
void FileListPopupMenu(Session* s, int row, int col);
// Popup menu item 1 to 10 (Edit, Browse, Copy, Delete, Info, Move, Print,
// Rename, UserCmd, Xclude): its letter applies to the selected rows by ENTER.
void FileListPopupVerb(Session* s, int item);
// The file operations of the line commands (copy, delete, info, move, print,
// rename, user command, edit and browse) on a full path; 0, or -1.
int DoFileLineCommand(Session* s, std::string_view path, char letter);

// (Re)builds the current view's listing from its paths, ZFLIST.TYPE (its
// mask), ZFLIST.DIRMASK and ZFLIST.RECURS. 0, or -1 when a directory was
// rejected or the walk was cancelled.
int FileListBuild(Session* s);
// Takes an entry off the current list after it was deleted or renamed away,
// and shows the list again without it.
void FileListRemoveEntry(Session* s, DIRLISTENTRY* entry);
// Posts a command text to the main window; the message carries its own copy,
// so the view may be gone by the time it runs.
void FileListPostCommand(Session* s, std::string_view text);

// FILELIST RESIZE runs these in this order, the last four only while the file
// list is the top frame: rows and column widths, title, controls, headers,
// focus on the command field, repaint. Nothing without a current view.
// FileListSetTitle fills the rows from topIndex and writes the status line
// and the main window's title.
void FileListLayout(Session* s);
void FileListLayoutColumns(Session* s);
void FileListSetTitle(Session* s);
void FileListPlaceControls(Session* s);
void FileListPlaceHeaders(Session* s);
void FileListFocusCommand(Session* s);
void FileListInvalidate(Session* s);
// Lays the list out over the entries just read: their rows and counts, the
// rows and column widths, controls and headers, and the focus on the command
// field.
void FileListArrange(Session* s, FileListView* v);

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
// Rebuilds an entry's property text (size, date in the form given, attributes,
// action dots); excluded entries are left alone.
void FileListFormatEntryDate(FileListView* view, DirList* list, DIRLISTENTRY* entry, std::string_view dateForm);
// The scroll bars' thumbs from topIndex and hOffset.
void FileListUpdateVScroll(Session* s);
void FileListUpdateHScroll(Session* s);
// Whether a new file (or directory) at the path belongs in the current list:
// a list of one directory, the path's directory, and (for a file) a name the
// list's mask takes.
bool FileListPathInList(Session* s, std::string_view path, int isDirectory);
// A new file was saved: with ZFLIST.AUTOREFRESH "TRUE" and the path inside the
// shown list, refreshes the list, marks the entry created and locates it.
void FileListNoteNewFile(Session* s, std::string_view path, int isDirectory);
// REFRESH and LOCATE of the current list, as the commands run them.
void FileListCmdRefresh(Session* s, std::string_view operands);
void FileListCmdLocate(Session* s, std::string_view operands);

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

// The FIND operand HELPIX searches the help files with for exactly this text.
std::string HelpIxFindOperand(std::string_view text);

// Dialog show functions of the file utilities.
void DlgCopyShow(Session* s);        // COPY
void DlgFilescanShow(Session* s);    // FILESCAN
void DlgHelpIxShow(Session* s);      // HELPIX
void DlgPrnSetupShow(Session* s);    // PRNSETUP
void DlgPrnStyleShow(Session* s);    // PRNSTYLE
void DlgProjectShow(Session* s);     // PROJECT
void DlgProjNewShow(Session* s);     // PROJNEW
void DlgProjOpenShow(Session* s);    // PROJOPEN
void DlgRecentShow(Session* s);      // RECENT
void DlgUserCmdShow(Session* s);     // USERCMD
void DlgUserCmd2Show(Session* s);    // USERCMD2
