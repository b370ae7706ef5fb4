#include "editor/filesave.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "core/charset.h"
#include "core/frames.h"
#include "core/lists.h"
#include "core/message.h"
#include "core/osfile.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/title.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/editcmd.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "editor/fileopen.h"
#include "document/fileprofile.h"
#include "document/recordwrite.h"
#include "document/line.h"
#include "editor/linenumbers.h"
#include "editor/task.h"
#include "editor/taskframe.h"
#include "filelist/filelist.h"
#include "macro/macro.h"
#include "platform/heldfile.h"
#include "platform/msgbox.h"

namespace {


constexpr char kEofChar = 0x1A;
constexpr int kBackupMappings = 14;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The system's reason for a failure, as a paragraph of its own after the message.
std::string Reason(int err) { return err != 0 ? "\n\n" + std::string(std::strerror(err)) : std::string(); }

// Marks the task as being saved for as long as the save runs.
class SavingMark {
 public:
  explicit SavingMark(Task* task) : task_(task) { task_->saving = true; }
  SavingMark(const SavingMark&) = delete;
  SavingMark& operator=(const SavingMark&) = delete;
  ~SavingMark() {
    if (task_) task_->saving = false;
  }
  // The task is gone: nothing of it may be touched any more.
  void Forget() { task_ = nullptr; }

 private:
  Task* task_;
};

// A refusal or failure that must keep END from ending the task.
int Refuse(Task* task, const std::string& message, MessageIn in) {
  task->mayEnd = false;
  ShowMessage(task->session, message, in);
  return -1;
}

// Takes off again the blanks a search padded the lines with.
void UnpadLines(Task* task) {
  for (auto* line = static_cast<Line*>(ListFirst(&task->lines)); line; line = LineNext(line))
    if (line->type == LineType::Data && line->padded) LineTrimForVariable(task, line);
  task->paddedLines = false;
}

// The exit macro runs as an edit command. Like every macro the program starts
// by itself, it is taken only from ZPATH.MACROS: a macro file lying beside the
// document must never run because the document was saved.
void RunExitMacro(Task* task) {
  Session* s = task->session;
  std::string text(VarGetValue(s, "ZXMACRO"));
  if (text.empty()) text = task->profile->Xmacro;
  if (text.empty()) return;
  // A macro may open or show anything: the files saved before are put in place first.
  if (s->replacements) s->replacements->Complete();
  RunAutomaticMacro(task, text, "Exit");
}

// The directory the backup goes to: the one mapped from the file's own
// directory, else the profile's BackupPath; "" for the copy beside the file.
std::string BackupDirectory(Task* task) {
  Session* s = task->session;
  for (int n = 1; n <= kBackupMappings; ++n) {
    std::string from(VarGetValue(s, "ZBACKUP.PATH.FROM." + std::to_string(n)));
    if (from.empty()) continue;
    if (!from.ends_with('/')) from += '/';
    std::string_view to = VarGetValue(s, "ZBACKUP.PATH.TO." + std::to_string(n));
    if (from == task->directory && !to.empty()) return std::string(to);
  }
  return task->profile->BackupPath;
}

// Keeps the file being replaced as its backup: the old file itself where it
// can be, else a copy; either way put at the backup's name by renaming, so a
// link or file planted there is replaced, never written through. The file
// itself keeps its name until the new one takes its place, and the backup
// takes its name only after that, so a save that fails later leaves the file
// and the backup before it as they were. 0, or -1 after the refusal was shown.
int MakeBackup(Task* task, FileReplacement& file) {
  const std::string& path = task->path;
  std::string directory = BackupDirectory(task);
  if (directory.empty()) {
    if (!file.KeepBackup(path + ".bak"))
      return Refuse(task,
                    "Unable to rename modified file to '" + path + ".bak' for backup, use SAVEAS to save." +
                        Reason(errno),
                    MessageIn::Box);
    return 0;
  }
  if (!directory.ends_with('/')) directory += '/';
  if (directory == task->directory)
    return Refuse(task, "Can not backup modified file, backup path is same as current path, use SAVEAS to save.", MessageIn::Box);
  std::string backup = directory + task->displayName;
  if (!file.KeepBackup(backup))
    return Refuse(task,
                  "Unable to copy modified file " + Quoted(path) + " to " + Quoted(backup) +
                      " for backup, use SAVEAS to save." + Reason(errno),
                  MessageIn::Box);
  return 0;
}

// After a save from END: the shown file list's entry for the file gets the
// size and time of the file written.
void RefreshFileListEntry(Session* s, const std::string& path, const FileIdentity& written) {
  DIRLISTENTRY* entry = FileListFindEntry(s, path);
  FileListView* view = SessionGetFileList(s);
  if (!entry || !view || entry->isDirectory) return;
  view->bytesShown -= std::min(view->bytesShown, entry->size);
  DirEntrySetSize(entry, written.size);
  DirEntrySetTime(entry, written.mtimeNs / 1000000000);
  view->bytesShown += entry->size;
  FileListFormatEntryDate(view, view->dirList, entry, VarGetValue(s, "ZFLIST.FORMAT.DATE"));
}

std::string NotWrittenText(const std::string& path, int err) { return Quoted(path) + " not written to disk." + Reason(err); }

}  // namespace


int SaveTask(Task* task, SaveFor why) {
  if (!task) return -1;
  Session* s = task->session;
  // Asked for by the exit macro of the save that is running: that save writes
  // the file once the macro is done.
  if (task->saving) return 0;
  // The modified flag stays: the changes are still unsaved, and END must say so.
  if (!task->saveEnabled || !task->profile) {
    ShowMessage(s, "SAVE disabled, file not written", MessageIn::Box);
    return -1;
  }
  SavingMark mark(task);
  // Only the whole file is ever written.
  if (!TaskLoadAll(task)) return -1;
  // A read error while loading the rest disabled the save (and said so): the
  // lines are not the whole file.
  if (!task->saveEnabled) {
    task->mayEnd = false;
    return -1;
  }
  if (task->profile->Recfm == 'V' && !task->profile->BOOLstripblanks && task->paddedLines) UnpadLines(task);

  RunExitMacro(task);
  if (!SessionHasTask(s, task)) {
    mark.Forget();
    return -1;
  }
  if (!task->file) task->file = new TaskFile;
  TaskFile* f = task->file;
  FileProfile* p = task->profile;
  const std::string path = task->path;

  // Another program may have changed the file since it was loaded or last
  // saved; writing it now would lose that change. A file that is gone loses
  // nothing by being written again.
  std::optional<FileIdentity> now = FileIdentityAt(path);
  if (now && *now != f->identity)
    return Refuse(task,
                  path + " modified by other program, can not write under this name, use SAVEAS to save contents.", MessageIn::Line);

  // The file is locked against other editing sessions while it is written: by
  // the task's own hold on it, or by a hold taken for the save.
  HeldFile hold;
  if (now && !(f->stream.IsOpen() && f->stream.IsLocked()) && !hold.Open(path, HeldFileMode::Read, true) &&
      (errno == EWOULDBLOCK || errno == EAGAIN))
    return Refuse(task, "Unable to re-open " + Quoted(path) + " for write, use SAVEAS to save.", MessageIn::Box);

  // A quiet END (a file list CHANGE) hands the file to the session's batch,
  // which syncs it while the next files are written.
  ReplacementBatch* batch = why == SaveFor::End && task->quietSave ? s->replacements : nullptr;
  SaveFile out;
  out.terminator = DocRecordTerminator(task);
  if (!(batch ? batch->Begin(out.file, path) : out.file.Begin(path)))
    return Refuse(task, "Unable to re-open " + Quoted(path) + " for write, use SAVEAS to save." + Reason(errno), MessageIn::Box);

  std::string_view backup = VarGetValue(s, "ZBACKUP");
  if ((backup == "ALWAYS" || (backup == "FILEPROF" && p->BOOLbackup)) && now && now->size > 0 &&
      !PathIsDirectory(s, path) && MakeBackup(task, out.file) != 0)
    return -1;

  if (p->NumberAuto == kNumberAutoFull && p->NumberType != kNumberNone) NumberLines(task);

  int tooLong = 0;
  switch (DocWriteRecords(task, &out, &tooLong)) {
    case Written::All: break;
    case Written::LineFailed: return Refuse(task, "File " + path + ", write error." + Reason(out.error), MessageIn::Box);
    case Written::TooLong:
      return Refuse(task,
                    "Line " + std::to_string(tooLong) + " is longer than the record length " +
                        std::to_string(p->MaxRecLen) + ", " + Quoted(path) + " not written.",
                    MessageIn::Box);
  }
  // What is left to go wrong (the end-of-file character, writing out, syncing
  // and renaming) means the file did not reach the disk.
  if (p->Recfm != 'F' && p->BOOLeofwrite && SaveWrite(&out, &kEofChar, 1) != 0)
    return Refuse(task, NotWrittenText(path, out.error), MessageIn::Box);
  if (batch) {
    // Other editing sessions stay off the file until it is in place.
    HeldFile& lock = hold.IsOpen() ? hold : f->stream;
    auto done = [s, path](int err, const FileIdentity& written) {
      if (err != 0) {
        ShowMessage(s, NotWrittenText(path, err), MessageIn::Box);
      } else {
        RefreshFileListEntry(s, path, written);
      }
    };
    if (!batch->Add(out.file, std::move(lock), done))
      return Refuse(task, NotWrittenText(path, errno), MessageIn::Box);
  } else if (!out.file.Commit()) {
    return Refuse(task, NotWrittenText(path, out.file.Error()), MessageIn::Box);
  }

  // The file on disk is now the one this task wrote; the next save compares with it.
  f->identity = out.file.Identity();
  f->savedTime = f->identity.mtimeNs / 1000000000;
  if (!task->quietSave) ShowMessage(s, "File saved", MessageIn::Line);

  // A file replaced by renaming is another file: a hold on the old one holds
  // nothing any more. One written in place is still held.
  int result = 0;
  const FileIdentity held = f->stream.Identity();
  const bool stillHeld = f->stream.IsOpen() && held.device == f->identity.device && held.inode == f->identity.inode;
  if (why == SaveFor::End || !task->writeLock) {
    f->stream.Close();
  } else if (!stillHeld) {
    HeldFile again;
    if (again.Open(path, HeldFileMode::ReadWrite, true)) {
      f->stream = std::move(again);
    } else {
      f->stream.Close();
      ShowMessage(s, "Unable to re-open " + Quoted(path) + " for write after SAVE.", MessageIn::Box);
      result = -1;
    }
  }
  if (result == 0) {
    task->modified = false;
    if (task->newFile) task->newFileSaved = true;
    if (why == SaveFor::End && !batch) RefreshFileListEntry(s, path, f->identity);
  }
  return result;
}

int SaveCommand(Task* task, std::string_view operand) {
  if (!task) return -1;
  if (!operand.empty()) {
    ShowMessage(task->session, "SAVE does not take parameters. Use SAVEAS to save under new name.", MessageIn::Box);
    return -1;
  }
  return SaveTask(task, SaveFor::Save);
}

int SaveAsCommand(Task* task, std::string_view operand) {
  if (!task) return -1;
  Session* s = task->session;
  if (task->saving) {
    ShowMessage(s, "SAVEAS ignored: " + task->path + " is being saved.", MessageIn::Box);
    return -1;
  }
  std::string path;
  if (operand.empty()) {
    std::string directory(VarGetValue(s, "ZDSNPATH"));
    if (directory.empty()) directory = HomeDirectory();
    const std::string_view ext = VarGetValue(s, "ZDSNEXT");
    const std::string type = ext.empty() ? "*" : "*." + std::string(ext);
    const int rc = OpenFileDialog(s, "Navigate to directory, specify new file name (ESC to cancel)", directory, type,
                                  path, nullptr, nullptr, false);
    // The chooser runs the session's loop: the task may have ended meanwhile.
    if (rc != kOpenFileChosen || !TaskIsAlive(s, task)) return -1;
  } else if (operand.find('/') != std::string_view::npos) {
    path = std::string(operand);
  } else {
    path = std::string(VarGetValue(s, "ZDSNPATH"));
    if (!path.ends_with('/')) path += '/';
    path += operand;
  }

  if (ResolveProfileName(s, path) != TaskFileProfileName(task)) {
    ShowMessage(s, "Not allowed to specify different file type, use rename.", MessageIn::Box);
    return -1;
  }

  // An existing file is replaced only when the new one is complete, so it is
  // not deleted here; the save compares it with what was agreed to.
  TaskFile* f = task->file;
  std::optional<FileIdentity> target;
  if (OS_file_exists(s, path)) {
    if (PathIsDirectory(s, path)) {
      ShowMessage(s, "Target file is a directory, please provide file name.", MessageIn::Box);
      return -1;
    }
    MessageSound(s);
    if (MessageBoxRun(s->mainWindow, "File already exists, OK to overwrite it?", "KOV", MsgBoxButtons::OkCancel) !=
        MsgBoxResult::Ok)
      return -1;
    target = FileIdentityAt(path);
    // Another editing session holds it: it is not this one's to replace.
    bool ownFile = f && target && f->stream.IsOpen() && f->stream.Identity().device == target->device &&
                   f->stream.Identity().inode == target->inode;
    HeldFile hold;
    if (!ownFile && !hold.Open(path, HeldFileMode::Read, true) && (errno == EWOULDBLOCK || errno == EAGAIN)) {
      ShowMessage(s, "Unable to delete existing file.", MessageIn::Box);
      return -1;
    }
  }

  if (!TaskLoadAll(task)) return -1;
  TaskFileClose(task);
  RecentFileSetOpen(s->registry, task->path, false);

  TaskSetPath(task, path);
  if (!task->file) task->file = new TaskFile;
  f = task->file;
  f->savedTime = 0;
  f->identity = target.value_or(FileIdentity{});
  TaskSetBrowse(task, false);
  task->saveEnabled = true;

  int rc = SaveTask(task, SaveFor::Save);

  task->caretPending = true;
  task->repaintPending = true;
  SessionRefreshTitle(s);
  TaskNoteRecentFile(task, true);
  VarSetDsn(s, path);
  return rc;
}
