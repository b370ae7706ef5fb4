// The service call's questions and changes of the current edit task, and the
// main window's title.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/lists.h"
#include "core/message.h"
#include "core/session.h"
#include "core/title.h"
#include "editor/cursor.h"
#include "editor/editwnd.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/task.h"
#include "document/undo.h"
#include "macro/exec.h"
#include "macro/taskservice.h"
#include "platform/window.h"

namespace {

// Longest LINE_DATA answer, in characters.
constexpr std::size_t kAnswerMax = 1023;

void Box(Session* s, std::string_view text) { ShowMessage(s, text, MessageIn::Box); }

// The line on the cursor row, else the line on the top row.
Line* ReferenceLine(Task* task) {
  Line* line = TaskGetCursorLine(task);
  return line ? line : TaskGetTopLine(task);
}

std::string Truth(bool flag) { return flag ? "TRUE" : "FALSE"; }

// Codes other than 1 and 2 get the same name that is answered when no task is there.
const char* CharsetName(int code) {
  switch (code) {
    case 1: return "ASCII-IBMPC";
    case 2: return "EBCDIC";
    default: return "ASCII-ISO8859";
  }
}

// Whether the selection's range (its end line excluded) holds a record.
bool SelectionHasData(Task* task) {
  if (!task || task->selMode == kSelNone || !task->selStartLine) return false;
  // A null end line lets the walk run to the end of the list, so a selection without an end
  // reaches the last line.
  for (Line* line = task->selStartLine; line && line != task->selEndLine; line = LineNext(line)) {
    if (LineIsData(line)) return true;
  }
  return false;
}

// The decimal operand a query needs, its message shown when it is missing.
std::optional<int> LineOperand(Session* s, std::string_view selector, const std::optional<std::string>& operand) {
  // Only a missing or empty operand is reported here. Range is the caller's concern: Query treats
  // numbers below 1 as naming no line.
  if (!operand || operand->empty()) {
    Box(s, "KOVservice, QUERY, " + std::string(selector) + ", requires line number.");
    return std::nullopt;
  }
  return MacroAtoi(*operand);
}

std::string LineDataAnswer(Session* s, Line* line) {
  std::string text(line->text ? line->text : "", static_cast<std::size_t>(line->length));
  // Trailing blanks go before the length test, so a long padded record is not reported for its
  // padding. "AB" with two blanks keeps 1 + 1 = 2 characters; on a blank line npos + 1 wraps to 0
  // and everything is erased.
  text.erase(std::min(text.find_last_not_of(' ') + 1, text.size()));
  if (text.size() > kAnswerMax) {
    Box(s, "KOVservice: max length allowed for QUERY result is 1023 characters");
    text.resize(kAnswerMax);
  }
  return text;
}

std::string SelectionAnswer(Task* task, std::string_view selector) {
  // A selection that covers no data line is answered exactly like no selection at all.
  if (!SelectionHasData(task)) return selector == "SELECT_MODE" ? "NONE" : "0";
  if (selector == "SELECT_MODE") {
    switch (task->selMode) {
      case kSelBlock: return "BLOCK";
      case kSelStream: return "STREAM";
      case kSelLines: return "WHOLELINE";
      default: return "";
    }
  }
  if (selector == "SELECT_START_COL") {
    // The top-of-file line has no data columns, so a stream or whole-line selection that starts
    // there reports column 1. A block keeps its column, which applies to all its rows.
    const bool onTop = task->selStartLine->type == LineType::TopOfFile && task->selMode != kSelBlock;
    return std::to_string(onTop ? 1 : task->selStartCol);
  }
  // The stored end column is exclusive: 11 is answered as 10.
  if (selector == "SELECT_END_COL") return std::to_string(task->selEndCol - 1);
  if (selector == "SELECT_START_LINE") return std::to_string(LineGetNumber(task->selStartLine));
  // The end line is exclusive too, so the last selected line is the one before it; without an end
  // line it is the last of the file.
  Line* last = task->selEndLine ? LinePrev(task->selEndLine) : TaskGetLastLine(task);
  return std::to_string(last ? LineGetNumber(last) : 0);
}

// The answers of a session without a task.
std::optional<std::string> NoTaskAnswer(std::string_view selector) {
  // Besides giving the answers, the table serves Query as the list of valid SELECT_ names, so a
  // new selection selector needs an entry here as well.
  static constexpr std::pair<std::string_view, std::string_view> kAnswers[] = {
      {"BOUNDS_LEFT", "0"}, {"BOUNDS_RIGHT", "0"}, {"CAPS", "FALSE"}, {"CHARSET", "ASCII-ISO8859"},
      {"CHARSET_FILE", "ASCII-ISO8859"}, {"CHARSET_DISPLAY", "ASCII-ISO8859"}, {"COL_NUMBER", "0"},
      {"COLS", "0,0"}, {"CURSOR_ROW", "0"}, {"FILEMODIFIED", "FALSE"}, {"FILESPEC", ""},
      {"FIND_STRING_COUNT", "0"}, {"FIND_LINE_COUNT", "0"}, {"LAST_LINE_NUMBER", "0"}, {"LAST_COL_NUMBER", "0"},
      {"LINE_DATA", ""}, {"LINE_COUNT", "0"}, {"LINE_LABEL", ""}, {"LINE_LENGTH", ""}, {"LINE_NUMBER", ""},
      {"SELECT_MODE", "NONE"}, {"SELECT_START_COL", "0"}, {"SELECT_END_COL", "0"}, {"SELECT_START_LINE", "0"},
      {"SELECT_END_LINE", "0"}, {"XSTATUS", "FALSE"}};
  for (const auto& [name, answer] : kAnswers) {
    if (name == selector) return std::string(answer);
  }
  return std::nullopt;
}

// Selectors are tried in turn. An empty string is a valid answer, while nullopt means the selector
// is not known, so the two must not be exchanged.
std::optional<std::string> Query(Session* s, std::string_view selector, const std::optional<std::string>& operand) {
  Task* task = SessionGetCurrentTask(s);
  // The line-number operands are asked for whether or not a task is there.
  if (selector == "LINE_LABEL" || selector == "XSTATUS") {
    const std::optional<int> n = LineOperand(s, selector, operand);
    // The operand's message has been shown by now if it was missing; a missing task is silent and
    // gives the same neutral answer.
    if (!n || !task) return selector == "XSTATUS" ? "FALSE" : "";
    Line* line = *n >= 1 ? TaskGetDataLine(task, *n) : nullptr;
    // TRUE needs a line that exists and is hidden; a number outside the file is answered FALSE.
    if (selector == "XSTATUS") return Truth(line && !line->visible);
    if (!line || !LineHasLabel(line)) return std::string();
    const std::string_view label = LineGetLabel(line);
    // The label ends at its first blank. Without a blank, find gives npos and substr returns it
    // whole.
    return std::string(label.substr(0, label.find(' ')));
  }
  if (!task) return NoTaskAnswer(selector);
  const int prefix = task->prefixWidth;
  if (selector == "BOUNDS_LEFT") return std::to_string(TaskGetBoundsLeft(task));
  if (selector == "BOUNDS_RIGHT") return std::to_string(TaskGetBoundsRight(task));
  if (selector == "CAPS") return Truth(TaskGetFileProfile(task) && TaskGetFileProfile(task)->caps != 0);
  if (selector == "CHARSET" || selector == "CHARSET_FILE") return CharsetName(TaskGetCharsetFile(task));
  if (selector == "CHARSET_DISPLAY") return CharsetName(TaskGetCharsetDisplay(task));
  if (selector == "COL_NUMBER") {
    // Screen column to data column: prefix 8, cursor column 13 and left offset 20 give 25. On the
    // prefix the answer is 0.
    return std::to_string(task->cursorCol <= prefix ? 0 : task->cursorCol - prefix + task->leftOffset);
  }
  if (selector == "COLS") {
    const int maxRecLen = TaskGetMaxRecLen(task);
    const int first = task->leftOffset + 1;
    // The prefix takes up part of the visible width: offset 0, 80 visible columns and a prefix of
    // 8 give 1,72. Both ends are then capped at the record length.
    const int last = first + CursorVisibleCols(task) - prefix - 1;
    return std::to_string(std::min(first, maxRecLen)) + "," + std::to_string(std::min(last, maxRecLen));
  }
  if (selector == "CURSOR_ROW") return std::to_string(task->cursorRow);
  if (selector == "FILESPEC") return task->path;
  if (selector == "FILEMODIFIED") return Truth(task->modified);
  if (selector == "FIND_STRING_COUNT") return std::to_string(task->findStringCount);
  if (selector == "FIND_LINE_COUNT") return std::to_string(task->findLineCount);
  if (selector == "LAST_LINE_NUMBER" || selector == "LAST_COL_NUMBER") {
    // Bound by reference because reading also resets: the exchange returns the remembered value
    // and stores 0, so a second query without a new value in between answers 0.
    int& remembered = selector == "LAST_LINE_NUMBER" ? task->lastCursorLineNumber : task->lastCursorColumn;
    return std::to_string(std::exchange(remembered, 0));
  }
  if (selector == "LINE_COUNT") {
    // The count walks the list, so lines still unread from the file would be left out if it were
    // not fully loaded first.
    TaskLoadAll(task);
    int count = 0;
    for (Line* line = TaskGetFirstLine(task); line; line = LineNext(line)) count += LineIsData(line) ? 1 : 0;
    return std::to_string(count);
  }
  if (selector == "LINE_DATA" || selector == "LINE_LENGTH" || selector == "LINE_NUMBER") {
    Line* line = ReferenceLine(task);
    if (!line) return std::string();
    if (selector == "LINE_LENGTH") return std::to_string(line->length);
    if (selector == "LINE_NUMBER") return std::to_string(LineGetNumber(line));
    return LineDataAnswer(s, line);
  }
  if (selector.starts_with("SELECT_")) {
    // SelectionAnswer treats whatever it does not recognise as SELECT_END_LINE, so unknown names
    // must be stopped here.
    if (!NoTaskAnswer(selector)) return std::nullopt;
    return SelectionAnswer(task, selector);
  }
  return std::nullopt;
}

void SetLineData(Session* s, std::string_view value) {
  Task* task = SessionGetCurrentTask(s);
  if (!task) {
    Box(s, "KOVSERVICE, SET, LINE_DATA, can not set line contents when no task active.");
    return;
  }
  Line* line = ReferenceLine(task);
  // The cursor, or failing that the top row, may rest on a special line, whose text must not be
  // replaced.
  if (!line || line->type != LineType::Data) {
    Box(s, "KOVSERVICE, SET, LINE_DATA, can not set contents of non-data line.");
    return;
  }
  if (task->browse) {
    Box(s, "KOVSERVICE, SET, LINE_DATA, can not change a file that is browsed.");
    return;
  }
  // Blanks past the record length are dropped; anything else there refuses the change.
  const int maxRecLen = TaskGetMaxRecLen(task);
  std::string text(value);
  if (std::ssize(text) > maxRecLen) {
    // With a record length of 80, an 85-character value whose last non-blank is character 78 is
    // cut to 80, while one ending at 82 is refused. An all-blank value gives 0 and always fits.
    const std::size_t end = text.find_last_not_of(' ') + 1;
    if (static_cast<int>(end) > maxRecLen) {
      Box(s, "KOVSERVICE, SET, LINE_DATA, value exceeds maximum record length of " + std::to_string(maxRecLen) + ".");
      return;
    }
    text.resize(static_cast<std::size_t>(maxRecLen));
  }
  // Journalled as a command of its own, so that one UNDO takes it back.
  UndoRecordChange(task, line);
  if (LineReplaceText(task, line, text) < 0) return;
  // In record format F each record has the full length, so a shorter value is filled up.
  if (TaskGetRecfm(task) == 'F') LinePad(task, line, maxRecLen);
  TaskIncUndoLevel(task);
  // The find colouring belonged to the old text and is worked out again for the new one.
  FindRecolourLine(task, line);
  task->modified = true;
  TaskSetRepaintPending(task, true);
}

void SetColNumber(Session* s, int n) {
  Task* task = SessionGetCurrentTask(s);
  if (!task) return;
  if (!TaskGetCursorLine(task)) {
    Box(s, "KOVSERVICE, SET, COL_NUMBER, must be on data line when setting data column.");
    return;
  }
  if (n == 0) {
    Box(s, "KOVSERVICE, SET, COL_NUMBER, can not set data column to 0");
    return;
  }
  // Column n, no further than the record length; the view scrolls right when
  // the column lies past its right edge, whatever ZCURSOR.HSCROLL says (a
  // cursor step at the edge would go down a row instead).
  n = std::min(n, TaskGetMaxRecLen(task));
  // At least 1, so a window no wider than the prefix still leaves a column to place the cursor in.
  const int width = std::max(CursorVisibleCols(task) - task->prefixWidth, 1);
  // The offset is the smallest that shows column n. With a width of 72 and a prefix of 8, column
  // 100 gives offset 28 and cursor column 80, the last one visible; column 50 gives offset 0 and
  // cursor column 58. The view therefore also goes back to the left when n fits there.
  task->leftOffset = std::max(n - width, 0);
  // A negative n passes the test for 0 and puts the cursor in screen column 1, on the prefix.
  task->cursorCol = n < 1 ? 1 : task->prefixWidth + n - task->leftOffset;
  FieldbarRefresh(task);
  TaskSetRepaintPending(task, true);
}

void SetCursorRow(Session* s, int n) {
  Task* task = SessionGetCurrentTask(s);
  if (!task) return;
  if (n == 0) {
    Box(s, "KOVSERVICE, SET, CURSOR_ROW, can not set cursor row to 0");
    return;
  }
  // A row number has meaning only in the edit pane, so the focus goes there first if it is
  // elsewhere.
  if (TaskGetFocusPane(task) != kFocusPaneEdit) {
    task->focusPane = kFocusPaneEdit;
    WinSetFocus(s->editWindow);
  }
  task->cursorRow = std::min(n, TaskVisibleRows(task));
  TaskSetCaretPending(task, true);
}

// False means only that the selector is unknown. A change that was refused still returns true, its
// message having been shown by the setter.
bool Set(Session* s, std::string_view selector, std::string_view value) {
  if (selector == "TITLE") {
    SessionSetTitle(s, value);
  } else if (selector == "LINE_DATA") {
    SetLineData(s, value);
  } else if (selector == "COL_NUMBER") {
    SetColNumber(s, MacroAtoi(value));
  } else if (selector == "CURSOR_ROW") {
    SetCursorRow(s, MacroAtoi(value));
  } else {
    return false;
  }
  return true;
}

// Ends the tasks that macros ended while they ran, and the session when it
// was asked to close meanwhile (the usual way: every task ends as at a close).
void EndDeferredTasks(Session* s) {
  std::vector<Task*> ending;
  // The link is read from the start of the task record, so a task must begin with its SListLink.
  // The tasks are gathered first because ending one while walking would change the list underfoot.
  for (void* t = s->taskList.head; t; t = static_cast<SListLink*>(t)->next) {
    if (static_cast<Task*>(t)->endAfterMacro) ending.push_back(static_cast<Task*>(t));
  }
  for (Task* task : ending) {
    // Ending one task may already have ended another one gathered above, so each pointer is
    // checked against the session before it is used.
    if (TaskIsAlive(s, task)) EndTask(task);
  }
  if (s->closeAfterMacro) {
    // Cleared before the message is posted, so that one request leads to one close. Posting leaves
    // the close to the message loop, after this call has returned.
    s->closeAfterMacro = false;
    Msg close;
    close.kind = MsgKind::Close;
    WinPost(s->mainWindow, close);
  }
}

// The constant exists for its initialiser, which hands the three functions to the macro side
// during static initialisation; nothing here calls them directly.
[[maybe_unused]] const bool kRegistered = MacroTaskServiceRegister({Query, Set, EndDeferredTasks});

}  // namespace
