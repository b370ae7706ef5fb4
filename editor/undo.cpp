#include "core/text.h"
#include "editor/undo.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"
#include "editor/colorize.h"
#include "editor/fileprofile.h"
#include "editor/line.h"
#include "editor/linestore.h"
#include "editor/task.h"

// Entries sit in a fixed pool (zero-filled, never destroyed) and on a singly
// linked list that takes an entry's address for its link.
static_assert(std::is_standard_layout_v<UndoEntry>);
static_assert(std::is_trivially_destructible_v<UndoEntry>);
static_assert(offsetof(UndoEntry, link) == 0);
static_assert(sizeof(UndoEntry) == 32);

namespace {

constexpr std::string_view kEmptyMessage = "UNDO journal empty or UNDO is disabled.";
constexpr std::string_view kInvalidMessage = "UNDO: invalid parameter";

UndoEntry* Newest(Task* task) { return static_cast<UndoEntry*>(ListFirst(&task->undoJournal)); }

// The line an entry names; null when it names none.
Line* LineOf(Task* task, const UndoEntry* entry) {
  return static_cast<Line*>(LineStoreRecord(TaskGetLineStore(task), entry->line));
}

// Frees an entry and what it owns: the old text of a changed line, the line
// of a deleted one (it is on no list). An inserted line belongs to the task.
void DropEntry(Task* task, UndoEntry* entry) {
  if (entry->kind == UndoKind::Changed) {
    if (entry->oldLoaded)
      LineStoreDropText(TaskGetLineStore(task), entry->oldText, entry->oldLength);
    else
      TextArenaDrop(task->undoTexts, entry->oldText, entry->oldLength);
  }
  if (entry->kind == UndoKind::Deleted) LineFree(task, LineOf(task, entry));
  FixedMemPoolFree(entry);
}

// Once the journal is empty its arena gives its memory back.
void ReleaseEmptyJournal(Task* task) {
  task->undoJournal = SListHeader{};
  TextArenaClear(task->undoTexts);
}

// A journal that misses a step cannot take the task back correctly: when an
// entry cannot be had, what is there goes and the journal starts afresh.
UndoEntry* NewEntry(Task* task, UndoKind kind, Line* line) {
  void* mem = FixedMemPoolAlloc(task->undoPool);
  if (!mem) {
    UndoJournalReset(task);
    return nullptr;
  }
  auto* entry = new (mem) UndoEntry{};
  entry->kind = kind;
  entry->line = LineStoreId(line);
  entry->level = task->undoLevel;
  return entry;
}

void Push(Task* task, UndoEntry* entry) { SListPush(&task->undoJournal, entry); }

// The record format is V, the profile strips trailing blanks and the line was
// padded: the blanks padding added are not part of the record.
bool TrimsPadding(Task* task, const Line* line) {
  const FileProfile* p = TaskGetFileProfile(task);
  return line->padded && TaskGetRecfm(task) == 'V' && p && p->BOOLstripblanks;
}

// The journal's own undoing goes through the task's line-list edits, which
// keep the frame, the pending line commands and the references right; it must
// not be journalled itself.
class JournalPaused {
 public:
  explicit JournalPaused(Task* task) : task_(task), pool_(task->undoPool) { task->undoPool = nullptr; }
  ~JournalPaused() { task_->undoPool = pool_; }
  JournalPaused(const JournalPaused&) = delete;
  JournalPaused& operator=(const JournalPaused&) = delete;

 private:
  Task* task_;
  FIXEDMEMPOOL* pool_;
};

void UndoChange(Task* task, UndoEntry* entry) {
  Line* line = LineOf(task, entry);
  // The hits were found in the changed text.
  LineFreeHits(task, line);
  // Without a buffer for the old text (the text-buffer manager said why) the
  // line keeps the changed one.
  if (entry->oldLoaded) {
    LineFreeText(task, line);
    LinePutTextParts(line, {entry->oldText, entry->oldLength, entry->oldLength, 0, true, nullptr});
    entry->oldLoaded = 0;  // the line's again
    entry->oldText = nullptr;
    entry->oldLength = 0;
  } else if (entry->oldLength == 0) {
    LineFreeText(task, line);
  } else {
    LineReplaceText(task, line, std::string_view(entry->oldText, static_cast<std::size_t>(entry->oldLength)));
  }
  LineSetPadded(line, entry->oldPadded);
  LineSetUnpaddedLength(line, entry->oldUnpaddedLength);
  line->numberChecked = 0;
  line->touched = 0;
  LineSetVisible(line, 1);
  ColorizeLine(task, line);
  // The text on the task is no longer what it was after the change, which
  // may be what was saved: it has to be saved again.
  task->modified = true;
  if (TaskGetCursorLine(task) == line) {
    int column = entry->dataColumn;
    if (column <= task->leftOffset) task->leftOffset = column - 1;
    task->cursorCol = column + task->prefixWidth - task->leftOffset;
    task->caretPending = true;
  }
}

void UndoDelete(Task* task, UndoEntry* entry) {
  Line* line = LineOf(task, entry);
  Line* before = entry->aux;
  if (entry->putBackAfter) {
    // After the anchor and the HEX rows that belong to it.
    Line* anchor = entry->aux ? entry->aux : TaskGetFirstLine(task);
    before = anchor ? LineNext(anchor) : nullptr;
    while (before && LineIsHexRow(before)) before = LineNext(before);
  }
  line->numberChecked = 0;
  {
    JournalPaused paused(task);
    TaskInsertLineBefore(task, before, line);
    if (task->hexRows > 0 && LineNext(line)) TaskInsertHexRows(task, LineNext(line));
  }
  entry->line = 0;  // back on the task: the entry no longer owns it
}

// 1 when the line left the task.
bool UndoInsert(Task* task, UndoEntry* entry) {
  Line* line = LineOf(task, entry);
  if (line->wasCols) {
    LineSetType(line, LineType::Cols);
    line->wasCols = 0;
    LineFreeHits(task, line);
  } else if (line->wasNote) {
    LineSetType(line, LineType::Note);
    line->wasNote = 0;
  } else {
    int count = 1;
    for (Line* row = LineNext(line); row && LineIsHexRow(row); row = LineNext(row)) ++count;
    JournalPaused paused(task);
    TaskDeleteLine(task, line, count, DeletedLines::Free, Repaint::Later);
    return true;
  }
  task->modified = true;
  task->renumberPending = true;
  return false;
}

std::string Normalized(std::string_view operand) {
  std::size_t start = operand.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  std::size_t end = operand.find_last_not_of(' ');
  return TextUpper(operand.substr(start, end - start + 1));
}

// The leading digits of the operand, kept within an int.
int Count(std::string_view text) {
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(n);
}

void SetSessionFlag(Session* s, bool enabled) {
  s->undoEnabled = enabled;
  VarSetValue(s, "ZUNDO", enabled ? "TRUE" : "FALSE");
}

bool JournalEmpty(Task* task) { return Newest(task) == nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// Pool and journal

void UndoPoolCreate(Task* task) {
  if (!task || task->undoPool) return;
  task->undoPool = FixedMemPoolCreate("UNDOBLK", sizeof(UndoEntry));
}

void UndoJournalClear(Task* task) {
  if (!task) return;
  while (auto* entry = static_cast<UndoEntry*>(SListPop(&task->undoJournal))) DropEntry(task, entry);
  ReleaseEmptyJournal(task);
  delete task->undoTexts;
  task->undoTexts = nullptr;
  FixedMemPoolDestroy(task->undoPool);
  task->undoPool = nullptr;
}

void UndoJournalReset(Task* task) {
  if (!task) return;
  UndoJournalClear(task);
  UndoPoolCreate(task);
}

int UndoIsEnabled(Task* task) { return task && task->undoPool ? 1 : 0; }

// ---------------------------------------------------------------------------
// Recording

int UndoClearTouched(Task* task, int count) {
  if (!task) return 0;
  int cleared = 0;
  for (auto* entry = Newest(task); entry && cleared < count; entry = static_cast<UndoEntry*>(entry->link.next)) {
    Line* line = entry->kind == UndoKind::Changed ? LineOf(task, entry) : nullptr;
    if (line && line->touched) {
      line->touched = 0;
      ++cleared;
    }
  }
  return cleared;
}

void UndoRecordChange(Task* task, Line* line) {
  if (!task || !line || !task->undoPool) return;
  // The old text as it would be saved: a variable-length record loses the
  // blanks padding added.
  int length = line->length;
  bool padded = line->padded != 0;
  int unpadded = LineGetUnpaddedLength(line);
  if (TrimsPadding(task, line)) {
    const int keep = std::min(unpadded, length);
    while (length > keep && line->text[length - 1] == ' ') --length;
    padded = false;
    unpadded = 0;
  }
  UndoEntry* entry = NewEntry(task, UndoKind::Changed, line);
  if (!entry) return;  // the journal was reset
  // A line changed for the first time since the load hands its loaded text
  // over (the line takes a copy, which the change was likely to make anyway);
  // any other text is copied into the journal's arena.
  char* text = length == line->length ? LineTakeLoadedText(task, line) : nullptr;
  entry->oldLoaded = text ? 1 : 0;
  if (!text && length > 0) {
    if (!task->undoTexts) task->undoTexts = new (std::nothrow) TextArena{};
    text = TextArenaCarve(task->undoTexts, length);
    if (!text) {
      FixedMemPoolFree(entry);
      UndoJournalReset(task);
      return;
    }
    std::memcpy(text, line->text, static_cast<std::size_t>(length));
  }
  entry->oldText = text;
  entry->oldLength = length;
  entry->oldPadded = padded ? 1 : 0;
  entry->oldUnpaddedLength = unpadded;
  // The data column of the cursor; the first one shown while it is in the
  // prefix area.
  entry->dataColumn = static_cast<std::uint16_t>(std::min(std::max(TaskGetCursorColumn(task), task->leftOffset + 1), 65535));
  Push(task, entry);
}

void UndoRecordDelete(Task* task, Line* line, Line* putBackBefore) {
  if (!task || !line || !task->undoPool) return;
  if (TrimsPadding(task, line)) LineTrimForVariable(task, line);
  LineSetCommand(line, "");
  LineSetLabel(line, "");
  LineSetSelStart(line, 0);
  line->error = 0;
  LineSetFindMark(line, 0);
  LineSetInsertPending(line, 0);
  line->touched = 0;
  LineSetVisible(line, 1);
  Line* anchor = putBackBefore;
  bool after = false;
  if (!anchor) {
    // The rest of the file is not loaded yet: lines read later are appended,
    // so the line comes back after the data line that was before it.
    after = true;
    anchor = LinePrev(line);
    while (anchor && anchor->type != LineType::Data && anchor->type != LineType::TopOfFile) anchor = LinePrev(anchor);
  }
  // Without an entry the line is lost to the task (the journal was reset).
  UndoEntry* entry = NewEntry(task, UndoKind::Deleted, line);
  if (!entry) return;
  entry->aux = anchor;
  entry->putBackAfter = after ? 1 : 0;
  Push(task, entry);
}

void UndoRecordInsert(Task* task, Line* line) {
  if (!task || !line || !task->undoPool) return;
  if (UndoEntry* entry = NewEntry(task, UndoKind::Inserted, line)) Push(task, entry);
}

void UndoDropUnconfirmedLine(Task* task, Line* line, int count) {
  if (!task || !line) return;
  for (auto* entry = static_cast<UndoEntry*>(ListFirst(&task->undoJournal)); entry;
       entry = static_cast<UndoEntry*>(entry->link.next)) {
    if (entry->kind == UndoKind::Inserted && LineOf(task, entry) == line) {
      SListRemove(&task->undoJournal, entry);
      DropEntry(task, entry);
      break;
    }
  }
  if (!Newest(task)) ReleaseEmptyJournal(task);
  JournalPaused paused(task);
  TaskDeleteLine(task, line, count, DeletedLines::Free, Repaint::Now);
}

// ---------------------------------------------------------------------------
// UNDO

int UndoLevel(Task* task) {
  if (!task) return -1;
  // Lines of an open insertion (continuous insert) are confirmed by the ENTER
  // that runs before a typed command. Whatever is still open stays sound: the
  // line-list edits below drop every reference to a line they take away.
  UndoEntry* newest = Newest(task);
  if (!newest) {
    ShowMessage(task->session, kEmptyMessage, MessageIn::Box);
    return -1;
  }
  const int level = newest->level;
  bool linesMoved = false;
  bool linesRemoved = false;
  while (UndoEntry* entry = Newest(task)) {
    if (entry->level != level) break;
    SListPop(&task->undoJournal);
    switch (entry->kind) {
      case UndoKind::Changed: UndoChange(task, entry); break;
      case UndoKind::Deleted:
        UndoDelete(task, entry);
        linesMoved = true;
        break;
      case UndoKind::Inserted:
        if (UndoInsert(task, entry)) linesMoved = linesRemoved = true;
        break;
    }
    DropEntry(task, entry);
  }
  if (!Newest(task)) ReleaseEmptyJournal(task);
  if (linesMoved) TaskFrameRebuild(task);
  if (linesRemoved) {
    if (task->cursorRow == 0) task->cursorRow = 1;
    while (task->cursorRow > 1 && !TaskGetRowLine(task, task->cursorRow)) --task->cursorRow;
  }
  task->repaintPending = true;
  return 0;
}

namespace {

// The command itself; task may be null (then only the session's flag).
int RunUndoCommand(Session* s, Task* task, std::string_view operand) {
  const std::string op = Normalized(operand);
  const bool enabled = task ? task->undoPool != nullptr : s->undoEnabled;
  std::string_view action = op;
  if (op == "TOGGLE") action = enabled ? "OFF" : "ON";

  if (action == "ON") {
    SetSessionFlag(s, true);
    UndoPoolCreate(task);
    return 0;
  }
  if (action == "OFF") {
    SetSessionFlag(s, false);
    UndoJournalClear(task);
    return 0;
  }
  const bool known = op.empty() || op == "ALL" || op == "CLEAR" || (op[0] >= '0' && op[0] <= '9');
  if (!known) {
    ShowMessage(s, kInvalidMessage, MessageIn::Box);
    return -1;
  }
  if (!task) return 0;
  if (op.empty()) return UndoLevel(task);
  if (op == "CLEAR") {
    UndoJournalReset(task);
    return 0;
  }
  int times = op == "ALL" ? INT_MAX : Count(op);
  for (; times > 0 && !JournalEmpty(task); --times) UndoLevel(task);
  return 0;
}

}  // namespace

int UndoCommand(Task* task, std::string_view operand) {
  Session* s = TaskGetSession(task);
  if (!s) return -1;
  return RunUndoCommand(s, task, operand);
}

int UndoSessionCommand(Session* s, std::string_view operand) {
  if (!s) return -1;
  return RunUndoCommand(s, nullptr, operand);
}
