// The file-list command interpreter and the commands that work on the list
// itself: scrolling, locating, sorting, refreshing, resetting, the variables
// for the next edit, the listing file and renaming every file to one case.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "filelist/filelist.h"
#include "filelist/filelistrows.h"
#include "filelist/print.h"
#include "platform/filereplace.h"
#include "platform/ipc.h"
#include "platform/os.h"

namespace {

// The longest line the command field holds.
constexpr size_t kCommandLineMax = 255;

void ShowBox(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// The leading number of an operand, or -1 when it does not begin with a digit.
long LeadingNumber(std::string_view text) {
  // The cast to unsigned char matters because isdigit is undefined for negative char values. A
  // sign counts as no number, so "-5" gives -1 just as an empty operand does.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return -1;
  // from_chars stops at the first non-digit, so "12AB" gives 12; a caller that wants digits alone
  // has to check the rest itself, as CmdMaxRecLen does.
  long n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // On overflow from_chars leaves n at 0, which would read as a valid small number, so the result
  // is replaced by the largest 32-bit int.
  return ec == std::errc::result_out_of_range ? 0x7fffffff : n;
}

// A long can hold more than an int: 3000000000 would turn into some other number in a plain cast,
// and comes out as 2147483647 here.
int ClampInt(long n) { return static_cast<int>(std::min<long>(n, 0x7fffffff)); }

// Ends a command that has moved the list. The caller sets topIndex first, since the redraw comes
// straight away, and the command field then has the focus for the next command.
void Retitle(Session* s) {
  FileListRedraw(s);
  FileListFocusCommand(s);
}

void CmdTop(Session* s, FileListView* v, std::string_view) {
  v->topIndex = 0;
  Retitle(s);
}

// Puts the last entry on the last row. With maxTop 99 and 20 rows the top becomes 80, showing 80
// to 99. A list that fits on the screen stays put, and so does one already scrolled past that
// point, because BOTTOM does not move backwards.
void CmdBottom(Session* s, FileListView* v, std::string_view) {
  if (v->maxTop >= v->rows && v->maxTop - v->rows + 1 > v->topIndex) v->topIndex = v->maxTop - v->rows + 1;
  Retitle(s);
}

// UP and DOWN: a page, a number of rows, or M/MAX to either end.
void CmdVertical(Session* s, FileListView* v, std::string_view operands, bool up) {
  const std::string word = TextUpper(operands);
  if (operands.empty()) {
    // The page functions and the scroll functions look up the view through the session, so v is
    // needed here just for the M/MAX case.
    up ? FileListPageUp(s) : FileListPageDown(s);
  } else if (long n = LeadingNumber(operands); n >= 0) {
    // An operand of 0 still moves one row, as the scroll functions raise the count to at least 1.
    up ? FileListScrollUp(s, ClampInt(n)) : FileListScrollDown(s, ClampInt(n));
  } else if (word == "M" || word == "MAX") {
    // CmdTop and CmdBottom redraw and set the focus themselves, hence the return instead of
    // falling through to the focus call below.
    up ? CmdTop(s, v, "") : CmdBottom(s, v, "");
    return;
  } else {
    ShowBox(s, std::string(up ? "UP" : "DOWN") + ": '" + std::string(operands) + "' is not a valid parameter.");
    return;
  }
  FileListFocusCommand(s);
}

// Works like CmdVertical but has no M/MAX. Without an operand it moves by a whole column of the
// property text, with a number by that many characters.
void CmdHorizontal(Session* s, FileListView*, std::string_view operands, bool left) {
  if (operands.empty()) {
    left ? FileListColumnLeft(s) : FileListColumnRight(s);
  } else if (long n = LeadingNumber(operands); n >= 0) {
    left ? FileListScrollLeft(s, ClampInt(n)) : FileListScrollRight(s, ClampInt(n));
  } else {
    ShowBox(s, std::string(left ? "LEFT" : "RIGHT") + ": '" + std::string(operands) + "' is not a valid parameter.");
    return;
  }
  FileListFocusCommand(s);
}

void CmdConfirm(Session* s, FileListView*, std::string_view operands) {
  const std::string word = TextUpper(operands);
  if (word == "ON" || word == "OFF") {
    // FileListRunLineCommands reads this variable at the start of a run, so a change takes effect
    // from the next run of line commands.
    VarSetValue(s, "ZFLIST.CONFIRMDELETE", word == "ON" ? "TRUE" : "FALSE");
  } else {
    ShowBox(s, "CONFIRM requires one parameter:  P1 = ON | OFF");
  }
}

void CmdMaxRecLen(Session* s, FileListView*, std::string_view operands) {
  if (operands.empty()) {
    ShowBox(s, "MAXRECLEN requires one parameter:  P1 = max-record-length");
    return;
  }
  // The value becomes a record length of every later edit: a number only.
  std::string_view number = operands.substr(0, operands.find_last_not_of(' ') + 1);
  // The blanks trimmed above are those FileListSplitCommands leaves in front of a ';', as in
  // "MAXRECLEN 80 ;TOP", where the operand arrives as "80 ".
  const long n = LeadingNumber(number);
  // LeadingNumber alone would accept "80X" as 80; the search for a non-digit turns it down.
  if (n < 0 || number.find_first_not_of("0123456789") != std::string_view::npos) {
    ShowBox(s, "MAXRECLEN: '" + std::string(operands) + "' is not a valid parameter.");
    return;
  }
  // A number too long for a long has become 0x7fffffff by now and is refused here too.
  if (n > 64000) {
    ShowBox(s, "MAXRECLEN may not exceed 64000");
    return;
  }
  // Zero is stored as an empty value, not as "0". Going through the number also drops leading
  // zeros: "0080" is stored as "80".
  VarSetValue(s, "ZMAXRECLEN", n == 0 ? std::string() : std::to_string(n));
}

// The shown entries of one kind before the first whose name starts with the
// prefix (in upper case), or -1.
int FindPrefix(const ListHeader* entries, std::string_view prefix) {
  int index = 0;
  for (void* p = ListFirst(entries); p; p = ListNext(p)) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    // Excluded entries are neither matched nor counted, so the index agrees with the rows on
    // display. With A, an excluded B and C, the prefix "C" gives 1.
    if (e->excluded) continue;
    if (TextUpper(e->name).starts_with(prefix)) return index;
    ++index;
  }
  return -1;
}

void CmdLocate(Session* s, FileListView* v, std::string_view operands) {
  if (operands.empty()) {
    ShowMessage(s, "LOCATE requires one parameter:  P1 = file-name(or prefix)", MessageIn::Line);
    return;
  }
  std::string prefix = TextUpper(operands);
  // When nothing but blanks is left, find_first_not_of gives npos, and the min turns that into
  // erasing the whole string.
  prefix.erase(0, std::min(prefix.find_first_not_of(' '), prefix.size()));
  bool dirs = true, files = true;
  std::string_view given = "Entry";
  // The keyword needs the blank after it, so "LOCATE FILE" looks for names that start with FILE,
  // while "LOCATE FILE AB" looks for AB among the files alone.
  if (prefix.starts_with("FILE ")) {
    dirs = false;
    given = "File";
    prefix.erase(0, 5);
  } else if (prefix.starts_with("DIR ")) {
    files = false;
    given = "Directory";
    prefix.erase(0, 4);
  }
  // Repeated because more blanks may stand between the keyword and the name.
  prefix.erase(0, std::min(prefix.find_first_not_of(' '), prefix.size()));
  const bool showDirs = VarIsTrue(s, "ZFLIST.SHOW.DIRS");
  int found = -1;
  // Directories are searched first because they come first on the screen. When they are not shown,
  // LOCATE DIR ends in the "not found" message.
  if (showDirs && dirs) found = FindPrefix(&v->dirList->directories, prefix);
  if (found < 0 && files) {
    found = FindPrefix(&v->dirList->files, prefix);
    // FindPrefix counts from the first file, but the files come below the directories. The third
    // file (index 2) under 5 shown directories is at 7.
    if (found >= 0 && showDirs) found += static_cast<int>(v->dirsShown);
  }
  if (found < 0) {
    ShowMessage(s, std::string(given) + " name starting with '" + prefix + "' not found.", MessageIn::Line);
    return;
  }
  v->topIndex = std::min(found, v->maxTop);
  FileListRedraw(s);
}

void CmdSort(Session* s, FileListView* v, std::string_view operands) {
  // The order is saved only after a sort that worked, because CmdRefresh applies the saved one to
  // every rebuilt list. After a failed sort the old order and the scroll position remain, while
  // title, controls and rows are still brought up to date.
  if (DirListSort(s, v->dirList, operands) == 0) {
    VarSetValue(s, "ZFLIST.SORT", operands);
    v->topIndex = 0;
  }
  FileListSetTitle(s);
  FileListPlaceControls(s);
  FileListFocusCommand(s);
  FileListRedraw(s);
}

void CmdRefresh(Session* s, FileListView* v, std::string_view) {
  // When the build fails, the scroll position and the flags stay as they were and nothing is
  // redrawn.
  if (FileListBuild(s) != 0) return;
  v->repaintFrame = false;
  // A popup verb picked for the old list must not be applied to the new entries.
  v->popupVerb = 0;
  v->topIndex = 0;
  v->refreshNeeded = false;
  std::string_view sort = VarGetValue(s, "ZFLIST.SORT");
  // The sort comes before FileListArrange and the redraw so that these work on the final order.
  // Without a saved order the list is sorted by name, ascending.
  DirListSort(s, v->dirList, sort.empty() ? "NAME ASCENDING" : sort);
  FileListArrange(s, v);
  FileListRedraw(s);
  FileListUpdateHScroll(s);
}

void CmdReset(Session* s, FileListView* v, std::string_view) {
  // The queue holds pointers to entries, and each entry keeps its own command text. The texts are
  // cleared through the queue, so this has to happen before the queue is emptied.
  for (DIRLISTENTRY* e : v->pendingCommands) e->pendingCommand.clear();
  v->pendingCommands.clear();
  // The text typed on the rows is a separate copy kept per row, and it would stay on the screen if
  // only the entries were cleared.
  for (std::string& text : v->lineCommandText) text.clear();
  if (v->dirList) {
    for (const ListHeader* l : {&v->dirList->directories, &v->dirList->files}) {
      for (void* p = ListFirst(l); p; p = ListNext(p)) static_cast<DIRLISTENTRY*>(p)->selected = false;
    }
    v->dirList->selectionActive = false;
  }
  FileListRedraw(s);
}

void CmdSetVariable(Session* s, std::string_view name, std::string_view operands) { VarSetValue(s, name, operands); }

void CmdRenameCase(Session* s, FileListView* v, std::string_view mode) {
  // The result is the number of files renamed. When it is 0, because the user cancelled or every
  // name already had the right case, the list is still correct and is not rebuilt. If only some
  // renames failed, the refresh shows those that worked.
  if (FileListRenameCase(s, mode) < 1) return;
  if (v->locked) {
    ShowBox(s, "File List is locked, new names are not displayed.");
  } else {
    CmdRefresh(s, v, "");
  }
}

// PRINT: the listing is written to a new file of its own in the private
// runtime directory, printed and removed; a name given is not used, so that no
// file of the user's is replaced or deleted.
void CmdPrint(Session* s) {
  std::string error;
  const std::string directory = IpcRuntimeDirectory(error);
  std::string path = directory.empty() ? "" : directory + "/kovfilelist-XXXXXX.txt";
  // The 4 is the length of ".txt", the suffix mkstemps must leave alone. It creates the file and
  // writes the chosen name into path in place of the X's, so path holds the real name from here
  // on.
  const int fd = path.empty() ? -1 : mkstemps(path.data(), 4);
  if (fd < 0) {
    ShowBox(s, "Unable to create print file, can not print.");
    return;
  }
  // The descriptor served only to create the file; FileListToFile is given the path and writes by
  // name.
  close(fd);
  if (FileListToFile(s, path))
    FilePrint(s, path);
  else
    ShowBox(s, "Unable to write " + path + ".");
  // Runs whether or not the write worked. FilePrint must have finished with the path when it
  // returns, since the file goes away here.
  unlink(path.c_str());
}

// The file LISTTOFILE writes: a fully qualified operand as it is, else the
// operand (or KOVFILELIST.TXT) in the listed directory.
std::string TempName(const FileListView* v, std::string_view operand) {
  // With /tmp as the listed directory, "a.txt" gives /tmp/a.txt and an empty operand gives
  // /tmp/KOVFILELIST.TXT. A relative operand may hold slashes and then names a file further down.
  if (PathIsFullyQualified(operand)) return std::string(operand);
  std::string directory = v->dirList->baseDirectory;
  if (!directory.ends_with('/')) directory += '/';
  return directory + std::string(operand.empty() ? "KOVFILELIST.TXT" : operand);
}

void CmdListToFile(Session* s, FileListView* v, std::string_view operands) {
  const std::string name = TempName(v, operands);
  if (!FileListToFile(s, name)) {
    ShowBox(s, "Unable to write " + name + ".");
    return;
  }
  // Keeps the closing slash: /tmp/a.txt gives /tmp/. The comparison below is of plain text, so the
  // same directory spelled in another way counts as a different one.
  const std::string directory = name.substr(0, name.rfind('/') + 1);
  if (directory != v->dirList->baseDirectory) {
    // The pattern is compared as text with three fixed spellings, not matched against the new
    // name, so with "K*.*" the user is told that the file is not displayed even when it would fit.
    ShowBox(s, name + " created.");
  } else if (const std::string& p = v->dirList->pattern; p != "*.*" && p != "*.txt" && p != "*.TXT") {
    ShowBox(s, name + " created.\n\nCurrent File List is not displaying this file type.");
  } else if (v->locked) {
    ShowBox(s, name + " created.\n\nCurrent File List locked, will not display this file.");
  } else {
    ShowBox(s, name + " created.");
    // The listing was written from the list as it stood, so the new file appears on the screen
    // only after a rebuild.
    CmdRefresh(s, v, "");
  }
}

void CmdFind(Session* s, FileListView*, std::string_view operands) { FileListCmdFind(s, operands); }
void CmdChange(Session* s, FileListView*, std::string_view operands) { FileListCmdChange(s, operands); }
void CmdSearch(Session* s, FileListView*, std::string_view operands) { FileListCmdSearch(s, operands); }

// SELECT: a mask lists it, a name opens it, nothing opens the first row's entry.
void CmdSelect(Session* s, FileListView* v, std::string_view operands) {
  // The verb carries its own trailing blank so that the name can be appended directly.
  const std::string verb = VarIsTrue(s, "ZBROWSE") ? "browse " : "edit ";
  if (operands.find('*') != std::string_view::npos) {
    VarSetValue(s, "ZFLIST.TYPE", operands);
    ExecPrimaryCommand(s->mainWindow, "FILELIST NEW");
  } else if (!operands.empty()) {
    ExecPrimaryCommand(s->mainWindow, verb + std::string(operands));
  } else if (const DIRLISTENTRY* e = v->rowEntries[0]) {
    // An entry without a directory of its own belongs to the first path of the list, so paths must
    // not be empty here. The row pointer tested above is null when the first row shows nothing.
    std::string directory = e->dirPath.empty() ? v->paths.front() : std::string(e->dirPath);
    if (!directory.ends_with('/')) directory += '/';
    ExecPrimaryCommand(s->mainWindow, verb + directory + e->name);
  }
}

void CmdMakeDir(Session* s, FileListView* v, std::string_view operands) {
  if (operands.empty()) {
    ShowBox(s, "MAKEDIR requires one parameter:  P1=directory-name");
    return;
  }
  std::string path(operands);
  if (!PathIsFullyQualified(operands)) {
    // A recursive list spans several directories, so a relative name would not say which of them
    // is meant.
    if (VarIsTrue(s, "ZFLIST.RECURS")) {
      ShowBox(s, "MAKEDIR must have fully qualified path when requested in recursive list");
      return;
    }
    std::string directory = v->dirList->baseDirectory;
    if (!directory.ends_with('/')) directory += '/';
    path = directory + path;
  }
  struct stat sb {};
  // lstat does not follow links, so a symbolic link in the way is found even when its target is
  // gone, and is reported as a file.
  if (lstat(path.c_str(), &sb) == 0) {
    ShowBox(s, S_ISDIR(sb.st_mode) ? "Directory " + path + " already exists."
                                   : "File " + path + " already exists, can not create directory with same name.");
    return;
  }
  // The umask narrows the mode 0777. mkdir creates one level, so it fails when the directory above
  // is missing.
  if (mkdir(path.c_str(), 0777) != 0) {
    ShowBox(s, "Unable to create directory '" + path + "'");
  } else if (v->locked) {
    ShowBox(s, "File List is locked, new directory is not displayed.");
  } else {
    CmdRefresh(s, v, "");
  }
}

// PARENT: the list of the directory above, in place of this one.
void CmdParent(Session* s, FileListView* v, std::string_view) {
  if (VarIsTrue(s, "ZFLIST.RECURS")) {
    ShowBox(s, "Back up to parent not allowed in recursive list.");
    return;
  }
  // Worked out before the view is destroyed, because it is read from the view's own directory
  // list.
  const std::string parent = PathParentDir(v->dirList->baseDirectory);
  if (parent.empty()) {
    ShowBox(s, "At root directory, can not back up.");
    return;
  }
  FrameDrop(s);
  SessionPopFileList(s);
  // Neither v nor its entries may be used after this; the lines below work with the session and
  // the copied parent path.
  FileListDestroy(v);
  VarSetValue(s, "ZFLIST.PATH", parent);
  // Whatever lies under the list, the parent's list takes its place.
  FileListPostCommand(s, "FILELIST NEW");
}

void RunCommand(Session* s, FileListView* v, int id, const FileListStackedCommand& c) {
  const std::string_view o = c.operands;
  // The ids are those in FileListCommandTable, not its row numbers. A new command needs a table
  // row and a case here; without the case it is recognised but does nothing. The last argument of
  // CmdVertical means up, that of CmdHorizontal means left.
  switch (id) {
    case 1: CmdRenameCase(s, v, "LOWCASE"); break;
    case 2: CmdRenameCase(s, v, "UPCASE"); break;
    case 3: CmdBottom(s, v, o); break;
    case 4: CmdChange(s, v, o); break;
    case 5: CmdConfirm(s, v, o); break;
    case 6: CmdVertical(s, v, o, false); break;
    case 7: CmdFind(s, v, o); break;
    case 8: CmdSetVariable(s, "ZIMACRO", o); break;
    case 9: CmdHorizontal(s, v, o, true); break;
    case 10: CmdListToFile(s, v, o); break;
    case 11: CmdLocate(s, v, o); break;
    case 12: CmdMaxRecLen(s, v, o); break;
    case 13: CmdMakeDir(s, v, o); break;
    case 14: CmdParent(s, v, o); break;
    case 15: CmdPrint(s); break;
    case 16: CmdSetVariable(s, "ZPROFILE", o); break;
    case 17: CmdRefresh(s, v, o); break;
    case 18: CmdReset(s, v, o); break;
    case 19: CmdHorizontal(s, v, o, false); break;
    case 20: CmdSearch(s, v, o); break;
    case 21: CmdSelect(s, v, o); break;
    case 22: CmdSort(s, v, o); break;
    case 23: CmdTop(s, v, o); break;
    case 24: CmdVertical(s, v, o, true); break;
    case 25: CmdSetVariable(s, "ZXMACRO", o); break;
  }
}

}  // namespace

void FileListCmdRefresh(Session* s, std::string_view operands) {
  // The Cmd functions use dirList without checking it, so callers from outside pass through this
  // test and get no action when there is no list.
  if (FileListView* v = SessionGetFileList(s); v && v->dirList) CmdRefresh(s, v, operands);
}

void FileListCmdLocate(Session* s, std::string_view operands) {
  if (FileListView* v = SessionGetFileList(s); v && v->dirList) CmdLocate(s, v, operands);
}

std::string PathParentDir(std::string_view path) {
  // Trailing slashes are skipped first, so "/a/b/" and "/a/b" both give "/a/". "/a" gives "/",
  // while "/" itself, an empty path and a name without a slash give an empty string, which
  // CmdParent takes to mean that there is no way up.
  const size_t last = path.find_last_not_of('/');
  if (last == std::string_view::npos) return {};
  const size_t slash = path.rfind('/', last);
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// Splits a line at its semicolons into verbs in upper case and operands as typed. "find 'a;b';top"
// gives FIND with 'a;b' and TOP with start 11. Blanks before a semicolon stay in the operand, and
// several semicolons in a row count as one.
std::vector<FileListStackedCommand> FileListSplitCommands(std::string_view text) {
  std::vector<FileListStackedCommand> out;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && text[i] == ' ') ++i;
    FileListStackedCommand c;
    // The offset into the original text lets FileListCommand hand on the rest of the line exactly
    // as it was typed.
    c.start = i;
    size_t end = i;
    while (end < n && text[end] != ' ' && text[end] != ';') ++end;
    c.verb = TextUpper(text.substr(i, end - i));
    if (c.verb == "S" || c.verb == "SEL") c.verb = "SELECT";
    i = end;
    while (i < n && text[i] == ' ') ++i;
    const size_t from = i;
    while (i < n && text[i] != ';') {
      // A semicolon between quotes does not end the command, and a quote without a partner takes
      // in the rest of the line.
      if (text[i] == '\'' || text[i] == '"') {
        const size_t close = text.find(text[i], i + 1);
        i = close == std::string_view::npos ? n : close + 1;
      } else {
        ++i;
      }
    }
    c.operands = std::string(text.substr(from, i - from));
    while (i < n && text[i] == ';') ++i;
    out.push_back(std::move(c));
  }
  return out;
}

// Runs the commands from left to right. Those before an unknown verb have already run when the
// rest goes to the global interpreter. The 0 at the end means that the line was handled here, even
// if a command put up an error box.
int FileListCommand(Session* s, std::string_view text) {
  text = text.substr(0, kCommandLineMax);
  for (const FileListStackedCommand& c : FileListSplitCommands(text)) {
    const int row = LookupCommand(s, FileListCommandTable, c.verb);
    if (row < 0) {
      // The rest of the line, from this command on, is the global interpreter's.
      return s->mainWindow ? ExecPrimaryCommand(s->mainWindow, text.substr(c.start)) : -1;
    }
    // The view is fetched again for each command because an earlier one may have destroyed it: in
    // "PARENT;TOP" the TOP must not run on the old pointer.
    if (FileListView* v = SessionGetFileList(s); v && v->dirList) RunCommand(s, v, FileListCommandTable[row].id, c);
  }
  return 0;
}

// The rows are in alphabetical order, which puts MAKEDIR (13) before MAXRECLEN (12). There are 25
// commands and an empty closing row, so a new one also means raising the 26.
constexpr CommandTableEntry FileListCommandTable[26] = {
    {"ALLLOWER", 1, 1},  {"ALLUPPER", 2, 1},  {"BOTTOM", 3, 1},    {"CHANGE", 4, 1},  {"CONFIRM", 5, 1},
    {"DOWN", 6, 1},      {"FIND", 7, 1},      {"IMACRO", 8, 1},    {"LEFT", 9, 1},    {"LISTTOFILE", 10, 1},
    {"LOCATE", 11, 1},   {"MAKEDIR", 13, 1},  {"MAXRECLEN", 12, 1}, {"PARENT", 14, 1}, {"PRINT", 15, 1},
    {"PROFILE", 16, 1},  {"REFRESH", 17, 1},  {"RESET", 18, 1},    {"RIGHT", 19, 1},  {"SEARCH", 20, 1},
    {"SELECT", 21, 1},   {"SORT", 22, 1},     {"TOP", 23, 1},      {"UP", 24, 1},     {"XMACRO", 25, 1},
    {"", 0, 0},
};

// ---------------------------------------------------------------------------
// The listing file

std::string FileListWriteEntry(const DIRLISTENTRY* e, int w) {
  // At least 3, because the three dots need that room and width - 3 would otherwise wrap around as
  // an unsigned number.
  const size_t width = static_cast<size_t>(std::max(w, 3));
  std::string name = e->name;
  if (name.size() > width) {
    // With width 10, "longfilename.txt" becomes "longfil...", so the properties begin in the same
    // place on every line. The width counts bytes.
    name = name.substr(0, width - 3) + "...";
  } else {
    name.resize(width, ' ');
  }
  return name.append("  ").append(e->properties).append(e->dirPath);
}

bool FileListToFile(Session* s, std::string_view path) {
  const FileListView* v = SessionGetFileList(s);
  if (!v || !v->dirList) return false;
  const DirList* list = v->dirList;
  // A separate extension column adds its own width and one for the gap before it.
  const int w = v->extSeparate ? v->nameWidth + v->extWidth + 1 : v->nameWidth;
  std::string out = "\n";
  auto ruled = [&out](const std::string& line) {
    // The rule is as long as its line: two slashes and size - 2 dashes. The line must have at
    // least two characters, which holds as both callers start it with "//".
    const std::string rule = "//" + std::string(line.size() - 2, '-');
    out += rule + "\n" + line + "\n" + rule + "\n";
  };
  // A recursive list has no single directory to name in a heading; its entries carry their dirPath
  // at the end of the line instead.
  if (!v->recursive) {
    std::string directory = list->baseDirectory;
    if (!directory.ends_with('/')) directory += '/';
    ruled("// File List for: " + directory + list->pattern);
    out += "\n";
  }
  for (const ListHeader* l : {&list->directories, &list->files}) {
    for (void* p = ListFirst(l); p; p = ListNext(p)) {
      const auto* e = static_cast<const DIRLISTENTRY*>(p);
      if (!e->excluded && !e->properties.empty()) out += FileListWriteEntry(e, w) + "\n";
    }
  }
  out += "\n";
  // These totals are the view's running counts, which RunOne lowers when an entry is excluded, so
  // they are not added up from the lines written above.
  ruled("// " + FormatThousands(v->dirsShown) + " directories, " + FormatThousands(v->filesShown) + " files, " +
        FormatThousands(v->bytesShown) + " bytes");
  return ReplaceFileContents(path, out);
}

// ---------------------------------------------------------------------------
// Renaming every file to one case

int FileListRenameCase(Session* s, std::string_view mode) {
  FileListView* v = SessionGetFileList(s);
  // The mode is matched exactly, in upper case; anything else returns 0, the same answer as a
  // cancelled question.
  if (!v || !v->dirList || (mode != "UPCASE" && mode != "LOWCASE")) return 0;
  const bool upper = mode == "UPCASE";
  const std::string question =
      std::string("Rename ALL files in current list to ") + (upper ? "ALL uppercase?" : "ALL lowercase?");
  if (AskQuestion(s, question, MsgBoxButtons::OkCancel) != MsgBoxResult::Ok) {
    return 0;
  }
  int renamed = 0;
  // The entries keep their old names after a rename, so the list on screen is out of date until
  // the caller rebuilds it.
  for (void* p = ListFirst(&v->dirList->files); p; p = ListNext(p)) {
    const auto* e = static_cast<const DIRLISTENTRY*>(p);
    const std::string directory(DirEntryDirectory(v->dirList, e));
    std::string name = e->name;
    for (char& c : name) {
      c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
    }
    // A name already in the wanted case is skipped and not counted, so a second run returns 0.
    if (name == e->name) continue;
    // An existing file is not overwritten: with "A.txt" and "a.txt" side by side, changing to
    // lower case fails for the first. A failure shows a box and the loop goes on with the next
    // file.
    if (OsRenameNoReplace(directory + e->name, directory + name)) {
      ++renamed;
    } else {
      ShowBox(s, "Rename failed.");
    }
  }
  return renamed;
}
