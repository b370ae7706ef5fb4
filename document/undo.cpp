#include "document/undo.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "core/mempool.h"
#include "core/session.h"
#include "document/colorize.h"
#include "document/document.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "document/linestore.h"

// Entries sit in a fixed pool (zero-filled, never destroyed) and on a singly
// linked list that takes an entry's address for its link.
static_assert(std::is_standard_layout_v<UndoEntry>);
static_assert(std::is_trivially_destructible_v<UndoEntry>);
static_assert(offsetof(UndoEntry, link) == 0);
static_assert(sizeof(UndoEntry) == 32);

namespace {

constexpr std::string_view kEmptyMessage = "UNDO journal empty or UNDO is disabled.";

UndoEntry* Newest(Document* doc) { return static_cast<UndoEntry*>(ListFirst(&doc->undoJournal)); }

// The line an entry names; null when it names none.
Line* LineOf(Document* doc, const UndoEntry* entry) {
  return static_cast<Line*>(LineStoreRecord(doc->lineStore, entry->line));
}

// Frees an entry and what it owns: the old text of a changed line, the line
// of a deleted one (it is on no list). An inserted line belongs to the document.
void DropEntry(Document* doc, UndoEntry* entry) {
  if (entry->kind == UndoKind::Changed) {
    if (entry->oldLoaded)
      LineStoreDropText(doc->lineStore, entry->oldText, entry->oldLength);
    else
      TextArenaDrop(doc->undoTexts, entry->oldText, entry->oldLength);
  }
  if (entry->kind == UndoKind::Deleted) LineFree(doc, LineOf(doc, entry));
  FixedMemPoolFree(entry);
}

// Once the journal is empty its arena gives its memory back.
void ReleaseEmptyJournal(Document* doc) {
  doc->undoJournal = SListHeader{};
  TextArenaClear(doc->undoTexts);
}

// A journal that misses a step cannot take the document back correctly: when an
// entry cannot be had, what is there goes and the journal starts afresh.
UndoEntry* NewEntry(Document* doc, UndoKind kind, Line* line) {
  void* mem = FixedMemPoolAlloc(doc->undoPool);
  if (!mem) {
    UndoJournalReset(doc);
    return nullptr;
  }
  auto* entry = new (mem) UndoEntry{};
  entry->kind = kind;
  entry->line = LineStoreId(line);
  entry->level = doc->undoLevel;
  return entry;
}

void Push(Document* doc, UndoEntry* entry) { SListPush(&doc->undoJournal, entry); }

// The record format is V, the profile strips trailing blanks and the line was
// padded: the blanks padding added are not part of the record.
bool TrimsPadding(Document* doc, const Line* line) {
  const FileProfile* p = doc->profile;
  return line->padded && FileProfileGetRecfm(p) == 'V' && p && p->BOOLstripblanks;
}

// The journal's own undoing goes through the document's line-list edits, which
// keep the frame, the pending line commands and the references right; it must
// not be journalled itself.
class JournalPaused {
 public:
  explicit JournalPaused(Document* doc) : doc_(doc), pool_(doc->undoPool) { doc->undoPool = nullptr; }
  ~JournalPaused() { doc_->undoPool = pool_; }
  JournalPaused(const JournalPaused&) = delete;
  JournalPaused& operator=(const JournalPaused&) = delete;

 private:
  Document* doc_;
  FIXEDMEMPOOL* pool_;
};

void UndoChange(Document* doc, UndoEntry* entry) {
  Line* line = LineOf(doc, entry);
  // The hits were found in the changed text.
  LineFreeHits(doc, line);
  // Without a buffer for the old text (the text-buffer manager said why) the
  // line keeps the changed one.
  if (entry->oldLoaded) {
    LineFreeText(doc, line);
    LinePutTextParts(line, {entry->oldText, entry->oldLength, entry->oldLength, 0, true, nullptr});
    entry->oldLoaded = 0;  // the line's again
    entry->oldText = nullptr;
    entry->oldLength = 0;
  } else if (entry->oldLength == 0) {
    LineFreeText(doc, line);
  } else {
    LineReplaceText(doc, line, std::string_view(entry->oldText, static_cast<std::size_t>(entry->oldLength)));
  }
  LineSetPadded(line, entry->oldPadded);
  LineSetUnpaddedLength(line, entry->oldUnpaddedLength);
  line->numberChecked = 0;
  line->touched = 0;
  LineSetVisible(line, 1);
  ColorizeLine(doc, line);
  // The text on the document is no longer what it was after the change, which
  // may be what was saved: it has to be saved again.
  doc->modified = true;
  if (doc->view && doc->view->restored) doc->view->restored(doc, line, entry->dataColumn);
}

void UndoDelete(Document* doc, UndoEntry* entry) {
  Line* line = LineOf(doc, entry);
  Line* before = entry->aux;
  if (entry->putBackAfter) {
    // After the anchor and the HEX rows that belong to it.
    Line* anchor = entry->aux ? entry->aux : DocFirstLine(doc);
    before = anchor ? LineNext(anchor) : nullptr;
    while (before && LineIsHexRow(before)) before = LineNext(before);
  }
  line->numberChecked = 0;
  {
    JournalPaused paused(doc);
    DocInsertLineBefore(doc, before, line);
    if (doc->view && doc->view->returned) doc->view->returned(doc, line);
  }
  entry->line = 0;  // back on the document: the entry no longer owns it
}

// 1 when the line left the document.
bool UndoInsert(Document* doc, UndoEntry* entry) {
  Line* line = LineOf(doc, entry);
  if (line->wasCols) {
    LineSetType(line, LineType::Cols);
    line->wasCols = 0;
    LineFreeHits(doc, line);
  } else if (line->wasNote) {
    LineSetType(line, LineType::Note);
    line->wasNote = 0;
  } else {
    int count = 1;
    for (Line* row = LineNext(line); row && LineIsHexRow(row); row = LineNext(row)) ++count;
    JournalPaused paused(doc);
    DocDeleteLine(doc, line, count, DeletedLines::Free, Repaint::Later);
    return true;
  }
  doc->modified = true;
  doc->renumberPending = true;
  return false;
}


}  // namespace

// ---------------------------------------------------------------------------
// Pool and journal

void UndoPoolCreate(Document* doc) {
  if (!doc || doc->undoPool) return;
  doc->undoPool = FixedMemPoolCreate("UNDOBLK", sizeof(UndoEntry));
}

void UndoJournalClear(Document* doc) {
  if (!doc) return;
  while (auto* entry = static_cast<UndoEntry*>(SListPop(&doc->undoJournal))) DropEntry(doc, entry);
  ReleaseEmptyJournal(doc);
  delete doc->undoTexts;
  doc->undoTexts = nullptr;
  FixedMemPoolDestroy(doc->undoPool);
  doc->undoPool = nullptr;
}

void UndoJournalReset(Document* doc) {
  if (!doc) return;
  UndoJournalClear(doc);
  UndoPoolCreate(doc);
}

int UndoIsEnabled(Document* doc) { return doc && doc->undoPool ? 1 : 0; }

// ---------------------------------------------------------------------------
// Recording

int UndoClearTouched(Document* doc, int count) {
  if (!doc) return 0;
  int cleared = 0;
  for (auto* entry = Newest(doc); entry && cleared < count; entry = static_cast<UndoEntry*>(entry->link.next)) {
    Line* line = entry->kind == UndoKind::Changed ? LineOf(doc, entry) : nullptr;
    if (line && line->touched) {
      line->touched = 0;
      ++cleared;
    }
  }
  return cleared;
}

void UndoRecordChange(Document* doc, Line* line) {
  if (!doc || !line || !doc->undoPool) return;
  // The old text as it would be saved: a variable-length record loses the
  // blanks padding added.
  int length = line->length;
  bool padded = line->padded != 0;
  int unpadded = LineGetUnpaddedLength(line);
  if (TrimsPadding(doc, line)) {
    const int keep = std::min(unpadded, length);
    while (length > keep && line->text[length - 1] == ' ') --length;
    padded = false;
    unpadded = 0;
  }
  UndoEntry* entry = NewEntry(doc, UndoKind::Changed, line);
  if (!entry) return;  // the journal was reset
  // A line changed for the first time since the load hands its loaded text
  // over (the line takes a copy, which the change was likely to make anyway);
  // any other text is copied into the journal's arena.
  char* text = length == line->length ? LineTakeLoadedText(doc, line) : nullptr;
  entry->oldLoaded = text ? 1 : 0;
  if (!text && length > 0) {
    if (!doc->undoTexts) doc->undoTexts = new (std::nothrow) TextArena{};
    text = TextArenaCarve(doc->undoTexts, length);
    if (!text) {
      FixedMemPoolFree(entry);
      UndoJournalReset(doc);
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
  entry->dataColumn =
      static_cast<std::uint16_t>(doc->view && doc->view->cursorColumn ? doc->view->cursorColumn(doc) : 0);
  Push(doc, entry);
}

void UndoRecordDelete(Document* doc, Line* line, Line* putBackBefore) {
  if (!doc || !line || !doc->undoPool) return;
  if (TrimsPadding(doc, line)) LineTrimForVariable(doc, line);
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
  // Without an entry the line is lost to the document (the journal was reset).
  UndoEntry* entry = NewEntry(doc, UndoKind::Deleted, line);
  if (!entry) return;
  entry->aux = anchor;
  entry->putBackAfter = after ? 1 : 0;
  Push(doc, entry);
}

void UndoRecordInsert(Document* doc, Line* line) {
  if (!doc || !line || !doc->undoPool) return;
  if (UndoEntry* entry = NewEntry(doc, UndoKind::Inserted, line)) Push(doc, entry);
}

void UndoDropUnconfirmedLine(Document* doc, Line* line, int count) {
  if (!doc || !line) return;
  for (auto* entry = static_cast<UndoEntry*>(ListFirst(&doc->undoJournal)); entry;
       entry = static_cast<UndoEntry*>(entry->link.next)) {
    if (entry->kind == UndoKind::Inserted && LineOf(doc, entry) == line) {
      SListRemove(&doc->undoJournal, entry);
      DropEntry(doc, entry);
      break;
    }
  }
  if (!Newest(doc)) ReleaseEmptyJournal(doc);
  JournalPaused paused(doc);
  DocDeleteLine(doc, line, count, DeletedLines::Free, Repaint::Now);
}

// ---------------------------------------------------------------------------
// UNDO

UndoTaken UndoTakeBackLevel(Document* doc) {
  UndoTaken taken;
  if (!doc) return taken;
  // Lines of an open insertion (continuous insert) are confirmed by the ENTER
  // that runs before a typed command. Whatever is still open stays sound: the
  // line-list edits below drop every reference to a line they take away.
  UndoEntry* newest = Newest(doc);
  if (!newest) {
    DocumentMessage(doc->session, kEmptyMessage, MessageIn::Box);
    return taken;
  }
  taken.any = true;
  const int level = newest->level;
  while (UndoEntry* entry = Newest(doc)) {
    if (entry->level != level) break;
    SListPop(&doc->undoJournal);
    switch (entry->kind) {
      case UndoKind::Changed: UndoChange(doc, entry); break;
      case UndoKind::Deleted:
        UndoDelete(doc, entry);
        taken.linesMoved = true;
        break;
      case UndoKind::Inserted:
        if (UndoInsert(doc, entry)) taken.linesMoved = taken.linesRemoved = true;
        break;
    }
    DropEntry(doc, entry);
  }
  if (!Newest(doc)) ReleaseEmptyJournal(doc);
  return taken;
}

bool UndoJournalEmpty(Document* doc) { return !doc || Newest(doc) == nullptr; }

