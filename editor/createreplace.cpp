// CREATE and REPLACE write the lines of a C/CC or M/MM block to a file. The
// file is written whole beside its place and renamed over it, so a failure
// leaves what was there; a file an editing session holds is not replaced
// behind it.
#include "editor/createreplace.h"

#include <cerrno>
#include <string>

#include "core/message.h"
#include "core/osfile.h"
#include "core/paths.h"
#include "core/session.h"
#include "dialogs/dialogs.h"
#include "editor/fileprofile.h"
#include "editor/filesave.h"
#include "editor/line.h"
#include "editor/lineops.h"
#include "editor/task.h"
#include "platform/filereplace.h"
#include "platform/heldfile.h"

namespace {

// The longest operand a waiting CREATE or REPLACE keeps.
constexpr std::size_t kWaitingOperandMax = 255;

void Box(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }

std::string_view ModeWord(int mode) { return mode == kReplaceMode ? "REPLACE" : "CREATE"; }

BlockEnds& Ends(Task* task, BlockKind kind) { return task->blockEnds[static_cast<std::size_t>(kind)]; }

// The records of the data lines from first to last (the hidden lines a
// placeholder at the end stands for included), as a save writes them.
std::string BlockBytes(Task* task, Line* first, Line* last) {
  const FileProfile* p = TaskGetFileProfile(task);
  const bool fixed = TaskGetRecfm(task) == 'F';
  const std::string terminator = TaskRecordTerminator(task);
  const auto width = static_cast<std::size_t>(std::max(TaskGetMaxRecLen(task), 0));
  std::string out;
  for (Line* l = first; l; l = LineNext(l)) {
    if (LineIsData(l)) {
      std::string record(LineView(l));
      if ((p && p->BOOLpadblanks) || fixed) {
        if (record.size() < width) record.resize(width, ' ');
      }
      if (fixed) record.resize(width, ' ');
      out += record;
      if (!fixed) out += terminator;
    }
    if (l == last) break;
  }
  return out;
}

// Writes the block to the file the operand names: 0, or -1 after a message.
int WriteBlock(Task* task, std::string_view operand, int mode, Line* first, Line* last) {
  Session* s = TaskGetSession(task);
  std::string name(operand);
  if (name.empty()) {
    const std::string title = "Navigate to directory, specify " + std::string(ModeWord(mode)) +
                              " file name (ESC to cancel)";
    if (OpenFileDialog(s, title, TaskDirectory(task), "?file-name?", name, nullptr, nullptr, false) != kOpenFileChosen)
      return -1;
  }
  const std::string path = PathResolve(s, TaskDirectory(task), name);
  const bool exists = PathProbeFor(path) == PathProbe::Present;
  if (exists) {
    if (PathIsDirectory(s, path)) {
      Box(task, "Can not export to directory.");
      return -1;
    }
    if (mode == kCreateMode) {
      Box(task, "File exists, can not CREATE.");
      return -1;
    }
    // A task of this or another session that holds the file would write its
    // own lines over these, or be refused its save.
    HeldFile probe;
    if (!probe.Open(path, HeldFileMode::Read, true) && (errno == EWOULDBLOCK || errno == EAGAIN)) {
      Box(task, "File is being edited, can not REPLACE.");
      return -1;
    }
  }
  FileReplacement file;
  ReplaceOptions options;
  options.mayReplace = mode == kReplaceMode;
  const std::string bytes = BlockBytes(task, first, last);
  if (!file.Begin(path, options) || !file.Write(bytes.data(), bytes.size()) || !file.Commit()) {
    Box(task, "EXPORT: unable to open file for write.");
    return -1;
  }
  ShowMessage(s, exists ? "File replaced" : "File created", MessageIn::Line);
  return 0;
}

}  // namespace

int CreateReplaceRun(Task* task, std::string_view operand, int mode) {
  if (!task) return -1;
  const BlockKind kind = Ends(task, BlockKind::Copy).first ? BlockKind::Copy : BlockKind::Move;
  BlockEnds ends = Ends(task, kind);
  if (!ends.first || !ends.second) {
    // The block is still being typed: it stays pending, and completing it
    // runs the command.
    if (operand.size() > kWaitingOperandMax) {
      Box(task, std::string(ModeWord(mode)) + " file name too long.");
      return -1;
    }
    task->createReplaceMode = mode;
    task->createReplaceFile = std::string(operand);
    task->createReplaceWaiting = 1;
    ShowMessage(TaskGetSession(task), std::string(ModeWord(mode)) + " waiting for CC or MM block.", MessageIn::Line);
    return -1;
  }
  TaskClearBlock(task, kind);
  LineSetCommand(ends.first, "");
  LineSetCommand(ends.second, "");
  task->createReplaceWaiting = 0;
  if (LineIsAtOrAfter(ends.second, ends.first) && ends.first != ends.second) std::swap(ends.first, ends.second);
  // A placeholder at the end stands for the hidden lines after it.
  if (LineIsPlaceholder(ends.second)) {
    for (Line* l = LineNext(ends.second); l && !LineIsShown(l); l = LineNext(l)) ends.second = l;
  }
  int rc = WriteBlock(task, operand, mode, ends.first, ends.second);
  if (rc == 0 && kind == BlockKind::Move) LineExecDeleteRange(task, ends.first, ends.second);
  return rc;
}
