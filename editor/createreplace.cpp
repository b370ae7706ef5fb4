// CREATE and REPLACE write the lines of a C/CC or M/MM block to a file
// through EXPORT's writer.
#include "editor/createreplace.h"

#include <string>

#include "core/message.h"
#include "core/paths.h"
#include "core/session.h"
#include "dialogs/dialogs.h"
#include "editor/exportcmd.h"
#include "document/line.h"
#include "editor/lineops.h"
#include "editor/task.h"

namespace {

// The longest operand a waiting CREATE or REPLACE keeps.
constexpr std::size_t kWaitingOperandMax = 255;

void Box(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }

std::string_view ModeWord(int mode) { return mode == kReplaceMode ? "REPLACE" : "CREATE"; }

BlockEnds& Ends(Task* task, BlockKind kind) { return task->blockEnds[static_cast<std::size_t>(kind)]; }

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
  return ExportLines(task, PathResolve(s, TaskDirectory(task), name),
                     mode == kReplaceMode ? ExportKind::Replace : ExportKind::Create, first, last);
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
