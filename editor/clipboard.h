// COPY, CUT and PASTE through the clipboard, and the column commands
// COLSCOPY, COLSCUT, COLSDELETE, COLSINSERT and COLSPASTE.
//
// The clipboard's text is in the task's display code page with CR LF line
// ends. A stream or whole-line selection is copied in stream form (every line
// ends with CR LF but for a part of one line), a rectangle in block form (the
// same columns of every data line, padded with blanks, each with CR LF).
// Walks over a range take the lines in list order, hidden lines included,
// and act on data lines only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct Task;
struct Line;

// A copy larger than this (by its estimate) is refused.
inline constexpr std::size_t kClipboardCopyMax = 64'000'000;
// COLSINSERT inserts at most this many blanks at a time.
inline constexpr int kColsInsertMax = 60;
// The widest rectangle COLSPASTE takes.
inline constexpr int kColsPasteWidthMax = 1023;

// The clipboard forms of the lines from first to last.
std::string ClipStreamText(Task* task, Line* first, Line* last);
std::string ClipBlockText(Task* task, Line* first, Line* last, int startCol, int endCol);

// Put a stream or whole-line selection, or a rectangle, on the clipboard: 0,
// or -1 when nothing was copied (the reason was shown).
int ClipCopyStream(Task* task, Line* first, Line* last);
int ClipCopyBlock(Task* task, Line* first, Line* last, int startCol, int endCol);

// COPY: 0 when the text is on the clipboard, else -1. CUT deletes the
// selection only once it was copied.
int CopyCommand(Task* task);
void CutCommand(Task* task);
void PasteCommand(Task* task);

// The lines and columns a COLS command works on; empty when there is none
// (a message may have said why).
struct ColsRangeSpec {
  Line* first = nullptr;
  Line* last = nullptr;
  int startCol = 0;
  int endCol = 0;
  bool Empty() const { return !first || !last; }
};
// The range of the operands (column numbers and up to two labels), or of the
// block selection when there are none; with check, the columns are checked.
ColsRangeSpec ColsRange(Task* task, std::string_view operands, bool check);

// 0 when done, -1 when nothing was done.
int ColsCopyCommand(Task* task, std::string_view operands);
int ColsCutCommand(Task* task, std::string_view operands);
int ColsDeleteCommand(Task* task, std::string_view operands);
int ColsInsertCommand(Task* task, std::string_view operands);
int ColsPasteCommand(Task* task, std::string_view operands);
