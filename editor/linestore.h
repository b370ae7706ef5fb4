// The line store of a task: the records of its lines and the texts of the
// lines read from its file.
//
// A file of ten million records is ten million lines, so a line costs no more
// than it must: records are carved back to back from large slabs (no header
// per record), and a loaded text is carved at its exact length from a text
// arena (no header, no zero-fill: the text is copied in at once). A freed
// record waits for reuse; the arena bytes of a text that moved or went stay
// dead until the task ends. Everything goes back to the heap with the store.
//
// In sanitizer builds freed records and dead texts are poisoned (and a record
// unpoisoned again when it is handed out), and a poisoned gap follows every
// record and text, so a use after free or an overrun is still caught.
#pragma once

#include <cstddef>
#include <vector>

#include "editor/lineindex.h"

struct LineStore {
  std::vector<char*> slabs;       // every slab, freed with the store
  std::vector<void*> freeRecords;  // freed records, reused newest first
  char* recordNext = nullptr;     // where the next record is carved
  char* recordEnd = nullptr;
  char* textNext = nullptr;       // where the next text is carved
  char* textEnd = nullptr;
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
