/*
 * Turns the selection into a file in two stages. The command stage settles a file name, the range
 * of lines and, for EXPORT, the user's consent. The writing stage then refuses what the kind
 * forbids, builds the new content record by record and commits it only when every record was
 * written. Both stages show their own messages and return -1 on failure, so a caller adds none.
 * The selection is cleared after success or a cancel, but stays after an error.
 */
#include "editor/exportcmd.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/message.h"
#include "core/osfile.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "document/recordwrite.h"
#include "editor/filesave.h"
#include "document/line.h"
#include "editor/selection.h"
#include "editor/task.h"
#include "platform/heldfile.h"
#include "platform/msgbox.h"

namespace {

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

std::string_view KindWord(ExportKind kind) {
  switch (kind) {
    case ExportKind::Create: return "CREATE";
    case ExportKind::Replace: return "REPLACE";
    default: return "EXPORT";
  }
}

// Writes the data lines from first to last: 0, or the errno of the failure.
int WriteLines(Task* task, SaveFile* out, Line* first, Line* last) {
  const FileProfile* p = TaskGetFileProfile(task);
  // A negative length would become a huge size in the casts below, so it counts as 0.
  const int maxRecLen = std::max(TaskGetMaxRecLen(task), 0);
  const bool fixed = TaskGetRecfm(task) == 'F';
  const bool pad = fixed || (p && p->BOOLpadblanks);
  std::string record;
  for (Line* l = first; l; l = LineNext(l)) {
    if (LineIsData(l)) {
      record.assign(LineView(l));
      // With RECFM F and length 80, a line of 95 bytes is cut to 80 and one of 72 gets 8 blanks. A
      // RECFM V line of 95 bytes is written whole, since only fixed records are cut.
      if (fixed && static_cast<int>(record.size()) > maxRecLen) record.resize(static_cast<std::size_t>(maxRecLen));
      if (pad && static_cast<int>(record.size()) < maxRecLen) record.resize(static_cast<std::size_t>(maxRecLen), ' ');
      if (!fixed) record += out->terminator;
      // A failure without a noted error becomes EIO, because 0 would tell the caller that all was
      // written.
      if (SaveWrite(out, record.data(), static_cast<int>(record.size())) != 0) return out->error ? out->error : EIO;
    }
    // Tested after the write and for lines of every type: the last line is included, and the loop
    // also ends there when it holds no data.
    if (l == last) break;
  }
  return 0;
}

}  // namespace

int ExportCommand(Task* task, std::string_view fileName, ExportKind kind) {
  if (!task) return -1;
  Session* s = TaskGetSession(task);
  if (fileName.empty()) {
    std::string chosen;
    const std::string title = "Navigate to directory, specify " + std::string(KindWord(kind)) +
                              " file name (ESC to cancel)";
    int rc = OpenFileDialog(s, title, VarGetValue(s, "ZDSNPATH"), "?file-name?", chosen, nullptr, nullptr, false);
    // The task can end while the dialog is open, so this comes before anything touches it again.
    if (!TaskIsAlive(s, task)) return -1;
    if (rc != kOpenFileChosen || chosen.empty()) {
      SelClear(task);
      return -1;
    }
    // The chosen name is not empty here, so the second call does not open the dialog again.
    return ExportCommand(task, chosen, kind);
  }
  const std::string path = PathResolve(s, VarGetValue(s, "ZDSNPATH"), fileName);
  // Nothing is asked or touched without lines to write.
  Line* first = TaskHasSelection(task) && !SelIsEmpty(task) ? task->selStartLine : nullptr;
  // selEndLine is the line after the selection, hence the step back.
  Line* last = first ? SelLastLine(LinePrev(task->selEndLine)) : nullptr;
  if (!first || !last) {
    Box(s, "Use mouse or ZZ line command to make a selection before invoking EXPORT");
    return -1;
  }
  // Only EXPORT asks. CREATE and REPLACE are judged in ExportLines, which also refuses a
  // directory, so no question is put for one.
  if (kind == ExportKind::Export && OS_file_exists(s, path) && !PathIsDirectory(s, path)) {
    MessageSound(s);
    const MsgBoxResult answer =
        MessageBoxRun(s->mainWindow, path + " already exists, replace it?", "KOV", MsgBoxButtons::OkCancel);
    if (!TaskIsAlive(s, task)) return -1;
    if (answer != MsgBoxResult::Ok) {
      SelClear(task);
      return -1;
    }
  }
  if (ExportLines(task, path, kind, first, last) != 0) return -1;
  SelClear(task);
  return 0;
}

int ExportLines(Task* task, const std::string& path, ExportKind kind, Line* first, Line* last) {
  Session* s = TaskGetSession(task);
  // Taken before the write, because the closing message depends on whether a file was there
  // beforehand.
  const bool exists = OS_file_exists(s, path) != 0;
  if (exists) {
    if (PathIsDirectory(s, path)) {
      Box(s, "Can not export to directory.");
      return -1;
    }
    if (kind == ExportKind::Create) {
      Box(s, "File exists, can not CREATE.");
      return -1;
    }
    // A task of this or another session that holds the file would write its
    // own lines over these, or be refused its save.
    if (kind == ExportKind::Replace) {
      HeldFile probe;
      // Only a lock conflict refuses here; if the probe fails for another reason, Begin decides.
      if (!probe.Open(path, HeldFileMode::Read, true) && (errno == EWOULDBLOCK || errno == EAGAIN)) {
        Box(s, "File is being edited, can not REPLACE.");
        return -1;
      }
    }
  }
  SaveFile out;
  ReplaceOptions options;
  // CREATE never takes the place of a file that appeared meanwhile.
  options.mayReplace = kind != ExportKind::Create;
  if (!out.file.Begin(path, options)) {
    Box(s, errno == EEXIST ? "File exists, can not CREATE." : "EXPORT: unable to open file for write.");
    return -1;
  }
  // Must be set before WriteLines, which appends it to each RECFM V record.
  out.terminator = DocRecordTerminator(task);
  int err = WriteLines(task, &out, first, last);
  // The error is kept in err before Abandon runs, as that may change errno.
  if (err == 0 && !out.file.Commit()) err = errno ? errno : EIO;
  if (err != 0) {
    out.file.Abandon();
    Box(s, "EXPORT: unable to write the file, it was not changed.\n\n" + std::string(std::strerror(err)));
    return -1;
  }
  ShowMessage(s, exists ? "File replaced" : "File created", MessageIn::Line);
  return 0;
}
