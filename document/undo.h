// The UNDO journal of a document: what the editing code records before it
// changes, deletes or inserts a data line, so that UNDO can take it back.
//
// Entries carry the document's undo level at the time they were made; a
// modifying command raises the level (undoLevel) when it ends, so one UNDO
// takes back everything one command did. The journal is newest first.
//
// A document journals while it has its undo pool ("UNDOBLK"); without one the
// recording functions do nothing. Ownership of lines:
//  - a changed line stays on the document; its entry keeps the old text: the text
//    the line was loaded with, taken over from the line store, or a copy
//    carved from the document's journal arena (undoTexts), which empties with the
//    journal;
//  - a deleted line belongs to its entry from UndoRecordDelete on: it is freed
//    when the entry is dropped (UndoJournalClear) and only then, or relinked
//    when the entry is undone. Whoever deleted it must neither free it nor
//    link it into a list again (a command that moves lines inserts copies);
//  - an inserted line stays on the document; undoing its entry unlinks and frees it.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/lists.h"
#include "document/linestore.h"

struct Document;
struct Line;

enum class UndoKind : std::uint8_t { Changed = 1, Deleted = 2, Inserted = 3 };

// One entry of the journal; an element of the document's pool "UNDOBLK". A command
// may journal every line of a file, so an entry is kept to 32 bytes.
struct UndoEntry {
  SListLink link;  // the next older entry
  union {
    // Deleted: the line before which the line comes back, or with putBackAfter
    // the line after which it comes back.
    Line* aux = nullptr;
    // Changed: the old text, oldLength bytes in the journal arena, or with
    // oldLoaded the line's loaded text from the line store; null when empty.
    char* oldText;
  };
  LineId line = 0;  // the line, in the document's line store
  int level = 0;    // the document's undo level when the entry was made
  std::uint16_t dataColumn = 0;         // Changed: the cursor's data column when the entry was made
  std::uint16_t oldLength = 0;          // Changed: the old text's length
  std::uint16_t oldUnpaddedLength = 0;  // Changed: its length before padding, while padded
  UndoKind kind = UndoKind::Changed;
  // Deleted at the end of a file not loaded to its end: there was no line to
  // come back before, so aux is the data line (or the top of file) before it.
  std::uint8_t putBackAfter : 1 = 0;
  std::uint8_t oldPadded : 1 = 0;  // Changed: the line was padded
  std::uint8_t oldLoaded : 1 = 0;  // Changed: oldText is the line's loaded text
};

// Makes the document's pool when it has none; null is ignored.
void UndoPoolCreate(Document* doc);
// Frees what the entries keep (deleted lines, saved copies), empties the
// journal and frees the pool; null is ignored.
void UndoJournalClear(Document* doc);
// UndoJournalClear, then UndoPoolCreate.
void UndoJournalReset(Document* doc);
// 1 while the document keeps a journal (has its pool).
int UndoIsEnabled(Document* doc);

// What taking back the newest level did.
struct UndoTaken {
  bool any = false;           // the journal had an entry (else the user was told it was empty)
  bool linesMoved = false;    // lines came back or left
  bool linesRemoved = false;  // lines left
};
// Takes back the entries of the newest level; the view hears of each line
// given back (DocumentView).
UndoTaken UndoTakeBackLevel(Document* doc);
// Whether the journal has no entry (or there is no document).
bool UndoJournalEmpty(Document* doc);

// Clears the touched marks of up to count lines, looking for them among the
// lines journalled as changed, newest first; how many it cleared.
int UndoClearTouched(Document* doc, int count);

// Journals a data line before its text changes.
void UndoRecordChange(Document* doc, Line* line);
// Journals a data line that is being unlinked (called while it is still on the
// list); it comes back before putBackBefore (null: after the data line before
// it). The journal then keeps the line: the caller does not free it.
void UndoRecordDelete(Document* doc, Line* line, Line* putBackBefore);
// Journals a data line that was inserted (or made a data line by MD).
void UndoRecordInsert(Document* doc, Line* line);
// Takes a line of an insertion that was never confirmed (left empty, so the
// ENTER cycle drops it) off the document with the count - 1 rows that follow it,
// as if it had never been inserted: its journal entry goes, and the deletion
// is not journalled. UNDO of the insertion then takes back the lines kept.
void UndoDropUnconfirmedLine(Document* doc, Line* line, int count);
