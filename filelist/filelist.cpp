#include "core/interp.h"
#include "filelist/filelist.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/paths.h"
#include "core/pfkeys.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "platform/os.h"

// The list services treat a record's address as the address of its links.
static_assert(std::is_standard_layout_v<DIRLISTENTRY>);
static_assert(std::is_standard_layout_v<FileListView>);

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void FileListNotAvailable(Session* s) { ShowNotAvailable(s, "The file list"); }

// The file-list services that act on the current view do nothing without one.
void OnCurrentView(Session* s) {
  if (SessionGetFileList(s)) FileListNotAvailable(s);
}

}  // namespace

// ---------------------------------------------------------------------------
// Opening files and file lists

void FileNew(Session* s) { ShowNotAvailable(s, "Creating a new file"); }

int FileListCreate(Session* s, int) {
  FileListNotAvailable(s);
  return -1;
}

long FileListWndProc(WinId win, Msg& msg) { return WinDefaultProc(win, msg); }

// ---------------------------------------------------------------------------
// Directory listings

DirList* DirListBuild(Session* s, DirList*, std::string_view, std::string_view, int, bool, bool) {
  ShowNotAvailable(s, "Listing directories");
  return nullptr;
}

namespace {

struct NameKey {
  std::string key;  // the name in lower case
  DIRLISTENTRY* entry;
};

// Places an entry among entries of one first character, ordered by key. An
// equal key goes directly after the first entry of its run, except at the very
// end of the bucket, where it is appended.
void SortedInsertByName(std::vector<NameKey>& bucket, NameKey item) {
  const std::string& key = item.key;
  size_t pos;
  if (bucket.empty() || key < bucket.front().key) {
    pos = 0;
  } else if (key == bucket.front().key) {
    pos = 1;
  } else if (!(key < bucket.back().key)) {
    pos = bucket.size();
  } else {
    // The first entry not below the key: before it when greater, after it when equal.
    auto it = std::lower_bound(bucket.begin(), bucket.end(), key,
                               [](const NameKey& k, const std::string& x) { return k.key < x; });
    pos = static_cast<size_t>(it - bucket.begin()) + (it->key == key ? 1 : 0);
  }
  bucket.insert(bucket.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
}

// Names by their first character: one bucket for all characters other than
// letters, first, then A to Z with both cases together.
void DirListSortByName(ListHeader* list, char direction) {
  std::vector<std::vector<NameKey>> buckets(27);
  while (void* p = ListPopHead(list)) {
    auto* e = static_cast<DIRLISTENTRY*>(p);
    unsigned char first = e->name.empty() ? 0 : static_cast<unsigned char>(e->name[0]);
    int b = (first >= 'A' && first <= 'Z') ? first - 'A' + 1 : (first >= 'a' && first <= 'z') ? first - 'a' + 1 : 0;
    SortedInsertByName(buckets[b], NameKey{Lower(e->name), e});
  }
  std::vector<DIRLISTENTRY*> order;
  for (const auto& bucket : buckets) {
    for (const NameKey& k : bucket) order.push_back(k.entry);
  }
  if (direction == 'D') std::reverse(order.begin(), order.end());
  for (DIRLISTENTRY* e : order) ListAppend(list, e);
}

}  // namespace

int DirListSort(Session* s, DirList* list, std::string_view order) {
  if (!list || list->cancelled) return 0;
  static constexpr std::string_view kFields[] = {"NAME", "EXT", "SIZE", "DATE", "ATTR", "ACTION", "PATH"};
  std::string text = TextUpper(order);
  std::string field;
  char direction = 'A';
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // Words are at most 15 characters; a longer run goes on as the next word.
    size_t n = 0;
    while (i + n < text.size() && text[i + n] != ' ' && n < 15) ++n;
    std::string word = text.substr(i, n);
    i += n;
    if (word == "A" || word == "ASCENDING" || word == "D" || word == "DESCENDING") {
      direction = word[0];
    } else if (std::find(std::begin(kFields), std::end(kFields), word) != std::end(kFields)) {
      if (!field.empty()) {
        ShowMessage(s, "File List, SORT, only allowed to sort one field.", MessageIn::Box);
        return -1;
      }
      field = word;
    } else {
      ShowMessage(s, "File List, SORT, invalid parameter '" + word + "'", MessageIn::Box);
      return -1;
    }
  }
  if (field.empty()) field = "NAME";
  if (field != "NAME") {
    ShowNotAvailable(s, "Sorting by " + field);
    return -1;
  }
  list->sortField = field;
  list->sortDirection = direction;
  DirListSortByName(&list->directories, direction);
  DirListSortByName(&list->files, direction);
  return 0;
}

void DirListFree(DirList* list) {
  if (!list) return;
  for (ListHeader* l : {&list->directories, &list->files}) {
    while (void* p = ListPopHead(l)) delete static_cast<DIRLISTENTRY*>(p);
  }
  delete list;
}

int ThousandsWidth(std::uint64_t n) {
  int digits = 1;
  while (n >= 10) {
    n /= 10;
    ++digits;
  }
  return digits + (digits - 1) / 3;
}

void DirEntrySetSize(DIRLISTENTRY* entry, std::uint64_t size) {
  if (!entry) return;
  entry->size = size;
  entry->sizeWidth = ThousandsWidth(size);
}

void DirEntrySetTime(DIRLISTENTRY* entry, std::int64_t time) {
  if (!entry) return;
  std::tm tm{};
  std::time_t t = static_cast<std::time_t>(time);
  if (!localtime_r(&t, &tm)) {
    entry->year = entry->month = entry->day = entry->hour = entry->minute = entry->second = 0;
    return;
  }
  entry->year = tm.tm_year + 1900;
  entry->month = tm.tm_mon + 1;
  entry->day = tm.tm_mday;
  entry->hour = tm.tm_hour;
  entry->minute = tm.tm_min;
  entry->second = tm.tm_sec;
}

// ---------------------------------------------------------------------------
// The file-list view

int FileListCommand(Session* s, std::string_view text) {
  ShowNotAvailable(s, "File list command '" + std::string(text) + "'");
  return -1;
}

constexpr CommandTableEntry FileListCommandTable[26] = {
    {"ALLLOWER", 1, 1},  {"ALLUPPER", 2, 1},  {"BOTTOM", 3, 1},    {"CHANGE", 4, 1},  {"CONFIRM", 5, 1},
    {"DOWN", 6, 1},      {"FIND", 7, 1},      {"IMACRO", 8, 1},    {"LEFT", 9, 1},    {"LISTTOFILE", 10, 1},
    {"LOCATE", 11, 1},   {"MAKEDIR", 13, 1},  {"MAXRECLEN", 12, 1}, {"PARENT", 14, 1}, {"PRINT", 15, 1},
    {"PROFILE", 16, 1},  {"REFRESH", 17, 1},  {"RESET", 18, 1},    {"RIGHT", 19, 1},  {"SEARCH", 20, 1},
    {"SELECT", 21, 1},   {"SORT", 22, 1},     {"TOP", 23, 1},      {"UP", 24, 1},     {"XMACRO", 25, 1},
    {"", 0, 0},
};

void FileListRunLineCommands(Session* s) { ShowNotAvailable(s, "Running file-list line commands"); }

void FileListLayout(Session* s) { OnCurrentView(s); }
void FileListLayoutColumns(Session* s) { OnCurrentView(s); }
void FileListSetTitle(Session* s) { OnCurrentView(s); }
void FileListPlaceControls(Session* s) { OnCurrentView(s); }
void FileListPlaceHeaders(Session* s) { OnCurrentView(s); }
void FileListFocusCommand(Session* s) { OnCurrentView(s); }
void FileListInvalidate(Session* s) { OnCurrentView(s); }

void FileListShowAll(Session* s) { FileListNotAvailable(s); }
void FileListEnd(Session* s) { FileListNotAvailable(s); }

void FileListDestroy(FileListView* view) {
  if (!view) return;
  DirListFree(view->dirList);
  if (view->window && WinExists(view->window)) WinDestroy(view->window);
  delete view;
}

void FileListUpdateActionTexts(Session* s) {
  FileListView* view = SessionGetFileList(s);
  if (view && view->actionsDirty) FileListNotAvailable(s);
}

void FileListRedraw(Session* s) { OnCurrentView(s); }

DIRLISTENTRY* FileListFindEntry(Session* s, std::string_view fullPath) {
  FileListView* view = SessionGetFileList(s);
  if (!view || !view->dirList) return nullptr;
  const DirList* list = view->dirList;
  for (const ListHeader* l : {&list->directories, &list->files}) {
    for (void* p = ListFirst(l); p; p = ListNext(p)) {
      auto* e = static_cast<DIRLISTENTRY*>(p);
      if (e->excluded) continue;
      const std::string& dir = e->dirPath.empty() ? list->baseDirectory : e->dirPath;
      if (fullPath.size() == dir.size() + e->name.size() && fullPath.starts_with(dir) &&
          fullPath.ends_with(e->name)) {
        return e;
      }
    }
  }
  return nullptr;
}

void FileListFormatEntryDate(FileListView* view, DirList*, DIRLISTENTRY*, std::string_view) {
  if (view) FileListNotAvailable(SessionFromWindow(view->window));
}

void FileListNoteNewFile(Session* s, std::string_view path, int) {
  FileListView* view = SessionGetFileList(s);
  if (!view || !view->dirList || VarGetValue(s, "ZFLIST.AUTOREFRESH") != "TRUE") return;
  if (path.starts_with(view->dirList->baseDirectory)) FileListNotAvailable(s);
}

int FileListCmdFind(Session* s, std::string_view) {
  ShowNotAvailable(s, "File list FIND");
  return 0;
}

void FileListCmdChange(Session* s, std::string_view) { ShowNotAvailable(s, "File list CHANGE"); }

int FileListCmdSearch(Session* s, std::string_view) {
  ShowNotAvailable(s, "File list SEARCH");
  return 0;
}

// ---------------------------------------------------------------------------
// User commands, external commands, printing and utilities

void RunUserCommand(Session* s, std::string_view) { ShowNotAvailable(s, "Running user commands"); }
void XcmdCommand(Session* s, std::string_view) { ShowNotAvailable(s, "Running external commands"); }
void PrintTask(Session* s, Line*, Line*, std::string_view, PrintFilter) { ShowNotAvailable(s, "Printing"); }

void DlgConvert1Show(Session* s) { DlgNotAvailable(s, "CONVERT1"); }
void DlgConvert2Show(Session* s) { DlgNotAvailable(s, "CONVERT2"); }
void DlgConvert3Show(Session* s) { DlgNotAvailable(s, "CONVERT3"); }
void DlgConvv1Show(Session* s) { DlgNotAvailable(s, "CONVV1"); }
void DlgConvv2Show(Session* s) { DlgNotAvailable(s, "CONVV2"); }
void DlgConvf1Show(Session* s) { DlgNotAvailable(s, "CONVF1"); }
void DlgConvf2Show(Session* s) { DlgNotAvailable(s, "CONVF2"); }
void DlgConvf3Show(Session* s) { DlgNotAvailable(s, "CONVF3"); }
void DlgConvf4Show(Session* s) { DlgNotAvailable(s, "CONVF4"); }
void DlgConvc1Show(Session* s) { DlgNotAvailable(s, "CONVC1"); }
void DlgCopyShow(Session* s) { DlgNotAvailable(s, "COPY"); }
void DlgFilescanShow(Session* s) { DlgNotAvailable(s, "FILESCAN"); }
void DlgPrnSetupShow(Session* s) { DlgNotAvailable(s, "PRNSETUP"); }
void DlgPrnStyleShow(Session* s) { DlgNotAvailable(s, "PRNSTYLE"); }
void DlgProjectShow(Session* s) { DlgNotAvailable(s, "PROJECT"); }
void DlgProjNewShow(Session* s) { DlgNotAvailable(s, "PROJNEW"); }
void DlgProjOpenShow(Session* s) { DlgNotAvailable(s, "PROJOPEN"); }
void DlgUserCmdShow(Session* s) { DlgNotAvailable(s, "USERCMD"); }
void DlgUserCmd2Show(Session* s) { DlgNotAvailable(s, "USERCMD2"); }

// ---------------------------------------------------------------------------
// Listings of configuration files

int DirListHasName(const DirList* list, const DirList* other, const DIRLISTENTRY* entry) {
  if (!other || other == list || !entry) return 0;
  for (void* p = ListFirst(&other->files); p; p = ListNext(p)) {
    if (TextUpper(static_cast<const DIRLISTENTRY*>(p)->name) == TextUpper(entry->name)) return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The directories commands take names in

namespace {

bool TopFrameIs(const Session* s, std::string_view kind) { return FrameKindIs(SessionGetTopFrame(s), kind); }

// The directory of the current file list, "" when there is no listing.
std::string FileListDirectory(const Session* s) {
  const FileListView* view = SessionGetFileList(s);
  return view && view->dirList ? view->dirList->baseDirectory : std::string();
}

}  // namespace

std::string CommandDefaultDirectory(Session* s) {
  std::string directory;
  if (TopFrameIs(s, "filelist")) directory = FileListDirectory(s);
  if (directory.empty() && SessionGetCurrentTask(s)) directory = VarGetValue(s, "ZDSNPATH");
  if (directory.empty()) {
    directory = VarIsTrue(s, "ZCOD") ? std::string(VarGetValue(s, "ZLAST.COD.PATH")) : FileListDirectory(s);
  }
  if (directory.empty()) directory = OsCurrentDirectory();
  return directory;
}

std::string CommandBaseDirectory(Session* s) {
  std::string base;
  if (TopFrameIs(s, "filelist")) {
    base = FileListDirectory(s);
  } else if (TopFrameIs(s, "task")) {
    base = VarGetValue(s, "ZDSNPATH");
  }
  return base.empty() ? OsCurrentDirectory() : base;
}

std::string CommandOperandPath(Session* s, std::string_view operands) {
  return PathResolve(s, CommandBaseDirectory(s), operands);
}

// ---------------------------------------------------------------------------
// The frame of a file list

namespace {

void ShowFileList(Session* s, const DLGSTACKFRAME&) {
  FileListView* view = SessionGetFileList(s);
  if (!view) return;
  if (!view->recursive && view->refreshNeeded) {
    FileListCommand(s, "REFRESH");
    return;
  }
  FileListUpdateActionTexts(s);
  FileListRedraw(s);
  WinMove(view->window, Rect{0, 0, view->height, view->width});
  WinSetFocus(view->commandField);
}

void HideFileList(Session* s) {
  if (FileListView* view = SessionGetFileList(s)) WinMove(view->window, Rect{});
}

void FocusFileList(Session* s) {
  if (FileListView* view = SessionGetFileList(s)) WinSetFocus(view->commandField);
}

// A function key runs as a file-list command typed in the list's command field.
void FileListFunctionKey(Session* s, std::string_view command, bool appendField) {
  FileListView* view = SessionGetFileList(s);
  std::string field = view && appendField ? WinGetText(view->commandField) : std::string();
  if (view) WinSetText(view->commandField, "");
  FileListCommand(s, FunctionKeyCommand(command, field));
}

[[maybe_unused]] const bool kFrameRegistered =
    FrameKindRegister({"filelist", ShowFileList, HideFileList, FocusFileList, FileListEnd, FileListFunctionKey});

}  // namespace

// ---------------------------------------------------------------------------
// The global commands and dialogs of the file list

namespace {

void FileListSubCommand(Session* s, const PrimaryCommand& c) {
  if (c.word2 == "NEW") {
    FileListCreate(s, 1);
  } else if (c.word2 == "OPEN") {
    FileListRunLineCommands(s);
  } else if (c.word2 == "RESIZE") {
    FileListLayout(s);
    FileListLayoutColumns(s);
    FileListSetTitle(s);
    if (TopFrameIs(s, "filelist")) {
      FileListPlaceControls(s);
      FileListPlaceHeaders(s);
      FileListFocusCommand(s);
      FileListInvalidate(s);
    }
  } else if (c.word2 == "SHOW") {
    FileListShowAll(s);
  }
}

const DialogName kDialogs[] = {
    {"CONVERT1", DlgConvert1Show},
    {"CONVERT2", DlgConvert2Show}, {"CONVERT3", DlgConvert3Show}, {"CONVV1", DlgConvv1Show},
    {"CONVV2", DlgConvv2Show},     {"CONVF1", DlgConvf1Show},     {"CONVF2", DlgConvf2Show},
    {"CONVF3", DlgConvf3Show},     {"CONVF4", DlgConvf4Show},     {"CONVC1", DlgConvc1Show},
    {"COPY", DlgCopyShow},         {"FILESCAN", DlgFilescanShow}, {"PRNSETUP", DlgPrnSetupShow},
    {"PRNSTYLE", DlgPrnStyleShow}, {"PROJECT", DlgProjectShow},   {"PROJNEW", DlgProjNewShow},
    {"PROJOPEN", DlgProjOpenShow}, {"USERCMD", DlgUserCmdShow},   {"USERCMD2", DlgUserCmd2Show},
};

[[maybe_unused]] const bool kRegistered = [] {
  for (const DialogName& d : kDialogs) DialogRegister(d);
  CommandTableRegister(FileListCommandTable, CommandTableKind::FileList);
  GlobalCommandRegister(GlobalCmd::FileList, FileListSubCommand);
  GlobalCommandRegister(GlobalCmd::PcmdFileList,
                        [](Session* s, const PrimaryCommand& c) { FileListCommand(s, c.operands); });
  GlobalCommandRegister(GlobalCmd::New, [](Session* s, const PrimaryCommand&) { FileNew(s); });
  GlobalCommandRegister(GlobalCmd::System, [](Session* s, const PrimaryCommand& c) { XcmdCommand(s, c.operands); });
  GlobalCommandRegister(GlobalCmd::UserCmd,
                        [](Session* s, const PrimaryCommand& c) { RunUserCommand(s, c.word2); });
  return true;
}();

}  // namespace
