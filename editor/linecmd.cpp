/*
 * Runs the commands typed in the line areas beside the text. PendingLineCmdAdd queues lines whose
 * area holds something; ProcessLineCommands reads the queued areas into a name and a count, puts X
 * and XX at the end of the queue and passes each entry to DispatchLineCommand until one is
 * refused. Ranges are kept as two lines in task->blockEnds with amounts in task->blockCounts, and
 * a handler that still lacks an end, a source or a destination returns 1, so the block waits in
 * the task for a later pass. Changes to the window are noted during the pass and carried out by
 * FinishTask at its end.
 */
#include "core/text.h"
#include "editor/linecmd.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "editor/createreplace.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/fileprofile.h"
#include "editor/find.h"
#include "document/line.h"
#include "document/lineindex.h"
#include "editor/linenumbers.h"
#include "editor/lineops.h"
#include "editor/selection.h"
#include "editor/textflow.h"

namespace {

// The end column given to whole-line selections; LineCmdSelectBlock stores one more, 64001, as the
// task's end column.
constexpr int kSelectColumns = 64000;

// The list links are untyped, so the cast holds only for lists whose elements are
// PendingLineCommand.
PendingLineCommand* NextEntry(const PendingLineCommand* e) { return static_cast<PendingLineCommand*>(e->links.next); }

// Messages can be dispatched while the box is open, a close request among them, which is why
// ProcessLineCommands asks TaskIsAlive again after the commands.
void Box(Task* task, std::string_view text) { ShowMessage(TaskGetSession(task), text, MessageIn::Box); }

void BlankArea(Line* line) {
  if (line) LineSetCommand(line, "");
}

// Messages name lines by their ordinals, which earlier commands of the same
// pass may have left stale.
int Ordinal(Task* task, const Line* line) {
  if (task->renumberPending) TaskRenumberOrdinals(task);
  return LineGetNumber(line);
}

// ---------------------------------------------------------------------------
// The block kinds

struct KindInfo {
  std::string_view single;  // the one-line form
  std::string_view block;   // the block form, as messages name a pending kind
  // Returns 0 when the block ran and 1 while something it needs is still missing. Destination has
  // no handler, so RunSingle must not be called with that kind; PairBlockLineCommand refuses it.
  int (*handler)(Task*);
};

// A and B share the Destination kind but can carry different counts, so each has a slot of its own
// in blockCounts.
constexpr int kACount = static_cast<int>(BlockCount::A);
constexpr int kBCount = static_cast<int>(BlockCount::B);

// By BlockKind (the amounts by kBlockCountOf); the order is the order in which
// pending kinds are checked.
const std::array<KindInfo, kBlockKinds> kKinds{{
    {"", "", nullptr},  // the destinations A and B
    {"(", "((", LineCmdColShiftLeft},
    {")", "))", LineCmdColShiftRight},
    {"<", "<<", LineCmdDataShiftLeft},
    {">", ">>", LineCmdDataShiftRight},
    {"C", "CC", LineCmdCopyBlock},
    {"D", "DD", LineCmdDeleteBlock},
    {"LC", "LCC", LineCmdLowerBlock},
    {"MD", "MDD", LineCmdMakeDataBlock},
    {"M", "MM", LineCmdMoveBlock},
    {"O", "OO", LineCmdOverlayBlock},
    {"R", "RR", LineCmdRepeatBlock},
    {"UC", "UCC", LineCmdUpperBlock},
    {"X", "XX", LineCmdExcludeBlock},
    {"Z", "ZZ", LineCmdSelectBlock},
}};

// The table is indexed by the enum's value: a kind added to BlockKind without a row at the same
// place here would give the kinds after it their neighbour's names and handler.
const KindInfo& Info(BlockKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }
BlockEnds& Ends(Task* task, BlockKind kind) { return task->blockEnds[static_cast<std::size_t>(kind)]; }
// For this kind the two ends are no range: first is the line with A, second the line with B, and
// DestinationCommand lets just one of them be set.
BlockEnds& Destinations(Task* task) { return Ends(task, BlockKind::Destination); }
bool Complete(Task* task, BlockKind kind) { return Ends(task, kind).first && Ends(task, kind).second; }

// The pending kinds whose ends the checks look at, in the order they are checked.
constexpr BlockKind kPendingKinds[] = {
    BlockKind::ColShiftLeft, BlockKind::ColShiftRight, BlockKind::DataShiftLeft, BlockKind::DataShiftRight,
    BlockKind::Copy,         BlockKind::Delete,        BlockKind::Lower,         BlockKind::MakeData,
    BlockKind::Move,         BlockKind::Overlay,       BlockKind::Repeat,        BlockKind::Upper,
    BlockKind::Exclude,      BlockKind::Select,
};

// The block kind of a command code, Destination for those that have none.
BlockKind KindOf(LineCmdCode code) {
  // The one-line and the block form give the same kind, so C and CC fill the same ends and share a
  // handler.
  switch (code) {
    case LineCmdCode::ColShiftLeft: case LineCmdCode::ColShiftLeftBlock: return BlockKind::ColShiftLeft;
    case LineCmdCode::ColShiftRight: case LineCmdCode::ColShiftRightBlock: return BlockKind::ColShiftRight;
    case LineCmdCode::DataShiftLeft: case LineCmdCode::DataShiftLeftBlock: return BlockKind::DataShiftLeft;
    case LineCmdCode::DataShiftRight: case LineCmdCode::DataShiftRightBlock: return BlockKind::DataShiftRight;
    case LineCmdCode::Copy: case LineCmdCode::CopyBlock: return BlockKind::Copy;
    case LineCmdCode::Delete: case LineCmdCode::DeleteBlock: return BlockKind::Delete;
    case LineCmdCode::Lower: case LineCmdCode::LowerBlock: return BlockKind::Lower;
    case LineCmdCode::MakeData: case LineCmdCode::MakeDataBlock: return BlockKind::MakeData;
    case LineCmdCode::Move: case LineCmdCode::MoveBlock: return BlockKind::Move;
    case LineCmdCode::Overlay: case LineCmdCode::OverlayBlock: return BlockKind::Overlay;
    case LineCmdCode::Repeat: case LineCmdCode::RepeatBlock: return BlockKind::Repeat;
    case LineCmdCode::Upper: case LineCmdCode::UpperBlock: return BlockKind::Upper;
    case LineCmdCode::Exclude: case LineCmdCode::ExcludeBlock: return BlockKind::Exclude;
    case LineCmdCode::Select: case LineCmdCode::SelectBlock: return BlockKind::Select;
    default: return BlockKind::Destination;
  }
}

// The amount of a shift when none was typed: ZSHIFT when it is a whole number
// of at least 1, else 2.
int ShiftDefault(Task* task) {
  std::string_view value = VarGetValue(TaskGetSession(task), "ZSHIFT");
  // A sign, a blank or a decimal point in the value makes it unusable: "-3" and "2.5" give 2, as
  // does an empty value.
  if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) return 2;
  int n = 0;
  // Limiting the sum at each digit keeps a long row of digits from overflowing the int.
  for (char c : value) n = std::min(n * 10 + (c - '0'), kLineCmdCountMax);
  return n >= 1 ? n : 2;
}

// TakeBlock also asks this for kinds that have no amount; their runners ignore the answer.
int DefaultAmount(Task* task, BlockKind kind) { return kind == BlockKind::Repeat ? 1 : ShiftDefault(task); }

// The entry is compared by address and not read, so the question may be asked about one that has
// already been removed.
bool EntryAlive(Task* task, const PendingLineCommand* entry) {
  for (auto* e = TaskGetFirstPendingLineCmd(task); e; e = NextEntry(e))
    if (e == entry) return true;
  return false;
}

// An accepted entry leaves the queue at the end of the pass, unless it is the one that failed; one
// not accepted is tried again in the next pass.
void Accept(PendingLineCommand* entry) { entry->accepted = 1; }

// With automatic full numbering, a command that added lines renumbers the file.
void Number(Task* task) {
  // Called after D, MD, copies and moves as well as after insertions. A task without a profile is
  // not numbered.
  const FileProfile* p = TaskGetFileProfile(task);
  if (p && p->NumberAuto == kNumberAutoFull && p->NumberType != kNumberNone) NumberLines(task);
}

// ---------------------------------------------------------------------------
// Block handlers sharing a shape

// The ends of a complete block, which is cleared (and its areas blanked)
// before its executor runs: the executor may delete the ends.
struct Range {
  Line* first = nullptr;
  Line* last = nullptr;
  // Read by the shifts and R; the other runners leave it alone.
  int amount = 0;
};

// Ends and amount are copied out before TaskClearBlock empties the block they are read from. An
// amount of 0, from a command typed without a number, becomes the kind's default: R gets 1, a
// shift gets ZSHIFT or 2. While an end is missing the result is false and neither the block nor
// range is touched.
bool TakeBlock(Task* task, BlockKind kind, Range& range) {
  if (!Complete(task, kind)) return false;
  range.first = Ends(task, kind).first;
  range.last = Ends(task, kind).second;
  int c = BlockCountIndex(kind);
  range.amount = c >= 0 ? task->blockCounts[c] : 0;
  if (range.amount <= 0) range.amount = DefaultAmount(task, kind);
  TaskClearBlock(task, kind);
  BlankArea(range.first);
  BlankArea(range.last);
  return true;
}

// The shape of the four shifts. With an end missing it returns 1 and changes nothing, which the
// callers take as waiting.
int RunShift(Task* task, BlockKind kind, void (*exec)(Task*, Line*, Line*, int)) {
  Range r;
  if (!TakeBlock(task, kind, r)) return 1;
  exec(task, r.first, r.last, r.amount);
  task->cursorCol = 1;
  return 0;
}

// As RunShift, for the executors that take no amount: LC, UC, MD and X.
int RunRange(Task* task, BlockKind kind, void (*exec)(Task*, Line*, Line*)) {
  Range r;
  if (!TakeBlock(task, kind, r)) return 1;
  exec(task, r.first, r.last);
  task->cursorCol = 1;
  return 0;
}

// Copy and move take their destination, first that applies, from a waiting
// CREATE or REPLACE, an A, a B or an O/OO target.
int RunCopyOrMove(Task* task, BlockKind kind, void (*exec)(Task*, Line*, Line*, Line*, int)) {
  // When the rest of the file cannot be loaded the block stays as it is and waits, just as if its
  // second end were missing.
  if (!Complete(task, kind) || !TaskLoadAll(task)) return 1;
  if (task->createReplaceWaiting) {
    // CreateReplaceRun is handed a file and a mode but no lines, so the block has to stay set
    // until it has returned; clearing it earlier would lose the range.
    task->createReplaceWaiting = 0;
    BlankArea(Ends(task, kind).first);
    BlankArea(Ends(task, kind).second);
    CreateReplaceRun(task, task->createReplaceFile, task->createReplaceMode);
    TaskClearBlock(task, kind);
    return 0;
  }
  BlockEnds& d = Destinations(task);
  if (d.first || d.second) {
    Line* command = d.first ? d.first : d.second;
    // Executors put the lines before the destination. B therefore passes its own line, and A the
    // first shown line below its own, so that hidden lines directly after the A line stay above
    // the new text.
    Line* destination = d.first ? LineFirstShownAfter(d.first) : d.second;
    // The count of A or B is the number of copies: A3 passes 3, and an empty slot counts as 1.
    int n = std::max(task->blockCounts[d.first ? kACount : kBCount], 1);
    TaskClearBlock(task, BlockKind::Destination);
    BlankArea(command);
    Range r;
    // Both ends were checked on entry, so the result needs no test here.
    TakeBlock(task, kind, r);
    exec(task, r.first, r.last, destination, n);
    return 0;
  }
  // The overlay handler looks up the waiting source itself and takes both blocks. Without an O/OO
  // target the 1 below leaves the source waiting for a destination.
  if (Complete(task, BlockKind::Overlay)) return LineCmdOverlayBlock(task);
  return 1;
}

// ---------------------------------------------------------------------------
// The window after F, L, S, X and XX

void FinishTask(Task* task) {
  // The flag is dropped before the work, so a second call, from ProcessLineCommands or
  // LineCmdFinish, does nothing until another command asks for a new position.
  if (!task || !task->repositionPending) return;
  task->repositionPending = false;
  // Comes before any row is looked up, because adding and removing placeholders changes which line
  // stands on which row.
  RebuildExcludedPlaceholders(task);
  // The rebuilding forgets remembered lines that were placeholders.
  Line* top = task->repositionTop;
  // The remembered line may be hidden by now, as after X; the cursor then goes to the nearest
  // shown line at or above it.
  Line* cursor = LineShownAtOrBefore(task->repositionCursor);
  task->repositionTop = nullptr;
  task->repositionCursor = nullptr;
  if (top) TaskSetTopLine(task, top);
  // A row of 0 means the line is not in the window; the cursor then goes to the first row.
  int row = TaskRowOfLine(task, cursor);
  task->cursorRow = row ? row : 1;
  task->cursorCol = 1;
  TaskSetRepaintPending(task, true);
  TaskSetCaretPending(task, true);
}

// Only notes the wish. There is one set of fields per task, so of several such commands in a pass
// the last one decides the position. A null top leaves the top line alone.
void RepositionPending(Task* task, Line* top, Line* cursor) {
  task->repositionPending = true;
  task->repositionTop = top;
  task->repositionCursor = cursor;
}

// After X or XX: the first row shows the nearest line that is neither hidden
// nor a placeholder, looking back when the excluded line was the top line.
void PositionAfterExclude(Task* task, Line* xLine, const Line* topBefore) {
  Line* top = TaskGetTopLine(task);
  Line* found = nullptr;
  // With X on the top line, that line is now hidden and the search goes up from the current top
  // line; otherwise it goes down, which keeps the window where it was if the top line is still an
  // ordinary shown one.
  if (topBefore == xLine) {
    for (Line* l = top; l && !found; l = LinePrev(l))
      if (LineIsShown(l) && !LineIsPlaceholder(l)) found = l;
  } else {
    for (Line* l = top; l && !found; l = LineNext(l))
      if (LineIsShown(l) && !LineIsPlaceholder(l)) found = l;
  }
  // An X typed on a placeholder cannot leave the cursor there, as the rebuilding forgets
  // placeholders; the line after it is remembered instead.
  if (found) RepositionPending(task, found, LineIsPlaceholder(xLine) ? LineNext(xLine) : xLine);
}

// ---------------------------------------------------------------------------
// The commands of DispatchLineCommand

// ( ) < > LC UC X Z D MD R C M O: a range of lines from the command's line.
// The result of the kind's handler (1 while it waits), or -1 when refused.
// A kind with an amount (shifts, R) takes the command's count as its amount.
int RunSingle(Task* task, PendingLineCommand* e, BlockKind kind, Line* last) {
  Line* line = e->line;
  // The overlap check looks at the stored ends, so it has to come before this command stores its
  // own, or the range would conflict with itself.
  if (LineCmdCheckOverlap(task, line, last, e->name)) return -1;
  Accept(e);
  Ends(task, kind) = BlockEnds{line, last};
  // A count of 0 is stored too: it wipes an amount left by an earlier block, and TakeBlock then
  // puts in the default.
  if (int c = BlockCountIndex(kind); c >= 0) task->blockCounts[c] = e->count;
  return Info(kind).handler(task);
}

// BNDS, COLS, MASK and TABS build the text of a line from the task's current settings and put that
// line above the one the command was typed on.
int SpecialLine(Task* task, PendingLineCommand* e, LineCmdCode code) {
  static constexpr std::string_view kNames[] = {"BNDS", "COLS", "MASK", "TABS"};
  Line* line = e->line;
  const int which = code == LineCmdCode::Bnds ? 0 : code == LineCmdCode::Cols ? 1 : code == LineCmdCode::Mask ? 2 : 3;
  if (LineCmdCheckOverlap(task, line, line, kNames[which])) return -1;
  Accept(e);
  BlankArea(line);
  const int width = TaskGetMaxRecLen(task);
  std::string text;
  LineType type = LineType::Bnds;
  switch (which) {
    case 0: {
      text.assign(static_cast<std::size_t>(width), ' ');
      int left = TaskGetBoundsLeft(task), right = TaskGetBoundsRight(task);
      // Bounds are 1-based columns: bounds of 1 and 72 mark text[0] and text[71]. A bound outside
      // the record width gets no mark, and when both are the same column the '>' replaces the '<'.
      if (left >= 1 && left <= width) text[left - 1] = '<';
      if (right >= 1 && right <= width) text[right - 1] = '>';
      break;
    }
    case 1:
      ColsRulerBuild(TaskGetSession(task), &text, width);
      type = LineType::Cols;
      break;
    case 2:
      // Without a profile the mask line starts out empty.
      if (const FileProfile* p = TaskGetFileProfile(task)) text = p->MaskLine;
      type = LineType::Mask;
      break;
    default: {
      text.assign(static_cast<std::size_t>(width), ' ');
      if (const int* stops = TaskGetTabStops(task)) {
        // The list of stops ends at a 0 or after kTabStopWords entries. Stops of 8 and 16 mark
        // text[7] and text[15]; a stop beyond the width is passed over without ending the loop.
        for (int i = 0; i < kTabStopWords && stops[i] != 0; ++i)
          if (stops[i] >= 1 && stops[i] <= width) text[stops[i] - 1] = '*';
      }
      type = LineType::Tabs;
      break;
    }
  }
  Line* special = LineNew(task, text.data(), static_cast<int>(text.size()));
  if (!special) return 0;
  LineSetType(special, type);
  // Special lines are no change to the file.
  const int modified = task->modified;
  TaskInsertLineBefore(task, line, special);
  task->modified = modified;
  task->cursorCol = 1;
  // The frame is rebuilt before the cursor is placed, so that the new line has a row to be found
  // on.
  TaskFrameRebuild(task);
  TaskCursorRowTo(task, special);
  TaskSetRepaintPending(task, true);
  return 0;
}

int SetLabel(Task* task, PendingLineCommand* e) {
  Line* line = e->line;
  std::string_view name = e->name;
  if (LineCmdCheckOverlap(task, line, line, "LABEL")) return -1;
  task->cursorCol = 1;
  // name[0] is the dot. A dot alone gives 0 here, which is no letter, and is refused below with
  // the other bad names.
  const unsigned char first = name.size() > 1 ? static_cast<unsigned char>(name[1]) : 0;
  if (!std::isalpha(first) || first == 'Z' || first == 'z') {
    Box(task, "Label name must be a-z/A-Z chars, Z not allowed as first character.");
    return -1;
  }
  Accept(e);
  BlankArea(line);
  LineSetLabel(line, "");
  std::string label = ".";
  // Letters are taken up to the first other character or until the label, its dot included, is
  // kLineCmdWidth long. ParseArea has already cut the name at the first digit, so ".ab1" arrives
  // as ".AB".
  for (std::size_t i = 1; i < name.size() && label.size() < kLineCmdWidth; ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (!std::isalpha(c)) break;
    label += TextUpperChar(static_cast<char>(c));
  }
  // Takes the label from whichever line has it, which keeps labels unique in the task. It must
  // come before the next call, or this line would lose the label again.
  LineCmdSetLabel(task, label);
  LineSetLabel(line, label);
  return 0;
}

int DestinationCommand(Task* task, PendingLineCommand* e, LineCmdCode code) {
  Line* line = e->line;
  const bool after = code == LineCmdCode::After;
  BlockEnds& d = Destinations(task);
  // One destination at a time, A or B: the check is called here for its message, and the new
  // command is refused.
  if (d.first || d.second) {
    LineCmdCheckDestination(task, line, e->name);
    return -1;
  }
  if (LineCmdCheckOverlap(task, line, line, e->name)) return -1;
  // Nothing can follow the bottom line, so an A there is moved to the line above, provided that
  // line's area is free. The entry is moved along with it, so that a later failure points at the
  // right line.
  if (after && line->type == LineType::BottomOfFile) {
    Line* before = LinePrev(line);
    if (!before || LineHasCommand(before)) {
      Box(task, "A not allowed on BOF line.");
      return -1;
    }
    BlankArea(line);
    LineSetCommand(before, "A");
    e->line = line = before;
    TaskCursorRowTo(task, line);
  }
  Accept(e);
  if (e->count == 0) e->count = 1;
  // The destination is looked for below the A line, so when no line follows it yet the rest of the
  // file is loaded first.
  if (after && !LineNext(line)) TaskLoadAll(task, LoadStop::Never);
  Line* destination = after ? LineFirstShownAfter(line) : line;
  // A copy or move block that was typed earlier and waited runs now, copy before move. The
  // numbering is done here because the dispatcher passes this function's result straight on.
  for (BlockKind kind : {BlockKind::Copy, BlockKind::Move}) {
    if (!Complete(task, kind)) continue;
    BlankArea(line);
    Range r;
    TakeBlock(task, kind, r);
    if (kind == BlockKind::Copy)
      LineExecCopy(task, r.first, r.last, destination, e->count);
    else
      LineExecMove(task, r.first, r.last, destination, e->count);
    Number(task);
    return 0;
  }
  // With no source waiting, the destination is stored with its count, and RunCopyOrMove picks both
  // up when a block is completed.
  if (after) {
    d.first = line;
    task->blockCounts[kACount] = e->count;
  } else {
    d.second = line;
    task->blockCounts[kBCount] = e->count;
  }
  return 0;
}

int ShowLines(Task* task, PendingLineCommand* e, LineCmdCode code) {
  Line* line = e->line;
  if (LineCmdCheckOverlap(task, line, line, e->name)) return -1;
  if (e->count == 0) e->count = 1;
  if (!LineIsPlaceholder(line)) {
    Box(task, code == LineCmdCode::First  ? "FIRST only allowed on excluded line."
              : code == LineCmdCode::Last ? "LAST only allowed on excluded line."
                                          : "S line command only allowed on exclude line.");
    return -1;
  }
  Accept(e);
  Line* top = TaskGetTopLine(task);
  if (code == LineCmdCode::Show) {
    // S leaves the choice of lines to the executor, which goes by indent; the line it returns gets
    // the cursor.
    Line* shown = LineExecShowByIndent(task, line, e->count);
    RepositionPending(task, top, shown);
    return 0;
  }
  std::vector<Line*> hidden;
  // The hidden lines behind a placeholder run up to the next shown line. HEX rows among them are
  // no lines of the file and do not count.
  for (Line* l = LineNext(line); l && !LineIsShown(l); l = LineNext(l))
    if (!LineIsHexRow(l)) hidden.push_back(l);
  // With 10 hidden lines F3 gives n = 3 and from = 0, L3 gives from = 7, the last three. A count
  // above the number hidden shows them all, and with none hidden the loop does nothing.
  const std::size_t n = std::min(hidden.size(), static_cast<std::size_t>(e->count));
  const std::size_t from = code == LineCmdCode::First ? 0 : hidden.size() - n;
  for (std::size_t i = from; i < from + n; ++i) LineSetVisible(hidden[i], 1);
  // A placeholder at the top may be gone after the rebuilding, so it is not remembered and the top
  // line is left alone. The cursor goes to the first line newly shown.
  RepositionPending(task, LineIsPlaceholder(top) ? nullptr : top, n ? hidden[from] : nullptr);
  return 0;
}

int Insert(Task* task, PendingLineCommand* e) {
  Line* line = e->line;
  if (LineCmdCheckOverlap(task, line, line, e->name)) return -1;
  if (line->type == LineType::BottomOfFile) {
    Line* before = LinePrev(line);
    if (!before || LineHasCommand(before)) {
      Box(task, "I not allowed on BOF line.");
      return -1;
    }
    BlankArea(line);
    e->line = line = before;
  }
  Accept(e);
  if (e->count == 0) e->count = 1;
  BlankArea(line);
  TaskCursorRowTo(task, line);
  Line* last = nullptr;
  // The run of new lines is remembered from insertFirst to insertLast; when nothing was inserted
  // the earlier values stay.
  if (Line* first = LineCmdInsertLines(task, line, e->count, &last)) {
    task->insertFirst = first;
    task->insertLast = last;
  }
  return 0;
}

int TextEntry(Task* task, PendingLineCommand* e) {
  Line* line = e->line;
  if (task->hexMode) {
    Accept(e);
    Box(task, "TE not allowed in hex mode.");
    return -1;
  }
  // TE and TF are refused while any block or destination is pending anywhere in the task, not just
  // on this line.
  if (LineCmdPendingConflict(task, line, e->name)) return -1;
  if (TaskGetRecfm(task) != 'V') {
    Accept(e);
    Box(task, "TE only allowed with variable record format files, TE ignored.");
    return -1;
  }
  const int type = TaskGetNumberType(task);
  Session* s = TaskGetSession(task);
  int bound = e->count;
  // Without a typed bound the text may use the visible width: 80 columns with a prefix of 8 give
  // 80 - 8 - 1 = 71. Without a session the result is negative and is refused below.
  if (bound == 0) bound = (s ? s->visibleCols : 0) - task->prefixWidth - 1;
  // Standard and COBOL-standard numbering cap the bound at 71; otherwise it stays one short of the
  // record length.
  bound = std::min(bound, type == kNumberStandard || type == kNumberCobStd ? 71 : TaskGetMaxRecLen(task) - 1);
  if (bound <= 7) {
    Accept(e);
    Box(task, "TE width insufficient, TE ignored.");
    return -1;
  }
  // The text is scrolled back to its first column, except under COBOL numbering, where the offset
  // is kept.
  if (!NumberTypeIsCobol(type)) task->leftOffset = 0;
  BlankArea(line);
  if (Line* added = LineExecInsert(task, line, 1)) {
    task->insertFirst = added;
    task->insertLast = added;
  }
  Accept(e);
  // Compares the cursor's column in the text with the bound: cursorCol 20 with a prefix of 8 is
  // column 12, so a bound of 12 or more is taken.
  if (task->cursorCol - task->prefixWidth <= bound) {
    task->textEntryBound = bound;
    return 0;
  }
  Box(task, "TE right bound less than current indent, TE ignored.");
  return -1;
}

int TextFlow(Task* task, PendingLineCommand* e) {
  Line* line = e->line;
  if (task->hexMode) {
    Accept(e);
    Box(task, "TF not allowed in hex mode.");
    return -1;
  }
  if (LineCmdPendingConflict(task, line, e->name)) return -1;
  BlankArea(line);
  Accept(e);
  const bool numbered = TaskGetNumberType(task) != kNumberNone;
  // These two refusals return 0, so the pass goes on with the next command; the HEX refusal above
  // stops it.
  if (numbered || !LineIsData(line)) {
    task->cursorCol = 1;
    TaskSetRepaintPending(task, true);
    Box(task, numbered ? "TF not allowed in line numbered file." : "TF not allowed on non-text line.");
    return 0;
  }
  LineExecTextFlow(task, line, e->count);
  return 0;
}

int TextJoin(Task* task, PendingLineCommand* e) {
  Line* line = e->line;
  Line* next = LineNext(line);
  // The join changes the next line too, so that line must also be free of pending commands. On the
  // last line only the line itself is checked.
  if (LineCmdCheckOverlap(task, line, next ? next : line, e->name)) return -1;
  BlankArea(line);
  if (e->count == 0) e->count = 1;
  Accept(e);
  if (!LineIsData(line) || !LineIsData(next)) {
    Box(task, "TJ not allowed on non-text line.");
    return -1;
  }
  LineExecJoin(task, line);
  Number(task);
  return 0;
}

int TextSplit(Task* task, PendingLineCommand* e) {
  Line* line = e->line;
  if (LineCmdCheckOverlap(task, line, line, e->name)) return -1;
  BlankArea(line);
  int column = e->count;
  // Without a typed column the split is at the cursor, turned from a screen column into a text
  // column: cursorCol 15, a prefix of 8 and an offset of 40 give 15 - 8 + 40 = 47.
  if (column == 0) column = task->cursorCol - task->prefixWidth + task->leftOffset;
  Accept(e);
  if (!LineIsData(line)) {
    Box(task, "TS not allowed on non-text line.");
    return -1;
  }
  LineExecSplit(task, line, column);
  Number(task);
  return 0;
}

// ---------------------------------------------------------------------------
// Reading the areas

struct ParsedArea {
  std::string word;  // upper-cased, as written back into the area
  std::string name;  // the word up to its first digit
  int count = 0;
  // Set when the typed number was above kLineCmdCountMax and was lowered to it, so that ReadAreas
  // can say so.
  bool capped = false;
};

// Only the first word counts: "  c12 xyz" gives the word "C12", the name "C" and the count 12.
// What follows the digits in the word stays in the word but has no effect on name or count. A
// blank area gives an empty result.
ParsedArea ParseArea(const Line* line) {
  ParsedArea p;
  std::string_view area(LineGetCommand(line));
  std::size_t start = area.find_first_not_of(' ');
  if (start == std::string_view::npos) return p;
  area.remove_prefix(start);
  area = area.substr(0, area.find(' '));
  p.word = TextUpper(area);
  std::size_t digit = p.word.find_first_of("0123456789");
  p.name = p.word.substr(0, digit);
  if (digit != std::string::npos) {
    // The digits are added up without ever passing the limit.
    for (std::size_t i = digit; i < p.word.size() && std::isdigit(static_cast<unsigned char>(p.word[i])); ++i) {
      p.count = p.count * 10 + (p.word[i] - '0');
      if (p.count > kLineCmdCountMax) {
        p.count = kLineCmdCountMax;
        p.capped = true;
        break;
      }
    }
  }
  return p;
}

void ReadAreas(Task* task) {
  for (auto* e = TaskGetFirstPendingLineCmd(task); e; e = NextEntry(e)) {
    // An entry whose area is blank keeps the name and count it already had.
    if (!LineHasCommand(e->line)) continue;
    ParsedArea p = ParseArea(e->line);
    // The area then shows the command as it was understood: upper-cased, without leading blanks or
    // further words.
    LineSetCommand(e->line, p.word);
    if (p.capped) {
      Box(task, "Line command repeat count exceeds " + std::to_string(kLineCmdCountMax) + ", set to " +
                    std::to_string(kLineCmdCountMax) + ".");
    }
    e->count = p.count;
    // The name is zeroed first and at most its size less one is copied, so it stays
    // zero-terminated and a longer word is cut.
    std::memset(e->name, 0, sizeof e->name);
    std::memcpy(e->name, p.name.data(), std::min(p.name.size(), sizeof e->name - 1));
  }
}

// X and XX run after every other command of the pass.
void ExcludesLast(Task* task) {
  if (task->pendingLineCmds.count < 2) return;
  // The entries are collected first and moved afterwards: appending during the walk would make it
  // meet the moved ones again. Their own order is kept, so X, D, XX, C becomes D, C, X, XX.
  std::vector<PendingLineCommand*> excludes;
  for (auto* e = TaskGetFirstPendingLineCmd(task); e; e = NextEntry(e)) {
    std::string_view name = e->name;
    if (name == "X" || name == "XX") excludes.push_back(e);
  }
  for (auto* e : excludes) {
    ListRemove(&task->pendingLineCmds, e);
    ListAppend(&task->pendingLineCmds, e);
  }
}

// After a refused command the cursor goes to its line; a line off the screen
// is brought to the top. The line itself is used, not its ordinal: earlier
// commands of the pass may have left the ordinals stale.
void ShowFailingLine(Task* task, Line* line) {
  int row = TaskRowOfLine(task, line);
  if (!row) {
    // A hidden line would have no row even at the top, so it is made visible and the placeholders
    // are fitted to that before it becomes the top line.
    if (!line->visible) {
      LineSetVisible(line, 1);
      RebuildExcludedPlaceholders(task);
    }
    TaskSetTopLine(task, line);
    TaskSetRepaintPending(task, true);
    row = TaskRowOfLine(task, line);
  }
  if (row) task->cursorRow = row;
  task->cursorCol = 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lookup and the pending list

const LineCommandTableEntry* LineCommandLookup(std::string_view name) {
  if (name.empty()) return nullptr;
  // A name that begins with a dot is a label whatever follows; the table's first row stands for
  // all of them, and SetLabel judges the letters.
  if (name.front() == '.') return &LineCommandTable[0];
  for (const LineCommandTableEntry& row : LineCommandTable) {
    // A row with an empty name marks the end of the table.
    if (row.name.empty()) break;
    if (row.name == name) return &row;
  }
  return nullptr;
}

int PendingLineCmdAny(Task* task) { return TaskGetFirstPendingLineCmd(task) ? 1 : 0; }

void PendingLineCmdAdd(Task* task, Line* line) {
  if (!task || !line) return;
  // Done before the area is looked at, so that blanking or overtyping a block command also takes
  // its line out of the block it was an end of.
  TaskForgetBlockEnd(task, line);
  if (!LineHasCommand(line)) return;
  // A line has at most one entry; what was typed over it is read from the area when the pass
  // starts.
  for (auto* e = TaskGetFirstPendingLineCmd(task); e; e = NextEntry(e))
    if (e->line == line) return;
  auto* entry = MemNew<PendingLineCommand>();
  if (!entry) return;
  entry->line = line;
  ListAppend(&task->pendingLineCmds, entry);
}

// ---------------------------------------------------------------------------
// The pass

int ProcessLineCommands(Task* task) {
  if (!task) return 0;
  const bool hex = task->hexMode;
  // HEX rows are taken out for the whole pass, so that walks from line to line meet only real
  // lines. The cursor is carried over by its line, as its row number changes when they go.
  if (hex) {
    Line* cursorLine = LineOfHexRow(TaskGetCursorLine(task));
    TaskHexRowsOff(task);
    TaskCursorRowTo(task, cursorLine);
  }

  // Fetched up front, because TaskIsAlive is asked with it at a time when the task itself may be
  // gone.
  Session* s = TaskGetSession(task);
  // The names must be read before ExcludesLast, which looks for X and XX by name.
  ReadAreas(task);
  ExcludesLast(task);

  // Commands delete lines, and with them the pending entries of those lines
  // (their own included): the entries are taken from a copy of the list and
  // each one is used only while it is still on the task's list.
  std::vector<PendingLineCommand*> entries;
  for (auto* e = TaskGetFirstPendingLineCmd(task); e; e = NextEntry(e)) entries.push_back(e);
  int count = 0;
  PendingLineCommand* failing = nullptr;
  for (PendingLineCommand* e : entries) {
    // A close request dispatched under one command's message box ended the task.
    if (!TaskIsAlive(s, task)) return count;
    // The list is checked first, so a removed entry's name is not read. An entry without a name
    // comes from a blank area.
    if (!EntryAlive(task, e) || e->name[0] == '\0') continue;
    const LineCommandTableEntry* row = LineCommandLookup(e->name);
    if (!row) {
      Box(task, "'" + std::string(e->name) + "' is not a valid line command.");
      // An unknown or refused command ends the pass. The entries after it were not accepted and
      // stay queued for the next one.
      failing = e;
      break;
    }
    // A command not allowed in BROWSE is dropped with a message, but the pass goes on and it does
    // not count as done.
    if (!row->allowedInBrowse && task->browse) {
      BlankArea(e->line);
      Accept(e);
      Box(task, "In BROWSE, '" + std::string(e->name) + "' line command not allowed");
      continue;
    }
    if (DispatchLineCommand(task, row, e) != 0) {
      failing = e;
      break;
    }
    ++count;
  }
  if (!TaskIsAlive(s, task)) return count;
  // The refused command may have lost its line, and with it its entry, by now; then there is
  // nothing to show.
  if (failing && EntryAlive(task, failing))
    ShowFailingLine(task, failing->line);
  else
    failing = nullptr;

  FinishTask(task);

  PendingLineCommand* head = TaskGetFirstPendingLineCmd(task);
  if (head && head->waiting && count == 1) {
    // With Enter acting the Windows way, the ENTER key moves the cursor itself.
    if (!(s && s->winStyleEnter)) task->cursorCol = 1;
  }

  // The failing entry stays so that it can be corrected and run again. A half-typed block loses
  // its entry here too, as its end is kept in blockEnds. The next entry is read before the current
  // one is removed.
  for (auto* e = TaskGetFirstPendingLineCmd(task); e;) {
    auto* next = NextEntry(e);
    if (e->accepted && e != failing) PendingLineCmdRemove(task, e);
    e = next;
  }

  // The HEX rows go back in before the frame is rebuilt, so the frame counts them; only then can
  // the cursor's line be scrolled into view and its row be found.
  if (hex) {
    Line* cursorLine = TaskGetCursorLine(task);
    TaskHexRowsOn(task);
    TaskFrameRebuild(task);
    TaskScrollLineIntoFrame(task, cursorLine);
    TaskCursorRowTo(task, cursorLine);
  }

  if (count > 0) {
    TaskSetCaretPending(task, true);
    TaskSetRepaintPending(task, true);
  }
  if (task->renumberPending) TaskRenumberOrdinals(task);
  return count;
}

// Returns 0 for a command that ran or now waits and -1 for one that is refused, which stops the
// pass.
int DispatchLineCommand(Task* task, const LineCommandTableEntry* row, PendingLineCommand* e) {
  if (!task || !row || !e || !e->line) return -1;
  Line* line = e->line;
  const LineCmdCode code = row->code;
  const std::string name = e->name;
  using C = LineCmdCode;
  if (line->type == LineType::TopOfFile && code != C::After && code != C::Insert && code != C::TextEntry) {
    Box(task, "'" + name + "' not allowed on TOF Line.");
    return -1;
  }
  if (line->type == LineType::BottomOfFile && code != C::After && code != C::Before && code != C::Bnds &&
      code != C::Cols && code != C::Insert && code != C::Mask && code != C::Tabs) {
    Box(task, "'" + name + "' not allowed on BOF Line.");
    return -1;
  }

  const BlockKind kind = KindOf(code);
  switch (code) {
    case C::Label:
      return SetLabel(task, e);

    case C::ColShiftLeft:
    case C::ColShiftRight:
    case C::DataShiftLeft:
    case C::DataShiftRight:
      if (LineCmdCheckConflicts(task, line, name)) return -1;
      // For a shift the number is the amount, so the range is the one line: ")4" shifts one line
      // by 4, whereas D4 takes four lines. A result of 1 means waiting and is no refusal.
      return RunSingle(task, e, kind, line) < 0 ? -1 : 0;

    case C::After:
    case C::Before:
      return DestinationCommand(task, e, code);

    case C::Bnds:
    case C::Cols:
    case C::Mask:
    case C::Tabs:
      return SpecialLine(task, e, code);

    case C::Copy:
    case C::Move:
    case C::Overlay: {
      if (LineCmdCheckConflicts(task, line, name)) return -1;
      if (code != C::Overlay && e->waiting) return 0;
      int result = RunSingle(task, e, kind, LineCmdCountEnd(task, e));
      if (result < 0) return -1;
      // A moved line may have taken the entry with it. A result of 1 marks the block as waiting
      // for its destination.
      if (EntryAlive(task, e)) e->waiting = result;
      if (result == 0) Number(task);
      return 0;
    }

    case C::Delete:
    case C::MakeData:
    case C::Repeat: {
      if (LineCmdCheckConflicts(task, line, name)) return -1;
      // The number after R is how often the line is repeated, so R3 has a range of one line; D3
      // and MD3 take three shown lines.
      Line* last = code == C::Repeat ? line : LineCmdCountEnd(task, e);
      if (code == C::Repeat && e->count == 0) e->count = 1;
      if (RunSingle(task, e, kind, last) < 0) return -1;
      Number(task);
      return 0;
    }

    case C::Lower:
    case C::Upper:
    case C::Exclude:
    case C::Select: {
      if (LineCmdCheckConflicts(task, line, name)) return -1;
      // Noted before the handler hides lines, since PositionAfterExclude needs to know whether the
      // command stood on the old top line.
      Line* topBefore = TaskGetTopLine(task);
      if (RunSingle(task, e, kind, LineCmdCountEnd(task, e)) < 0) return -1;
      if (code == C::Exclude) PositionAfterExclude(task, line, topBefore);
      return 0;
    }

    case C::ColShiftLeftBlock:
    case C::ColShiftRightBlock:
    case C::DataShiftLeftBlock:
    case C::DataShiftRightBlock:
    case C::LowerBlock:
    case C::UpperBlock:
    case C::SelectBlock:
      return PairBlockLineCommand(task, e, kind);

    case C::CopyBlock:
    case C::MoveBlock:
    case C::OverlayBlock:
    case C::DeleteBlock:
    case C::MakeDataBlock:
    case C::RepeatBlock: {
      int ran = -1;
      // PairBlockLineCommand also returns 0 for a block that merely waits; ran is 0 only when the
      // handler did its work, and only then is there anything to number.
      if (PairBlockLineCommand(task, e, kind, &ran) < 0) return -1;
      if (ran == 0) Number(task);
      return 0;
    }

    case C::ExcludeBlock: {
      Line* topBefore = TaskGetTopLine(task);
      const BlockEnds& ends = Ends(task, kind);
      // The end typed earlier has to be read here, because running the block clears both. It is
      // null when this command is the first end, and then there is no new position to work out.
      Line* typedFirst = ends.first ? ends.first : ends.second;
      int ran = -1;
      if (PairBlockLineCommand(task, e, kind, &ran) < 0) return -1;
      if (ran == 0 && typedFirst) PositionAfterExclude(task, typedFirst, topBefore);
      return 0;
    }

    case C::First:
    case C::Last:
    case C::Show:
      return ShowLines(task, e, code);

    case C::Insert:
      return Insert(task, e);
    case C::TextEntry:
      return TextEntry(task, e);
    case C::TextFlow:
      return TextFlow(task, e);
    case C::TextJoin:
      return TextJoin(task, e);
    case C::TextSplit:
      return TextSplit(task, e);
  }
  return -1;
}

// Stores one end of a block and, once both are there, runs the handler. The result is 0 when the
// end was taken, whether the block ran or not, and -1 when it was refused; ran receives the
// handler's result, or -1 if it was not called.
int PairBlockLineCommand(Task* task, PendingLineCommand* e, BlockKind kind, int* ran) {
  if (ran) *ran = -1;
  if (!task || !e || kind == BlockKind::Destination) return -1;
  const KindInfo& info = Info(kind);
  const std::string blockName(info.block);
  BlockEnds& ends = Ends(task, kind);
  Line* line = e->line;
  const int countIndex = BlockCountIndex(kind);
  int* amount = countIndex >= 0 ? &task->blockCounts[countIndex] : nullptr;

  // Both ends are set while a block waits for something else, such as CC without a destination, so
  // a third end is refused.
  if (ends.first && ends.second) {
    Box(task, blockName + " line block already pending, do RESET or clear one of the " + blockName +
                  " line commands.");
    return -1;
  }
  auto ordered = [](Line* a, Line* b) { return LineIsAtOrAfter(a, b) ? BlockEnds{a, b} : BlockEnds{b, a}; };

  // No first end is stored: either this is the block's first command, or the earlier first end was
  // typed over and the second one remains.
  if (!ends.first) {
    if (LineCmdCheckOverlap(task, line, line, blockName)) return -1;
    Line* other = ends.second;
    // Kept so that a refusal further down can put the old amount back.
    const int savedAmount = amount ? *amount : 0;
    Accept(e);
    e->waiting = 1;
    if (amount && e->count >= 1) *amount = e->count;
    ends.first = line;
    if (!other) return 0;
    // The remaining end is this very line, so the block still has one end; it is now held as the
    // first.
    if (other == line) {
      ends.second = nullptr;
      return 0;
    }
    // The first end was typed over while the other end stayed: the block is
    // whole again, and the whole of it must be free of other pending commands.
    BlockEnds block = ordered(other, line);
    // The ends are taken out during the check, or the block's own remaining end would be reported
    // as a conflict. On a refusal the remaining end, the amount and the entry's flags go back to
    // what they were.
    ends = BlockEnds{};
    if (LineCmdCheckOverlap(task, block.first, block.second, blockName)) {
      ends = BlockEnds{nullptr, other};
      if (amount) *amount = savedAmount;
      e->accepted = 0;
      e->waiting = 0;
      return -1;
    }
    ends = block;
    if (amount && *amount == 0) *amount = DefaultAmount(task, kind);
  } else if (ends.first == line) {
    // The same end read again: it goes on waiting, and its amount is left as it was.
    Accept(e);
    e->waiting = 1;
    return 0;
  } else {
    Line* other = ends.first;
    BlockEnds block = ordered(other, line);
    // As above, the first end is taken out while the whole range is checked and put back when it
    // is refused.
    ends.first = nullptr;
    if (LineCmdCheckOverlap(task, block.first, block.second, blockName)) {
      ends.first = other;
      return -1;
    }
    Accept(e);
    if (amount) {
      // The larger of the two numbers counts: ))3 and ))5 shift by 5. Without a number on either
      // end the default applies.
      if (e->count > *amount) *amount = e->count;
      if (*amount == 0) *amount = DefaultAmount(task, kind);
    }
    ends = block;
  }

  const int result = info.handler(task);
  if (ran) *ran = result;
  // The handler may have deleted the line and its entry, so the entry is looked up before it is
  // written to.
  if (EntryAlive(task, e)) e->waiting = result;
  return 0;
}

// ---------------------------------------------------------------------------
// Conflicts

void LineCmdConflictMessage(Task* task, std::string_view name, std::string_view other, int line, int otherLine) {
  Box(task, "Line command '" + std::string(name) + "' on line " + std::to_string(line) +
                " conflicts with line command '" + std::string(other) + "' on line " + std::to_string(otherLine) +
                ".\n\nManually alter line command to clear conflict or use RESET to clear pending line commands.");
}

// Catches the one-line form while a block of the same kind has its first end, such as D while DD
// is pending. Block names pass through with 0, as PairBlockLineCommand deals with those.
int LineCmdCheckConflicts(Task* task, Line* line, std::string_view name) {
  const LineCommandTableEntry* row = LineCommandLookup(name);
  if (!task || !row) return 0;
  BlockKind kind = KindOf(row->code);
  if (kind == BlockKind::Destination || Info(kind).single != name) return 0;
  Line* pending = Ends(task, kind).first;
  if (!pending) return 0;
  LineCmdConflictMessage(task, name, Info(kind).block, Ordinal(task, line), Ordinal(task, pending));
  return 1;
}

// Reports a pending A or B and returns 1; without one it returns 0 and shows nothing.
int LineCmdCheckDestination(Task* task, Line* line, std::string_view name) {
  if (!task) return 0;
  const BlockEnds& d = Destinations(task);
  Line* pending = d.first ? d.first : d.second;
  if (!pending) return 0;
  LineCmdConflictMessage(task, name, d.first ? "A" : "B", Ordinal(task, line), Ordinal(task, pending));
  return 1;
}

// Returns 1, after a message, when a pending line or block touches the range from first to last.
// It reads the stored ends, so callers must not have stored the new command's own ends yet.
int LineCmdCheckOverlap(Task* task, Line* first, Line* last, std::string_view name) {
  if (!task || !first) return 0;
  if (!last) last = first;
  // What is pending: the A and B lines, then each kind's range, in the order
  // of the checks.
  struct Pending {
    std::string_view name;
    Line* first;
    Line* last;
  };
  std::vector<Pending> pending;
  const BlockEnds& d = Destinations(task);
  if (d.first) pending.push_back({"A", d.first, d.first});
  if (d.second) pending.push_back({"B", d.second, d.second});
  for (BlockKind kind : kPendingKinds) {
    const BlockEnds& ends = Ends(task, kind);
    if (ends.first || ends.second) {
      Line* a = ends.first ? ends.first : ends.second;
      // A block with one end so far covers just that line.
      pending.push_back({Info(kind).block, a, ends.first && ends.second ? ends.second : a});
    }
  }
  if (pending.empty()) return 0;

  // The first line of the new range that any of them covers is reported,
  // with the first of them that covers it.
  const long long from = LineIndexPlace(first);
  // Places in the index are compared instead of ordinals, which may be stale. A last line above
  // the first makes the range a single line.
  const long long to = std::max(LineIndexPlace(last), from);
  if (from < 0) return 0;
  long long bestLine = -1;
  const Pending* best = nullptr;
  for (const Pending& p : pending) {
    long long a = LineIndexPlace(p.first), b = LineIndexPlace(p.last);
    if (a < 0 || b < 0) continue;
    if (b < a) std::swap(a, b);
    // The first line that both ranges share, if any: a pending block at places 10 to 20 and a new
    // range 15 to 18 give 15, which is within 18, a conflict. Pending 5 to 8 and new 10 to 12 give
    // 10, which is past 8, so there is none.
    const long long hit = std::max(a, from);
    if (hit > std::min(b, to)) continue;
    // The strict comparison lets the kind checked earlier win when two are hit on the same line.
    if (!best || hit < bestLine) {
      best = &p;
      bestLine = hit;
    }
  }
  if (!best) return 0;
  Line* hitLine = first;
  // Walks from the first line to the one hit, so that the message can name it; each step is one
  // place in the index.
  for (long long i = from; i < bestLine && hitLine; ++i) hitLine = LineNext(hitLine);
  LineCmdConflictMessage(task, name, best->name, Ordinal(task, hitLine ? hitLine : first), Ordinal(task, best->first));
  return 1;
}

// The strict check for TE and TF: anything pending counts, wherever it is. Later finds replace
// earlier ones, so the message names the last pending kind in checking order.
int LineCmdPendingConflict(Task* task, Line* line, std::string_view name) {
  if (!task) return 0;
  std::string_view pendingName;
  Line* pendingLine = nullptr;
  const BlockEnds& d = Destinations(task);
  if (d.first) pendingName = "A", pendingLine = d.first;
  if (d.second) pendingName = "B", pendingLine = d.second;
  for (BlockKind kind : kPendingKinds) {
    const BlockEnds& ends = Ends(task, kind);
    if (ends.first || ends.second) {
      pendingName = Info(kind).block;
      pendingLine = ends.first ? ends.first : ends.second;
    }
  }
  if (!pendingLine) return 0;
  Box(task, "Can not process line command '" + std::string(name) + "' on line " + std::to_string(Ordinal(task, line)) +
                " when line command '" + std::string(pendingName) + "' is pending on line " +
                std::to_string(Ordinal(task, pendingLine)) + ".\n\nUse RESET to clear pending line commands.");
  return 1;
}

Line* LineCmdCountEnd(Task* task, PendingLineCommand* entry) {
  if (!task || !entry) return nullptr;
  // The count may reach past what is loaded so far, so the rest of the file comes first.
  TaskLoadAll(task, LoadStop::Never);
  Line* end = entry->line;
  // D3 moves two shown lines on from its own; hidden lines passed on the way fall within the
  // range. A count of 0 is taken as 1, and a count that is too large ends at the last line before
  // the bottom-of-file line.
  for (int i = 1; i < std::max(entry->count, 1); ++i) {
    Line* next = LineFirstShownAfter(end);
    if (!next || next->type == LineType::BottomOfFile) break;
    end = next;
  }
  return end;
}

// ---------------------------------------------------------------------------
// Block handlers

int LineCmdColShiftLeft(Task* task) { return RunShift(task, BlockKind::ColShiftLeft, LineExecColShiftLeft); }
int LineCmdColShiftRight(Task* task) { return RunShift(task, BlockKind::ColShiftRight, LineExecColShiftRight); }
int LineCmdDataShiftLeft(Task* task) { return RunShift(task, BlockKind::DataShiftLeft, LineExecDataShiftLeft); }
int LineCmdDataShiftRight(Task* task) { return RunShift(task, BlockKind::DataShiftRight, LineExecDataShiftRight); }
int LineCmdLowerBlock(Task* task) { return RunRange(task, BlockKind::Lower, LineExecLowerCase); }
int LineCmdUpperBlock(Task* task) { return RunRange(task, BlockKind::Upper, LineExecUpperCase); }
int LineCmdMakeDataBlock(Task* task) { return RunRange(task, BlockKind::MakeData, LineExecMakeData); }
int LineCmdExcludeBlock(Task* task) { return RunRange(task, BlockKind::Exclude, LineExecExcludeRange); }
int LineCmdCopyBlock(Task* task) { return RunCopyOrMove(task, BlockKind::Copy, LineExecCopy); }
int LineCmdMoveBlock(Task* task) { return RunCopyOrMove(task, BlockKind::Move, LineExecMove); }

int LineCmdDeleteBlock(Task* task) {
  // The file is loaded before the block is taken, so that a failure leaves ends and areas
  // untouched and the command waits.
  if (!Complete(task, BlockKind::Delete) || !TaskLoadAll(task)) return 1;
  Range r;
  TakeBlock(task, BlockKind::Delete, r);
  LineExecDeleteRange(task, r.first, r.last);
  return 0;
}

int LineCmdRepeatBlock(Task* task) {
  if (!Complete(task, BlockKind::Repeat) || !TaskLoadAll(task)) return 1;
  Range r;
  TakeBlock(task, BlockKind::Repeat, r);
  LineExecRepeat(task, r.first, r.last, r.amount);
  return 0;
}

int LineCmdOverlayBlock(Task* task) {
  if (!Complete(task, BlockKind::Overlay)) return 1;
  // An overlay needs a source, and a complete copy block is preferred to a move block. With
  // neither, the target stays set, and RunCopyOrMove comes back here when a source is completed.
  const BlockKind source = Complete(task, BlockKind::Copy)   ? BlockKind::Copy
                           : Complete(task, BlockKind::Move) ? BlockKind::Move
                                                             : BlockKind::Destination;
  if (source == BlockKind::Destination) return 1;
  Range target;
  TakeBlock(task, BlockKind::Overlay, target);
  // The source lines keep what is written in their areas.
  Line* sourceFirst = Ends(task, source).first;
  Line* sourceLast = Ends(task, source).second;
  // The source ends were read just above, because this empties them.
  TaskClearBlock(task, source);
  int incomplete = LineExecOverlay(task, target.first, target.last, sourceFirst, sourceLast);
  // A move deletes its source only after an overlay that reported nothing left over; otherwise the
  // lines stay, so no text is lost.
  if (source == BlockKind::Move) {
    if (incomplete == 0)
      LineExecDeleteRange(task, sourceFirst, sourceLast);
    else
      Box(task, "O/OO incomplete, M/MM lines not deleted.");
  }
  task->cursorCol = 1;
  return 0;
}

int LineCmdSelectBlock(Task* task) {
  if (!Complete(task, BlockKind::Select)) return 1;
  // Copied by value, so that the ends are still known after SelClear and can be put back.
  BlockEnds ends = Ends(task, BlockKind::Select);
  BlankArea(ends.first);
  BlankArea(ends.second);
  SelClear(task);
  // The ends stay set as long as the selection made from them.
  Ends(task, BlockKind::Select) = ends;
  // The top-of-file line is no text and is left out of the selection.
  Line* first = ends.first->type == LineType::TopOfFile ? LineNext(ends.first) : ends.first;
  for (Line* l = first; l; l = LineNext(l)) {
    LineSetSelStart(l, 1);
    LineSetSelEnd(l, kSelectColumns);
    if (l == ends.second) break;
  }
  task->selStartLine = first;
  // The end is exclusive: the line after the last selected one, just as the end column is one past
  // the last column.
  task->selEndLine = LineNext(ends.second);
  task->selMode = kSelLines;
  task->selStartCol = 1;
  task->selEndCol = kSelectColumns + 1;
  TaskSetRepaintPending(task, true);
  return 0;
}

// ---------------------------------------------------------------------------
// Insertion, labels, the window, the ruler

Line* LineCmdInsertLines(Task* task, Line* line, int n, Line** lastOut) {
  // Puts in n lines and fills each with the profile's mask. Returns the first new line, or null
  // when none was made; the last is handed out through lastOut if the caller wants it.
  Line* last = nullptr;
  Line* first = LineExecInsert(task, line, n, &last);
  if (lastOut) *lastOut = last;
  const FileProfile* p = TaskGetFileProfile(task);
  if (first && p && !p->MaskLine.empty()) {
    std::string text = p->MaskLine;
    if (NumberTypeIsCobol(p->NumberType) && p->NumberAuto != kNumberAutoNone) {
      // The number columns are not typed over; the rest of the mask is.
      const auto end = static_cast<std::size_t>(std::max(p->NumberColEnd, 0));
      // With NumberColEnd at 6 the mask "ABCDEFGHIJ" becomes six blanks and "GHIJ"; a mask of six
      // characters or fewer has nothing left and the lines are not filled.
      text = text.size() > end ? std::string(end, ' ') + text.substr(end) : std::string();
    }
    // A mask longer than the maximum record length is cut to it.
    text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(TaskGetMaxRecLen(task), 0))));
    if (!text.empty()) {
      for (Line* l = first; l; l = LineNext(l)) {
        LineSetText(task, l, text.data(), static_cast<int>(text.size()));
        if (l == last) break;
      }
    }
  }
  TaskSetCaretPending(task, true);
  return first;
}

// Only takes the label away from the lines that carry it; giving it to its new line is the
// caller's next step, as in SetLabel.
void LineCmdSetLabel(Task* task, std::string_view name) {
  if (!task) return;
  const std::string label = TextUpper(name);
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l))
    if (LineLabelIs(l, label)) LineSetLabel(l, "");
}

void LineCmdFinish(Session* s) { FinishTask(SessionGetCurrentTask(s)); }

int ColsRulerBuild(Session* s, std::string* buffer, int width) {
  if (!buffer) return 0;
  if (width > kColsRulerMax) {
    width = kColsRulerMax;
    // The limit is announced once in a run of the program, whichever session asks first; later
    // rulers are shortened silently.
    static bool shown = false;
    if (!shown) {
      shown = true;
      ShowMessage(s, "COLS line length limited to " + std::to_string(kColsRulerMax) + ".", MessageIn::Line);
    }
  }
  width = std::max(width, 0);
  buffer->assign(static_cast<std::size_t>(width), '-');
  // Every fifth column gets a '+', and the numbers then replace the '+' of the tens. A width of 20
  // gives "----+----10---+----+".
  for (int c = 5; c <= width; c += 5) (*buffer)[static_cast<std::size_t>(c - 1)] = '+';
  for (int c = 10; c <= width; c += 10) {
    // A number starts at its own column and runs right. With fewer than five columns left it is
    // omitted and the '+' stays; otherwise up to five digits fit without making the ruler longer
    // than width.
    if (width - c + 1 <= 4) continue;
    std::string number = std::to_string(c);
    buffer->replace(static_cast<std::size_t>(c - 1), number.size(), number);
  }
  // The width really used, which is smaller than the one asked for when the limit applied.
  return width;
}
