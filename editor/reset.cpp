// RESET: clears marks, pending line commands, labels, special lines,
// exclusions and the selection, over the whole file or a label range.
#include <array>
#include <string>

#include "core/message.h"
#include "document/colorize.h"
#include "editor/cursor.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/locate.h"
#include "editor/selection.h"
#include "editor/task.h"

namespace {

// One bit for each thing that can be cleared, so that several operand words combine into one mask.
enum Reset : unsigned {
  kChange = 1u << 0,
  kCommand = 1u << 1,
  kError = 1u << 2,
  kExcluded = 1u << 3,
  kFind = 1u << 4,
  kLabel = 1u << 5,
  kSelection = 1u << 6,
  kSpecial = 1u << 7,
};

struct ResetWord {
  std::string_view word;
  unsigned what;
};

// Each accepted spelling has an entry of its own and must match whole: CHANG is refused although
// CHA and CHANGE are known.
constexpr std::array<ResetWord, 20> kResetWords{{
    {"CHANGE", kChange},  {"CHA", kChange},       {"CHG", kChange},     {"COMMAND", kCommand},
    {"COM", kCommand},    {"CMD", kCommand},      {"ERROR", kError},    {"ERR", kError},
    {"EXCLUDED", kExcluded}, {"EXC", kExcluded},  {"X", kExcluded},     {"FIND", kFind},
    {"FIN", kFind},       {"F", kFind},           {"LABEL", kLabel},    {"LAB", kLabel},
    {"SELECTION", kSelection}, {"SEL", kSelection}, {"SPECIAL", kSpecial}, {"SPE", kSpecial},
}};

// Used when the operand names no kind, even if it gives a label range. Labels are kept then and go
// only when LABEL is asked for.
constexpr unsigned kEverythingButLabels = kChange | kCommand | kError | kExcluded | kFind | kSpecial | kSelection;

bool IsSpecial(LineType type) {
  return type == LineType::Bnds || type == LineType::Cols || type == LineType::Mask || type == LineType::Note ||
         type == LineType::Tabs;
}

// The work of RESET once its operand was read: false when it was refused.
bool ResetLines(Task* task, std::string_view operand) {
  unsigned what = 0;
  std::string labels[2];
  int labelCount = 0;
  for (const std::string& word : CommandWords(operand)) {
    // Labels and kinds may be mixed in any order; a leading period alone tells them apart.
    if (word[0] == '.') {
      if (labelCount == 2) {
        ShowMessage(TaskGetSession(task), "Too many labels specified.", MessageIn::Box);
        return false;
      }
      labels[labelCount++] = word;
      continue;
    }
    unsigned found = 0;
    for (const ResetWord& w : kResetWords)
      if (w.word == word) found = w.what;
    if (!found) {
      ShowMessage(TaskGetSession(task), "'" + word + "' unknown parameter.", MessageIn::Box);
      return false;
    }
    what |= found;
  }
  if (what == 0) what = kEverythingButLabels;

  // Comes after the operand was read, so a refused word costs no loading. It must precede the
  // label search, since a label or the last line may lie in a part not loaded yet.
  if (!TaskLoadAll(task)) return false;
  Line* first = TaskGetFirstLine(task);
  Line* last = TaskGetLastLine(task);
  // One label makes a range from its line to the end of the file, two give both ends. All refusals
  // happen before the first change, so a refused RESET clears nothing.
  for (int i = 0; i < labelCount; ++i) {
    Line* line = labels[i].size() <= kLineCmdWidth ? FindLabelLine(task, labels[i]) : nullptr;
    if (!line) {
      ShowMessage(TaskGetSession(task), "Label '" + labels[i] + "' not found.", MessageIn::Box);
      return false;
    }
    (i == 0 ? first : last) = line;
  }
  if (labelCount == 2 && first != last && LineIsAtOrAfter(last, first)) std::swap(first, last);

  // The selection is dropped as a whole, even if the labels cover only part of it.
  if (what & kSelection) {
    SelClear(task);
    TaskSetDragging(task, false);
  }
  // Without a range, all pending commands and open blocks go at once. With a range, the loop below
  // forgets them line by line, so those outside it stay pending.
  if ((what & kCommand) && labelCount == 0) {
    while (PendingLineCommand* e = TaskGetFirstPendingLineCmd(task)) PendingLineCmdRemove(task, e);
    for (int k = 0; k < kBlockKinds; ++k) TaskClearBlock(task, static_cast<BlockKind>(k));
    task->createReplaceWaiting = 0;
  }
  bool recolour = false;
  bool shown = false;
  // Taken before the walk because last may itself be deleted in it. Null when last ends the list,
  // and the walk then runs to the end.
  const Line* stop = LineNext(last);
  for (Line* l = first; l && l != stop;) {
    // Fetched first, since a special line is freed below and can't be asked for its successor.
    Line* next = LineNext(l);
    if (what & kLabel) LineSetLabel(l, "");
    if (what & kCommand) {
      if (labelCount > 0) TaskForgetLine(task, l);
      LineSetCommand(l, "");
    }
    if ((what & kExcluded) && !LineIsVisible(l) && !LineIsHexRow(l)) {
      LineSetVisible(l, 1);
      shown = true;
    }
    if (IsSpecial(l->type)) {
      if (what & kSpecial) TaskDeleteLine(task, l, 1, DeletedLines::Free, Repaint::Later);
    } else if (LineIsPlaceholder(l)) {
      if (what & kExcluded) shown = true;
    } else if (LineIsData(l)) {
      // FIND leaves a changed line's find mark alone; CHANGE clears both marks together.
      if ((what & kFind) && LineHasFindMark(l) && !LineIsChanged(l)) {
        LineSetFindMark(l, 0);
        recolour = true;
      }
      if ((what & kChange) && LineIsChanged(l)) {
        LineSetChanged(l, 0);
        LineSetFindMark(l, 0);
        recolour = true;
      }
      if (what & kError) LineSetError(l, 0);
    }
    l = next;
  }
  // Recolouring and rebuilding the placeholders cover the whole task, so they are done once after
  // the walk and not per line.
  if (recolour) ColorizeAllLines(task);
  if (shown) RebuildExcludedPlaceholders(task);
  return true;
}

}  // namespace

void ResetCommand(Task* task, std::string_view operand) {
  if (!task) return;
  const bool hex = task->hexMode;
  if (hex) TaskHexRowsOff(task);
  CursorClearFindWrap(task);
  // The result is not needed: hex rows, frame and caret have to be restored after a refusal as
  // well.
  ResetLines(task, operand);
  if (hex) TaskHexRowsOn(task);
  TaskFrameRebuild(task);
  TaskSetCaretPending(task, true);
  TaskSetRepaintPending(task, true);
}
