// Projects: the project file, the open project of the session, and the
// dialogs ProjOpen (the list of projects), project (the files of the open
// project and what to do with them), ProjNew and ProjAdd.
#include "filelist/project.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/frames.h"
#include "core/interp.h"
#include "core/message.h"
#include "core/searchpath.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "filelist/dirlist.h"
#include "filelist/filelist.h"
#include "platform/os.h"
#include "platform/window.h"

namespace {

constexpr std::string_view kPath = "ZPATH.PROJECTS";
constexpr std::string_view kExtension = ".prj";
constexpr std::string_view kFileProf = "FileProf=";
constexpr std::string_view kFile = "File=";
constexpr std::size_t kRowGap = 50;  // blanks that put a row's id out of sight
// Directories of the project path whose names hide the same names further on.
constexpr std::size_t kShadowingDirectories = 4;

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

std::string Var(Session* s, std::string_view name) { return std::string(VarGetValue(s, name)); }

char Upper(char c) { return TextUpperChar(c); }

// A refused reply shows its dialog again, in place of this run's frame.
void ShowAgain(Session* s, std::string_view command) {
  // The frame is dropped before the dialog's command is posted, so refused replies do not stack
  // frames. Callers return after this without touching the dialog again.
  FrameDrop(s);
  WinPostCommand(s->mainWindow, 0, command);
}

std::vector<std::string> PathDirectories(Session* s) {
  std::vector<std::string> dirs;
  const std::string value = Var(s, kPath);
  for (std::size_t pos = 0; pos <= value.size();) {
    std::size_t semi = value.find(';', pos);
    if (semi == std::string::npos) semi = value.size();
    // Empty parts are left out: ";a;;b" gives "a" and "b", and an empty path gives no directories
    // at all.
    if (semi > pos) dirs.push_back(value.substr(pos, semi - pos));
    pos = semi + 1;
  }
  return dirs;
}

bool ReadAll(std::FILE* f, std::string& out) {
  char chunk[8192];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.append(chunk, n);
  // fread gives 0 both at the end and on a fault, and only ferror tells them apart. After a fault,
  // out still holds the part that was read, so callers must look at the result.
  return !std::ferror(f);
}

// Frees the open project; the project variables go with it.
void ProjectFree(Session* s) {
  // Nothing is written here: unsaved changes are lost unless ProjectClose has saved them first.
  // Pointers into the project, such as those from ProjectFileById, must not be used afterwards.
  s->project.reset();
  VarSetValue(s, "ZPROJ.NAME", "");
  VarSetValue(s, "ZPROFILE", "");
}

void SetPersistent(Session* s, std::string_view name, std::string_view value) {
  VarSetValue(s, name, value);
  VarSetPersist(s, name, true);
}

std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  // The root keeps its slash: "/x" gives "/", "/a/b" gives "/a". A path without a slash gives "".
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

}  // namespace

// ---------------------------------------------------------------------------
// The project file

ProjectText ProjectParse(std::string_view text) {
  ProjectText t;
  int number = 0;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // After a final line feed the rest is empty and the loop ends, so it adds no extra line. A
    // last line without a line feed is still read.
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    ++number;
    // Stripped before the length check, so a file with CR LF endings has the same limit as one
    // with LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > kProjectLineMax) {
      // Counted from 1, so nonzero means failure. The paths gathered so far are then only the
      // lines before it, and the caller must not take them for the whole project.
      t.longLine = number;
      break;
    }
    if (line.starts_with(kFileProf)) {
      // If several such lines occur, the last one counts.
      t.fileProfile = std::string(line.substr(kFileProf.size()));
    } else {
      // The prefix is optional when reading: a bare line is taken as a path. It is removed once
      // only, so a path that itself begins with "File=" survives a round trip.
      if (line.starts_with(kFile)) line.remove_prefix(kFile.size());
      t.paths.emplace_back(line);
    }
  }
  return t;
}

std::string ProjectFormat(std::string_view fileProfile, const std::vector<std::string>& paths) {
  std::string text;
  // An empty profile gets no line. With no paths either, the text is empty, which ProjectParse
  // reads back as an empty project.
  if (!fileProfile.empty()) text.append(kFileProf).append(fileProfile).append("\n");
  // The prefix is written for every path. Without it, a path beginning with "FileProf=" would be
  // read back as the profile.
  for (const std::string& path : paths) text.append(kFile).append(path).append("\n");
  return text;
}

std::string ProjectRowText(std::string_view path, int id, bool withType) {
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name. A
  // path ending in '/' has an empty name and gets no row.
  std::string_view name = path.substr(path.rfind('/') + 1);
  if (!withType) name = name.substr(0, name.rfind('.'));
  if (name.empty()) return "";
  // The id keeps rows apart when files in different directories share a name. "/a/b.c" with id 7
  // becomes "b.c", 50 blanks and "ID=7".
  return std::string(name) + std::string(kRowGap, ' ') + "ID=" + std::to_string(id);
}

// ---------------------------------------------------------------------------
// The open project

int ProjectOpen(Session* s, std::string_view name) {
  // The project open until now is saved and freed first, even if the new one then fails to open.
  // The name must therefore not point into the open project.
  ProjectClose(s);
  const std::string fileName = std::string(name) + std::string(kExtension);
  PathFile file = FileOpenByPath(s, kPath, fileName, "r");
  if (!file) return -1;
  std::string text;
  const bool read = ReadAll(file.get(), text);
  const std::string path = file.path();
  file.Close();
  // Created before the paths are added, because ProjectAddFile works on the session's project and
  // refuses without one.
  s->project = std::make_shared<Project>();
  s->project->name = std::string(name);
  VarSetValue(s, "ZPROJ.TITLE", "File List for " + std::string(name));
  const ProjectText t = ProjectParse(text);
  // A project that cannot be read whole is not opened, and so never written
  // back with only the files read before the fault.
  if (!read || t.longLine) {
    Box(s, read ? "Line " + std::to_string(t.longLine) + " of project file " + path + " is longer than " +
                      std::to_string(kProjectLineMax) + " characters."
                : "Unable to read project file " + path + ".");
    ProjectFree(s);
    return -1;
  }
  s->project->fileProfile = t.fileProfile;
  for (const std::string& p : t.paths) {
    // Duplicates in the file are kept. Adding can still fail on length: a bare line may just fit
    // the limit, yet exceed it once "File=" is put in front for writing. ProjectAddFile has then
    // already told the user.
    if (ProjectAddFile(s, p, false) != 0) {
      ProjectFree(s);
      return -1;
    }
  }
  s->project->modified = false;  // the file holds what was read
  VarSetValue(s, "ZPROFILE", t.fileProfile);
  if (t.paths.empty()) Box(s, "Click on 'Add' or 'AddBulk' to add files to project.");
  WinPostCommand(s->mainWindow, 0, "DIALOG PROJECT");
  return 0;
}

void ProjectClose(Session* s) {
  const Project* p = s->project.get();
  if (!p) return;
  // An unchanged project is not written, so its file is left alone.
  if (p->modified) {
    std::vector<std::string> paths;
    for (const ProjectFile& f : p->files) paths.push_back(f.path);
    const std::string text = ProjectFormat(p->fileProfile, paths);
    const std::string fileName = p->name + std::string(kExtension);
    PathFile file = FileOpenByPath(s, kPath, fileName, "w");
    bool ok = static_cast<bool>(file);
    if (ok) {
      ok = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
      // Close stands before the && so that it runs even after a short write. Its result counts
      // too, since buffered data may fail only when it is flushed.
      ok = file.Close() && ok;
    }
    if (!ok) Box(s, "Unable to write project file " + fileName + ".");
  }
  // The project goes whether or not the write worked; the message above is the only trace of a
  // failure.
  ProjectFree(s);
}

int ProjectAddFile(Session* s, std::string_view path, bool checkDuplicate) {
  Project* p = s->project.get();
  if (!p) return -1;
  // Paths are compared as plain text, so two spellings of the same file count as different.
  if (checkDuplicate &&
      std::any_of(p->files.begin(), p->files.end(), [&](const ProjectFile& f) { return f.path == path; })) {
    Box(s, "'" + std::string(path) + "' already in project.");
    return -1;
  }
  // The project file could not be read back with a longer line.
  if (kFile.size() + path.size() > kProjectLineMax) {
    Box(s, "'" + std::string(path) + "' is too long for a project file.");
    return -1;
  }
  // The id counter only moves forward and ProjectRemoveFile does not turn it back, so a removed
  // file's id is not given to a later one.
  p->files.push_back({p->nextId++, std::string(path)});
  p->modified = true;
  return 0;
}

void ProjectAddFiles(Session* s, bool browse) {
  Project* p = s->project.get();
  if (!p) {
    Box(s, "Must open project before adding files.");
    return;
  }
  // Decided once, before the first file goes in. A project that starts out empty is filled without
  // comparisons, although it holds files from the second one on.
  const bool checkDuplicate = !p->files.empty();
  int added = 0;
  if (browse) {
    std::string start = Var(s, "ZLAST.PROJ.PATH");
    if (start.empty()) start = "/";
    int filter = TextLeadingNumber(Var(s, "ZLAST.PROJ.FILTER"));
    std::vector<std::string> chosen;
    if (OpenFileDialogFiles(s, "Navigate to directory, select files to add (ESC to cancel)", start, "", chosen,
                            &filter, nullptr, true, false) == kOpenFileCancelled) {
      return;
    }
    // A refused file, such as a duplicate, brings up its own message and the loop goes on with the
    // next; only the files taken are counted.
    for (const std::string& path : chosen) added += ProjectAddFile(s, path, checkDuplicate) == 0;
    if (added > 0) {
      // A nonzero count means that chosen has at least one entry, so front() is valid. If nothing
      // was added, the remembered directory and filter stay as they were.
      SetPersistent(s, "ZLAST.PROJ.PATH", DirectoryOf(chosen.front()));
      SetPersistent(s, "ZLAST.PROJ.FILTER", std::to_string(filter));
    }
    return;
  }
  const int outcome = DlgShow(s, "ProjAdd");
  // The frame of ProjAdd is dropped whatever the outcome, before a message or a return. The
  // variables read below are looked at only when the dialog ended normally.
  FrameDrop(s);
  if (outcome == kDlgHelp) Box(s, "No HELP available for this dialog, use parent's HELP.");
  if (outcome != kDlgEnded) return;
  const std::string directory = Var(s, "ProjAdd.Path");
  const std::string mask = Var(s, "ProjAdd.FileMask");
  if (directory.empty() || mask.empty()) return;
  DirList* list = DirListBuild(s, nullptr, directory, mask, kDirListFiles, false, false);
  if (!list) return;
  // A listing the user cancelled may be incomplete, so none of it is added; the list is still
  // freed below.
  if (!list->cancelled) {
    DirListSort(s, list, "NAME ASCENDING");
    for (void* e = ListFirst(&list->files); e; e = ListNext(e)) {
      // The two parts are joined without a separator, so baseDirectory has to bring its own
      // trailing slash.
      added += ProjectAddFile(s, list->baseDirectory + static_cast<const DIRLISTENTRY*>(e)->name, checkDuplicate) == 0;
    }
  }
  DirListFree(list);
  if (added > 0) SetPersistent(s, "ZLAST.PROJ.PATH", directory);
}

const std::string* ProjectFileById(Session* s, std::string_view rowText) {
  const Project* p = s->project.get();
  if (!p) return nullptr;
  // The whole row text is looked up among the rows of the last ProjectFillList; the id is not
  // parsed out of it. Text from an earlier filling may therefore find nothing.
  const auto row = std::find_if(p->rows.begin(), p->rows.end(), [&](const auto& r) { return r.first == rowText; });
  if (row == p->rows.end()) return nullptr;
  for (const ProjectFile& f : p->files) {
    // The result points into the project's file list, so copy it before adding or removing files.
    // A row whose file has been removed since gives nullptr.
    if (f.id == row->second) return &f.path;
  }
  return nullptr;
}

int ProjectRemoveFile(Session* s, std::string_view path) {
  Project* p = s->project.get();
  if (!p) return -1;
  const auto f = std::find_if(p->files.begin(), p->files.end(), [&](const ProjectFile& x) { return x.path == path; });
  if (f == p->files.end()) return -1;
  // Removes the first entry with this path; a path held twice needs two calls. The rows are not
  // touched and stay out of date until ProjectFillList runs again.
  p->files.erase(f);
  p->modified = true;
  return 0;
}

void ProjectFillList(Session* s) {
  Project* p = s->project.get();
  if (!p) return;
  VarSetValue(s, "ZPROJ.NAME", p->name);
  // An unset choice becomes TRUE and is stored for good, so file types show until the user decides
  // otherwise.
  if (VarGetValue(s, "ZPROJ.SHOWTYPES").empty()) SetPersistent(s, "ZPROJ.SHOWTYPES", "TRUE");
  const bool withType = VarIsTrue(s, "ZPROJ.SHOWTYPES");
  p->rows.clear();
  for (const ProjectFile& f : p->files) {
    std::string row = ProjectRowText(f.path, f.id, withType);
    if (row.empty()) continue;
    // Numbered from the rows kept so far, so files without a row leave no gap. The variable is set
    // before the next line moves the text away.
    VarSetValue(s, "Project.List." + std::to_string(p->rows.size() + 1), row);
    p->rows.emplace_back(std::move(row), f.id);
  }
  VarSetValue(s, "Project.List.0", std::to_string(p->rows.size()));
  VarSetValue(s, "Project.List.Top", "0");
  // Clears the selection of an earlier run, so that DlgProjectReply does not act on rows chosen
  // from an older list.
  VarSetValue(s, "Project.List.Reply.0", "0");
}

// ---------------------------------------------------------------------------
// ProjOpen: the projects along the path

void DlgProjOpenShow(Session* s) {
  const std::vector<std::string> dirs = PathDirectories(s);
  // The lists stay allocated while later directories are read, because DirListHasName looks names
  // up in them. They are freed together after the loop.
  std::vector<DirList*> earlier;
  int rows = 0;
  auto addRow = [&](const std::string& row) { VarSetValue(s, "ProjOpen.List." + std::to_string(++rows), row); };
  for (const std::string& dir : dirs) {
    DirList* list = DirListBuild(s, nullptr, dir, "*.prj", kDirListFiles, false, false);
    if (!list) continue;
    DirListSort(s, list, "NAME ASCENDING");
    if (dirs.size() > 1) addRow("<In: " + dir + ">");
    for (void* e = ListFirst(&list->files); e; e = ListNext(e)) {
      const auto* entry = static_cast<const DIRLISTENTRY*>(e);
      if (std::any_of(earlier.begin(), earlier.end(),
                      [&](const DirList* other) { return DirListHasName(list, other, entry) != 0; }))
        continue;
      std::string name = TextUpper(entry->name);
      // Both sides are in upper case, so "abc.Prj" becomes "ABC". The length to cut is the same in
      // either case.
      if (name.ends_with(TextUpper(kExtension))) name.resize(name.size() - kExtension.size());
      addRow(name);
    }
    if (earlier.size() < kShadowingDirectories) {
      earlier.push_back(list);
    } else {
      // Lists beyond the first four are freed at once and hide nothing in the directories after
      // them.
      DirListFree(list);
    }
  }
  for (DirList* list : earlier) DirListFree(list);
  VarSetValue(s, "ProjOpen.List.0", std::to_string(rows));
  if (rows == 0) Box(s, "No projects found, click on NEW to create a project.");
  VarSetValue(s, "ProjOpen.List.Top", "0");
  VarSetValue(s, "ProjOpen.List.Reply.0", "0");
  VarSetValue(s, "ProjOpen.Popup.Reply", "");
  // Slot 0 holds the number of entries that follow, so the text "4" and the loop bound must change
  // together with the menu.
  const char* popup[] = {"4", "Select", "Copy", "Delete", "Rename"};
  for (int i = 0; i < 5; ++i) VarSetValue(s, "ProjOpen.Popup." + std::to_string(i), popup[i]);
  if (DlgReplied(s, DlgShow(s, "ProjOpen"))) DlgProjOpenReply(s);
}

void DlgProjOpenReply(Session* s) {
  std::string reply = Var(s, "ProjOpen.Popup.Reply");
  if (reply.empty()) reply = Var(s, "ProjOpen.BtnPushed");
  const char verb = reply.empty() ? 0 : Upper(reply[0]);
  // A new project needs no selected row, so this comes before the selection check.
  if (verb == 'N') {
    DlgProjNewShow(s);
    return;
  }
  if (TextLeadingNumber(Var(s, "ProjOpen.List.Reply.0")) < 1) {
    Box(s, "You must select a project before applying an operation.");
    ShowAgain(s, "DIALOG PROJOPEN");
    return;
  }
  const std::string name = Var(s, "ProjOpen.List.Reply.1");
  switch (verb) {
    case 'C': DlgCopyObjOpen(s, "Copy Project", name); break;
    case 'R': DlgRenameObjOpen(s, "Rename Project", name); break;
    case 'S':
    case 'O':
      // The list stays below the project; a row that opens nothing shows it again.
      if (ProjectOpen(s, name) != 0) ShowAgain(s, "DIALOG PROJOPEN");
      break;
    case 'D': {
      const std::string file = FindFileOnPath(s, kPath, name + std::string(kExtension));
      // The result of the removal is not looked at; the list, when shown again, is read afresh
      // from the directories.
      if (!file.empty()) std::remove(file.c_str());
      // The count dates from before the removal. If the deleted project was the only row, there is
      // no list left to go back to and the frame is popped.
      if (Var(s, "ProjOpen.List.0") == "1") {
        FramePop(s);
      } else {
        ShowAgain(s, "DIALOG PROJOPEN");
      }
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------
// project: the files of the open project

void DlgProjectShow(Session* s) {
  // Without an open project there is nothing to show but the projects to open.
  if (!s->project) {
    DlgProjOpenShow(s);
    return;
  }
  ProjectFillList(s);
  const std::string_view override = VarGetValue(s, "ZPROFILE");
  VarSetValue(s, "Project.FileProf", override.empty() ? std::string_view("NONE") : override);
  VarSetValue(s, "Project.Popup.Reply", "");
  const char* popup[] = {"10", "Edit", "Browse", "Copy", "Move", "Rename", "Delete", "Exclude", "Print", "Info",
                         "UserCmd"};
  for (int i = 0; i < 11; ++i) VarSetValue(s, "Project.Popup." + std::to_string(i), popup[i]);
  const int outcome = DlgShow(s, "project");
  // When the dialog is closed or cannot be shown the project ends with it, and pending changes are
  // written then.
  if (outcome == kDlgClosed || outcome == kDlgFailed) ProjectClose(s);
  if (DlgReplied(s, outcome)) DlgProjectReply(s);
}

void DlgProjectReply(Session* s) {
  const std::string popup = Var(s, "Project.Popup.Reply");
  const std::string button = Var(s, "Project.BtnPushed");
  char verb = 0;
  // "Exclude" begins with the same letter as "Edit", so it is matched in full and given a letter
  // of its own.
  if (popup == "Exclude") {
    verb = 'X';
  } else if (!popup.empty()) {
    verb = Upper(popup[0]);
  } else if (!button.empty()) {
    verb = Upper(button[0]);
  }
  if (verb == 'A') {
    std::string label = TextUpper(button);
    // The '&' is removed before the comparison, so a label such as "Add&Bulk" still matches. Any
    // button in A other than AddBulk browses for files.
    std::erase(label, '&');
    ProjectAddFiles(s, label != "ADDBULK");
    ShowAgain(s, "DIALOG PROJECT");
    return;
  }
  const int selected = TextLeadingNumber(Var(s, "Project.List.Reply.0"));
  if (selected < 1) {
    Box(s, "Select file before requesting operation.");
    ShowAgain(s, "DIALOG PROJECT");
    return;
  }
  if (std::string_view("EBCMRDPIUX").find(verb) == std::string_view::npos) {
    ShowAgain(s, "DIALOG PROJECT");
    return;
  }
  const bool confirm = verb == 'D' && VarIsTrue(s, "ZFLIST.CONFIRMDELETE");
  bool allConfirmed = false;
  // Several files are covered by one question here. The question inside the loop comes up only
  // when a single file is selected, and it names that file.
  if (confirm && selected > 1) {
    if (AskQuestion(s, "OK to delete all files in selection?", MsgBoxButtons::YesNo) != MsgBoxResult::Yes) {
      ShowAgain(s, "DIALOG PROJECT");
      return;
    }
    allConfirmed = true;
  }
  // The paths first: an exclusion changes the project under the later rows.
  std::vector<std::string> paths;
  for (int i = 1; i <= selected; ++i) {
    // A selected row that no longer matches a file is skipped, so there may be fewer paths than
    // rows selected.
    if (const std::string* path = ProjectFileById(s, Var(s, "Project.List.Reply." + std::to_string(i))))
      paths.push_back(*path);
  }
  bool missing = false;
  for (const std::string& path : paths) {
    if (verb == 'X') {
      ProjectRemoveFile(s, path);
      continue;
    }
    // Edit and Browse may go ahead on a file that does not exist. For the other commands the first
    // missing file ends the loop, and the files after it are left alone.
    if (verb != 'E' && verb != 'B' && !OsStat(path).exists) {
      Box(s, "File " + path + " does not currently exist");
      missing = true;
      break;
    }
    if (confirm && !allConfirmed &&
        AskQuestion(s, "OK to delete " + path + "?", MsgBoxButtons::YesNo) != MsgBoxResult::Yes) {
      continue;
    }
    DoFileLineCommand(s, path, verb);
  }
  // After Edit, Browse, Info and UserCmd the list is not shown again from here, unless a missing
  // file cut the run short. The other commands bring it back, filled anew from the project.
  if (missing || std::string_view("EBIU").find(verb) == std::string_view::npos) ShowAgain(s, "DIALOG PROJECT");
}

// ---------------------------------------------------------------------------
// ProjNew

void DlgProjNewShow(Session* s) {
  // Pending changes are written now. Otherwise a later close could write the old file list over a
  // new project of the same name.
  ProjectClose(s);
  VarSetValue(s, "ProjNew.Name", "");
  VarSetValue(s, "ProjNew.FileProf", "");
  if (DlgReplied(s, DlgShow(s, "ProjNew"))) DlgProjNewReply(s);
}

void DlgProjNewReply(Session* s) {
  auto refuse = [s](std::string_view message) {
    Box(s, message);
    ShowAgain(s, "DIALOG PROJNEW");
  };
  std::string name = TextUpper(Var(s, "ProjNew.Name"));
  if (name.empty()) return refuse("Project name required.");
  // The ranges are spelled out, so the result does not depend on the locale. Unlike a print
  // style's name, '-' is refused.
  if (!std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
    return refuse("Project name must be all alphanumeric (A..Z, 0..9).");
  // Cut without a message, and before the file name is built, so the overwrite question below is
  // about the name really used.
  if (name.size() > kProjectNameMax) name.resize(kProjectNameMax);
  const std::string fileName = name + std::string(kExtension);
  if (!FindFileOnPath(s, kPath, fileName).empty() &&
      AskQuestion(s, "OK for new project to overwrite existing project?", MsgBoxButtons::OkCancel) !=
          MsgBoxResult::Ok) {
    ShowAgain(s, "DIALOG PROJNEW");
    return;
  }
  const std::string override = Var(s, "ProjNew.FileProf");
  // Checked before the file is opened for writing, so a refused profile leaves an existing project
  // as it was.
  if (!override.empty() && FindFileOnPath(s, "ZPATH.FILEPROFILES", override + ".fp").empty())
    return refuse("File profile override '" + override + "' does not exist.");
  const std::string text = ProjectFormat(override, {});
  PathFile file = FileOpenByPath(s, kPath, fileName, "w");
  bool ok = static_cast<bool>(file);
  if (ok) {
    // Without a profile the text is empty; writing 0 of 0 bytes counts as success and leaves an
    // empty project file.
    ok = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    ok = file.Close() && ok;
  }
  if (!ok) return refuse("Unable to create project file " + fileName + ".");
  FramePop(s);
}

namespace {

// The constant exists for its initializer, which registers the dialogs as the program loads. The
// names are those that the "DIALOG ..." commands posted above refer to.
[[maybe_unused]] const bool kRegistered = [] {
  DialogRegister({"PROJECT", DlgProjectShow});
  DialogRegister({"PROJNEW", DlgProjNewShow});
  DialogRegister({"PROJOPEN", DlgProjOpenShow});
  return true;
}();

}  // namespace
