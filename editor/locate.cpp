/*
 * Turns the text operands of DELETE and LOCATE into line pointers and then acts on the task's
 * linked line list. Both commands load the whole file first, because labels, line numbers and the
 * last line can be resolved only on a complete list. A change to which lines exist or are hidden
 * is followed by a rebuild of the excluded-lines placeholders, and only then are the top line,
 * cursor and pending repaint set. The dialog and the command line meet in LocateCommand, so both
 * follow the same operand rules.
 */
#include "editor/locate.h"

#include <cctype>
#include <string>

#include "core/frames.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "dialogs/dialogs.h"
#include "editor/cursor.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/task.h"
#include "platform/window.h"

namespace {

void Box(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }
void Say(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Line); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line the cursor is on, else the top line of the screen.
Line* CursorOrTopLine(Task* task) {
  Line* cursor = TaskGetCursorLine(task);
  return cursor ? cursor : TaskGetTopLine(task);
}

// The next line after the start that is of the kind (S, L or C); null when none.
Line* NextOfKind(Task* task, char kind) {
  // The search begins after the reference line and does not wrap. When the cursor is on no line,
  // that is the top line, so repeating LOCATE steps on from the previous hit, which was made the
  // top line.
  Line* start = CursorOrTopLine(task);
  if (!start) return nullptr;
  for (Line* l = LineNext(start); l; l = LineNext(l)) {
    switch (kind) {
      case 'S':
        // Whatever is neither data nor the top-of-file line counts as special, without a look at
        // its exact type.
        if (!LineIsData(l) && l->type != LineType::TopOfFile) return l;
        break;
      case 'L':
        if (LineHasLabel(l)) return l;
        break;
      default:
        if (LineIsData(l) && LineIsChanged(l)) return l;
        break;
    }
  }
  return nullptr;
}

}  // namespace

// No returned word is ever empty, which lets callers read word[0] unchecked. An operand of blanks
// gives an empty vector.
std::vector<std::string> CommandWords(std::string_view operand) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < operand.size()) {
    while (i < operand.size() && operand[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < operand.size() && operand[i] != ' ') ++i;
    if (i > start) words.push_back(TextUpper(operand.substr(start, i - start)));
  }
  return words;
}

// ---------------------------------------------------------------------------
// DELETE

void DeleteCommand(Task* task, std::string_view operand) {
  if (!task) return;
  if (task->browse) {
    Box(task, "In BROWSE, no modify allowed");
    return;
  }
  if (!TaskLoadAll(task)) return;
  enum class Which { All, Excluded, Shown } which = Which::All;
  Line* first = nullptr;
  Line* last = nullptr;
  int labels = 0;
  // Labels and keywords may come in any order, and a later keyword replaces an earlier one.
  // Nothing is deleted until every word has been accepted, so a bad word leaves the text
  // untouched.
  for (const std::string& word : CommandWords(operand)) {
    if (word[0] == '.') {
      if (++labels > 2) {
        Box(task, "Too many labels.");
        return;
      }
      // A label has at most eight letters after its dot: a longer word names none.
      Line* line = word.size() <= kLineCmdWidth ? FindLabelLine(task, word) : nullptr;
      if (!line) {
        Box(task, "Label '" + word + "' not found");
        return;
      }
      (labels == 1 ? first : last) = line;
    } else if (word == "X") {
      which = Which::Excluded;
    } else if (word == "NX") {
      which = Which::Shown;
    } else if (word == "ALL") {
      which = Which::All;
    } else {
      Box(task, "Invalid parameter, " + word);
      return;
    }
  }
  // A missing label widens the range to that end of the file; with a single label the range runs
  // from it to the last line.
  if (!first) first = TaskGetFirstLine(task);
  if (!last) last = TaskGetLastLine(task);
  if (first != last && LineIsAtOrAfter(last, first)) std::swap(first, last);
  // Taken before the loop because the last line may itself be freed. It is null when the range
  // reaches the end of the list.
  const Line* stop = LineNext(last);
  for (Line* l = first; l && l != stop;) {
    // The successor is read first, since the deletion frees the line.
    Line* next = LineNext(l);
    // For X and NX the test compares two flags: with X a hidden line gives true == true and is
    // taken, with NX a visible line gives false == false and is taken.
    const bool take = LineIsData(l) && (which == Which::All || (which == Which::Excluded) == !LineIsVisible(l));
    if (take) TaskDeleteLine(task, l, 1, DeletedLines::Free, Repaint::Later);
    l = next;
  }
  // Raised once after the loop, so one UNDO brings back all the deleted lines.
  TaskIncUndoLevel(task);
  RebuildExcludedPlaceholders(task);
  TaskFrameRebuild(task);
  task->cursorRow = 1;
  task->cursorCol = 1;
  TaskSetCaretPending(task, true);
  TaskSetRepaintPending(task, true);
}

// ---------------------------------------------------------------------------
// LOCATE

int LocateCommandEntry(Task* task, std::string_view operand) {
  if (!task) return 0;
  if (!operand.empty()) {
    LocateCommand(task, operand);
    return 0;
  }
  Session* s = TaskGetSession(task);
  if (s) WinSendCommand(s->mainWindow, 0, "DIALOG LOCATE");
  return 0;
}

int LocateCommand(Task* task, std::string_view operand) {
  if (!task || !TaskLoadAll(task)) return -1;
  // For an operand of blanks the search yields npos, and the clamp to the size keeps remove_prefix
  // within its precondition; the empty rest is then refused without a message.
  operand.remove_prefix(std::min(operand.find_first_not_of(' '), operand.size()));
  if (operand.empty()) return -1;
  Line* target = nullptr;
  int column = 0;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(operand[0])));
  if (c == '.') {
    std::size_t end = std::min(operand.find_first_of(" ,"), operand.size());
    // Unlike DELETE, a label that is too long is cut to the label width here and then looked up.
    // Text after the label is ignored.
    std::string label = TextUpper(operand.substr(0, std::min<std::size_t>(end, kLineCmdWidth)));
    if (label == ".ZF" || label == ".ZFIRST") {
      target = TaskGetFirstLine(task);
    } else if (label == ".ZL" || label == ".ZLAST") {
      target = TaskGetLastLine(task);
    } else if (label == ".ZC" || label == ".ZCSR") {
      target = CursorOrTopLine(task);
    } else {
      target = FindLabelLine(task, label);
    }
    if (!target) {
      Say(task, "Label '" + label + "' not found.");
      return -1;
    }
  } else if (c == 'S' || c == 'L' || c == 'C') {
    target = NextOfKind(task, c);
    if (!target) {
      Say(task, c == 'S' ? "SPECIAL line not found." : c == 'L' ? "LABEL line not found." : "CHANGE line not found.");
      return -1;
    }
  } else {
    if (!IsDigit(operand[0])) {
      Box(task, "LOCATE, invalid line number.");
      return -1;
    }
    std::size_t i = 0;
    long long n = 0;
    // Clamping at each digit keeps the product far from overflow and lets the result fit an int:
    // 99999999999 ends as 1000000000, which simply lies past the end of the file.
    for (; i < operand.size() && IsDigit(operand[i]); ++i) n = std::min(n * 10 + (operand[i] - '0'), 1000000000LL);
    if (i < operand.size()) {
      std::size_t j = i;
      while (j < operand.size() && (operand[j] == ' ' || operand[j] == ',')) ++j;
      // A column must be set apart from the line number: "12,5" stops at i = 2, skips to j = 3 and
      // reads 5, while "12x" has j == i and is refused.
      if (j == i || j >= operand.size() || !IsDigit(operand[j])) {
        Box(task, "LOCATE, invalid colume number.");
        return -1;
      }
      long long col = 0;
      for (; j < operand.size() && IsDigit(operand[j]); ++j) col = std::min(col * 10 + (operand[j] - '0'), 1000000000LL);
      if (j < operand.size() || col < 1) {
        Box(task, "LOCATE, invalid colume number.");
        return -1;
      }
      if (col > TaskGetMaxRecLen(task)) {
        Box(task, "LOCATE, colume number greater than maximum record length.");
        return -1;
      }
      column = static_cast<int>(col);
    }
    if (n == 0) {
      target = TaskGetFirstLine(task);
    } else {
      target = TaskGetDataLine(task, static_cast<int>(n));
      // A number past the last data line goes to the end of the file instead of failing.
      if (!target) target = TaskGetLastLine(task);
    }
  }
  if (!target) return -1;
  // A hidden target must be shown before it can be the top line, and the placeholders are rebuilt
  // because the hidden run around it has changed. A hidden hex row is left as it is.
  if (!LineIsVisible(target) && !LineIsHexRow(target)) {
    LineSetVisible(target, 1);
    RebuildExcludedPlaceholders(task);
  }
  TaskSetTopLine(task, target);
  TaskSetRepaintPending(task, true);
  // Column 0 means none was given, since an explicit 0 was refused above; the cursor then goes to
  // the command line and not into the text.
  if (column == 0) {
    CursorToCommand(task);
    return 0;
  }
  task->leftOffset = TaskGetOffset(task);
  task->cursorRow = 1;
  // Data column to screen column: with a prefix of 8, column 20 and a left offset of 0 give 28.
  task->cursorCol = task->prefixWidth + column - task->leftOffset;
  task->focusPane = kFocusPaneEdit;
  Session* s = TaskGetSession(task);
  if (s && !s->quiet && WinExists(s->editWindow)) WinSetFocus(s->editWindow);
  TaskSetCaretPending(task, true);
  return 0;
}

void ScrollToVisibleLine(Task* task, int n) {
  if (!task || !TaskLoadAll(task)) return;
  Line* target = TaskGetFirstLine(task);
  if (n > 0) {
    int count = 0;
    Line* l = TaskGetFirstLine(task);
    for (; l; l = LineNext(l)) {
      // The count rises only on shown lines, because the second operand is not evaluated for the
      // others. A null l after the loop means n exceeds the number of shown lines.
      if (LineIsShown(l) && ++count == n) break;
    }
    target = l ? l : TaskGetLastLine(task);
  }
  TaskSetTopLine(task, target);
  task->cursorRow = 1;
  TaskSetCaretPending(task, true);
  TaskSetRepaintPending(task, true);
}

// The locate dialog offers the last line asked for; the dialog goes before
// the task below it is moved.
void DlgLocateShow(Session* s) {
  if (!DlgReplied(s, DlgShow(s, "locate"))) return;
  FramePop(s);
  const std::string line(VarGetValue(s, "Locate.LineNumber"));
  Task* task = SessionGetCurrentTask(s);
  if (!line.empty() && task) LocateCommand(task, line);
}
