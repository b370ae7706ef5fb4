/*
 * Ties the file list to the rest of the program: its frame kind, its global commands and its
 * dialogs are registered during static initialization, and control later arrives through those
 * registered functions. They keep no view of their own but fetch the current one from the session,
 * which may have none. A list covered by another frame stays alive with its window sized to
 * nothing, and showing it restores the remembered size. The path functions use the same view to
 * choose the directory for a command and to decide whether a newly saved file belongs in the
 * listing.
 */
#include "core/interp.h"
#include "filelist/filelist.h"
#include "filelist/fileops.h"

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
#include "filelist/print.h"
#include "filelist/xcmd.h"
#include "platform/os.h"

// The list services treat a record's address as the address of its links.
static_assert(std::is_standard_layout_v<DIRLISTENTRY>);
// The assertion does not check member order: links must also stay the first member of
// FileListView, since only the first member shares the record's address.
static_assert(std::is_standard_layout_v<FileListView>);

namespace {

bool TopFrameIs(const Session* s, std::string_view kind) { return FrameKindIs(SessionGetTopFrame(s), kind); }

}  // namespace

// ---------------------------------------------------------------------------
// The file-list view

// Edit and browse open the file, P prints it, U offers the user commands;
// copy, delete, info, move and rename run the file operations.
int DoFileLineCommand(Session* s, std::string_view path, char letter) {
  if (letter == 'U') return FileLineUserCmd(s, path);
  if (letter == 'E' || letter == 'B') {
    return ExecPrimaryCommand(s->mainWindow, std::string(letter == 'E' ? "EDIT " : "BROWSE ") + std::string(path));
  }
  if (letter == 'P') return FileLinePrint(s, path);
  if (std::string_view("CDIMR").find(letter) != std::string_view::npos) return FileLineOperation(s, path, letter);
  ShowNotAvailable(s, std::string("The line command '") + letter + "'");
  return -1;
}

DIRLISTENTRY* FileListFindEntry(Session* s, std::string_view fullPath) {
  FileListView* view = SessionGetFileList(s);
  if (!view || !view->dirList) return nullptr;
  const DirList* list = view->dirList;
  for (const ListHeader* l : {&list->directories, &list->files}) {
    for (void* p = ListFirst(l); p; p = ListNext(p)) {
      auto* e = static_cast<DIRLISTENTRY*>(p);
      if (e->excluded) continue;
      const std::string_view dir = DirEntryDirectory(list, e);
      // Compares without building the joined path. The length test makes prefix and suffix meet
      // exactly: "/a/" and "b.txt" take the 8 characters of "/a/b.txt", while "/a/x/b.txt" would
      // pass both other tests.
      if (fullPath.size() == dir.size() + e->name.size() && fullPath.starts_with(dir) &&
          fullPath.ends_with(e->name)) {
        return e;
      }
    }
  }
  return nullptr;
}

bool FileListPathInList(Session* s, std::string_view path, int isDirectory) {
  const FileListView* view = SessionGetFileList(s);
  if (!view || !view->dirList || view->paths.size() != 1) return false;
  const size_t slash = path.rfind('/');
  // For "/src/a.cpp" the part compared is "/src/". A directory must come without its closing
  // slash, or "/src/sub/" would be compared whole and never match its parent.
  if (slash == std::string_view::npos || path.substr(0, slash + 1) != view->dirList->baseDirectory) return false;
  // The mask applies to file names alone, so a directory belongs whatever it is called.
  if (isDirectory) return true;
  const std::string_view name = path.substr(slash + 1);
  const std::vector<std::string> masks = FileMaskWords(view->mask);
  return std::any_of(masks.begin(), masks.end(), [name](const std::string& m) { return FileMaskMatch(m, name); });
}

void FileListNoteNewFile(Session* s, std::string_view path, int isDirectory) {
  FileListView* view = SessionGetFileList(s);
  if (!view || !view->dirList || VarGetValue(s, "ZFLIST.AUTOREFRESH") != "TRUE") return;
  if (isDirectory && !VarIsTrue(s, "ZFLIST.SHOW.DIRS")) return;
  if (!FileListPathInList(s, path, isDirectory)) return;
  FileListCmdRefresh(s, "");
  // The refresh may have closed or replaced the view, so the old pointer is compared before
  // anything is written through it.
  if (SessionGetFileList(s) != view) return;
  // Looked up after the refresh, because the new file has no entry until the directory is read
  // again.
  if (DIRLISTENTRY* entry = FileListFindEntry(s, path)) {
    entry->action = kDirActionCreated;
    view->actionsDirty = true;
    FileListUpdateActionTexts(s);
  }
  FileListCmdLocate(s, std::string(isDirectory ? "DIR " : "FILE ") + std::string(path.substr(path.rfind('/') + 1)));
  // The list is rebuilt under whatever is shown over it, and stays hidden.
  if (!TopFrameIs(s, "filelist")) {
    WinMove(view->window, Rect{});
    FrameRestoreFocus(s);
  }
}

// ---------------------------------------------------------------------------
// The directories commands take names in

namespace {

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
    // With ZCOD true, an empty ZLAST.COD.PATH goes straight on to the process's directory; the
    // covered file list is not tried.
    directory = VarIsTrue(s, "ZCOD") ? std::string(VarGetValue(s, "ZLAST.COD.PATH")) : FileListDirectory(s);
  }
  if (directory.empty()) directory = OsCurrentDirectory();
  return directory;
}

// Unlike CommandDefaultDirectory, this looks at the top frame alone: a list or task lying under
// another frame has no say.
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
  // A recursive list is not rebuilt here; it is shown as it stands, with refreshNeeded still set.
  if (!view->recursive && view->refreshNeeded) {
    FileListCommand(s, "REFRESH");
    return;
  }
  // The action words are brought up to date first, so that the redraw paints the new ones.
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
  // The text is read before the field is cleared, and both happen before the command runs, since a
  // command such as END may close the list along with its field.
  std::string field = view && appendField ? WinGetText(view->commandField) : std::string();
  if (view) WinSetText(view->commandField, "");
  FileListCommand(s, FunctionKeyCommand(command, field));
}

// The functions are told apart by position: show, hide, focus, end, function key.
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
    // The cursor stays on its row (the last one, when fewer rows are left).
    const FileListView* v = SessionGetFileList(s);
    // Taken before the layout calls, so that the row is known whatever they do to the focus.
    const int focusRow = v ? v->focusRow : -1;
    FileListLayout(s);
    FileListLayoutColumns(s);
    FileListSetTitle(s);
    // A covered list gets its new measures and title but no focus change, which would take the
    // cursor from the frame above it.
    if (TopFrameIs(s, "filelist")) {
      FileListPlaceControls(s);
      FileListPlaceHeaders(s);
      // With focusRow 9 and 6 rows left, the cursor lands on row 5. With no rows the minimum would
      // be -1, hence the test and the command field instead.
      if (focusRow >= 0 && v && v->rows > 0) {
        FileListFocusRow(s, std::min(focusRow, v->rows - 1));
      } else {
        FileListFocusCommand(s);
      }
      FileListInvalidate(s);
    }
  } else if (c.word2 == "SHOW") {
    FileListShowAll(s);
  }
}

const DialogName kDialogs[] = {
    {"COPY", DlgCopyShow},         {"PRNSETUP", DlgPrnSetupShow},
    {"PRNSTYLE", DlgPrnStyleShow},
};

// The value returned only gives the constant an initializer; the registrations are what counts.
[[maybe_unused]] const bool kRegistered = [] {
  for (const DialogName& d : kDialogs) DialogRegister(d);
  CommandTableRegister(FileListCommandTable, CommandTableKind::FileList);
  GlobalCommandRegister(GlobalCmd::FileList, FileListSubCommand);
  GlobalCommandRegister(GlobalCmd::PcmdFileList,
                        [](Session* s, const PrimaryCommand& c) { FileListCommand(s, c.operands); });
  GlobalCommandRegister(GlobalCmd::System, [](Session* s, const PrimaryCommand& c) { XcmdCommand(s, c.operands); });
  GlobalCommandRegister(GlobalCmd::UserCmd,
                        [](Session* s, const PrimaryCommand& c) { RunUserCommand(s, c.word2); });
  return true;
}();

}  // namespace
