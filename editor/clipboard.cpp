/*
 * Carries text between the edited file and the system clipboard, either as a stream of lines or as
 * a rectangle of columns. A copy settles on a first and last line, estimates the size, builds the
 * text and hands it to Store; the cut commands delete only after that copy has returned 0. A paste
 * treats clipboard text without CR or LF as a stream for the cursor line, and anything else as
 * lines to insert or, for the column paste, as pieces for successive lines. The column commands
 * get their range from ColsRange, by operands or the block selection, except the column paste,
 * which reads its own. Those that change text first pass ColsChangeBegin and finish by closing an
 * undo level.
 */
#include "editor/clipboard.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "document/colorize.h"
#include "editor/cursor.h"
#include "editor/entercycle.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/line.h"
#include "editor/linenumbers.h"
#include "editor/locate.h"
#include "editor/selection.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "platform/clipboard.h"
#include "platform/window.h"

namespace {

void Box(Task* t, std::string_view text) { ShowMessage(TaskGetSession(t), text, MessageIn::Box); }

constexpr std::string_view kBrowse = "In BROWSE, no modify allowed";
constexpr std::string_view kNoSelection = "No selection.";

// Any charset other than IbmPc counts as ISO 8859. Store and ClipboardText both ask here, so
// copying and pasting in one task agree on the code page while its display charset stays the same.
CodePage TaskCodePage(Task* t) {
  return static_cast<Charset>(TaskGetCharsetDisplay(t)) == Charset::IbmPc ? CodePage::Cp437 : CodePage::Iso8859;
}

// The data lines from first to last in list order, hidden lines included.
template <typename F>
void ForDataLines(Line* first, Line* last, F f) {
  // The callback returns false to end the walk early, and must not remove its line, since LineNext
  // is read from it afterwards. A last line that is not a data line still ends the walk, but one
  // that lies before first is never met and the walk runs to the end of the list.
  for (Line* l = first; l; l = LineNext(l)) {
    if (LineIsData(l)) {
      if (!f(l)) return;
    }
    if (l == last) return;
  }
}

// The characters of columns start to end (1-based, inclusive) within the text.
std::string_view Columns(const Line* l, int start, int end) {
  // An end beyond the text is cut to its length, so kSelWholeLine can be passed as the end:
  // columns 8 to 20 of a 10-character line give 3 characters. A start beyond the text gives an
  // empty view.
  const std::string_view text = LineView(l);
  if (start < 1 || start > l->length || end < start) return {};
  return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(std::min(end, int{l->length}) - start + 1));
}

// The width of a number field in column 1, else 0.
int LeadingNumberWidth(const FileProfile* p) {
  // Since the field must start in column 1, its end column is also its width: a field in columns 1
  // to 6 gives 6, one in columns 73 to 80 gives 0.
  if (!p || p->NumberType == kNumberNone || p->NumberColStart != 1) return 0;
  return p->NumberColEnd;
}

int Store(Task* t, const std::string& text) {
  // This is only a warning; the text is still put on the clipboard. The -1 below is what keeps the
  // cut commands from deleting text that was not stored.
  if (text.find('\0') != std::string::npos) {
    Box(t, "CUT/COPY of data with x'00' will result in premature end at paste time, use MM or CC.");
  }
  if (!ClipboardSetText(text, TaskCodePage(t))) {
    Box(t, "Unable to put the text on the clipboard, nothing copied.");
    return -1;
  }
  return 0;
}

bool TooLarge(Task* t, std::size_t estimate) {
  // An estimate equal to the limit still passes, which matches the test that lets the callers go
  // on counting.
  if (estimate <= kClipboardCopyMax) return false;
  Box(t, "Selection too large for the clipboard, nothing copied.");
  return true;
}

void FocusEditArea(Task* t) {
  Session* s = TaskGetSession(t);
  t->focusPane = kFocusPaneEdit;
  if (s && s->editWindow) WinSetFocus(s->editWindow);
}

// The next clipboard line from pos (ended by CR, LF or CR LF); pos moves past
// its end.
std::string_view NextClipLine(std::string_view text, std::size_t& pos) {
  // For "AB", CR, LF, "CD" the first call returns AB and leaves pos at 4, the second returns CD
  // and leaves it at 6. CR LF is taken as one end, while two LFs in a row give an empty line.
  // Callers loop while pos is inside the text, so a final line end adds no extra empty line.
  const std::size_t start = pos;
  std::size_t end = text.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  pos = end;
  if (pos < text.size() && text[pos] == '\r') ++pos;
  if (pos < text.size() && text[pos] == '\n' && (pos == end || text[pos - 1] == '\r')) ++pos;
  return text.substr(start, end - start);
}

std::optional<std::string> ClipboardText(Task* t) { return ClipboardGetText(TaskCodePage(t)); }

// The line a label names: LOCATE brings it to the top of the screen (or says
// that no line carries it).
Line* LabelLine(Task* t, std::string_view label) {
  // Looking up a label moves the top of the screen as a side effect, and the line found is read
  // back from there. A caller resolving two labels is left at the second one.
  if (LocateCommand(t, label) != 0) return nullptr;
  return TaskGetTopLine(t);
}

// Runs of blanks give no empty words, so callers may look at w[0] without a test. The words are
// views into the operand text and must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  return words;
}

bool ReadColumn(std::string_view word, int* out) {
  // Nine digits at most keep the value within an int: 999999999 still fits. A sign is refused like
  // any other non-digit, and out is written only on success.
  if (word.empty() || word.size() > 9) return false;
  int v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

// The destination of pasted lines taken from a pending A or B line command:
// the line the lines go before, and the line whose command it was.
struct PasteDestination {
  // Both pointers stay null when no destination command is found; PasteCommand then turns to the
  // cursor line.
  Line* before = nullptr;
  Line* command = nullptr;
  bool after = false;
};

PasteDestination PendingDestination(Task* t) {
  // A recorded block end is preferred to the list of pending commands. Its first line is handled
  // as an A command, its second as a B command.
  BlockEnds& d = t->blockEnds[static_cast<std::size_t>(BlockKind::Destination)];
  if (d.first) return {LineFirstShownAfter(d.first), d.first, true};
  if (d.second) return {d.second, d.second, false};
  for (PendingLineCommand* e = TaskGetFirstPendingLineCmd(t); e; e = static_cast<PendingLineCommand*>(e->links.next)) {
    const std::string name = TextUpper(LineGetCommand(e->line));
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::string_view word = std::string_view(name).substr(first, name.find(' ', first) - first);
    // One letter followed by nothing but digits is accepted: " a3 " becomes the word A3 and
    // matches, while AA is passed over. The digits are not used as a repeat count. The first match
    // in the pending list wins.
    if (word.empty() || word.find_first_not_of("0123456789", 1) != std::string_view::npos) continue;
    if (word[0] == 'A') return {LineFirstShownAfter(e->line), e->line, true};
    if (word[0] == 'B') return {e->line, e->line, false};
  }
  return {};
}

// The A or B command is used up: its area is blanked and it is no longer pending.
void ClearDestinationCommand(Task* t, Line* line) {
  TaskClearBlock(t, BlockKind::Destination);
  for (PendingLineCommand* e = TaskGetFirstPendingLineCmd(t); e; e = static_cast<PendingLineCommand*>(e->links.next)) {
    if (e->line == line) {
      // The loop is left right after the removal, so the links of the removed entry are not read
      // again.
      PendingLineCmdRemove(t, e);
      break;
    }
  }
  LineSetCommand(line, "");
}

// Inserts the clipboard's lines before the line; the count of new lines.
int PasteLines(Task* t, std::string_view text, Line* before, Line** firstOut) {
  const FileProfile* p = TaskGetFileProfile(t);
  // At least 1, because the folding loop below would never shorten the line with a length of 0.
  const int maxRecLen = std::max(TaskGetMaxRecLen(t), 1);
  bool foldShown = false;
  int count = 0;
  auto insert = [&](std::string_view piece) {
    Line* l = LineNew(t, piece.data(), static_cast<int>(piece.size()));
    if (!l) return false;
    l->type = LineType::Data;
    TaskInsertLineBefore(t, before, l);
    ColorizeLine(t, l);
    // Incremental numbering is done line by line here; for full numbering PasteCommand calls
    // NumberLines once after all lines are in.
    if (p && p->NumberAuto == kNumberAutoIncr && p->NumberType != kNumberNone) LineAssignSeqNumber(t, l);
    // The line after the new one is the insertion point, so the hex rows come directly below the
    // line they belong to.
    if (t->hexMode) TaskInsertHexRows(t, LineNext(l));
    // The caller must pass a null pointer in, as only a null one is filled with the first new
    // line.
    if (!*firstOut) *firstOut = l;
    ++count;
    return true;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    std::string_view line = NextClipLine(text, pos);
    // With a maximum of 80, a line of 200 characters becomes pieces of 80, 80 and 40. A line of
    // exactly 80 or 160 leaves no empty remainder, because the last full piece is inserted after
    // the loop.
    while (static_cast<int>(line.size()) > maxRecLen) {
      if (!foldShown) {
        foldShown = true;
        Box(t, "Clipboard contains lines longer than max rec length for receiving file, they will be folded.");
      }
      if (!insert(line.substr(0, static_cast<std::size_t>(maxRecLen)))) return count;
      line.remove_prefix(static_cast<std::size_t>(maxRecLen));
    }
    if (!insert(line)) return count;
  }
  return count;
}

}  // namespace

std::string ClipStreamText(Task* task, Line* first, Line* last) {
  std::string out;
  if (!task || !first || !last) return out;
  const int numberWidth = LeadingNumberWidth(TaskGetFileProfile(task));
  const bool numbered = TaskGetNumberType(task) != kNumberNone;
  const bool oneLine = first == last;
  // Part of a single line is copied without a line end. That missing CR LF is what makes
  // PasteCommand treat it as a stream and insert it inside a line instead of adding a new one.
  const bool partial = oneLine && LineGetSelStart(first) > 0 && (LineGetSelStart(first) > 1 || LineGetSelEnd(first) < kSelWholeLine);
  ForDataLines(first, last, [&](Line* l) {
    // A last line with no selected columns contributes nothing, not even a line end.
    if (l == last && l != first && LineGetSelStart(l) == 0) return true;
    if (l == first && LineGetSelStart(l) > 0) {
      const int start = LineGetSelStart(l);
      if (numbered && !oneLine && start > 1) {
        if (numberWidth > 0) {
          // Keeps the first line's text in its own columns when the selection starts inside it.
          // With a number field 6 wide and a start in column 10, six zeros fill the field and
          // three blanks follow, so column 10 stays column 10. A start inside the field gets no
          // filling.
          if (start > numberWidth) out.append(static_cast<std::size_t>(numberWidth), '0').append(static_cast<std::size_t>(start - 1 - numberWidth), ' ');
        } else {
          out.append(static_cast<std::size_t>(start - 1), ' ');
        }
      }
      out += Columns(l, start, LineGetSelEnd(l));
    } else if (l == last && LineGetSelStart(l) > 0) {
      out += Columns(l, LineGetSelStart(l), LineGetSelEnd(l));
    } else {
      out += LineView(l);
    }
    if (!partial) out += "\r\n";
    return true;
  });
  return out;
}

std::string ClipBlockText(Task* task, Line* first, Line* last, int startCol, int endCol) {
  std::string out;
  if (!task || !first || !last || startCol < 1 || endCol < startCol) return out;
  const auto width = static_cast<std::size_t>(endCol - startCol + 1);
  ForDataLines(first, last, [&](Line* l) {
    // Short lines are filled with blanks to the full width, since ColsPasteCommand accepts only
    // pieces of uniform length. For columns 5 to 8, a line of 6 characters gives two characters
    // and two blanks.
    std::string piece(Columns(l, startCol, endCol));
    piece.resize(width, ' ');
    out += piece;
    out += "\r\n";
    return true;
  });
  return out;
}

int ClipCopyStream(Task* task, Line* first, Line* last) {
  if (!first || !last) {
    Box(task, kNoSelection);
    return -1;
  }
  // Each line counts at its whole length plus 2 for CR LF, even where only part of it is selected.
  // Counting stops once the limit is passed, so an oversized range is turned down before its text
  // is built.
  std::size_t estimate = 64;
  ForDataLines(first, last, [&](Line* l) {
    estimate += static_cast<std::size_t>(l->length) + 2;
    return estimate <= kClipboardCopyMax;
  });
  if (TooLarge(task, estimate)) return -1;
  return Store(task, ClipStreamText(task, first, last));
}

int ClipCopyBlock(Task* task, Line* first, Line* last, int startCol, int endCol) {
  if (startCol < 1 || endCol < startCol) {
    Box(task, kNoSelection);
    return -1;
  }
  std::size_t estimate = 64;
  const auto width = static_cast<std::size_t>(endCol - startCol + 1);
  ForDataLines(first, last, [&](Line*) {
    // Every row counts at full width, whatever the line's length, because ClipBlockText pads it.
    estimate += width + 2;
    return estimate <= kClipboardCopyMax;
  });
  if (TooLarge(task, estimate)) return -1;
  return Store(task, ClipBlockText(task, first, last, startCol, endCol));
}

int CopyCommand(Task* task) {
  if (!task) return -1;
  SelDefaultLine(task);
  if (!TaskHasSelection(task) || SelIsEmpty(task)) return -1;
  // With empty operands ColsRange takes the rectangle from the selection itself.
  if (task->selMode == kSelBlock) return ColsCopyCommand(task, "");
  Line* first = task->selStartLine;
  // The selection's end line lies one past the selected lines, hence the step back.
  Line* last = SelLastLine(LinePrev(task->selEndLine));
  // The command areas of both end lines are blanked before the copy is tried, so they are cleared
  // even when the copy is then refused.
  LineSetCommand(first, "");
  LineSetCommand(last, "");
  task->repaintPending = true;
  return ClipCopyStream(task, first, last);
}

void CutCommand(Task* task) {
  if (!task) return;
  if (task->browse) {
    Box(task, kBrowse);
    return;
  }
  // Nothing is deleted that did not reach the clipboard.
  if (CopyCommand(task) == 0) SelDelete(task);
}

void PasteCommand(Task* task) {
  if (!task) return;
  if (task->browse) {
    Box(task, kBrowse);
    return;
  }
  if (!TaskLoadAll(task)) return;
  // The clipboard and the destination are checked before the selection the
  // text replaces is deleted, so that a refused paste loses nothing.
  std::optional<std::string> clip = ClipboardText(task);
  if (!clip || clip->empty()) {
    Box(task, "Clipboard is empty.");
    return;
  }
  std::string text = std::move(*clip);
  const FileProfile* p = TaskGetFileProfile(task);
  // Each tab becomes one blank; nothing is expanded to tab stops, so the length of the text does
  // not change.
  if (p && p->TabsIn >= 1) std::replace(text.begin(), text.end(), '\t', ' ');
  const bool stream = text.find_first_of("\r\n") == std::string::npos;
  PasteDestination dest = PendingDestination(task);
  // A stream has no lines to put after or before a command's line. The test comes before the
  // selection is deleted and leaves the pending command in place.
  if (stream && dest.command) {
    ShowMessage(TaskGetSession(task),
                dest.after ? "Not allowed to paste stream after 'A' line." : "Not allowed to paste stream before 'B' line.",
                MessageIn::Line);
    return;
  }
  if (TaskHasSelection(task)) {
    SelDelete(task);
    // The task may be gone after the deletion, so it must be looked up before anything of it is
    // used again.
    if (!TaskIsAlive(TaskGetSession(task), task)) return;
    dest = PendingDestination(task);  // its lines may have gone with the selection
  }
  Session* s = TaskGetSession(task);
  int pastedRows = 0;
  if (!stream) {
    Line* before = dest.before;
    // A pending A or B command takes precedence over the cursor line, and is used up only at this
    // point, once the earlier checks have passed.
    if (dest.command) {
      ClearDestinationCommand(task, dest.command);
    } else if (Line* cursorLine = TaskGetCursorLine(task)) {
      before = cursorLine;
    } else if (LineGetType(LineNext(TaskGetFirstLine(task))) == LineType::BottomOfFile) {
      before = TaskGetLastLine(task);
    } else {
      Box(task,
          "You must identify the PASTE destination by one of the following actions:\n\n1) Place the cursor on a "
          "line, or\n\n2) Specify an A or B line command.");
      return;
    }
    // New lines cannot go above the top line, and a cursor on a hex row stands for the data line
    // that row belongs to. Without the second step a paste could separate a line from its hex
    // rows.
    if (LineGetType(before) == LineType::TopOfFile) before = LineNext(before);
    before = LineOfHexRow(before);
    // The horizontal offset is set aside while the cursor is placed on the first new line, and put
    // back afterwards.
    const int leftOffset = task->leftOffset;
    task->leftOffset = 0;
    task->cursorCol = task->prefixWidth + 1;
    Line* first = nullptr;
    const int count = PasteLines(task, text, before, &first);
    TaskFrameRebuild(task);
    if (first) {
      TaskCursorToLine(task, first);
      // In hex mode each pasted line takes up its own row plus its hex rows. The loop near the end
      // moves the cursor down by this many rows, past the pasted lines: three lines without hex
      // mode mean three steps.
      pastedRows = count * (task->hexMode ? 1 + kHexRowsPerLine : 1);
    }
    if (p && p->NumberAuto == kNumberAutoFull && p->NumberType != kNumberNone) NumberLines(task);
    task->leftOffset = leftOffset;
  } else {
    Line* line = LineOfHexRow(TaskGetCursorLine(task));
    if (!LineIsData(line)) {
      Box(task, "Not allowed to paste stream into non-text line.");
      return;
    }
    // A cursor in the prefix area has no text column, so the stream goes in at column 1.
    const int d = task->cursorCol > task->prefixWidth ? TaskGetCursorColumn(task) : 1;
    if (LineInsertChars(task, line, text.data(), d, static_cast<int>(text.size())) == 0) {
      ColorizeLine(task, line);
      // Shows the column after the inserted text: 3 characters inserted at column 5 lead to column
      // 8. When the insertion is refused, this is skipped.
      FindShowHit(task, line, d + static_cast<int>(text.size()), 1);
    }
  }
  task->repaintPending = true;
  task->caretPending = true;
  if (s && s->clientWindow) WinSetFocus(s->clientWindow);
  for (int i = 0; i < pastedRows && task->cursorRow >= 1; ++i) CursorDown(task, kSelectModeNone);
  TaskIncUndoLevel(task);
}

ColsRangeSpec ColsRange(Task* task, std::string_view operands, bool check) {
  ColsRangeSpec r;
  if (!task) return r;
  const std::vector<std::string_view> words = Words(operands);
  if (words.empty()) {
    if (!TaskHasSelection(task)) {
      Box(task, "No selection, and no parameters specified.");
      return r;
    }
    if (task->selMode != kSelBlock) {
      Box(task, "Selection is stream, use CTRL + Mouse to select rectangle.");
      return r;
    }
    // A selection without width is turned away with no message; the default range returned tells
    // the caller to stop.
    if (SelIsEmpty(task) || task->selEndCol <= task->selStartCol) return r;
    r.first = task->selStartLine;
    r.last = SelLastLine(LinePrev(task->selEndLine));
    r.startCol = task->selStartCol;
    // The selection's end column is exclusive, the range's inclusive: a selection from 5 to 9
    // covers columns 5 to 8.
    r.endCol = task->selEndCol - 1;
  } else {
    bool startSet = false;
    Line* labels[2] = {nullptr, nullptr};
    int labelCount = 0;
    for (std::string_view w : words) {
      int n = 0;
      if (ReadColumn(w, &n)) {
        // The first number sets both columns and each later one replaces the end: "10" gives 10 to
        // 10, "10 20" gives 10 to 20. Numbers and labels may be mixed in any order.
        if (!startSet) r.startCol = n;
        startSet = true;
        r.endCol = n;
      } else if (w[0] == '.' && labelCount < 2) {
        Line* l = LabelLine(task, w);
        if (!l) return ColsRangeSpec{};
        labels[labelCount++] = l;
      } else {
        Box(task, "Parameter must be column number or label.");
        return ColsRangeSpec{};
      }
    }
    // Without labels the range runs over the whole file, with one label from its line to the end.
    // Lines that are not data lines may be its ends, as ForDataLines skips them.
    r.first = labels[0] ? labels[0] : TaskGetFirstLine(task);
    r.last = labels[1] ? labels[1] : TaskGetLastLine(task);
    if (labels[0] && labels[1] && LineIsBefore(r.last, r.first)) std::swap(r.first, r.last);
    if (labelCount > 0) {
      // Resolving the labels left the screen at the last one named, so the start of the range is
      // brought back to the top.
      TaskSetTopLine(task, r.first);
      task->repaintPending = true;
    }
  }
  // ColsInsertCommand passes false because its second number is a count and may well be smaller
  // than the column.
  if (check) {
    if (r.startCol < 1) {
      Box(task, "Start column must be 1 or greater.");
      return ColsRangeSpec{};
    }
    if (r.endCol < r.startCol) {
      Box(task, "End column must be equal or greater than start column.");
      return ColsRangeSpec{};
    }
  }
  return r;
}

namespace {

// The start of a column command that changes the text: refused in BROWSE,
// and the whole file loaded for it. False when it may not go on.
bool ColsChangeBegin(Task* task) {
  if (!task) return false;
  if (task->browse) {
    Box(task, kBrowse);
    return false;
  }
  return TaskLoadAll(task);
}

// The end of a column command that changed the text: one UNDO step, the
// screen brought up to date and the edit area given the focus.
int ColsChangeDone(Task* task) {
  TaskIncUndoLevel(task);
  task->repaintPending = true;
  task->caretPending = true;
  FocusEditArea(task);
  ProcessEnter(task);
  return 0;
}

}  // namespace

int ColsCopyCommand(Task* task, std::string_view operands) {
  // Permitted in BROWSE, as the text is not changed. The file is loaded in full first so that a
  // range reaching to its end has all its lines.
  if (!task || !TaskLoadAll(task)) return -1;
  const ColsRangeSpec r = ColsRange(task, operands, true);
  if (r.Empty()) return -1;
  return ClipCopyBlock(task, r.first, r.last, r.startCol, r.endCol);
}

int ColsCutCommand(Task* task, std::string_view operands) {
  if (!ColsChangeBegin(task)) return -1;
  // The operands are evaluated once for the copy and again for the deletion. Without operands both
  // depend on the selection, so the copy must leave it standing; ColsDeleteCommand clears it.
  if (ColsCopyCommand(task, operands) != 0) return -1;
  return ColsDeleteCommand(task, operands);
}

int ColsDeleteCommand(Task* task, std::string_view operands) {
  if (!ColsChangeBegin(task)) return -1;
  const ColsRangeSpec r = ColsRange(task, operands, true);
  if (r.Empty()) return -1;
  const int width = r.endCol - r.startCol + 1;
  Line* firstDone = nullptr;
  ForDataLines(r.first, r.last, [&](Line* l) {
    // A refused line ends the walk. The lines before it stay changed and belong to the undo level
    // closed below.
    if (LineDeleteChars(task, l, r.startCol, width) != 0) return false;
    ColorizeLine(task, l);
    if (!firstDone) firstDone = l;
    return true;
  });
  SelClear(task);
  if (firstDone) FindShowHit(task, firstDone, r.startCol, 1);
  return ColsChangeDone(task);
}

int ColsInsertCommand(Task* task, std::string_view operands) {
  if (!ColsChangeBegin(task)) return -1;
  const ColsRangeSpec r = ColsRange(task, operands, false);
  if (r.Empty()) return -1;
  const int column = r.startCol;
  // The range's end column is read as the number of blanks: "10 5" inserts 5 blanks at column 10.
  int count = r.endCol;
  if (column < 1) {
    Box(task, "Start column must be 1 or greater.");
    return -1;
  }
  if (count > kColsInsertMax) {
    count = kColsInsertMax;
    // The message does not end the command; it goes on with the reduced count.
    Box(task, "Insert limited to " + std::to_string(kColsInsertMax) + " columns, repeat command if more needed.");
  }
  const std::string blanks(static_cast<std::size_t>(std::max(count, 0)), ' ');
  Line* firstDone = nullptr;
  if (count > 0) {
    ForDataLines(r.first, r.last, [&](Line* l) {
      if (LineInsertChars(task, l, blanks.data(), column, count) != 0) return false;
      ColorizeLine(task, l);
      if (!firstDone) firstDone = l;
      return true;
    });
  }
  SelClear(task);
  if (firstDone) {
    // Only a range given by operands moves the screen to the first changed line; with a selection
    // the view is not scrolled here.
    if (!operands.empty()) {
      TaskSetTopLine(task, firstDone);
      TaskFrameRebuild(task);
    }
    FindShowHit(task, firstDone, column, 1);
  }
  return ColsChangeDone(task);
}

int ColsPasteCommand(Task* task, std::string_view operands) {
  if (!ColsChangeBegin(task)) return -1;
  int column = 0;
  Line* target = nullptr;
  bool columnSet = false;
  for (std::string_view w : Words(operands)) {
    int n = 0;
    if (ReadColumn(w, &n)) {
      if (columnSet) {
        Box(task, "COLSPASTE only allowed to specify one column.");
        return -1;
      }
      columnSet = true;
      column = n;
    } else if (w[0] == '.') {
      if (target) {
        Box(task, "COLSPASTE only allowed to specify one label.");
        return -1;
      }
      target = LabelLine(task, w);
      if (!target) return -1;
      TaskSetTopLine(task, target);
    } else {
      Box(task, "COLSPASTE parameter must be column number or label.");
      return -1;
    }
  }
  // Without a label the cursor line is used, and failing that the line at the top of the screen. A
  // hex row is traced back to its data line.
  if (!target) target = TaskGetCursorLine(task);
  if (!target) target = TaskGetTopLine(task);
  target = LineOfHexRow(target);
  if (!columnSet) {
    if (task->cursorRow < 1 || task->cursorCol <= task->prefixWidth) {
      Box(task, "COLSPASTE paste column must be in data area.");
      return -1;
    }
    column = TaskGetCursorColumn(task);
  }
  if (column < 1) {
    Box(task, "Start column must be 1 or greater.");
    return -1;
  }
  const std::optional<std::string> clip = ClipboardText(task);
  if (!clip || clip->empty()) {
    Box(task, "COLSPASTE clipboard is empty.");
    return -1;
  }
  const std::string_view text = *clip;
  const std::size_t lineEnd = text.find_first_of("\r\n");
  if (lineEnd == std::string_view::npos) {
    Box(task, "COLSPASTE clipboard contains stream, can not do column paste.");
    return -1;
  }
  // The first clipboard line sets the width that each later piece must match.
  const std::size_t width = lineEnd;
  if (width > static_cast<std::size_t>(kColsPasteWidthMax)) {
    Box(task, "COLSPASTE max width allowed for cols paste field is " + std::to_string(kColsPasteWidthMax) + ".");
    return -1;
  }
  std::size_t pos = 0;
  for (Line* l = target; l && pos < text.size(); l = LineNext(l)) {
    const bool atEnd = l->type == LineType::BottomOfFile;
    // Lines that are not data lines are passed over before a piece is taken, so they use up no
    // clipboard text. The bottom line is let through, because that is where new lines are added.
    if (!LineIsData(l) && !atEnd) continue;
    const std::string_view piece = NextClipLine(text, pos);
    // Checked piece by piece, so an odd length is noticed only when its turn comes: with lengths
    // 4, 4 and 3, two lines are already changed when the loop ends.
    if (piece.size() != width) {
      Box(task, "COLSPASTE clipboard lines do not have uniform length, can not continue.");
      break;
    }
    // Past the last line a line is added for the piece (only once it is
    // known to fit, so that a refusal leaves no empty line behind).
    if (atEnd) {
      Line* added = LineNew(task, nullptr, 0);
      if (!added) break;
      added->type = LineType::Data;
      TaskInsertLineBefore(task, l, added);
      // Continuing from the added line makes the bottom line the next one again, so each remaining
      // piece adds another line.
      l = added;
    }
    if (LineInsertChars(task, l, piece.data(), column, static_cast<int>(width)) != 0) break;
    ColorizeLine(task, l);
  }
  // Also reached when the loop ended early: the lines pasted so far are kept and shown, and the
  // command still returns 0.
  TaskFrameRebuild(task);
  TaskIncUndoLevel(task);
  task->repaintPending = true;
  task->caretPending = true;
  ProcessEnter(task);
  return 0;
}
