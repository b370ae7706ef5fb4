/*
 * Scrolls a task's view by a given amount, and keeps scrolling while a mouse selection rests on an
 * edge. The vertical and the horizontal commands each share one routine, which reads the amount,
 * turns it into rows or columns, moves the view and then decides where the cursor goes. The
 * position lives in the task as top line, cursor row, cursor column and left offset; rows count
 * from 1, and a row below 1 means the command field. Moving down loads more of the file as it
 * goes. The mouse part moves by cursor steps instead and stops when a step changes nothing.
 */
#include "editor/scroll.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "editor/commandids.h"
#include "editor/cursor.h"
#include "editor/editcmd.h"
#include "editor/editwnd.h"
#include "document/fileload.h"
#include "document/line.h"
#include "editor/statusline.h"
#include "editor/task.h"
#include "platform/os.h"

namespace {

enum class AmountKind { Number, Page, Half, Data, Csr, Max, Invalid };

// The number has a meaning only for the Number kind; the text is kept for the error message.
struct Amount {
  AmountKind kind = AmountKind::Invalid;
  long long number = 0;
  std::string text;  // as it was read: at most 15 characters, upper-cased
};

constexpr int kAmountTextMax = 15;
// Capping after each digit keeps the next multiplication by ten far inside the range of long long.
constexpr long long kAmountNumberMax = 1000000000;

// Screen rows of a line with its hex rows (1 outside HEX display).
int Group(Task* t) { return t->hexMode ? t->hexRows + 1 : 1; }

// The cursor's line, or the top line while the cursor is in the command field.
Line* CursorOrTopLine(Task* t) { return t->cursorRow >= 1 ? TaskGetCursorLine(t) : TaskGetTopLine(t); }

// A blank operand falls back to the named setting. Only the first character picks a kind, so P,
// PAGE and PXX all mean a page; 12AB reads as 12. If the setting is empty too, the kind stays
// Invalid.
Amount ReadAmount(Task* t, std::string_view operand, std::string_view setting) {
  std::size_t start = operand.find_first_not_of(' ');
  operand = start == std::string_view::npos ? std::string_view() : operand.substr(start);
  Amount a;
  a.text = operand.empty() ? std::string(VarGetValue(TaskGetSession(t), setting)) : std::string(operand);
  if (a.text.size() > static_cast<std::size_t>(kAmountTextMax)) a.text.resize(kAmountTextMax);
  a.text = TextUpper(a.text);
  if (a.text.empty()) return a;
  switch (a.text[0]) {
    case 'C': a.kind = AmountKind::Csr; break;
    case 'D': a.kind = AmountKind::Data; break;
    case 'H': a.kind = AmountKind::Half; break;
    case 'M': a.kind = AmountKind::Max; break;
    case 'P': a.kind = AmountKind::Page; break;
    default:
      if (!std::isdigit(static_cast<unsigned char>(a.text[0]))) break;
      a.kind = AmountKind::Number;
      for (std::size_t i = 0; i < a.text.size() && std::isdigit(static_cast<unsigned char>(a.text[i])); ++i)
        a.number = std::min(a.number * 10 + (a.text[i] - '0'), kAmountNumberMax);
      break;
  }
  return a;
}

void InvalidAmount(Task* t, const Amount& a, bool horizontal) {
  TaskMessage(t, "Invalid scroll amount " + a.text, MessageIn::Box, 0);
  if (horizontal) FieldbarRefresh(t);
  CursorKeepFocus(t);
}

// The lines of a vertical amount other than CSR and MAX.
long long LinesOf(Task* t, const Amount& a) {
  const int rows = TaskVisibleRows(t);
  switch (a.kind) {
    case AmountKind::Number: return a.number;
    case AmountKind::Page: return rows;
    case AmountKind::Half: return rows / 2;
    case AmountKind::Data: {
      const int g = Group(t);
      // Leaves one line of the old screen in view: 24 rows give 23. With groups of 3 rows it is
      // one group, so 24 gives 21; a screen lower than a group gives 0 and not a negative amount.
      return g > 1 ? std::max(rows / g * g - g, 0) : std::max(rows - 1, 0);
    }
    default: return 0;
  }
}

// The top line k screen rows up; the cursor follows its line while it can.
void LinesUp(Task* t, long long k) {
  if (k <= 0) return;
  if (k == 1) {
    CursorEdgeStepUp(t);
    return;
  }
  const int g = Group(t);
  // In HEX display only whole groups are moved, so the top never lands among hex rows: with groups
  // of 3, 10 becomes 9 and 2 becomes nothing. A single step was already handed to the cursor code
  // above.
  k -= k % g;
  if (k == 0) return;
  const int rows = TaskVisibleRows(t);
  CursorTopMove move(t);
  Line* top = TaskGetTopLine(t);
  int row = t->cursorRow;
  long long moved = 0;
  for (; top && moved < k; ++moved) {
    Line* above = CursorPrevRowLine(top);
    if (!above) break;
    top = above;
    // The cursor goes down with its line until the last row and stays there: from row 20 of 24,
    // ten rows up leave it on 24. Row 0, the command field, is not touched.
    if (row >= 1 && row <= rows - 1) ++row;
  }
  TaskSetTopLine(t, top);
  // Reports the rows really moved, which are fewer than k when the top of the file comes first.
  move.Moved(-moved);
  t->cursorRow = row;
  t->repaintPending = true;
}

void LinesDown(Task* t, long long k) {
  if (k <= 0) return;
  if (k == 1) {
    CursorEdgeStepDown(t);
    return;
  }
  const int g = Group(t);
  k -= k % g;
  if (k == 0) return;
  const int rows = TaskVisibleRows(t);
  Line* top = TaskGetTopLine(t);
  int row = t->cursorRow;
  LoadNextChunk(t);
  CursorTopMove move(t);  // (loading more lines has the count redone)
  long long moved = 0;
  for (; top && moved < k; ++moved) {
    Line* below = CursorNextRowLine(top);
    // No line below means the end of the file only if no further chunk can be loaded.
    if (!below && LoadNextChunk(t)) below = CursorNextRowLine(top);
    if (!below) break;
    top = below;
    if (row > 1) --row;
    // Loads ahead once per screenful, with 24 rows at every 25th step, so a long move rarely meets
    // the end of what is loaded.
    if ((moved + 1) % (rows + 1) == 0) LoadNextChunk(t);
  }
  TaskSetTopLine(t, top);
  move.Moved(moved);
  t->cursorRow = row;
  t->repaintPending = true;
}

// UP CSR: the cursor's line becomes the last line on the screen.
void UpCursor(Task* t) {
  const int rows = TaskVisibleRows(t);
  if (LineGetType(TaskGetTopLine(t)) == LineType::TopOfFile &&
      LineGetType(CursorOrTopLine(t)) == LineType::BottomOfFile) {
    // The whole file is on the screen.
    if (t->cursorRow > 0) t->cursorRow = 1;
    CursorKeepFocus(t);
    return;
  }
  int last = rows;
  if (t->hexMode) {
    while (t->cursorRow >= 1 && LineIsHexRow(TaskGetCursorLine(t))) CursorUp(t, kSelectModeNone);
    const int g = Group(t);
    // The first row of the last group that fits whole: 24 rows in groups of 3 give 22.
    last = (rows / g - 1) * g + 1;
  }
  const int r = t->cursorRow;
  // From row 5 with last at 24 the view moves 19 rows, which takes the cursor's line to row 24. A
  // cursor already there, or in the command field, scrolls a page instead.
  if (r >= 1 && r < last) {
    LinesUp(t, last - r);
    CursorToLastRow(t);
    CursorKeepFocus(t);
    return;
  }
  ScrollUp(t, "P");
}

// DOWN CSR: the cursor's line becomes the top line.
void DownCursor(Task* t) {
  // On row 1 or in the command field there is no line to bring to the top, so a page is scrolled.
  Line* line = LineOfHexRow(t->cursorRow >= 2 ? TaskGetCursorLine(t) : nullptr);
  if (!line) {
    ScrollDown(t, "P");
    return;
  }
  TaskSetTopLine(t, line);
  t->repaintPending = true;
  t->cursorRow = 1;
  CursorKeepFocus(t);
}

void Vertical(Task* t, std::string_view operand, bool up) {
  if (!t) return;
  CursorClearFindWrap(t);
  // Comes before the amount is read, so at the end of the file even an invalid amount goes
  // unreported.
  if (LineGetType(CursorOrTopLine(t)) == (up ? LineType::TopOfFile : LineType::BottomOfFile)) return;
  if (!up) LoadNextChunk(t);
  const Amount a = ReadAmount(t, operand, "ZSCROLL.VERT");
  switch (a.kind) {
    case AmountKind::Invalid: InvalidAmount(t, a, false); return;
    case AmountKind::Max:
      ExecuteEditCommand(TaskGetSession(t), up ? "TOP" : "BOTTOM");
      CursorToCommand(t);
      return;
    case AmountKind::Csr:
      if (up) {
        UpCursor(t);
      } else {
        DownCursor(t);
      }
      return;
    default: break;
  }
  const long long k = LinesOf(t, a);
  // Kept from before the move, because LinesUp and LinesDown change the cursor row.
  const int row = std::max(t->cursorRow, 0);
  if (up) {
    LinesUp(t, k);
  } else {
    LinesDown(t, k);
  }
  // Tells from the requested amount whether the line left the screen. In 24 rows, row 20 is gone
  // after 10 up; 5 down loses row 5, while row 6 becomes row 1. A lost line sends the cursor to
  // the command field, as PAGE does every time.
  const bool lineGone = up ? row + k > TaskVisibleRows(t) : row <= k;
  if (a.kind == AmountKind::Page || ((a.kind == AmountKind::Number || a.kind == AmountKind::Half) && lineGone)) {
    CursorToCommand(t);
  } else {
    CursorKeepFocus(t);
  }
}

void Horizontal(Task* t, std::string_view operand, bool left) {
  if (!t) return;
  const Amount a = ReadAmount(t, operand, "ZSCROLL.HORIZ");
  if (a.kind == AmountKind::Invalid) {
    InvalidAmount(t, a, true);
    return;
  }
  const int p = t->prefixWidth;
  const int maxRecLen = TaskGetMaxRecLen(t);
  // Data columns on the screen, but no more than a record has and at least 1: 80 columns with a
  // prefix of 8 give 72.
  const long long width = std::max(std::min(CursorVisibleCols(t) - p, maxRecLen), 1);
  const bool onScreen = t->cursorRow >= 1;
  // With the cursor in the command field, column 1 stands in, so CSR moves by the full width.
  const int c = onScreen ? std::max(t->cursorCol, 1) : 1;
  long long k = 0;
  switch (a.kind) {
    case AmountKind::Number: k = a.number; break;
    case AmountKind::Page: k = width; break;
    case AmountKind::Half: k = width / 2; break;
    case AmountKind::Data: k = width - 1; break;
    case AmountKind::Max:
      t->leftOffset = left ? 0 : std::max(maxRecLen - 1, 0);
      if (onScreen) t->cursorCol = p + 1;
      // Marks the offset as already set, so that the common move below is skipped.
      k = -1;
      break;
    case AmountKind::Csr:
      if (left) {
        // Brings the cursor's character to the right edge: with prefix 8, width 72 and column 20
        // the shift is 60. The offset stops at 0, so less may be moved.
        k = p < c && c < width + p ? width - (c - p) : width;
        t->leftOffset -= static_cast<int>(std::min<long long>(k, t->leftOffset));
        if (onScreen) t->cursorCol = static_cast<int>(width) + p;
        k = -1;
      } else {
        // Brings the cursor's character to the first data column: column 20 with prefix 8 shifts
        // by 11, and the code below then puts the cursor on column 9.
        k = c > p + 1 ? c - p - 1 : width;
      }
      break;
    default: break;
  }
  if (k >= 0 && left) {
    k = std::min<long long>(k, t->leftOffset);
    t->leftOffset -= static_cast<int>(k);
    // The cursor stays on its character while that is on the screen.
    if (onScreen && c > p) t->cursorCol = static_cast<int>(std::min<long long>(c + k, width + p));
  } else if (k >= 0) {
    // The offset stops where the record's last column is the first one shown: with a record length
    // of 80 and offset 70, a shift of 72 becomes 9.
    const long long steps = std::clamp<long long>(maxRecLen - 1 - t->leftOffset, 0, k);
    t->leftOffset += static_cast<int>(steps);
    if (onScreen && c > p + 1) t->cursorCol = static_cast<int>(std::max<long long>(c - steps, p + 1));
  }
  t->repaintPending = true;
  FieldbarRefresh(t);
  CursorKeepFocus(t);
}

// What a cursor step can change; two equal places show that nothing moved any more.
struct Place {
  Line* top;
  int row, col, offset;
  bool operator==(const Place&) const = default;
};
Place PlaceOf(Task* t) { return {TaskGetTopLine(t), t->cursorRow, t->cursorCol, t->leftOffset}; }

}  // namespace

void ScrollUp(Task* task, std::string_view amount) { Vertical(task, amount, true); }
void ScrollDown(Task* task, std::string_view amount) { Vertical(task, amount, false); }
void ScrollLeft(Task* task, std::string_view amount) { Horizontal(task, amount, true); }
void ScrollRight(Task* task, std::string_view amount) { Horizontal(task, amount, false); }

// Higher speeds pause less: 0 gives 90 ms, 5 gives 40, -3 gives 120, and from 9 on it is 1 ms.
// Text without a leading number counts as 0.
int AutoScrollPauseMs(std::string_view speed) {
  long long value = 0;
  std::size_t i = 0;
  bool negative = !speed.empty() && speed[0] == '-';
  if (negative || (!speed.empty() && speed[0] == '+')) ++i;
  for (; i < speed.size() && std::isdigit(static_cast<unsigned char>(speed[i])); ++i)
    value = std::min<long long>(value * 10 + (speed[i] - '0'), 1000000);
  if (negative) value = -value;
  return static_cast<int>(std::max<long long>((9 - value) * 10, 1));
}

// The edges of the area are its outermost cells: the last column (there is
// no left edge), and the first and the last row when the mouse came to them
// from inside the area, so that a drag along the row it began on selects
// rather than scrolls. While the point rests on an edge, each pass moves the
// cursor one step, which scrolls there.
void AutoScrollSelection(WinId editWindow, Task* task, int x, int y, unsigned mods) {
  Session* s = TaskGetSession(task);
  if (!s) return;
  for (;;) {
    const int cols = CursorVisibleCols(task), rows = TaskVisibleRows(task), p = task->prefixWidth;
    const int maxRecLen = TaskGetMaxRecLen(task);
    Line* line = TaskGetCursorLine(task);
    if (y < task->lastMouseY && LineGetType(line) == LineType::TopOfFile) return;
    if (y > task->lastMouseY && LineGetType(line) == LineType::BottomOfFile) return;
    if (x < 0 || x >= cols || y < 0 || y >= rows) return;
    // The cursor's data column, or 0 in the prefix; evaluated again as the cursor moves.
    auto dataColumn = [&] { return task->cursorCol > p ? TaskGetCursorColumn(task) : 0; };
    const int d = dataColumn();
    if (d > maxRecLen + 1) return;
    // Ctrl selects a block; without it, starting in the prefix selects whole lines and starting in
    // the data selects a stream.
    const int mode = (mods & ModCtrl) ? kSelectModeBlock : d < 1 ? kSelectModeWholeLine : kSelectModeStream;
    const Place before = PlaceOf(task);
    bool edge = false;
    if (d > 0) {
      if (x >= cols - 1) {
        edge = true;
        CursorRight(task, mode);
        task->lastMouseX = x = cols - 1;
      } else if (x > task->lastMouseX) {
        // The mouse column counts from 0 and the cursor's from 1, hence x + 1. The second test
        // stops the cursor just past the longest record.
        for (int n = x + 1 - task->cursorCol; n > 0 && dataColumn() <= maxRecLen; --n) CursorRight(task, mode);
        task->lastMouseX = x;
      } else if (x < task->lastMouseX && d >= 2) {
        for (int n = task->cursorCol - (x + 1); n > 0; --n) CursorLeft(task, mode);
        task->lastMouseX = x;
      }
    }
    // Here and at the last row lastMouseY is left unchanged, so the next pass still sees the mouse
    // as having come from inside and steps again.
    if (y == 0 && y < task->lastMouseY) {
      edge = true;
      if (LineGetType(TaskGetCursorLine(task)) != LineType::TopOfFile) CursorUp(task, mode);
    } else if (y == rows - 1 && y > task->lastMouseY) {
      edge = true;
      if (LineGetType(TaskGetCursorLine(task)) != LineType::BottomOfFile) CursorDown(task, mode);
    }
    if (edge) {
      // Repeat while the mouse rests there: each pass moves, so the file's
      // ends and the record's end stop it at the latest.
      if (PlaceOf(task) == before || !TaskIsDragging(task)) return;
      // This loop does not return between steps, so pending work and the window have to be brought
      // up to date here for each step to show.
      EditServePending(s);
      WinUpdate(editWindow);
      OsSleepMs(AutoScrollPauseMs(VarGetValue(s, "ZSCROLLSPEED")));
      Msg waiting;
      // A waiting move or release ends the repetition, so that a new mouse position or the end of
      // the drag is not held up.
      if (WinPeek(waiting, editWindow, MsgKind::MouseMove, false) || WinPeek(waiting, editWindow, MsgKind::MouseUp, false))
        return;
      continue;
    }
    const int row = y + 1;
    if (y > task->lastMouseY) {
      // Away from the edges the cursor catches up with the mouse row by row, stopping at the
      // marker line at either end of the file.
      for (int n = row - task->cursorRow; n > 0 && LineGetType(TaskGetCursorLine(task)) != LineType::BottomOfFile; --n)
        CursorDown(task, mode);
      task->lastMouseY = y;
    } else if (y < task->lastMouseY) {
      for (int n = task->cursorRow - row; n > 0 && LineGetType(TaskGetCursorLine(task)) != LineType::TopOfFile; --n)
        CursorUp(task, mode);
      task->lastMouseY = y;
    }
    return;
  }
}
