// The line store of a task: the records of its lines and the texts of the
// lines read from its file.
//
// A file of ten million records is ten million lines, so a line costs no more
// than it must: records are carved back to back from large slabs (no header
// per record), and a loaded text is carved at its exact length from a text
// arena (no header, no zero-fill: the text is copied in at once). A freed
// record waits for reuse; the arena bytes of a text that moved or went stay
// dead until the task ends. Everything goes back to the heap with the store.
// The first slab of records and of texts is a small heap block, so that a
// small file (a file list may open thousands) maps no large pages at all.
//
// In sanitizer builds freed records and dead texts are poisoned (and a record
// unpoisoned again when it is handed out), and a poisoned gap follows every
// record and text, so a use after free or an overrun is still caught.
#pragma once

#include <cstddef>
#include <vector>

#include "editor/lineindex.h"

// Texts carved back to back from large chunks: no header per text, no
// zero-fill. A dropped text is poisoned; its bytes are carved again only when
// it was the newest text (the journal's texts go newest first).
struct TextArena {
  std::vector<char*> chunks;  // every chunk, freed with the arena
  char* next = nullptr;       // where the next text is carved
  char* end = nullptr;
};

// length (1 to 64,000) uninitialised bytes; null when the heap is exhausted.
char* TextArenaCarve(TextArena* arena, int length);
// The text (as carved) is no longer used.
void TextArenaDrop(TextArena* arena, char* text, int length);
// Frees every chunk with the texts in it.
void TextArenaClear(TextArena* arena);
// Bytes of the chunks the arena holds.
std::size_t TextArenaBytes(const TextArena* arena);

struct LineStore {
  std::vector<char*> slabs;        // the record slabs, freed with the store
  std::vector<void*> freeRecords;  // freed records, reused newest first
  char* recordNext = nullptr;      // where the next record is carved
  char* recordEnd = nullptr;
  TextArena texts;  // the texts of loaded lines
  int liveRecords = 0;
  LineIndex index;  // over the task's line list
};

LineStore* LineStoreCreate();
// Frees the slabs with every record and text in them; null is ignored.
void LineStoreDestroy(LineStore* store);
// Uninitialised memory for a line record; null when the heap is exhausted.
void* LineStoreAllocRecord(LineStore* store);
void LineStoreFreeRecord(LineStore* store, void* record);
// length (1 to 64,000) uninitialised bytes; null when the heap is exhausted.
char* LineStoreCarveText(LineStore* store, int length);
// The text is no longer used (its bytes are not reused).
void LineStoreDropText(LineStore* store, char* text, int length);
