// The line store of a document: the records of its lines and the texts of the
// lines read from its file.
//
// A file of ten million records is ten million lines, so a line costs no more
// than it must: records are carved back to back from large slabs (no header
// per record), and a loaded text is carved at its exact length from a text
// arena (no header, no zero-fill: the text is copied in at once). A freed
// record waits for reuse; the arena bytes of a text that moved or went stay
// dead until the document is released. Everything goes back to the heap with the store.
// The first slab of records and of texts is a small heap block, so that a
// small file (a file list may open thousands) maps no large pages at all.
//
// Records are named by 32-bit ids, which is what a line's links hold: the
// record slabs are cut into chunks of 64 KiB, aligned to their size, whose
// first slot names the store and the chunk's number. A record's address thus
// gives its store and its id, and an id its address within the store.
//
// In sanitizer builds freed records and dead texts are poisoned (and a record
// unpoisoned again when it is handed out), and a poisoned gap follows every
// record and text, so a use after free or an overrun is still caught.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "document/lineindex.h"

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

struct Line;
struct LineExtra;
struct LineStore;

// A record's id: its chunk's number times kLineChunkSlots plus its slot; 0
// names no record (slot 0 of a chunk holds the chunk's header).
using LineId = std::uint32_t;

inline constexpr std::size_t kLineChunkBytes = std::size_t{64} << 10;
inline constexpr int kLineChunkShift = 11;
inline constexpr LineId kLineChunkSlots = LineId{1} << kLineChunkShift;
// A record's slot: the record, and in sanitizer builds a poisoned gap.
#if defined(KOV_SANITIZE)
inline constexpr std::size_t kLineRecordStride = 48;
#else
inline constexpr std::size_t kLineRecordStride = 32;
#endif
static_assert(kLineChunkBytes / kLineRecordStride <= kLineChunkSlots);

// The first slot of every chunk of record slabs.
struct LineChunkHeader {
  LineStore* store = nullptr;
  LineId firstId = 0;  // the chunk's number times kLineChunkSlots
};
static_assert(sizeof(LineChunkHeader) <= kLineRecordStride);

struct OsTask;

// Large slabs mapped before a load needs them (LineStoreExpect), the next few
// made resident by helper threads meanwhile: the zero-filling of fresh memory
// is most of what a large load costs, and the helpers do it on other
// processors while the load reads on. Every helper's task is finished (or cancelled)
// before any slab it was given goes back to the system.
struct PreparedSlabs {
  std::vector<char*> ready;    // mapped, taken from the front
  std::size_t taken = 0;       // how many of `ready` were taken
  std::size_t prefaulted = 0;  // how many of `ready` were given to a helper
  std::vector<std::shared_ptr<OsTask>> work;
  std::shared_ptr<std::atomic<bool>> cancelled;  // shared with the tasks
};

struct LineStore {
  std::vector<char*> slabs;        // the record slabs, freed with the store
  std::vector<char*> chunks;       // the chunks of the record slabs, by number
  std::vector<LineId> freeRecords;  // freed records, reused newest first
  char* recordNext = nullptr;      // where the next record is carved
  char* recordEnd = nullptr;
  TextArena texts;  // the texts of loaded lines
  PreparedSlabs recordsAhead, textsAhead;
  int liveRecords = 0;
  LineIndex index;  // over the document's line list
  // The side records of the lines that have one (Line::hasExtra).
  std::unordered_map<const Line*, LineExtra*> extras;
};

// The store a record was carved from.
inline LineStore* LineStoreOf(const void* record) {
  const auto chunk = reinterpret_cast<std::uintptr_t>(record) & ~(std::uintptr_t{kLineChunkBytes} - 1);
  return reinterpret_cast<const LineChunkHeader*>(chunk)->store;
}
// A record's id, and the record of an id of its store (null for 0).
inline LineId LineStoreId(const void* record) {
  const auto address = reinterpret_cast<std::uintptr_t>(record);
  const auto chunk = address & ~(std::uintptr_t{kLineChunkBytes} - 1);
  return reinterpret_cast<const LineChunkHeader*>(chunk)->firstId +
         static_cast<LineId>((address - chunk) / kLineRecordStride);
}
inline void* LineStoreRecord(const LineStore* store, LineId id) {
  if (id == 0) return nullptr;
  return store->chunks[id >> kLineChunkShift] + (id & (kLineChunkSlots - 1)) * kLineRecordStride;
}

LineStore* LineStoreCreate();
// Frees the slabs with every record and text in them, and the side records
// still kept; null is ignored. Nothing else of the lines is freed.
void LineStoreDestroy(LineStore* store);
// Uninitialised memory for a line record; null when the heap is exhausted.
void* LineStoreAllocRecord(LineStore* store);
void LineStoreFreeRecord(LineStore* store, void* record);
// length (1 to 64,000) uninitialised bytes; null when the heap is exhausted.
char* LineStoreCarveText(LineStore* store, int length);
// The text is no longer used (its bytes are not reused).
void LineStoreDropText(LineStore* store, char* text, int length);
// A load has about `textBytes` of texts and `records` records still to come:
// a few large slabs for them are mapped now and made resident by helper
// threads while the load goes on.
void LineStoreExpect(LineStore* store, std::size_t textBytes, std::size_t records);
// Once a file is loaded: the part of the newest slabs nothing was carved from
// yet is given back to the system until it is needed (a large page is
// resident whole once it is touched), and so are the slabs prepared ahead
// that the load did not take.
void LineStoreTrim(LineStore* store);
