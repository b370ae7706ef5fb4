#include "editor/change.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "core/varstore.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "editor/findparse.h"
#include "document/line.h"
#include "editor/task.h"
#include "editor/typing.h"
#include "platform/window.h"

namespace {

void Box(Task* task, const std::string& text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }
void LineMsg(Task* task, const std::string& text) { ShowMessage(TaskGetSession(task), text, MessageIn::Line); }

bool DataShiftMode(Task* task) {
  return VarGetValue(TaskGetSession(task), "ZDATASHIFTINCHANGE") == "TRUE" && TaskGetMaxRecLen(task) < 256;
}

// The right bound as far as a record reaches.
int RightBound(Task* task) { return std::min(TaskGetBoundsRight(task), TaskGetMaxRecLen(task)); }

// A hit waiting for its change, in ascending column order within one line.
struct ChangePending {
  Line* line = nullptr;
  int column = 0;  // where the hit was found, before earlier changes of the line
};

struct ChangeTally {
  int shown = 0;         // hidden lines made visible
  int changedLines = 0;
  int changedCount = 0;  // changed occurrences
  int stop = 0;          // a refusal ends the command
  StopRequest cancelled = StopRequest::None;
};

// CHANGE ALL looks now and then between lines whether ESC was typed or the
// program is being ended: it then stops with the lines changed so far, which
// one UNDO takes back. A quiet session (a file list's CHANGE across files)
// leaves the looking to the list, which stops between files.
class ChangeStop {
 public:
  explicit ChangeStop(Task* task) {
    const Session* s = TaskGetSession(task);
    looks_ = s && !s->quiet && s->mainWindow;
  }
  bool Asked(ChangeTally& tally) {
    if (looks_) tally.cancelled = look_.Ask();
    return tally.cancelled != StopRequest::None;
  }

 private:
  bool looks_ = false;
  StopLook look_;
};

// ---------------------------------------------------------------------------
// A line's new text is built in a copy and takes the line's place only when
// every step of the change was allowed: a refused change leaves the line as
// it was. The copy follows the rules of typing: the maximum record length,
// fixed-length records, and the fields of numbered files, across whose
// boundaries text never moves.

class Draft {
 public:
  Draft(Task* task, const Line* line) : task_(task), line_(line), text_(LineView(line)) {
    if (TaskGetRecfm(task) == 'F') Pad(TaskGetMaxRecLen(task));
  }

  std::string& Text() { return text_; }
  int Length() const { return static_cast<int>(text_.size()); }
  void Pad(int length) {
    if (Length() < length) {
      text_.resize(static_cast<std::size_t>(length), ' ');
      padded_ = true;
    }
  }

  bool Delete(int d, int count) {
    TypingField f;
    if (int inField = TypingEditField(task_, line_, d, false, &f)) {
      if (inField < 0) return false;
      int n = std::min(count, f.end - d + 1);
      Pad(f.end);
      text_.erase(static_cast<std::size_t>(d - 1), static_cast<std::size_t>(n));
      text_.insert(static_cast<std::size_t>(f.end - n), static_cast<std::size_t>(n), ' ');
      return true;
    }
    if (d > Length()) return true;
    if (d + count - 1 >= Length())
      text_.resize(static_cast<std::size_t>(d - 1));
    else
      text_.erase(static_cast<std::size_t>(d - 1), static_cast<std::size_t>(count));
    return true;
  }

  // All or nothing: an insertion that does not fit leaves the text alone.
  bool Insert(int d, std::string_view chars) {
    const int count = static_cast<int>(chars.size());
    TypingField f;
    if (int inField = TypingEditField(task_, line_, d, true, &f)) {
      if (inField < 0) return false;
      Pad(f.end);
      const auto room = std::string_view(text_).substr(static_cast<std::size_t>(d - 1),
                                                       static_cast<std::size_t>(f.end - d + 1));
      if (TypingTrailingBlanks(room) < count) {
        TypingFieldFull(task_);
        return false;
      }
      text_.erase(static_cast<std::size_t>(f.end - count), static_cast<std::size_t>(count));
      text_.insert(static_cast<std::size_t>(d - 1), chars);
      typed_ = true;
      return true;
    }
    if (d > Length()) return Overtype(d, chars);
    const int excess = TypingInsertExcess(task_, text_, count);
    if (excess < 0) return false;
    text_.resize(static_cast<std::size_t>(Length() - excess));
    text_.insert(static_cast<std::size_t>(d - 1), chars);
    typed_ = true;
    return true;
  }

  bool Overtype(int d, std::string_view chars) {
    if (!TypingOvertypeAllowed(task_, d, static_cast<int>(chars.size()))) return false;
    Pad(d - 1 + static_cast<int>(chars.size()));
    text_.replace(static_cast<std::size_t>(d - 1), chars.size(), chars);
    typed_ = true;
    return true;
  }

  // Puts the text in the line: journalled first, upper-cased under CAPS after
  // typing, and marked padded when blanks were appended (a variable-length
  // file loses them again when the command ends).
  void Commit(Line* line) {
    LineJournalChange(task_, line);
    const FileProfile* p = TaskGetFileProfile(task_);
    if (typed_ && p && p->caps) {
      text_ = TextUpper(text_);
    }
    const int oldLength = line->length;
    // A variable-length record would lose the padding at the end of the
    // command anyway: the line is neither grown for blanks it will not keep
    // nor marked padded.
    const bool trim = padded_ && TaskGetRecfm(task_) == 'V';
    if (trim) {
      const int keep = line->padded ? std::min(LineGetUnpaddedLength(line), oldLength) : oldLength;
      while (Length() > keep && text_.back() == ' ') text_.pop_back();
    }
    if (LineReplaceTextExact(task_, line, text_) != 0) return;
    if (padded_ && !trim && Length() > oldLength) {
      if (!line->padded) {
        LineSetPadded(line, 1);
        LineSetUnpaddedLength(line, oldLength);
      }
      task_->paddedLines = true;
    }
  }

 private:
  Task* task_;
  const Line* line_;
  std::string text_;
  bool padded_ = false;
  bool typed_ = false;
};

bool NonBlankBeyond(const std::string& text, int rb) {
  for (std::size_t i = static_cast<std::size_t>(rb); i < text.size(); ++i) {
    if (text[i] != ' ') return true;
  }
  return false;
}

// A picture string 2 changes each column in its own way.
void ApplyPicture(std::string& text, int c, const FindOperands* f) {
  for (int i = 0; i < f->Len2; ++i) {
    char& ch = text[static_cast<std::size_t>(c - 1 + i)];
    switch (f->String2[i]) {
      case '<': ch = TextLowerChar(ch); break;
      case '>': ch = TextUpperChar(ch); break;
      case '=': break;
      default: ch = f->String2[i]; break;
    }
  }
}

enum class Outcome { Done, LineRefused, Stop };

// One change at column c of the line. len1 and len2 may become equal by a data shift.
Outcome ApplyOne(Task* task, const FindOperands* f, Line* line, int c, int rb, bool dataShift, int& len1,
                 int& len2, bool& nonBlankBeyond) {
  Draft draft(task, line);
  std::string& t = draft.Text();
  int l1 = len1;
  int l2 = len2;
  if (dataShift && c <= rb && l1 != l2) {
    draft.Pad(rb);
    ChangeDataShift(t, &l1, &l2, c, rb);
  }
  if (l2 > l1) {
    if (c - 1 + l2 > TaskGetMaxRecLen(task)) {
      LineMsg(task, "Change would cause overflow of maximum record length (see 'File Profile' field 'MaxRecLen').");
      return Outcome::Stop;
    }
    draft.Pad(c - 1 + l2);
    if (c <= rb) {
      draft.Pad(rb);
      const int from = rb - (l2 - l1) + 1;
      bool room = from >= 1;
      for (int col = std::max(from, 1); room && col <= rb; ++col) room = t[static_cast<std::size_t>(col - 1)] == ' ';
      if (!room) {
        line->changed = 0;
        line->error = 1;
        LineMsg(task, "BOUNDS error, change would cause non-blank to move past right bound.");
        return Outcome::Stop;
      }
    }
  }
  nonBlankBeyond = c <= rb && NonBlankBeyond(t, rb);
  std::string_view string2(f->String2, static_cast<std::size_t>(std::max(l2, 0)));
  bool ok = true;
  if (l2 > l1 && c <= rb) ok = draft.Delete(rb - (l2 - l1) + 1, l2 - l1);
  if (ok && l1 == l2 && l2 > 0) {
    if (!f->Picture2) {
      ok = draft.Overtype(c, string2);
    } else {
      draft.Pad(c - 1 + l2);
      ApplyPicture(t, c, f);
    }
  } else if (ok && l1 != l2) {
    const int restore = nonBlankBeyond ? l1 - l2 : 0;
    ok = draft.Delete(c, l1);
    if (ok && l2 > 0) ok = draft.Insert(c, string2);
    // The blanks put back at the right bound bring the text beyond it back to its columns.
    for (int i = 0; ok && i < restore; ++i) ok = draft.Insert(rb - restore + 1, " ");
  }
  if (!ok) return Outcome::LineRefused;
  draft.Commit(line);
  len1 = l1;
  len2 = l2;
  return Outcome::Done;
}

// CHANGE ALL of one character: each line is worked on as a whole.
struct CharRun {
  int hits = 0;
  Line* firstLine = nullptr;  // only for string 1 P'=' (every column changes)
};

// Deletes (len2 0) or replaces (len2 1) the matching characters of one line;
// the number of changes.
int ChangeCharsInLine(Task* task, const FindOperands* f, Line* line, bool dataShift) {
  Draft draft(task, line);
  std::string& t = draft.Text();
  const bool anyChar = f->Picture1 && f->String1[0] == '=';
  int changes = 0;
  if (f->Len2 == 0) {
    if (draft.Length() < f->ColStart) return 0;
    const int end = std::min(f->ColEnd, draft.Length());
    if (end < f->ColStart) return 0;
    if (anyChar) {
      const int count = end - f->ColStart + 1;
      if (dataShift) {
        std::fill(t.begin() + f->ColStart - 1, t.begin() + end, ' ');
      } else if (!draft.Delete(f->ColStart, count)) {
        return 0;
      }
      changes = count;
    } else {
      int p = f->ColStart;
      for (int k = f->ColStart; k <= end; ++k) {
        if (!FindStringMatches(f, &t[static_cast<std::size_t>(p - 1)])) {
          ++p;
          continue;
        }
        if (!draft.Delete(p, 1)) break;
        ++changes;
      }
    }
  } else {
    if (f->Blank1) draft.Pad(f->ColEnd);
    const char to = f->String2[0];
    if (anyChar) {
      const int count = f->ColEnd - f->ColStart + 1;
      if (count < 1) return 0;
      if (!f->Picture2) {
        if (!draft.Overtype(f->ColStart, std::string(static_cast<std::size_t>(count), to))) return 0;
      } else {
        draft.Pad(f->ColEnd);
        if (to == '<' || to == '>') {
          for (int c = f->ColStart; c <= f->ColEnd; ++c) {
            char& ch = t[static_cast<std::size_t>(c - 1)];
            ch = to == '<' ? TextLowerChar(ch) : TextUpperChar(ch);
          }
        }
      }
      changes = count;
    } else {
      const int end = std::min(f->ColEnd, draft.Length());
      for (int c = f->ColStart; c <= end; ++c) {
        char& ch = t[static_cast<std::size_t>(c - 1)];
        if (!FindStringMatches(f, &ch)) continue;
        if (f->Picture2 && to == '<')
          ch = TextLowerChar(ch);
        else if (f->Picture2 && to == '>')
          ch = TextUpperChar(ch);
        else if (!(f->Picture2 && to == '='))
          ch = to;
        ++changes;
      }
    }
  }
  if (changes) draft.Commit(line);
  return changes;
}

CharRun ChangeAllChars(Task* task, const FindOperands* f, Line* start, ChangeTally& tally, bool dataShift) {
  CharRun run;
  const bool anyChar = f->Picture1 && f->String1[0] == '=';
  ChangeStop stop(task);
  for (Line* line = start; line; line = LineNext(line)) {
    if (line->type == LineType::Data && FindFilterPasses(f, line)) {
      LineSetTouched(line, 0);
      if (int changes = ChangeCharsInLine(task, f, line, dataShift)) {
        run.hits += changes;
        tally.changedCount += changes;
        ++tally.changedLines;
        line->changed = 1;
        if (anyChar && !run.firstLine) run.firstLine = line;
        if (!line->visible) {
          LineSetVisible(line, 1);
          ++tally.shown;
        }
        FindRecolourLine(task, line);
        if (stop.Asked(tally)) break;
      }
    }
    if (f->Label2[0] && LineMatchesLabel(task, line, f->Label2)) break;
  }
  return run;
}

bool AllBlank(const Line* line) {
  std::string_view t = LineView(line);
  return std::all_of(t.begin(), t.end(), [](char c) { return c == ' '; });
}

// Applies the pending changes of one line and empties the list; rb is the
// right bound as far as a record reaches.
void ChangeApplyInLine(Task* task, FindOperands* f, std::vector<ChangePending>& pending, ChangeTally& tally, int rb,
                       bool dataShift) {
  tally.stop = 0;
  for (ChangePending& entry : pending) LineSetTouched(entry.line, 0);
  // Changes within the bounds move the hits after them; the text beyond the
  // right bound keeps its columns unless the change was made there.
  int shiftWithin = 0;
  int shiftBeyond = 0;
  Line* counted = nullptr;
  std::vector<std::pair<Line*, int>> applied;
  for (ChangePending& entry : pending) {
    Line* line = entry.line;
    const int c = entry.column + (entry.column <= rb ? shiftWithin : shiftBeyond);
    if (!FindMatchesAt(f, line, c)) continue;
    const std::uint8_t wasChanged = line->changed;
    line->changed = 1;
    if (!line->visible) {
      LineSetVisible(line, 1);
      ++tally.shown;
    }
    int len1 = f->Len1;
    int len2 = f->Len2;
    bool nonBlankBeyond = false;
    Outcome outcome = ApplyOne(task, f, line, c, rb, dataShift, len1, len2, nonBlankBeyond);
    if (outcome == Outcome::Stop) {
      tally.stop = 1;
      break;
    }
    if (outcome == Outcome::LineRefused) {
      if (line != counted) line->changed = wasChanged;  // nothing of it changed
      break;
    }
    ++tally.changedCount;
    if (line != counted) {
      ++tally.changedLines;
      counted = line;
    }
    const int d = len2 - len1;
    if (c <= rb) {
      shiftWithin += d;
      if (d < 0 && !nonBlankBeyond) shiftBeyond += d;
    } else {
      shiftBeyond += d;
    }
    applied.emplace_back(line, c);
  }
  if (!applied.empty()) {
    if (!dataShift) FindRecolourLine(task, applied.front().first);
    if (f->Len2 > 0) {
      for (auto& [line, col] : applied) LineHighlightRange(task, line, col, f->Len2);
    }
  }
  pending.clear();
}

// ChangeExecute's work: the changed occurrences, or -1 when refused.
int Execute(Task* task, std::string_view operands) {
  if (task->browse) {
    Box(task, "In BROWSE, no modify allowed");
    return -1;
  }
  if (operands.empty()) {
    Box(task, "CHANGE requires two parameters:  p1=find-string  p2=replace-string");
    return -1;
  }
  FindParseTaskOperands(task, operands, 2, 2, 1);
  FindOperands* f = TaskGetFindOperands(task);
  if (f->Error) return -1;
  const FileProfile* p = TaskGetFileProfile(task);
  if (p && p->NumberType != kNumberNone && p->NumberAuto != kNumberAutoNone && f->ColStart >= p->NumberColStart &&
      f->ColEnd <= p->NumberColEnd) {
    Box(task, "Not allowed to change line number field, columns " + std::to_string(p->NumberColStart) + " to " +
                  std::to_string(p->NumberColEnd) + ".");
    f->Error = 1;
    return -1;
  }
  const bool dataShift = DataShiftMode(task);
  const int rb = RightBound(task);
  const FindStart start = FindStartPosition(task, f, false);
  if (f->Len2 == 0 && !f->Quoted2) {
    Box(task, "String2 null, use QUOTE/QUOTE to indicate null string, CHANGE ignored.");
    task->findStringCount = 0;
    task->findLineCount = 0;
    return 0;
  }

  ChangeTally tally;
  Line* firstLine = nullptr;
  int firstCol = 0;
  bool found = false;
  const bool all = f->Occurrence == kFindAll;
  if (all && f->MatchKind == kMatchAny && f->Len1 == 1 && (f->Len2 == 0 || f->Len2 == 1)) {
    CharRun run = ChangeAllChars(task, f, start.line, tally, dataShift);
    found = run.hits > 0;
    if (run.firstLine) {
      firstLine = run.firstLine;
      firstCol = f->ColStart;
    }
  } else if (all) {
    std::vector<ChangePending> pending;
    ChangeStop stop(task);
    Line* line = start.line;
    int col = start.col;
    while (line) {
      Line* hitLine = nullptr;
      int hitCol = 0;
      FindScanLines(task, f, line, col, &hitLine, &hitCol);
      if (!hitLine) break;
      found = true;
      if (!pending.empty() && pending.front().line != hitLine) {
        ChangeApplyInLine(task, f, pending, tally, rb, dataShift);
        if (tally.stop || stop.Asked(tally)) break;
      }
      if (!firstLine) {
        firstLine = hitLine;
        firstCol = hitCol + f->Len2;
      }
      if (f->Blank1 && f->Blank2 && AllBlank(hitLine)) {
        line = LineNext(hitLine);
        col = 1;
        continue;
      }
      pending.push_back({hitLine, hitCol});
      if (!dataShift) {
        line = hitLine;
        col = hitCol + f->Len1;
        continue;
      }
      const int before = tally.changedCount;
      ChangeApplyInLine(task, f, pending, tally, rb, dataShift);
      if (tally.stop || stop.Asked(tally)) break;
      // A refused line is left for the next one.
      line = tally.changedCount > before ? hitLine : LineNext(hitLine);
      col = tally.changedCount > before ? hitCol + f->Len2 : 1;
    }
    if (!tally.stop && tally.cancelled == StopRequest::None && !pending.empty())
      ChangeApplyInLine(task, f, pending, tally, rb, dataShift);
  } else if (start.line) {
    Line* hitLine = nullptr;
    int hitCol = 0;
    FindScanLines(task, f, start.line, start.col, &hitLine, &hitCol);
    if (hitLine) {
      found = true;
      std::vector<ChangePending> pending{{hitLine, hitCol}};
      ChangeApplyInLine(task, f, pending, tally, rb, dataShift);
      firstLine = hitLine;
      firstCol = f->Occurrence == kFindPrev ? hitCol : hitCol + f->Len2;
    }
  }

  if (!found) {
    if (!f->Quiet) {
      if (task->rchangeRepeat) {
        task->rchangeRepeat = 0;
        task->rchangeWrapArmed = 1;
        LineMsg(task, f->Occurrence == kFindNext ? "RCHANGE at bottom of data, target string not found."
                                                 : "RCHANGE at top of data, target string not found.");
      } else {
        LineMsg(task, FindNotFoundText(f));
      }
    }
  } else {
    if (tally.shown) RebuildExcludedPlaceholders(task);
    // Most one-character changes show no hit: the cursor then stays where it
    // was, in the command field as often as not.
    if (firstLine) {
      task->lastHitLine = firstLine;
      task->lastHitColumn = firstCol;
      FindShowHit(task, firstLine, firstCol, f->Len2);
      FindFocusEditArea(task);
    }
    // A refusal that stopped the command is what the user has to read; the
    // program being ended needs no word.
    const std::string counts = std::to_string(tally.changedCount) + " occurrences in " +
                               std::to_string(tally.changedLines) + " lines";
    if (tally.cancelled == StopRequest::Escape) {
      LineMsg(task, "CHANGE cancelled via ESC key: " + counts + " changed.");
    } else if (all && !f->Quiet && !tally.stop && tally.cancelled == StopRequest::None) {
      LineMsg(task, "Changed " + counts);
    }
  }
  task->findStringCount = tally.changedCount;
  task->findLineCount = tally.changedLines;
  if (tally.changedCount > 0) task->modified = true;
  TaskIncUndoLevel(task);
  return tally.changedCount;
}

}  // namespace

void ChangeDataShift(std::string& t, int* len1, int* len2, int c, int rb) {
  const int l1 = *len1;
  const int l2 = *len2;
  if (l1 == l2 || c < 1 || rb > static_cast<int>(t.size()) || c + l1 - 1 > rb) return;
  auto at = [&t](int col) -> char& { return t[static_cast<std::size_t>(col - 1)]; };
  if (l2 > l1) {
    // Room comes from blanks that stand next to another blank (or at the bound).
    int g = l2 - l1;
    std::string rebuilt = t.substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(l1));
    rebuilt.append(static_cast<std::size_t>(g), ' ');
    for (int col = c + l1; col <= rb; ++col) {
      const char ch = at(col);
      if (g > 0 && ch == ' ' && (col == rb || at(col + 1) == ' ')) {
        --g;
        continue;
      }
      rebuilt += ch;
    }
    if (g > 0) return;
    t.replace(static_cast<std::size_t>(c - 1), rebuilt.size(), rebuilt);
    *len1 = l2;
    return;
  }
  // Shrinking: the text after the old string closes up to the next gap of two
  // blanks (or the last blank up to the bound); from there on it keeps its columns.
  const int s = l1 - l2;
  int gap = 0;
  for (int col = c + l1; col <= rb && !gap; ++col) {
    if (at(col) != ' ') continue;
    bool lastBlank = true;
    for (int k = col + 1; k <= rb; ++k) {
      if (at(k) == ' ') {
        lastBlank = false;
        break;
      }
    }
    if ((col < rb && at(col + 1) == ' ') || lastBlank) gap = col;
  }
  const int stop = gap ? gap : rb + 1;
  for (int col = c + l1; col < stop; ++col) at(col - s) = at(col);
  for (int col = stop - s; col < stop; ++col) at(col) = ' ';
  *len1 = l2;
}

int ChangeExecute(Task* task, std::string_view operands) {
  if (!task) return -1;
  return Execute(task, operands) < 0 ? -1 : 0;
}

void ChangeCommand(Task* task, std::string_view operand) {
  if (!task) return;
  if (!FindCommandBegin(task, kSearchChange, true)) return;
  if (operand.empty()) {
    DlgChangeShow(TaskGetSession(task), FindDialogFieldsOf(task->find), [](Session* s, std::string_view operands) {
      if (Task* t = SessionGetCurrentTask(s)) {
        FindClearHits(t);
        ChangeExecute(t, operands);
      }
    });
  } else {
    FindClearHits(task);
    ChangeExecute(task, operand);
  }
  FindCommandEnd(task);
}

void RChangeCommand(Task* task) {
  if (!task) return;
  const std::optional<FindScreenPlace> place = FindRepeatBegin(task, kSearchRChange);
  if (!place) return;
  int changed = 0;
  std::string saved = TaskGetLastFindOperands(task);
  if (saved.empty())
    LineMsg(task, "No previous CHANGE.");
  else
    changed = Execute(task, FindDirectionWord(saved));
  if (changed <= 0) FindRestoreScreen(task, *place);
  FindCommandEnd(task);
}
