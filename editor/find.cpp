/*
 * Searches a task's lines for a string, hides the lines a search hits, flips hidden and shown
 * lines, and brings a hit into view. A command loads the file and parses its operands into
 * task->find. FindStartPosition then chooses the first line and column, and FindScanLines walks
 * line by line, with ScanLine testing one line at a time. The last hit, the repeat and wrap flags
 * and the cursor live in the task, so a repeated search goes on where the previous one stopped.
 * Commands that call FindCommandBegin or FindRepeatBegin successfully must finish with
 * FindCommandEnd, and a change of visibility must be followed by RebuildExcludedPlaceholders
 * before the screen is positioned.
 */
#include "editor/find.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/colors.h"
#include "core/history.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "document/colorize.h"
#include "editor/cursor.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/findparse.h"
#include "document/line.h"
#include "editor/task.h"
#include "platform/window.h"

namespace {


// Hidden by exclusion (HEX rows belong to the line above them and are never hidden themselves).
bool IsHidden(const Line* line) { return !line->visible && !LineIsHexRow(line); }

// Punctuation is the printable ASCII that is neither letter, digit nor blank;
// everything else but the blank (control characters and bytes of 128 and more
// included) belongs to words.
bool IsWordChar(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c == ' ') return false;
  // The underscore (95) falls in the range 91 to 96 and so separates words: in "foo_bar" a WORD
  // search for "foo" gets a hit. A tab (9) is in none of the ranges and counts as part of a word.
  return !((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126));
}

// A string that matches blanks: the search may look beyond the end of a line.
bool FindsBlanks(const FindOperands* f) {
  if (f->Blank1) return true;
  // The length is tested first because all_of is true for an empty range, which would make an
  // empty picture count as one that matches blanks.
  if (!f->Picture1 || f->Len1 <= 0) return false;
  return std::all_of(f->String1, f->String1 + f->Len1, [](char c) { return c == '=' || c == '-' || c == ' '; });
}

// PREFIX, SUFFIX and WORD look at the bytes around a hit at column hit.
bool KindAllows(const FindOperands* f, const char* t, int length, int hit, bool backward) {
  // Columns are 1-based, so t[hit - 2] is the byte before the hit and t[afterCol - 1] the byte
  // after it. Searching "cat catalog" for "cat" with PREFIX refuses column 1, where a blank
  // follows, and takes column 5, where a blank precedes and "a" follows. A missing neighbour at
  // either end of the line counts as no word character.
  const int kind = f->MatchKind;
  if (kind != kMatchPrefix && kind != kMatchSuffix && kind != kMatchWord) return true;
  const int afterCol = hit + f->Len1;
  const bool hasAfter = afterCol <= length;
  const bool afterWord = hasAfter && IsWordChar(t[afterCol - 1]);
  const bool beforeWord = hit > 1 && IsWordChar(t[hit - 2]);
  switch (kind) {
    case kMatchPrefix: return !beforeWord && afterWord;
    case kMatchSuffix:
      if (backward && hit == length) return false;
      return hit > 1 && beforeWord && !afterWord;
    default:
      if (afterWord) return false;
      if (backward && !(hit > 1 && hit < length)) return true;
      return !beforeWord;
  }
}

// The positions whose byte may start a hit, in ascending order. For a string
// compared without regard to case the next position of each case is kept, so
// that the line is read once for each.
class Candidates {
 public:
  // The bound to is 0-based and inclusive. The first byte of the string is read here, so the
  // string must not be empty; FindScanLines returns before this point when Len1 is 0.
  Candidates(const FindOperands* f, const char* t, int to) : f_(f), t_(t), to_(to) {
    if (!f->Picture1) {
      a_ = f->Exact1 ? f->String1[0] : f->Lower1[0];
      b_ = f->Exact1 ? f->String1[0] : f->Upper1[0];
    }
  }
  // The first candidate at or after from (0-based), -1 when none up to the end.
  int From(int from) {
    // Starts must not decrease from call to call: a cached position is looked up again only when
    // it lies before from. For "a" in "xxAxxa", From(0) caches 5 for the small letter and 2 for
    // the capital and returns 2; From(3) keeps the 5, finds no further capital and returns 5.
    if (from > to_) return -1;
    if (f_->Picture1) {
      for (int p = from; p <= to_; ++p) {
        if (PictureCharMatches(t_[p], f_->String1[0])) return p;
      }
      return -1;
    }
    if (nextA_ != kNone && nextA_ < from) nextA_ = Find(a_, from);
    // A byte with no other case, such as a digit, and an exact search need just the one lookup.
    if (a_ == b_) return nextA_ == kNone ? -1 : nextA_;
    if (nextB_ != kNone && nextB_ < from) nextB_ = Find(b_, from);
    const int p = std::min(nextA_, nextB_);
    return p == kNone ? -1 : p;
  }

 private:
  // Larger than a position in a line, so that std::min prefers a real position; it also records
  // that the rest of the line holds no such byte and need not be read again.
  static constexpr int kNone = 1 << 30;
  int Find(char c, int from) const {
    const void* p = std::memchr(t_ + from, c, static_cast<std::size_t>(to_ - from + 1));
    return p ? static_cast<int>(static_cast<const char*>(p) - t_) : kNone;
  }
  const FindOperands* f_;
  const char* t_;
  int to_;
  char a_ = 0, b_ = 0;
  int nextA_ = -1, nextB_ = -1;  // below every start: looked up at the first call
};

// The hit column in one line, 0 when none; col is the start column.
int ScanLine(Task* task, const FindOperands* f, Line* line, int col, bool backward) {
  // Columns here are 1-based and the range is narrowed in steps: first to the operands' columns or
  // the end of the text, then to the length of the line. A hit must lie in that range with its
  // whole length, not just its start.
  const int n = f->Len1;
  int colStart = f->ColStart;
  int colEnd = f->ColEnd;
  if (f->MatchKind == kMatchEol) {
    // The string must end at the line's last non-blank character. The range is
    // the line's own; the record keeps the range the operands gave.
    int p = line->length;
    while (p > 0 && line->text[p - 1] == ' ') --p;
    // An empty or blank line is treated as if its text ended in column 1, which keeps the start
    // column valid.
    if (p == 0) p = 1;
    // With "abc" followed by two blanks and a string of 2 characters, p is 3 and becomes 3 - 2 + 1
    // = 2, so only columns 2 to 3 are compared. When the text is shorter than the string, p stays
    // where it is.
    if (p >= n) p = p - n + 1;
    colStart = p;
    colEnd = p + n - 1;
  }
  if (col < colStart) col = colStart;
  int limit = std::min(int{line->length}, colEnd);
  if (line->length < colEnd && FindsBlanks(f)) {
    // Real blanks are added to the line so that the comparison can read them; FindCommandEnd takes
    // them off again for variable records. The line has grown, hence the second computation of
    // limit, and a line without a find mark is recoloured to cover its new length.
    LinePad(task, line, std::min(colEnd, TaskGetMaxRecLen(task)));
    if (!line->findMark) FindRecolourLine(task, line);
    limit = std::min(int{line->length}, colEnd);
  }
  const char* t = line->text;
  if (!t || limit < 1) return 0;
  if (!backward) {
    // The last column at which the whole string still fits: with limit 10 and a string of 3 it is
    // 8. It may be below 1 for a short line, and then the loop doesn't run.
    const int lastStart = limit - n + 1;
    Candidates candidates(f, t, lastStart - 1);
    for (int p = col; p <= lastStart;) {
      int c = candidates.From(p - 1);
      if (c < 0) return 0;
      const int hit = c + 1;
      if (FindStringMatches(f, t + c) && KindAllows(f, t, line->length, hit, false)) return hit;
      // Only one column is skipped after a refused candidate, because a hit may overlap the one
      // just refused.
      p = hit + 1;
    }
    return 0;
  }
  // Going backward, col is where a hit may start at the latest. With limit 10 and a string of 3,
  // columns 10 and 9 are passed over because the string would run beyond the range, and 8 is the
  // first one compared.
  for (int hit = std::min(col, limit); hit >= colStart; --hit) {
    if (hit + n - 1 > limit) continue;
    if (FindStringMatches(f, t + hit - 1) && KindAllows(f, t, line->length, hit, true)) return hit;
  }
  return 0;
}

Session* SessionOf(Task* task) { return TaskGetSession(task); }
bool Quiet(Task* task) { return SessionOf(task) && SessionOf(task)->quiet; }

void LineMessage(Task* task, const std::string& text) { ShowMessage(SessionOf(task), text, MessageIn::Line); }
void BoxMessage(Task* task, const std::string& text) { ShowMessage(SessionOf(task), text, MessageIn::Box); }

std::string ColumnsText(const FindOperands* f) {
  return std::to_string(f->ColStart) + " and " + std::to_string(f->ColEnd);
}

// TOP, and the cursor to the command field, so that the next search from the
// cursor starts at the top of the file.
void GoTop(Task* task) {
  TaskSetTopLine(task, TaskGetFirstLine(task));
  CursorToCommand(task);
  task->repaintPending = true;
}

// The run of excluded lines the line belongs to is stood for by the nearest
// placeholder above it.
Line* PlaceholderOf(Line* line) {
  Line* p = LinePrev(line);
  while (p && !LineIsPlaceholder(p)) p = LinePrev(p);
  return p;
}

// FindExecute's work: the number of hits.
int Execute(Task* task) {
  FindOperands* f = &task->find;
  // Operands that failed to parse run no search, and the counts of the search before remain in the
  // task.
  if (f->Error) return 0;
  if (f->MatchKind == kMatchDupLines) {
    FindDuplicateLines(task, f);
    task->findStringCount = 0;
    task->findLineCount = 0;
    return 0;
  }
  // FIRST, LAST and ALL search their start line whole, however short it is
  // or however narrow the range: only a search from the cursor goes on with
  // the neighbouring line when the cursor is at the end of the range, or steps
  // over the hit it is on.
  const bool fromEnd = f->Occurrence == kFindFirst || f->Occurrence == kFindLast || f->Occurrence == kFindAll;
  // This call changes the record: FIRST becomes NEXT and LAST becomes PREV. fromEnd must therefore
  // be taken before it and backward after it; the other way round, LAST would scan forward.
  FindStart start = FindStartPosition(task, f, true);
  Line* line = start.line;
  int col = start.col;
  const bool backward = f->Occurrence == kFindPrev;
  const int n = f->Len1;
  // A backward search from the first column of the range has nothing left in this line. With a
  // range of 1 to 80 and the cursor in column 1, it goes on at the end of the line above, at
  // column 80 at most.
  if (!fromEnd && backward && line && col <= f->ColStart) {
    line = LinePrev(line);
    col = line ? std::min(int{line->length}, f->ColEnd) : 0;
  } else if (!fromEnd && f->Occurrence == kFindNext && line && col >= f->ColEnd) {
    line = LineNext(line);
    col = 1;
  }
  if (!fromEnd && line && line == task->lastHitLine) {
    if (f->MatchKind == kMatchEol) {
      // At most one hit per line: go on with the neighbouring line.
      line = backward ? LinePrev(line) : LineNext(line);
      col = backward ? (line ? std::min(int{line->length}, f->ColEnd) : 0) : 1;
    } else if (col == task->lastHitColumn) {
      // A step of one column, not of the string's length, lets repeated searches find overlapping
      // hits: "aa" in "aaaa" is found at 1, then 2, then 3.
      col += backward ? -1 : 1;
    }
  }

  int hits = 0;
  int lines = 0;
  if (line && f->Occurrence != kFindAll) {
    Line* hitLine = nullptr;
    int hitCol = 0;
    FindScanLines(task, f, line, col, &hitLine, &hitCol);
    if (hitLine) {
      LineHighlightRange(task, hitLine, hitCol, n);
      hits = lines = 1;
      if (!hitLine->visible) {
        // A hit in a hidden line shows that line. The placeholders are rebuilt before FindShowHit,
        // which needs the final arrangement of lines to work out the cursor row.
        LineSetVisible(hitLine, 1);
        RebuildExcludedPlaceholders(task);
      }
      FindShowHit(task, hitLine, hitCol, n);
      FindFocusEditArea(task);
    }
  } else if (line) {
    Line* firstLine = nullptr;
    int firstCol = 0;
    Line* current = nullptr;
    bool currentHidden = false;
    bool shown = false;
    for (;;) {
      Line* hitLine = nullptr;
      int hitCol = 0;
      FindScanLines(task, f, line, col, &hitLine, &hitCol);
      if (!hitLine) break;
      if (hitLine != current) {
        // A hidden line is shown only once the scan has left it, so that its
        // further hits still pass the X filter.
        if (current && currentHidden) {
          LineSetVisible(current, 1);
          shown = true;
        }
        current = hitLine;
        currentHidden = !hitLine->visible;
        ++lines;
      }
      LineHighlightRange(task, hitLine, hitCol, n);
      ++hits;
      if (!firstLine) {
        firstLine = hitLine;
        firstCol = hitCol;
      }
      line = hitLine;
      // ALL goes on behind the hit, so its hits don't overlap: "aa" in "aaaa" counts 2, at columns
      // 1 and 3. When the column lies past the range, the scan moves to the next line by itself.
      col = hitCol + n;
    }
    // The loop shows a hidden line when it meets a hit in another one, so the last line with hits
    // is still to be shown here.
    if (current && currentHidden) {
      LineSetVisible(current, 1);
      shown = true;
    }
    if (hits) {
      // The scan that ended the loop found nothing and cleared the last hit. It is set to the
      // first hit, where the cursor goes, so that a repeat steps over that hit instead of finding
      // it again.
      task->lastHitLine = firstLine;
      task->lastHitColumn = firstCol;
      if (shown) RebuildExcludedPlaceholders(task);
      FindShowHit(task, firstLine, firstCol, n);
      FindFocusEditArea(task);
      if (!f->Quiet)
        LineMessage(task, "Found " + std::to_string(hits) + " occurrences in " + std::to_string(lines) + " lines.");
    }
  }

  if (!hits && !f->Quiet) {
    // A repeat that reaches the end of the data only arms the wrap. The next repeat sees the flag
    // in FindRepeatBegin and starts from the other end. With Quiet set, neither the message nor
    // the arming takes place.
    if (task->rfindRepeat) {
      task->rfindRepeat = 0;
      task->rfindWrapArmed = 1;
      LineMessage(task, f->Occurrence == kFindNext ? "RFIND at bottom of data, target string not found."
                                                   : "RFIND at top of data, target string not found.");
    } else {
      LineMessage(task, FindNotFoundText(f));
    }
  }
  task->findStringCount = hits;
  task->findLineCount = lines;
  return hits;
}

// Lines are hidden by EXCLUDE: they lose their marks.
void HideLine(Line* line) {
  LineSetVisible(line, 0);
  LineSetFindMark(line, 0);
  line->changed = 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Commands

bool FindCommandBegin(Task* task, int kind, bool clearRepeat) {
  // The lines still on disk must be loaded, or the search would miss them. On false no search kind
  // has been set, and the caller returns without FindCommandEnd.
  if (!TaskLoadAll(task)) return false;
  task->search.CurrentSearchKind = kind;
  if (clearRepeat) {
    // A new command starts a new sequence: a wrap armed by an earlier repeat must not move its
    // starting point.
    task->rfindRepeat = task->rfindWrapArmed = 0;
    task->rchangeRepeat = task->rchangeWrapArmed = 0;
    task->search.RepeatAsChange = false;
  }
  return true;
}

// The screen is remembered first, because the wrap below moves the top line and the cursor, and a
// repeat without a hit has to put them back. An empty result means that loading failed and that
// FindCommandEnd is not due.
std::optional<FindScreenPlace> FindRepeatBegin(Task* task, int kind) {
  FindScreenPlace place = FindRememberScreen(task);
  if (!TaskLoadAll(task)) return std::nullopt;
  task->search.CurrentSearchKind = kind;
  if (kind == kSearchRChange)
    task->rchangeRepeat = 1;
  else
    task->rfindRepeat = 1;
  // Either flag causes the wrap, so an RCHANGE that ran to the end also makes a following RFIND
  // start over. FindWrapAround clears both.
  if (task->rfindWrapArmed || task->rchangeWrapArmed) FindWrapAround(task);
  return place;
}

void FindCommandEnd(Task* task) {
  task->search.CurrentSearchKind = kSearchIdle;
  // Blanks added by ScanLine would otherwise become part of a variable-length record. For the
  // other record formats they stay.
  if (TaskGetRecfm(task) == 'V' && task->paddedLines) TaskUnpadLines(task);
}

void FindCommand(Task* task, std::string_view operand) {
  if (!task) return;
  if (!FindCommandBegin(task, kSearchFind, true)) return;
  if (operand.empty()) {
    DlgFindShow(SessionOf(task), FindDialogFieldsOf(task->find), [](Session* s, std::string_view operands) {
      // The operands go to the task that is current when the callback runs, and nothing is
      // searched when there is none.
      if (Task* t = SessionGetCurrentTask(s)) {
        FindClearHits(t);
        FindQuiet(t, operands);
      }
    });
  } else {
    FindClearHits(task);
    FindQuiet(task, operand);
  }
  FindCommandEnd(task);
}

FindDialogFields FindDialogFieldsOf(const FindOperands& f) {
  FindDialogFields d;
  d.findStr = f.String1;
  d.changeStr = f.String2;
  d.colStart = f.ColStart;
  d.colEnd = f.ColEnd;
  d.lblStart = f.Label1;
  d.lblEnd = f.Label2;
  // The dialog numbers its choices from 1: 1 for no filter, 2 for excluded lines, 3 for shown
  // lines.
  d.mask = f.LineFilter == kFindExcludedOnly ? 2 : f.LineFilter == kFindShownOnly ? 3 : 1;
  // This relies on the order of the occurrence constants from kFindFirst to kFindAll: reordering
  // them would preselect the wrong choice. A value outside that span gives the first choice.
  d.scope = f.Occurrence >= kFindFirst && f.Occurrence <= kFindAll ? f.Occurrence + 1 : 1;
  switch (f.MatchKind) {
    case kMatchPrefix: d.constrain = 2; break;
    case kMatchSuffix: d.constrain = 3; break;
    case kMatchWord: d.constrain = 4; break;
    case kMatchEol: d.constrain = 5; break;
    case kMatchDupLines: d.constrain = 0; break;  // the dialog keeps its last choice
    default: d.constrain = 1; break;
  }
  d.exact = f.Exact1 != 0;
  return d;
}

// The result tells whether the operands parsed, not whether there was a hit: a search that finds
// nothing returns 0, and the number of hits is in task->findStringCount. Empty operands run no
// search, reset the counts and report the error state left by the previous parse. Messages still
// appear unless the parsed record has Quiet set.
int FindQuiet(Task* task, std::string_view operands) {
  if (!task) return -1;
  if (operands.empty()) {
    task->findStringCount = 0;
    task->findLineCount = 0;
    return task->find.Error ? -1 : 0;
  }
  FindParseTaskOperands(task, operands, 1, 1, 1);
  FindExecute(task);
  return task->find.Error ? -1 : 0;
}

void FindExecute(Task* task) {
  if (task) Execute(task);
}

// Puts the start of the next search at the opposite end: the top for NEXT, the last line for other
// occurrences. The flags are cleared first, so one arming gives one wrap.
void FindWrapAround(Task* task) {
  task->rfindWrapArmed = 0;
  task->rchangeWrapArmed = 0;
  if (task->find.Occurrence == kFindNext) {
    GoTop(task);
    return;
  }
  // The last line is the real end of the data only once the whole file is loaded.
  if (!TaskLoadAll(task)) return;
  TaskSetTopLine(task, TaskGetLastLine(task));
  task->cursorRow = 1;
  task->repaintPending = true;
}

// Without an operand the last operands are searched again, parsed as those of a change if the last
// repeat was one. With an operand, its first word chooses between find and change and the rest
// becomes the new operands; even for a change only the search is done here.
void RFindCommand(Task* task, std::string_view operand) {
  if (!task) return;
  const std::optional<FindScreenPlace> place = FindRepeatBegin(task, kSearchRFind);
  if (!place) return;
  int hits = 0;
  bool ran = false;
  if (operand.empty()) {
    std::string saved = TaskGetLastFindOperands(task);
    if (saved.empty()) {
      LineMessage(task, "No previous FIND.");
    } else {
      std::string text = FindDirectionWord(saved);
      if (task->search.RepeatAsChange)
        FindParseTaskOperands(task, text, 2, 2, 1);
      else
        FindParseTaskOperands(task, text, 1, 1, 1);
      hits = Execute(task);
      ran = true;
    }
  } else {
    HistoryAdd(SessionOf(task), operand);
    task->search.RepeatAsChange = false;
    std::size_t blank = operand.find(' ');
    const std::string word = TextUpper(operand.substr(0, blank));
    std::string_view rest;
    if (blank != std::string_view::npos) {
      rest = operand.substr(blank);
      // For "C  abc" the rest is "abc". If only blanks follow the word, find_first_not_of returns
      // npos, and the minimum turns that into the full length, leaving an empty rest.
      rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    }
    // The word alone is not enough: "F" without a blank after it is reported as invalid.
    const bool followed = blank != std::string_view::npos;
    if (followed && (word == "C" || word == "CH" || word == "CHG" || word == "CHANGE")) {
      task->search.RepeatAsChange = true;
      FindParseTaskOperands(task, rest, 2, 2, 1);
      ran = true;
    } else if (followed && (word == "F" || word == "FIND")) {
      FindParseTaskOperands(task, rest, 1, 1, 1);
      ran = true;
    } else {
      BoxMessage(task, "RFIND, invalid parameters.");
    }
    if (ran) hits = Execute(task);
  }
  // This also undoes the move made by a wrap, so a search without a hit leaves the user at the old
  // place.
  if (!hits) FindRestoreScreen(task, *place);
  FindCommandEnd(task);
}

// Without a string it hides a whole range, which needs ALL; with a string it hides the lines that
// are hit, one for NEXT or PREV and as many as match for ALL.
void ExcludeCommand(Task* task, std::string_view operand) {
  if (!task) return;
  if (!FindCommandBegin(task, kSearchExclude, true)) return;
  // Hiding lines and inserting placeholders is no edit of the document, so the flag is put back at
  // the end whatever the calls in between did to it.
  const int modified = task->modified;
  if (!operand.empty()) {
    FindParseTaskOperands(task, operand, 0, 1, 0);
    FindOperands* f = &task->find;
    if (!f->Error) {
      int hits = 0;
      int lines = 0;
      if (f->Len1 == 0) {
        if (f->Occurrence != kFindAll) {
          BoxMessage(task, "String1 required (or put string in quotes)");
        } else {
          Line* first = nullptr;
          Line* last = nullptr;
          // With only the first label, last stays null and the range runs to the end of the data.
          // A first label that isn't found leaves first null, and nothing is hidden.
          if (f->Label1[0]) {
            first = FindLabelLine(task, f->Label1);
            last = f->Label2[0] ? FindLabelLine(task, f->Label2) : nullptr;
          } else {
            GoTop(task);
            first = TaskGetFirstLine(task);
          }
          for (Line* l = first; l; l = LineNext(l)) {
            if (LineIsData(l)) {
              HideLine(l);
              ++hits;
            }
            if (l == last) break;
          }
          lines = hits;
          RebuildExcludedPlaceholders(task);
          task->findStringCount = hits;
          task->findLineCount = lines;
        }
      } else {
        FindStart start = FindStartPosition(task, f, false);
        // Read after FindStartPosition, which has turned LAST into PREV by now.
        const bool backward = f->Occurrence == kFindPrev;
        Line* line = start.line;
        while (line && !(LineIsData(line) && line->visible)) line = backward ? LinePrev(line) : LineNext(line);
        Line* firstHit = nullptr;
        if (line) {
          int col = start.col;
          Line* counted = nullptr;
          for (;;) {
            Line* hitLine = nullptr;
            int hitCol = 0;
            FindScanLines(task, f, line, col, &hitLine, &hitCol);
            if (!hitLine) break;
            ++hits;
            if (hitLine != counted) {
              ++lines;
              counted = hitLine;
            }
            if (!firstHit) firstHit = hitLine;
            // With the shown-only filter, a line hidden here is passed over by the next scan, so
            // its further hits are not counted. With another filter they are, which is why lines
            // are counted separately from hits.
            HideLine(hitLine);
            if (f->Occurrence != kFindAll) break;
            line = hitLine;
            col = hitCol + f->Len1;
          }
        }
        if (hits) {
          RebuildExcludedPlaceholders(task);
          if (!f->Quiet) {
            // Normally the new placeholder stands right above the first hit. If the hit joined a
            // run that was already hidden above it, the line above is a hidden line instead, and
            // the screen stays where it is.
            Line* above = LineOfHexRow(LinePrev(firstHit));
            if (above && LineIsPlaceholder(above)) {
              TaskSetTopLine(task, above);
              task->cursorRow = 1;
              task->cursorCol = 1;
              task->leftOffset = 0;
              task->caretPending = true;
              task->repaintPending = true;
            }
            LineMessage(task, "Excluded " + std::to_string(lines) + " lines");
          }
        } else if (!f->Quiet) {
          LineMessage(task, "Target string not found in visible lines between columns " + ColumnsText(f) + ".");
        }
        task->findStringCount = hits;
        task->findLineCount = lines;
      }
    }
  }
  task->modified = modified;
  FindCommandEnd(task);
}

void FlipCommand(Task* task) {
  if (!task) return;
  Line* top = TaskGetTopLine(task);
  // The flip should leave the same place of the document on top. For a placeholder that is the
  // first hidden line behind it, which will be shown; for a shown line it is the placeholder that
  // will stand for it.
  Line* remembered = top;
  if (top && LineIsPlaceholder(top)) {
    Line* l = LineNext(top);
    while (l && !(LineIsData(l) && !l->visible)) l = LineNext(l);
    remembered = l ? l : top;
  }
  const bool rememberedData = remembered && LineIsData(remembered);
  // The rebuild deletes the placeholders, so a pointer to one must not be used after it.
  if (remembered == top && top && LineIsPlaceholder(top)) remembered = nullptr;  // goes with the rebuild
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    if (LineIsData(l)) LineSetVisible(l, l->visible ? 0 : 1);
  }
  RebuildExcludedPlaceholders(task);
  if (rememberedData && !remembered->visible) {
    if (Line* placeholder = PlaceholderOf(remembered)) TaskSetTopLine(task, placeholder);
  } else if (remembered) {
    TaskSetTopLine(task, remembered);
  }
  task->cursorCol = 1;
  task->cursorRow = 1;
  task->caretPending = true;
  task->repaintPending = true;
}

// ---------------------------------------------------------------------------
// Start position and scan

FindStart FindStartPosition(Task* task, FindOperands* f, bool prevTakesCursorColumn) {
  // Besides giving the start, this moves the task's cursor column for FIRST, LAST and ALL and
  // rewrites the occurrence of FIRST and LAST into a direction. Labels count for NEXT and PREV
  // only when the cursor is outside their range; the search then starts at the label on its side.
  Line* line = nullptr;
  auto clearLastHit = [task] {
    task->lastHitLine = nullptr;
    task->lastHitColumn = 0;
  };
  switch (f->Occurrence) {
    case kFindFirst:
      line = f->Label1[0] ? FindLabelLine(task, f->Label1) : TaskGetFirstLine(task);
      task->lastHitColumn = 0;
      task->cursorCol = 1;
      f->Occurrence = kFindNext;
      break;
    case kFindLast:
      line = f->Label2[0] ? FindLabelLine(task, f->Label2) : TaskGetLastLine(task);
      // The screen column of the line's last character: with a prefix of 8, an offset of 5 and a
      // length of 20 it is 20 - 5 + 8 = 23.
      task->cursorCol = (line ? line->length : 0) - task->leftOffset + task->prefixWidth;
      f->Occurrence = kFindPrev;
      break;
    case kFindPrev:
      if (!f->Label2[0] || CursorLineInLabelRange(task, f->Label1, f->Label2)) {
        line = TaskGetCursorLine(task);
      } else {
        line = FindLabelLine(task, f->Label2);
        // The search starts afresh at the label, so Execute must not take a hit there for the one
        // the cursor is on and step over it.
        clearLastHit();
      }
      break;
    case kFindNext:
      if (!f->Label1[0] || CursorLineInLabelRange(task, f->Label1, f->Label2)) {
        line = TaskGetCursorLine(task);
      } else {
        line = FindLabelLine(task, f->Label1);
        clearLastHit();
      }
      break;
    default:
      line = f->Label1[0] ? FindLabelLine(task, f->Label1) : TaskGetFirstLine(task);
      task->cursorCol = 1;
      break;
  }
  // Reached when the cursor is on no line, as in the command field, or when a label isn't found.
  if (!line) line = TaskGetTopLine(task);
  FindStart start;
  start.line = line;
  // Up to prefixWidth the cursor stands in no text column, so the search takes the line from
  // column 1; only PREV, when the caller asks for it, uses the screen column as it is.
  if (task->cursorCol > task->prefixWidth)
    start.col = TaskGetCursorColumn(task);
  else
    start.col = prevTakesCursorColumn && f->Occurrence == kFindPrev ? task->cursorCol : 1;
  return start;
}

void FindScanLines(Task* task, FindOperands* f, Line* start, int startCol, Line** hitLine, int* hitCol) {
  // The last hit is cleared before the scan, so after a failed search it is null. Callers that
  // need the old value must read it beforehand.
  task->lastHitLine = nullptr;
  task->lastHitColumn = 0;
  *hitLine = nullptr;
  *hitCol = 0;
  if (!start || f->Len1 <= 0) return;
  const bool backward = f->Occurrence == kFindPrev;
  const char* endLabel = nullptr;
  // The end label lies in the direction of the scan: Label1 going backward, Label2 going forward.
  // Without it the scan runs to the end of the list.
  if (f->Label1[0]) {
    if (backward)
      endLabel = f->Label1;
    else if (f->Label2[0])
      endLabel = f->Label2;
  }
  Line* line = start;
  int col = startCol;
  while (line) {
    if (LineIsData(line) && FindFilterPasses(f, line)) {
      if (int hit = ScanLine(task, f, line, col, backward)) {
        *hitLine = line;
        *hitCol = hit;
        task->lastHitLine = line;
        task->lastHitColumn = hit;
        return;
      }
    }
    // Tested after the line was searched, so the labelled line belongs to the range. It is tested
    // for lines the filter rejects as well, or a hidden end label would be run past.
    if (endLabel && LineMatchesLabel(task, line, endLabel)) return;
    if (backward) {
      line = LinePrev(line);
      // The latest start at which the string fits the range: with ColEnd 80 and a length of 3 it
      // is 78, or the line's length if that is less.
      if (line) col = std::min(int{line->length}, f->ColEnd - f->Len1 + 1);
    } else {
      line = LineNext(line);
      col = 1;
    }
  }
}

// Compares at this one column only; the column range, the line filter and PREFIX, SUFFIX or WORD
// are not considered.
int FindMatchesAt(const FindOperands* f, const Line* line, int col) {
  if (!line || !line->text || col < 1 || f->Len1 <= 0 || col + f->Len1 - 1 > line->length) return 0;
  return FindStringMatches(f, line->text + col - 1) ? 1 : 0;
}

// The caller must make sure that Len1 bytes can be read at t. Without regard to case, a byte may
// equal either form at its position, so the text itself is never converted.
bool FindStringMatches(const FindOperands* f, const char* t) {
  const int n = f->Len1;
  if (f->Picture1) {
    for (int i = 0; i < n; ++i) {
      if (!PictureCharMatches(t[i], f->String1[i])) return false;
    }
    return true;
  }
  if (f->Exact1) return std::memcmp(t, f->String1, static_cast<std::size_t>(n)) == 0;
  for (int i = 0; i < n; ++i) {
    if (t[i] != f->Lower1[i] && t[i] != f->Upper1[i]) return false;
  }
  return true;
}

bool FindFilterPasses(const FindOperands* f, const Line* line) {
  if (f->LineFilter == kFindExcludedOnly) return !line->visible;
  if (f->LineFilter == kFindShownOnly) return line->visible;
  return true;
}

std::string FindNotFoundText(const FindOperands* f) {
  return "Target string not found between columns " + ColumnsText(f);
}

// ---------------------------------------------------------------------------
// Hits on the screen

void FindShowHit(Task* task, Line* line, int col, int len) {
  if (!task || !line) return;
  Session* s = SessionOf(task);
  // The row of a line is asked for next, and it must reflect lines just shown or placeholders just
  // rebuilt. A row of 0 means that the line is not on the screen.
  TaskFrameRebuild(task);
  if (int row = TaskRowOfLine(task, line)) {
    task->cursorRow = row;
  } else if (VarGetValue(s, "ZLINEPOSAFTERFIND") == "1") {
    TaskSetTopLine(task, line);
    task->cursorRow = 1;
  } else {
    // One line of context above the hit (with the HEX rows that belong to it).
    int hexRows = 0;
    Line* above = LinePrev(line);
    while (above && LineIsHexRow(above)) {
      ++hexRows;
      above = LinePrev(above);
    }
    while (above && (!above->visible || LineIsHexRow(above))) above = LinePrev(above);
    if (above) {
      TaskSetTopLine(task, above);
      // The context line takes row 1 and its HEX rows follow: with two of them the hit is in row
      // 4.
      task->cursorRow = 2 + hexRows;
    } else {
      TaskSetTopLine(task, line);
      task->cursorRow = 1;
    }
  }
  if (col != 0) {
    const int width = (s ? s->visibleCols : 0) - task->prefixWidth;
    if (col <= task->leftOffset) {
      task->leftOffset = col - 1;
    } else if (width > 0) {
      // Scrolls right just far enough for the end of the hit. With 80 columns, a prefix of 8 and
      // no offset, the width is 72; a hit of 5 at column 90 ends at 94, so the offset becomes 22
      // and the cursor goes to screen column 8 - 22 + 90 = 76.
      const int lastVisible = task->leftOffset + width;
      const int lastHit = col + len - 1;
      if (lastHit > lastVisible) task->leftOffset += lastHit - lastVisible;
    }
    task->cursorCol = task->prefixWidth - task->leftOffset + col;
  }
  task->caretPending = true;
  task->repaintPending = true;
}

void LineHighlightRange(Task* task, Line* line, int col, int len) {
  if (!task || !line || col < 1) return;
  // Set before the range is clipped, because FindClearHits finds the lines to clean by this mark.
  LineSetFindMark(line, 1);
  task->findMarks = true;
  const int start = col - 1;
  const int end = std::min(start + len, int{line->capacity});
  if (end <= start) return;
  std::uint8_t* hits = LineGetHits(line);
  // A data line shows a hit, or hits that touch, through its hit range: a
  // CHANGE ALL of a large file then costs no hit bytes per line.
  if (!hits && line->type == LineType::Data && !line->insertPending && end <= UINT16_MAX) {
    int from = start, to = end;
    if (line->hitLen) {
      from = std::min(from, int{line->hitCol} - 1);
      to = std::max(to, int{line->hitCol} - 1 + int{line->hitLen});
    }
    // The ranges touch or overlap when their union is no longer than both together. Columns 5 to 7
    // and 8 to 10 give 6 <= 3 + 3 and become one range of 6 from column 5; a hit at 10 to 12 would
    // give 8 > 6 and needs hit bytes.
    if (!line->hitLen || to - from <= (end - start) + line->hitLen) {
      line->hitCol = static_cast<std::uint16_t>(from + 1);
      line->hitLen = static_cast<std::uint16_t>(to - from);
      return;
    }
  }
  if (!hits) {
    // One range can't describe separate hits, so the range kept so far is copied into the new
    // bytes before the new hit is added; otherwise the earlier highlight would be lost.
    const int hitFrom = line->hitCol - 1, hitLen = line->hitLen;
    LineAllocHits(task, line);
    hits = LineGetHits(line);
    if (!hits) return;
    if (hitLen > 0)
      std::memset(hits + hitFrom, 1, static_cast<std::size_t>(std::min(hitFrom + hitLen, int{line->capacity}) - hitFrom));
  }
  std::memset(hits + start, 1, static_cast<std::size_t>(end - start));
}

// Lines are coloured by the profile's colorization type; without one they
// keep the plain colours of the edit area. Either way the hits go.
void FindRecolourLine(Task* task, Line* line) { ColorizeLine(task, line); }

void FindClearHits(Task* task) {
  // In a quiet session the marks stay as they are.
  if (!task || Quiet(task)) return;
  // Only the blocks of the index that hold marks are walked.
  for (Line* l : LineIndexLinesWith(task, &LineCounts::marked)) {
    if (LineIsData(l)) {
      LineSetFindMark(l, 0);
      FindRecolourLine(task, l);
    }
  }
  task->findMarks = false;
  TaskFrameRebuild(task);
  task->caretPending = true;
  task->repaintPending = true;
}

void FindFocusEditArea(Task* task) {
  task->focusPane = kFocusPaneEdit;
  Session* s = SessionOf(task);
  // The pane is recorded in any case, but the window gets the focus only if it exists and the
  // session is not quiet.
  if (s && !s->quiet && WinExists(s->editWindow)) WinSetFocus(s->editWindow);
}

FindScreenPlace FindRememberScreen(Task* task) {
  return {TaskGetTopLine(task), task->leftOffset, task->cursorCol, task->cursorRow};
}

void FindRestoreScreen(Task* task, const FindScreenPlace& place) {
  // Row 0 or less stands for a cursor outside the lines, in the command field. The exact cursor
  // position is written further down, after either call.
  if (place.row <= 0) {
    CursorToCommand(task);
  } else {
    FindFocusEditArea(task);
  }
  // The remembered top line may have been a placeholder that a rebuild replaced.
  for (Line* l = TaskGetFirstLine(task); l && place.top; l = LineNext(l)) {
    // The remembered pointer is only compared, never followed, since its line may have been
    // deleted. If it is no longer in the list, the present top line stays.
    if (l == place.top) {
      TaskSetTopLine(task, place.top);
      break;
    }
  }
  task->leftOffset = place.offset;
  task->cursorCol = place.col;
  task->cursorRow = place.row;
  task->caretPending = true;
}

// ---------------------------------------------------------------------------
// Excluded lines

void RebuildExcludedPlaceholders(Task* task) {
  if (!task) return;
  // The top line to keep: a line, or the run of hidden lines whose new
  // placeholder will be the top line.
  Line* top = TaskGetTopLine(task);
  // Placeholders are deleted and made anew, so the top line can't be remembered by a placeholder's
  // pointer. runMember is a hidden line of the run instead, and its new placeholder is looked up
  // at the end; keep is used when the top is an ordinary line.
  Line* keep = top;
  Line* runMember = nullptr;
  if (top && LineIsPlaceholder(top)) {
    keep = nullptr;
    Line* first = LineNext(top);
    Line* above = LinePrev(top);
    if (first && IsHidden(first)) {
      runMember = first;
    } else if (above && IsHidden(above)) {
      runMember = above;
    } else {
      while (above && (LineIsPlaceholder(above) || IsHidden(above) || LineIsHexRow(above))) above = LinePrev(above);
      // The run behind the old placeholder has been shown, so the nearest visible line above takes
      // its place on top.
      keep = above ? above : TaskGetFirstLine(task);
    }
  } else if (top && IsHidden(top)) {
    keep = nullptr;
    runMember = top;
  }

  Session* s = SessionOf(task);
  const int visibleWidth = (s ? s->visibleCols : 0) - task->prefixWidth;
  int width = std::min(visibleWidth, TaskGetMaxRecLen(task) - TaskGetOffset(task));
  if (visibleWidth <= 0) width = TaskGetMaxRecLen(task) - TaskGetOffset(task);
  // Placeholders are deleted and inserted through the task's line functions; the saved flag keeps
  // that from making the document count as changed.
  const int modified = task->modified;
  // HEX rows go while the placeholders are rebuilt, and come back for every
  // line with them: a placeholder taken away would leave its rows behind.
  const bool hexRows = task->hexRows > 0;
  if (hexRows) TaskHexRowsOff(task);

  for (Line* l = TaskGetFirstLine(task); l;) {
    // Taken before the deletion, which frees the line.
    Line* next = LineNext(l);
    if (LineIsPlaceholder(l)) TaskDeleteLine(task, l, 1, DeletedLines::Free, Repaint::Later);
    l = next;
  }
  for (Line* l = TaskGetFirstLine(task); l;) {
    if (!IsHidden(l)) {
      l = LineNext(l);
      continue;
    }
    Line* first = l;
    int count = 0;
    while (l && (IsHidden(l) || LineIsHexRow(l))) {
      if (!LineIsHexRow(l)) ++count;
      l = LineNext(l);
    }
    Line* placeholder = LineNew(task, nullptr, 0);
    if (!placeholder) break;
    LineSetType(placeholder, LineType::Excluded);
    TaskInsertLineBefore(task, first, placeholder);
    ExcludedLineText(task, placeholder, width, count);
  }
  if (hexRows) TaskHexRowsOn(task);

  // Looked up only after the HEX rows are back, when the list has its final form.
  if (runMember) keep = PlaceholderOf(runMember);
  TaskSetTopLine(task, keep ? keep : TaskGetFirstLine(task));
  task->caretPending = true;
  task->repaintPending = true;
  task->modified = modified;
}

// Shows hidden lines whose text in the column range occurs more than once among the hidden lines;
// lines already shown are not compared. For "A1", "B2" and "A3" with columns 1 to 1, the first and
// third are shown and the count is 2.
void FindDuplicateLines(Task* task, FindOperands* f) {
  Line* first = f->Label1[0] ? FindLabelLine(task, f->Label1) : TaskGetFirstLine(task);
  Line* last = f->Label2[0] ? FindLabelLine(task, f->Label2) : TaskGetLastLine(task);
  const int from = f->ColStart;
  const int width = f->ColEnd - f->ColStart + 1;
  int count = 0;
  if (first && from >= 1 && width > 0) {
    // Each slice with the lines that hold it: every line whose slice another
    // line also holds is shown.
    std::unordered_map<std::string_view, int> seen;
    // A line that ends before ColEnd is left out, since its slice would reach past its text.
    auto takesPart = [&](const Line* l) { return LineIsData(l) && !l->visible && l->length >= f->ColEnd; };
    auto slice = [&](const Line* l) {
      return std::string_view(l->text + from - 1, static_cast<std::size_t>(width));
    };
    for (Line* l = first; l; l = LineNext(l)) {
      // The keys are views into the lines' own text, so that text must not change or move until
      // the second pass is done.
      if (takesPart(l)) ++seen[slice(l)];
      if (l == last) break;
    }
    for (Line* l = first; l; l = LineNext(l)) {
      if (takesPart(l) && seen[slice(l)] > 1) {
        LineSetVisible(l, 1);
        ++count;
      }
      if (l == last) break;
    }
  }
  if (count) {
    RebuildExcludedPlaceholders(task);
    GoTop(task);
  }
  LineMessage(task, std::to_string(count) + " duplicate lines found");
}

void TaskUnpadLines(Task* task) {
  if (!task) return;
  task->paddedLines = false;
  // The index gives just the lines with padding, so a large file is not walked as a whole.
  for (Line* l : LineIndexLinesWith(task, &LineCounts::padded)) {
    LineTrimForVariable(task, l);
    LineFitBuffer(task, l);
  }
}

// ---------------------------------------------------------------------------
// Labels

int LineFollows(const Line* a, const Line* b) { return LineIsAtOrAfter(a, b) ? 1 : 0; }

int LineMatchesLabel(Task* task, const Line* line, std::string_view label) {
  if (!line || label.empty()) return 0;
  // This is the first line of the list, whatever its type, whereas FindLabelLine skips to the
  // first data line; .ZLAST differs in the same way.
  if (label == ".ZFIRST" || label == ".ZF") return line == TaskGetFirstLine(task);
  if (label == ".ZLAST" || label == ".ZL") return line == TaskGetLastLine(task);
  if (label == ".ZCSR" || label == ".ZC") {
    Line* cursor = TaskGetCursorLine(task);
    return line == (cursor ? cursor : TaskGetTopLine(task));
  }
  return LineLabelIs(line, label);
}

// Both ends belong to the range. Without a usable second label it ends at the last data line. If
// the second label stands above the first, the walk never meets it, and every line from the first
// label on counts as inside.
int CursorLineInLabelRange(Task* task, std::string_view label1, std::string_view label2) {
  Line* cursor = TaskGetCursorLine(task);
  Line* from = FindLabelLine(task, label1);
  if (!cursor || !from) return 0;
  Line* to = label2.empty() ? nullptr : FindLabelLine(task, label2);
  if (!to) {
    to = TaskGetLastLine(task);
    while (to && !LineIsData(to)) to = LinePrev(to);
  }
  for (Line* l = from; l; l = LineNext(l)) {
    if (l == cursor) return 1;
    if (l == to) return 0;
  }
  return 0;
}

Line* FindLabelLine(Task* task, std::string_view name) {
  if (!task || name.size() < 2 || name[0] != '.') return nullptr;
  // Names beginning with .Z are kept for the built-in labels: one that is not listed below gives
  // null, even if a line carries it.
  if (name[1] != 'Z') {
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      if (LineLabelIs(l, name)) return l;
    }
    return nullptr;
  }
  if (name == ".ZF" || name == ".ZFIRST") {
    for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
      if (LineIsData(l)) return l;
    }
    return nullptr;
  }
  if (name == ".ZL" || name == ".ZLAST") {
    for (Line* l = TaskGetLastLine(task); l; l = LinePrev(l)) {
      if (LineIsData(l)) return l;
    }
    return nullptr;
  }
  if (name == ".ZC" || name == ".ZCSR") {
    Line* cursor = TaskGetCursorLine(task);
    return cursor ? cursor : TaskGetTopLine(task);
  }
  return nullptr;
}
