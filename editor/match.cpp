// MATCH: the partner of the bracket, comment mark or BEGIN/END at the cursor.
#include <string>
#include <string_view>

#include "core/message.h"
#include "core/session.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/lineops.h"
#include "editor/locate.h"
#include "editor/task.h"
#include "platform/window.h"

namespace {

constexpr std::string_view kNotMatchable =
    "MATCH: cursor not on text line or data at current cursor position is non-matchable.";

struct Pair {
  std::string_view opener, closer;
  bool words;  // BEGIN and END count only standing alone
};

// Whether the token stands at the 0-based position of the text (whole, and
// for words alone between blanks or the ends of the line).
bool TokenAt(std::string_view text, std::size_t at, std::string_view token, bool word) {
  if (at + token.size() > text.size() || text.compare(at, token.size(), token) != 0) return false;
  if (!word) return true;
  const std::size_t after = at + token.size();
  return (at == 0 || text[at - 1] == ' ') && (after == text.size() || text[after] == ' ');
}

// The pair of the text at the column and whether the cursor is on its opener;
// false when nothing there pairs.
bool PairAt(std::string_view text, std::size_t at, Pair& pair, bool& forward) {
  static constexpr Pair kPairs[] = {
      {"(", ")", false}, {"<", ">", false}, {"[", "]", false}, {"{", "}", false},
      {"/*", "*/", false}, {"begin", "end", true}, {"BEGIN", "END", true},
  };
  for (const Pair& p : kPairs) {
    for (bool open : {true, false}) {
      std::string_view token = open ? p.opener : p.closer;
      if (TokenAt(text, at, token, false)) {
        pair = p;
        forward = open;
        return true;
      }
    }
  }
  return false;
}

Line* NextData(Line* l) {
  do l = LineNext(l);
  while (l && !LineIsData(l));
  return l;
}
Line* PrevData(Line* l) {
  do l = LinePrev(l);
  while (l && !LineIsData(l));
  return l;
}

// Where the partner was found.
struct Spot {
  Line* line = nullptr;
  std::size_t at = 0;
};

Spot SearchForward(Line* line, std::size_t from, const Pair& p) {
  int depth = 0;
  for (; line; line = NextData(line), from = 0) {
    std::string_view text = LineView(line);
    for (std::size_t i = from; i < text.size(); ++i) {
      if (TokenAt(text, i, p.closer, p.words)) {
        if (depth == 0) return {line, i};
        --depth;
      } else if (TokenAt(text, i, p.opener, p.words)) {
        ++depth;
      }
    }
  }
  return {};
}

// from is one past the first position to look at on the line.
Spot SearchBackward(Line* line, std::size_t from, const Pair& p) {
  int depth = 0;
  for (bool first = true; line; line = PrevData(line), first = false) {
    std::string_view text = LineView(line);
    for (std::size_t i = first ? from : text.size(); i-- > 0;) {
      if (TokenAt(text, i, p.opener, p.words)) {
        if (depth == 0) return {line, i};
        --depth;
      } else if (TokenAt(text, i, p.closer, p.words)) {
        ++depth;
      }
    }
  }
  return {};
}

// The cursor's line and data column, or the place Home remembered (the
// cursor goes back there); null when there is none.
Line* StartingPoint(Task* task, int& column) {
  if (Line* line = TaskGetCursorLine(task)) {
    column = task->cursorCol > task->prefixWidth ? TaskGetCursorColumn(task) : 0;
    return line;
  }
  if (task->lastCursorLineNumber < 1) return nullptr;
  if (task->renumberPending) TaskRenumberOrdinals(task);
  Line* line = TaskGetDataLine(task, task->lastCursorLineNumber);
  if (!line) return nullptr;
  column = task->lastCursorColumn;
  if (!LineIsVisible(line)) return line;
  TaskScrollLineIntoFrame(task, line);
  TaskCursorRowTo(task, line);
  if (column > 0) {
    if (column <= task->leftOffset) task->leftOffset = column - 1;
    task->cursorCol = task->prefixWidth + column - task->leftOffset;
  }
  task->focusPane = kFocusPaneEdit;
  Session* s = TaskGetSession(task);
  if (s && !s->quiet && WinExists(s->editWindow)) WinSetFocus(s->editWindow);
  TaskSetCaretPending(task, true);
  return line;
}

}  // namespace

void MatchCommand(Task* task) {
  if (!task) return;
  int column = 0;
  Line* line = StartingPoint(task, column);
  Pair pair;
  bool forward = true;
  if (!line || !LineIsData(line) || column < 1 || column > LineGetLength(line) ||
      !PairAt(LineView(line), static_cast<std::size_t>(column - 1), pair, forward)) {
    ShowMessage(TaskGetSession(task), kNotMatchable, MessageIn::Box);
    return;
  }
  ResetCommand(task, "FIND");
  const std::size_t at = static_cast<std::size_t>(column - 1);
  Spot open{line, at}, close{line, at};
  if (forward) {
    close = SearchForward(line, at + pair.opener.size(), pair);
  } else {
    open = SearchBackward(line, at, pair);
  }
  if (!open.line || !close.line) {
    ShowMessage(TaskGetSession(task), "Matching '" + std::string(pair.closer) + "' not found", MessageIn::Box);
    return;
  }
  bool shown = false;
  for (Line* l = open.line; l; l = NextData(l)) {
    if (!LineIsVisible(l)) {
      LineSetVisible(l, 1);
      shown = true;
    }
    const int length = LineGetLength(l);
    const int from = l == open.line ? static_cast<int>(open.at) + 1 : 1;
    const int to = l == close.line ? static_cast<int>(close.at + pair.closer.size()) : length;
    if (to >= from) LineHighlightRange(task, l, from, to - from + 1);
    if (l == close.line) break;
  }
  if (shown) RebuildExcludedPlaceholders(task);
  TaskFrameRebuild(task);
  TaskSetRepaintPending(task, true);
}
