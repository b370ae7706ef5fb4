// EDIT, BROWSE and OPEN: a file becomes a task, a directory or a pattern a
// file list (or the common open dialog's start, with ZCOD).
#include "core/osfile.h"
#include "editor/fileopen.h"

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/paths.h"
#include "core/profile.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "platform/os.h"
#include "platform/termwindows.h"
#include "dialogs/dialogs.h"
#include "editor/task.h"
#include "filelist/filelist.h"

namespace {

FileOpenSessionStarter& Starter() {
  static FileOpenSessionStarter starter = nullptr;
  return starter;
}

bool StartInNewWindow(const std::vector<std::string>& argv) {
  return SessionWindowStart(argv, NewSessionPlace::OwnWindow);
}

// Opens the file in a new session of the program, which reads the settings
// written now. The name and each option are arguments of their own, so blanks
// or anything else in them stay theirs; the name is a full path, never taken
// for an option. 0, or -1 after the message.
int OpenInNewSession(Session* s, const std::string& full, int browse) {
  ProfileWrite(s);
  const std::string program = OsProgramPath();
  std::vector<std::string> argv{program, browse ? "-B" + full : full};
  for (const auto& [variable, option] : {std::pair{"ZPROFILE", "-P"}, {"ZIMACRO", "-I"}, {"ZXMACRO", "-X"},
                                         {"ZMAXRECLEN", "-M"}}) {
    if (const std::string_view value = VarGetValue(s, variable); !value.empty())
      argv.push_back(option + std::string(value));
  }
  const FileOpenSessionStarter start = Starter() ? Starter() : StartInNewWindow;
  if (program.empty() || !start(argv)) {
    ShowMessage(s, "Unable to create process to execute KOV.", MessageIn::Box);
    return -1;
  }
  // Time for the new session to join the registry, so that the menus offer
  // what two sessions can do.
  OsSleepMs(200);
  SessionUpdateMenus(s);
  return 0;
}

int OpenFileForEdit(Session* s, std::string_view path, int browse) {
  std::string full;
  std::string_view shortName = path;
  if (PathIsFullyQualified(path)) {
    full = std::string(path);
    shortName = path.substr(path.rfind('/') + 1);
  } else {
    full = CommandBaseDirectory(s);
    if (!full.ends_with('/')) full += '/';
    full += path;
  }
  if (full.size() > kMaxPath) {
    ShowMessage(s, "Drive+Path+Filename too long '" + full + "'", MessageIn::Box);
    return -1;
  }
  const bool newSession = SessionGetCurrentTask(s) && VarGetValue(s, "ZNEWEDITS") == "StartNewSession";
  if (FramePush(s, "task", shortName) != 0) return -1;
  DLGSTACKFRAME* frame = SessionGetTopFrame(s);
  if (newSession) {
    const int started = OpenInNewSession(s, full, browse);
    FramePop(s);
    if (started != 0) return -1;
  } else if (!CreateTask(s, full, browse)) {
    // An initial macro that ended the task has popped the frame already.
    if (SessionGetTopFrame(s) == frame) FramePop(s);
    return -1;
  }
  if (FileListView* view = SessionGetFileList(s); view && view->dirList) {
    if (DIRLISTENTRY* entry = FileListFindEntry(s, full)) {
      entry->action = browse ? kDirActionBrowsed : kDirActionEdited;
      view->actionsDirty = true;
    } else if (full.substr(0, full.rfind('/') + 1) == view->dirList->baseDirectory) {
      view->refreshNeeded = true;
    }
  }
  return 0;
}

// The filter offered first: the one whose pattern is the requested type
// (without regard to case), else the one of "*.*" after telling the user, else
// none (0). Without a request, the one of the last choice.
int CodStartFilter(Session* s) {
  std::string type = TextUpper(VarGetValue(s, "ZLAST.COD.NAME"));
  if (type.empty()) return TextLeadingNumber(VarGetValue(s, "ZLAST.COD.FILTERINDEX"));
  VarSetValue(s, "ZLAST.COD.NAME", "");
  for (bool substituted = false;;) {
    for (int n = 1; n <= 16; ++n) {
      const std::string filter(VarGetValue(s, "ZFILTERS." + std::to_string(n)));
      if (filter.empty()) {
        if (substituted) return 0;
        break;
      }
      if (TextUpper(OpenFileFilterPattern(filter)) == type) return n;
      if (n == 16) return 0;
    }
    ShowMessage(s,
                "Common Open Dialog does not have filter for type '" + type +
                    "', substituting '*.*'\n\nTo set up a filter, click on menu OPTIONS, item FILTERS.",
                MessageIn::Box);
    type = "*.*";
    substituted = true;
  }
}

// Where the first wildcard of a path is; npos for a path without one.
std::size_t WildcardAt(std::string_view path) { return path.find_first_of("*?"); }

// OPEN of a full path: a directory, or a directory and a pattern. 0, or -1
// after a message when the path names neither.
int OpenList(Session* s, const std::string& path) {
  std::string directory, pattern;
  std::size_t wild = WildcardAt(path);
  if (wild != std::string::npos) {
    std::size_t slash = path.rfind('/', wild);
    std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    directory = path.substr(0, cut);
    pattern = path.substr(cut);
  } else if (PathIsDirectory(s, path)) {
    directory = path;
    pattern = "*.*";
  } else {
    ShowMessage(s, "OPEN parameter must specify directory, use EDIT or BROWSE for files.", MessageIn::Box);
    return -1;
  }
  if (VarIsTrue(s, "ZCOD")) {
    VarSetValue(s, "ZLAST.COD.PATH", directory);
    VarSetValue(s, "ZLAST.COD.NAME", pattern);
    FileOpenCod(s);
  } else {
    VarSetValue(s, "ZFLIST.PATH", directory);
    VarSetValue(s, "ZFLIST.TYPE", pattern);
    WinPostCommand(s->mainWindow, 0, "FILELIST NEW");
  }
  return 0;
}

// The open dialog of the session's choice: the common one (ZCOD) or the file-list one.
void OpenDialog(Session* s) { GlobalCommandRun(s, GlobalCmd::FlistOpen, {}); }

void OpenCommand(Session* s, const PrimaryCommand& c) {
  if (c.operands.empty()) {
    OpenDialog(s);
    return;
  }
  OpenList(s, CommandOperandPath(s, c.operands));
}

void BrowseOrEdit(Session* s, const PrimaryCommand& c, bool browse) {
  if (c.operands.empty()) {
    VarSetValue(s, "ZBROWSE", browse ? "TRUE" : "FALSE");
    OpenDialog(s);
    return;
  }
  OpenPath(s, CommandOperandPath(s, c.operands), browse);
}

[[maybe_unused]] const bool kRegistered = [] {
  GlobalCommandRegister(GlobalCmd::Browse, [](Session* s, const PrimaryCommand& c) { BrowseOrEdit(s, c, true); });
  GlobalCommandRegister(GlobalCmd::Edit, [](Session* s, const PrimaryCommand& c) { BrowseOrEdit(s, c, false); });
  GlobalCommandRegister(GlobalCmd::Open, OpenCommand);
  GlobalCommandRegister(GlobalCmd::FileOpenCod, [](Session* s, const PrimaryCommand&) { FileOpenCod(s); });
  GlobalCommandRegister(GlobalCmd::New, [](Session* s, const PrimaryCommand&) { FileNew(s); });
  DialogRegister({"COD", FileOpenCod});
  return true;
}();

}  // namespace

std::string HomeDirectory() {
  std::string home = "/";
  if (auto env = OsGetEnv("HOME"); env && env->starts_with('/')) home = *env;
  if (!home.ends_with('/')) home += '/';
  return home;
}

void FileOpenCod(Session* s) {
  std::string directory(VarGetValue(s, "ZLAST.COD.PATH"));
  if (directory.empty()) {
    directory = HomeDirectory();
    VarSetValue(s, "ZLAST.COD.PATH", directory);
  }
  int filter = CodStartFilter(s);
  bool browse = VarIsTrue(s, "ZBROWSE");
  std::vector<std::string> files;
  if (OpenFileDialogFiles(s, "Select file or files (press ENTER to commit, ESC to cancel)", directory, "", files,
                          &filter, &browse, true, true) == kOpenFileCancelled)
    return;
  VarSetPersist(s, "ZLAST.COD.PATH", true);
  VarSetPersist(s, "ZLAST.COD.FILTERINDEX", true);
  VarSetValue(s, "ZLAST.COD.FILTERINDEX", std::to_string(filter));
  VarSetValue(s, "ZBROWSE", browse ? "TRUE" : "FALSE");
  const std::string& first = files.front();
  VarSetValue(s, "ZLAST.COD.PATH", first.substr(0, first.rfind('/') + 1));
  // A file that cannot be opened is reported; the others are still opened.
  for (const std::string& file : files) browse ? FileOpenBrowse(s, file) : FileOpenEdit(s, file);
}

void FileNew(Session* s) {
  std::string directory(VarGetValue(s, "ZDSNPATH"));
  if (directory.empty()) directory = HomeDirectory();
  const std::string_view ext = VarGetValue(s, "ZDSNEXT");
  const std::string type = ext.empty() ? "*.*" : "*." + std::string(ext);
  std::string name;
  if (OpenFileDialog(s, "Navigate to directory, specify new file name (ESC to cancel)", directory, type, name, nullptr,
                     nullptr, false) != kOpenFileChosen)
    return;
  if (OsStat(name).exists) {
    ShowMessage(s, name + " already exists, use OPEN.", MessageIn::Box);
    return;
  }
  FileOpenEdit(s, name);
}

void FileOpenSetSessionStarter(FileOpenSessionStarter starter) { Starter() = starter; }

int FileOpenEdit(Session* s, std::string_view path) { return OpenFileForEdit(s, path, 0); }
int FileOpenBrowse(Session* s, std::string_view path) { return OpenFileForEdit(s, path, 1); }


int OpenPath(Session* s, const std::string& fullPath, bool browse) {
  const bool pattern = WildcardAt(fullPath) != std::string::npos;
  if (!pattern && !PathIsDirectory(s, fullPath)) return browse ? FileOpenBrowse(s, fullPath) : FileOpenEdit(s, fullPath);
  // A directory or a pattern becomes a file list, as OPEN makes it.
  VarSetValue(s, "ZBROWSE", browse ? "TRUE" : "FALSE");
  return OpenList(s, fullPath) == 0 ? 1 : -1;
}
