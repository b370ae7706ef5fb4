#include "filelist/fileops.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "core/frames.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/compdir.h"
#include "filelist/filelist.h"
#include "filelist/filelistrows.h"
#include "platform/filecopy.h"
#include "platform/heldfile.h"
#include "platform/os.h"
#include "platform/window.h"

namespace {

// The dialogs show a path in two fields of this many characters.
constexpr std::size_t kPathHalf = 76;

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

bool Overwrite(Session* s) { return VarGetValue(s, "ZCOPY.OVERWRITE") == "TRUE"; }

std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Joined(const std::string& directory, std::string_view name) {
  return directory.ends_with('/') ? directory + std::string(name) : directory + "/" + std::string(name);
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// A name that is there, a symbolic link to nothing included.
bool NameExists(const std::string& path) { return FileNodeAt(path, false).kind != FileNodeKind::Missing; }

// The checks every operation makes first: the path must exist and, where
// asked, be a full path. False after the message.
bool OperandChecked(Session* s, std::string_view path, std::string_view notFullMessage) {
  if (!PathUsable(path) || path.size() > kOsPathMax || !NameExists(std::string(path))) {
    Box(s, std::string(path) + " does not exist.");
    return false;
  }
  if (!notFullMessage.empty() && !PathIsFullyQualified(path)) {
    Box(s, notFullMessage);
    return false;
  }
  return true;
}

// A path in the two fields of a dialog: the first kPathHalf characters, and the rest.
void SetPathHalves(Session* s, std::string_view first, std::string_view second, std::string_view path) {
  VarSetValue(s, first, path.substr(0, kPathHalf));
  VarSetValue(s, second, path.size() > kPathHalf ? path.substr(kPathHalf) : std::string_view());
}

std::string PathFromHalves(Session* s, std::string_view first, std::string_view second) {
  return std::string(VarGetValue(s, first)) + std::string(VarGetValue(s, second));
}

// The parent of a directory path ending in '/', keeping its '/'; "" at the
// root, after the message.
std::string ParentDirectory(Session* s, std::string_view directory) {
  std::string_view d = directory;
  if (d.ends_with('/')) d.remove_suffix(1);
  const std::size_t slash = d.rfind('/');
  if (d.empty() || slash == std::string_view::npos) {
    Box(s, "At root directory, can not back up.");
    return {};
  }
  return std::string(d.substr(0, slash + 1));
}

// Drops a dialog's frame; a file list below it takes its place on the screen
// again, as it was: a run of line commands may still hold its entries, so it
// is not rebuilt here.
void DropDialogFrame(Session* s) {
  FrameDrop(s);
  if (FrameKindIs(SessionGetTopFrame(s), "filelist")) FileListPlaceControls(s);
}

// Shows the dialog and runs its reply when it ends, posting HELP when help was
// asked; its frame stays for the caller to drop. False when the dialog
// failed, help was asked or the reply refused.
bool ShowAndReply(Session* s, std::string_view dialog, int (*reply)(Session*)) {
  switch (DlgShow(s, dialog)) {
    case kDlgEnded: return reply(s) == 0;
    case kDlgHelp: WinPostCommand(s->mainWindow, 0, "HELP"); return false;
    case kDlgFailed: return false;
    default: return true;
  }
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, format, args...);
  return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
}

// ---------------------------------------------------------------------------
// Copy

// The target a ZCOPY.TO text names for a source: "" after the message when
// it names none.
std::string CopyTargetPath(Session* s, const std::string& source, std::string_view to) {
  std::string text(to);
  if (text.starts_with("..")) {
    const std::string parent = ParentDirectory(s, DirectoryOf(source));
    if (parent.empty()) return {};
    text = text.size() <= 3 ? parent : parent + text.substr(3);
  }
  if (text.empty()) {
    Box(s, "COPY/MOVE: 'To' field must be specified.");
    return {};
  }
  if (HasWildcard(text)) {
    Box(s, "Not allowed to specify wildcard in TO file, specify directory only.");
    return {};
  }
  return PathIsFullyQualified(text) ? text : DirectoryOf(source) + text;
}

void NoteCopied(Session* s, const std::string& source, const std::string& typedTarget, bool targetWasThere,
                bool sourceIsDirectory) {
  FileListView* view = SessionGetFileList(s);
  if (!view) return;
  if (DIRLISTENTRY* e = FileListFindEntry(s, source)) {
    e->action = kDirActionCopied;
    view->actionsDirty = true;
  }
  // A new file beside its source shows in the list once it is rebuilt.
  if (!view->locked && !sourceIsDirectory && !targetWasThere && DirectoryOf(typedTarget) == DirectoryOf(source)) {
    view->refreshNeeded = true;
  }
}

// Copies a file or a directory to the target path: Again after the message
// of a refusal or failure, Stopped when a tree copy was stopped part way.
CopyReply CopyTo(Session* s, const std::string& source, std::string target) {
  const bool overwrite = Overwrite(s);
  const FileNode from = FileNodeAt(source, true);
  const bool sourceIsDirectory = from.kind == FileNodeKind::Directory;
  FileNode to = FileNodeAt(target, true);
  const bool targetWasThere = NameExists(target);
  const std::string typedTarget = target;
  const bool targetIsDirectory = to.kind == FileNodeKind::Directory;
  if (targetWasThere && !targetIsDirectory && !overwrite) {
    Box(s, "Check OVERWRITE to overwrite existing file: " + target);
    return CopyReply::Again;
  }
  if (sourceIsDirectory) {
    if (targetWasThere && !targetIsDirectory) {
      Box(s, "Not allowed to copy DIR to file.");
      return CopyReply::Again;
    }
    if (PathWithin(source, target)) {
      Box(s, "Not allowed to copy DIR into itself: " + target);
      return CopyReply::Again;
    }
    bool made = false;
    if (!targetWasThere) {
      if (int error = DirMake(target)) {
        FileOpError(s, target, "MAKEDIR", error);
        return CopyReply::Again;
      }
      made = true;
    }
    if (const int rc = FileCopyTree(s, source, target); rc != 0) return rc > 0 ? CopyReply::Stopped : CopyReply::Again;
    if (made) DirTakeModeAndTimes(target, from.st);
  } else {
    if (targetIsDirectory && !NameOf(source).empty()) {
      target = Joined(target, NameOf(source));
      to = FileNodeAt(target, true);
      if (NameExists(target) && !overwrite) {
        Box(s, "Check OVERWRITE to overwrite existing file: " + target);
        return CopyReply::Again;
      }
    }
    if (FileNodeSame(from, to)) {
      Box(s, "Not allowed to copy file onto itself: " + target);
      return CopyReply::Again;
    }
    if (int error = FileCopyOne(source, target, overwrite, true)) {
      FileOpError(s, source, "COPY/MOVE", error);
      return CopyReply::Again;
    }
  }
  NoteCopied(s, source, typedTarget, targetWasThere, sourceIsDirectory);
  return CopyReply::Copied;
}

// Shows the Copy dialog (or, with showDialog false, takes its last answers)
// until a reply copies or ends the copy. True when something was copied.
bool CopyRun(Session* s, bool showDialog) {
  for (;;) {
    if (showDialog) {
      if (!DlgReplied(s, DlgShow(s, "Copy"))) return false;
    } else {
      FramePush(s, "dialog", "COPY");
    }
    switch (DlgCopyReply(s)) {
      case CopyReply::Copied: return true;
      case CopyReply::Stopped: return false;
      case CopyReply::Again:
        FrameDrop(s);
        showDialog = true;
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// Properties

std::string CutAtBlank(std::string text) {
  const std::size_t blank = text.find(' ');
  if (blank != std::string::npos) text.resize(blank);
  return text;
}

// The attributes a file has here: read-only when no one may write it through
// this user, hidden when its name begins with '.'; archive and system mean
// nothing on this system and stay clear.
struct Attributes {
  bool readOnly = false, archive = false, hidden = false, system = false;
};

Attributes AttributesOf(Session* s, const std::string& path) {
  Attributes a;
  a.readOnly = OS_file_writable(s, path) == 0;
  a.hidden = NameOf(path).starts_with('.');
  return a;
}

const char* TrueFalse(bool b) { return b ? "TRUE" : "FALSE"; }

}  // namespace

// ---------------------------------------------------------------------------
// The dispatcher

int FileLineOperation(Session* s, std::string_view path, char letter) {
  switch (letter) {
    case 'C':
      VarSetValue(s, "ZCOPY.TITLE", "Copy File or Directory");
      return FileLineCopy(s, path);
    case 'M':
      VarSetValue(s, "ZCOPY.TITLE", "Move File or Directory");
      return FileLineMove(s, path);
    case 'D': return FileLineDelete(s, path);
    case 'I': return DlgPropertyShow(s, path);
    case 'R': return DlgRenameShow(s, path);
    default: return -1;
  }
}

void FileOpError(Session* s, std::string_view path, std::string_view word, int error) {
  std::string text = std::string(path) + ", " + std::string(word) + " error.";
  if (error) text += "\n\n" + std::string(std::strerror(error));
  Box(s, text);
}

// ---------------------------------------------------------------------------
// Copy and move

int FileLineCopy(Session* s, std::string_view path) {
  if (!OperandChecked(s, path, "Operation requires fully qualified file name.")) return -1;
  SetPathHalves(s, "Copy.From1", "Copy.From2", path);
  return CopyRun(s, VarGetValue(s, "ZCOPY.YESTOALL") != "TRUE") ? 0 : -1;
}

void DlgCopyShow(Session* s) { CopyRun(s, true); }

CopyReply DlgCopyReply(Session* s) {
  const std::string source = PathFromHalves(s, "Copy.From1", "Copy.From2");
  if (VarGetValue(s, "Copy.BtnPushed") == "...") {
    VarSetValue(s, "Copy.BtnPushed", "");
    std::string directory, type, chosen;
    PathSplitDirAndType(s, directory, type, source);
    if (OpenFileDialog(s, "Navigate to directory, specify TO file name (ESC to cancel)", directory, type, chosen,
                       nullptr, nullptr, false) == kOpenFileCancelled) {
      DropDialogFrame(s);
      return CopyReply::Stopped;
    }
    VarSetValue(s, "ZCOPY.TO", chosen);
  }
  const std::string target = CopyTargetPath(s, source, VarGetValue(s, "ZCOPY.TO"));
  const CopyReply reply = target.empty() ? CopyReply::Again : CopyTo(s, source, target);
  if (reply != CopyReply::Again) DropDialogFrame(s);
  return reply;
}

int FileCopyTree(Session* s, const std::string& source, const std::string& target, std::string_view pattern) {
  TreeCopyOptions options;
  options.overwrite = Overwrite(s);
  options.pattern = pattern;
  options.stop = StopLookAsk();
  TreeFailure failure;
  if (TreeCopy(source, target, options, failure) == 0) return 0;
  switch (failure.kind) {
    case TreeFailure::Kind::Stopped:
      // The program being ended needs no word.
      if (failure.stop == StopRequest::Escape) {
        ShowMessage(s, "COPY/MOVE cancelled via ESC key, the source kept whole; copied in part: " + target,
                    MessageIn::Line);
      }
      return 1;
    case TreeFailure::Kind::IntoItself: Box(s, "Not allowed to copy DIR into itself: " + failure.path); break;
    case TreeFailure::Kind::Exists:
      Box(s, "Check OVERWRITE to overwrite existing file: " + failure.path);
      FileOpError(s, failure.source, "COPY");
      break;
    default: FileOpError(s, failure.path, "COPY", failure.error); break;
  }
  return -1;
}

int FileLineMove(Session* s, std::string_view path) {
  if (!OperandChecked(s, path, "")) return -1;
  if (int rc = FileLineCopy(s, path); rc != 0) return rc;
  // Without a file list the source stays: nothing is deleted that the user
  // cannot see go.
  if (!SessionGetFileList(s)) return 0;
  return FileLineDelete(s, path);
}

// ---------------------------------------------------------------------------
// Delete

int FileLineDelete(Session* s, std::string_view path) {
  if (!OperandChecked(s, path, "DELETE requires fully qualified file name.")) return -1;
  const std::string p(path);
  const FileNode node = FileNodeAt(p, false);
  const bool link = node.kind == FileNodeKind::Link;
  if (FileNodeAt(p, true).kind == FileNodeKind::Directory) {
    if (AskQuestion(s, "OK to delete DIRECTORY and ALL its files\n\n" + p, MsgBoxButtons::YesNo) !=
        MsgBoxResult::Yes) {
      return 0;
    }
    // A link to a directory goes alone; the directory it leads to stays.
    if (!link && FileDeleteTree(s, p) != 0) return -1;
  }
  if (link || node.kind != FileNodeKind::Directory) {
    if (int error = FileRemove(p)) {
      FileOpError(s, p, "DELETE", error);
      return -1;
    }
  }
  if (DIRLISTENTRY* e = FileListFindEntry(s, p)) FileListRemoveEntry(s, e);
  return 0;
}

int FileDeleteTree(Session* s, const std::string& directory) {
  TreeFailure failure;
  if (TreeDelete(directory, failure, StopLookAsk()) == 0) return 0;
  if (failure.kind != TreeFailure::Kind::Stopped) {
    FileOpError(s, failure.path, "DELETE", failure.error);
  } else if (failure.stop == StopRequest::Escape) {
    ShowMessage(s, "DELETE cancelled via ESC key, deleted in part: " + directory, MessageIn::Line);
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Rename

int DlgRenameShow(Session* s, std::string_view path) {
  if (!OperandChecked(s, path, "RENAME requires fully qualified file name.")) return -1;
  SetPathHalves(s, "Rename.Old1", "Rename.Old2", path);
  VarSetValue(s, "Rename.New", NameOf(path));
  const bool done = ShowAndReply(s, "Rename", DlgRenameReply);
  DropDialogFrame(s);
  return done ? 0 : -1;
}

int DlgRenameReply(Session* s) {
  const std::string old = PathFromHalves(s, "Rename.Old1", "Rename.Old2");
  const std::string name(VarGetValue(s, "Rename.New"));
  if (name.empty()) return 0;
  if (HasWildcard(name)) {
    Box(s, "RENAME: not allowed to specify wildcard characters in new name.");
    return 1;
  }
  const std::string target = PathIsFullyQualified(name) ? name : DirectoryOf(old) + name;
  if (!OsRenameNoReplace(old, target)) {
    FileOpError(s, old, "RENAME", errno);
    return 1;
  }
  if (FileListView* view = SessionGetFileList(s)) {
    if (!view->locked) {
      view->refreshNeeded = true;
    } else if (DIRLISTENTRY* e = FileListFindEntry(s, old)) {
      FileListRemoveEntry(s, e);
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Properties

int DlgPropertyShow(Session* s, std::string_view path) {
  if (!OperandChecked(s, path, "")) return -1;
  const std::string p(path);
  const FileNode node = FileNodeAt(p, true);
  if (node.kind == FileNodeKind::Unreachable) {
    Box(s, "Unable to get properties for '" + p + "'.");
    return -1;
  }
  if (node.kind == FileNodeKind::Missing || node.kind == FileNodeKind::Link) {
    Box(s, "Unable to get status for '" + p + "'.");
    return -1;
  }
  const Attributes a = AttributesOf(s, p);
  VarSetValue(s, "Property.ReadOnly", TrueFalse(a.readOnly));
  VarSetValue(s, "Property.Archive", TrueFalse(a.archive));
  VarSetValue(s, "Property.Hidden", TrueFalse(a.hidden));
  VarSetValue(s, "Property.System", TrueFalse(a.system));
  // Not every file system keeps the time a file was made: the last change
  // stands in for it then, and the dialog says so.
  const std::optional<std::int64_t> birth = FileBirthTime(p);
  const std::int64_t created = birth ? *birth : node.st.st_mtim.tv_sec;
  VarSetValue(s, "Property.CreatedFrom", birth ? "" : "(not kept here: time of last change)");
  const std::string createdText = FileFormatTime(s, created);
  if (node.kind == FileNodeKind::Directory) {
    VarSetValue(s, "Property.Type", "Directory");
    VarSetValue(s, "Property.Size", "0");
    VarSetValue(s, "Property.DateCreated", createdText);
    VarSetValue(s, "Property.DateModified", createdText);
    VarSetValue(s, "Property.DateAccessed", CutAtBlank(createdText));
  } else {
    VarSetValue(s, "Property.Type", "File");
    VarSetValue(s, "Property.Size", FormatThousands(static_cast<std::uint64_t>(node.st.st_size)));
    VarSetValue(s, "Property.DateCreated", createdText);
    VarSetValue(s, "Property.DateModified", FileFormatTime(s, node.st.st_mtim.tv_sec));
    VarSetValue(s, "Property.DateAccessed", CutAtBlank(FileFormatTime(s, node.st.st_atim.tv_sec)));
  }
  VarSetValue(s, "Property.FileSpec", p);
  VarSetValue(s, "ZFILEPROPSPEC", p);
  const bool done = ShowAndReply(s, "Property", DlgPropertyReply);
  if (FrameKindIs(SessionGetPrevFrame(s), "filelist")) {
    DropDialogFrame(s);
  } else {
    FramePop(s);
  }
  return done ? 0 : -1;
}

int DlgPropertyReply(Session* s) {
  const std::string path(VarGetValue(s, "ZFILEPROPSPEC"));
  if (VarGetValue(s, "Property.FileSpec") != path) {
    Box(s, "'Name' field is presented non-static to provide horizontal scroll and name copy capability only, use "
           "RENAME to rename file.");
  }
  const Attributes now = AttributesOf(s, path);
  const Attributes want{VarIsTrue(s, "Property.ReadOnly"), VarIsTrue(s, "Property.Archive"),
                        VarIsTrue(s, "Property.Hidden"), VarIsTrue(s, "Property.System")};
  // Only read-only can be given or taken here: hidden is the name's leading
  // '.', and there is no archive or system mark to set.
  bool ok = want.archive == now.archive && want.hidden == now.hidden && want.system == now.system;
  const FileNode node = FileNodeAt(path, true);
  ok = ok && (node.kind == FileNodeKind::File || node.kind == FileNodeKind::Directory);
  if (ok && want.readOnly != now.readOnly) {
    const unsigned mode = node.st.st_mode & 07777;
    ok = FileSetMode(path, want.readOnly ? mode & ~0222u : mode | S_IWUSR) == 0;
  }
  if (!ok) {
    Box(s, "Error setting file attributes.");
    return 1;
  }
  if (FileListView* view = SessionGetFileList(s)) {
    if (DIRLISTENTRY* e = FileListFindEntry(s, path)) {
      e->action = kDirActionInfo;
      view->actionsDirty = true;
    }
    if (!view->locked) view->refreshNeeded = true;
  }
  return 0;
}

std::string FileFormatTime(Session* s, std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  const std::string_view form = VarGetValue(s, "ZFLIST.FORMAT.DATE");
  const int year = tm.tm_year + 1900, month = tm.tm_mon + 1;
  if (form == "USA") {
    const int hour = tm.tm_hour > 12 ? tm.tm_hour - 12 : tm.tm_hour;
    return Format("%02d/%02d/%d  %02d:%02d%s ", month, tm.tm_mday, year, hour, tm.tm_min,
                  tm.tm_hour < 12 ? "AM" : "PM");
  }
  if (form == "EUR") {
    return Format("%2d.%02d.%04d  %2d.%02d.%02d", tm.tm_mday, month, year, tm.tm_hour, tm.tm_min, tm.tm_sec);
  }
  if (form == "ISO") {
    return Format("%04d-%02d-%02d  %02d.%02d.%02d", year, month, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  }
  if (form == "JIS") {
    return Format("%04d-%02d-%02d  %02d:%02d:%02d", year, month, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  }
  Box(s, "Unknown date form.");
  return "\\????  ??:??:??";
}
