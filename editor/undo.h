// The UNDO journal of a task: what the editing code records before it changes,
// deletes or inserts a data line, so that UNDO can take it back.
//
// Entries carry the task's undo level at the time they were made; a modifying
// command raises the level when it ends (TaskIncUndoLevel), so one UNDO takes
// back everything one command did. The journal is newest first.
//
// A task journals while it has its undo pool ("UNDOBLK"); without one the
// recording functions do nothing. Ownership of lines:
//  - a changed line stays on the task; its entry keeps the old text: the text
//    the line was loaded with, taken over from the line store, or a copy
//    carved from the task's journal arena (undoTexts), which empties with the
//    journal;
//  - a deleted line belongs to its entry from UndoRecordDelete on: it is freed
//    when the entry is dropped (UndoJournalClear) and only then, or relinked
//    when the entry is undone. Whoever deleted it must neither free it nor
//    link it into a list again (a command that moves lines inserts copies);
//  - an inserted line stays on the task; undoing its entry unlinks and frees it.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/lists.h"
#include "editor/linestore.h"

struct Session;
struct Task;
struct Line;

enum class UndoKind : std::uint8_t { Changed = 1, Deleted = 2, Inserted = 3 };

// One entry of the journal; an element of the task's pool "UNDOBLK". A command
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
  LineId line = 0;  // the line, in the task's line store
  int level = 0;    // the task's undo level when the entry was made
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

// Makes the task's pool when it has none; null is ignored.
void UndoPoolCreate(Task* task);
// Frees what the entries keep (deleted lines, saved copies), empties the
// journal and frees the pool; null is ignored.
void UndoJournalClear(Task* task);
// UndoJournalClear, then UndoPoolCreate.
void UndoJournalReset(Task* task);
// 1 while the task keeps a journal (has its pool).
int UndoIsEnabled(Task* task);

// Takes back the entries of the newest level. 0, or -1 when the journal was
// empty ("UNDO journal empty or UNDO is disabled." was shown).
int UndoLevel(Task* task);

// The UNDO command on the task: no operand, a count, ALL, CLEAR, ON, OFF or
// TOGGLE. ON and OFF act on this task's journal and set the session's UNDO
// flag and ZUNDO, which tasks created later follow. 0, or -1 when refused.
int UndoCommand(Task* task, std::string_view operand);
// The UNDO command when the session has no task: ON, OFF and TOGGLE set only
// the session's flag and ZUNDO; an unknown operand is refused; the rest do
// nothing.
int UndoSessionCommand(Session* s, std::string_view operand);

// Clears the touched marks of up to count lines, looking for them among the
// lines journalled as changed, newest first; how many it cleared.
int UndoClearTouched(Task* task, int count);

// Journals a data line before its text changes.
void UndoRecordChange(Task* task, Line* line);
// Journals a data line that is being unlinked (called while it is still on the
// list); it comes back before putBackBefore (null: after the data line before
// it). The journal then keeps the line: the caller does not free it.
void UndoRecordDelete(Task* task, Line* line, Line* putBackBefore);
// Journals a data line that was inserted (or made a data line by MD).
void UndoRecordInsert(Task* task, Line* line);
// Takes a line of an insertion that was never confirmed (left empty, so the
// ENTER cycle drops it) off the task with the count - 1 rows that follow it,
// as if it had never been inserted: its journal entry goes, and the deletion
// is not journalled. UNDO of the insertion then takes back the lines kept.
void UndoDropUnconfirmedLine(Task* task, Line* line, int count);
