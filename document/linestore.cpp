#include "document/linestore.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/mempool.h"
#include "document/line.h"
#include "platform/background.h"
#include "platform/os.h"

#if defined(KOV_SANITIZE)
#include <sanitizer/asan_interface.h>
#define KOV_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define KOV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
constexpr std::size_t kRedZone = 16;
#else
#define KOV_POISON(p, n) ((void)(p), (void)(n))
#define KOV_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr std::size_t kRedZone = 0;
#endif

namespace {

// Slabs are large pages: a load fills them from end to end. The first slab of
// a kind is a small piece of the heap instead, so that a small file (a file
// list may open thousands) costs neither a mapping nor a large page; a file
// that outgrows it goes on in large pages.
constexpr std::size_t kSlabBytes = kOsLargePage;
constexpr std::size_t kFirstSlabBytes = std::size_t{64} << 10;
constexpr std::size_t kRecordBytes = sizeof(Line);
static_assert(kRedZone % alignof(Line) == 0);
static_assert(kLineRecordStride >= kRecordBytes + kRedZone && kLineRecordStride % alignof(Line) == 0);
static_assert(kFirstSlabBytes >= 64000 + 8 + kRedZone, "the longest text must fit in the first slab");
static_assert(kFirstSlabBytes % kLineChunkBytes == 0 && kSlabBytes % kLineChunkBytes == 0);
// Chunk numbers and slots fit an id.
constexpr std::size_t kMostChunks = std::size_t{1} << (32 - kLineChunkShift);

std::size_t SlabBytes(std::size_t position) { return position == 0 ? kFirstSlabBytes : kSlabBytes; }

// Slabs of each kind made resident ahead of a load at most (16 MB): enough
// to keep the helpers ahead of the reading.
constexpr std::size_t kSlabsAhead = 8;
// Slabs mapped at once at most (256 MB). A load maps the slabs it expects in
// one go rather than one by one: a mapping waits for the helpers' work in
// progress, and would hold up the load each time.
constexpr std::size_t kSlabsMappedAtOnce = 128;

// The next prepared slab; null when none is left (or there are none).
char* TakePrepared(PreparedSlabs* ahead) {
  if (!ahead || ahead->taken == ahead->ready.size()) return nullptr;
  return ahead->ready[ahead->taken++];
}

// Maps the slabs for `bytes` to come beyond the current slab (from `next` to
// `end`) and has helpers make the next kSlabsAhead of them resident. Only
// large slabs are prepared: none while the small first one is not made.
void Prepare(PreparedSlabs& ahead, const std::vector<char*>& slabs, const char* next, const char* end,
             std::size_t bytes) {
  const auto room = static_cast<std::size_t>(end - next);
  if (slabs.empty() || bytes <= room) return;
  const std::size_t need = (bytes - room + kSlabBytes - 1) / kSlabBytes;
  try {
    if (!ahead.cancelled) ahead.cancelled = std::make_shared<std::atomic<bool>>(false);
    const std::size_t mapped = ahead.ready.size() - ahead.taken;
    if (mapped < std::min(need, kSlabsAhead)) {
      const std::size_t count = std::min(need - mapped, kSlabsMappedAtOnce);
      auto* run = static_cast<char*>(OsMapLarge(count * kSlabBytes, true));
      if (!run) return;
      try {
        ahead.ready.reserve(ahead.ready.size() + count);
      } catch (const std::bad_alloc&) {
        OsUnmapLarge(run, count * kSlabBytes);
        return;
      }
      for (std::size_t i = 0; i < count; ++i) ahead.ready.push_back(run + i * kSlabBytes);
    }
    // Without its task a slab is still used, made resident by its first touch.
    ahead.prefaulted = std::max(ahead.prefaulted, ahead.taken);
    for (const std::size_t until = std::min(ahead.ready.size(), ahead.taken + kSlabsAhead); ahead.prefaulted < until;
         ++ahead.prefaulted) {
      ahead.work.push_back(OsTaskStart([slab = ahead.ready[ahead.prefaulted], cancelled = ahead.cancelled] {
        if (!*cancelled) OsPrefault(slab, kSlabBytes);
      }));
    }
  } catch (const std::bad_alloc&) {
    // Nothing more is prepared: the load maps its slabs as it needs them.
  }
}

// Ends the helpers' work (what has not begun is dropped) and gives back the
// slabs that were not taken.
void DropPrepared(PreparedSlabs& ahead) {
  if (ahead.cancelled) *ahead.cancelled = true;
  for (const std::shared_ptr<OsTask>& task : ahead.work) OsTaskFinish(*task);
  for (std::size_t i = ahead.taken; i < ahead.ready.size(); ++i) OsUnmapLarge(ahead.ready[i], kSlabBytes);
  ahead = PreparedSlabs{};
}

// A new slab, poisoned whole until its pieces are carved; false when the heap
// is exhausted. The first one of records is aligned to a chunk of records; one
// of texts is not, so that the heap takes it back and gives it to the next
// file rather than mapping and unmapping it for each (a large one is aligned
// to its size either way).
bool NewSlab(std::vector<char*>& slabs, char*& next, char*& end, bool records, PreparedSlabs* ahead) {
  const std::size_t bytes = SlabBytes(slabs.size());
  try {
    slabs.reserve(slabs.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  void* memory = nullptr;
  if (slabs.empty())
    memory = records ? std::aligned_alloc(kLineChunkBytes, bytes) : std::malloc(bytes);
  else if (!(memory = TakePrepared(ahead)))
    memory = OsMapLarge(bytes, true);
  auto* slab = static_cast<char*>(memory);
  if (!slab) return false;
  slabs.push_back(slab);
  KOV_POISON(slab, bytes);
  next = slab;
  end = slab + bytes;
  return true;
}

void FreeSlabs(std::vector<char*>& slabs) {
  for (std::size_t i = 0; i < slabs.size(); ++i) {
    KOV_UNPOISON(slabs[i], SlabBytes(i));
    if (i == 0)
      std::free(slabs[i]);
    else
      OsUnmapLarge(slabs[i], kSlabBytes);
  }
  slabs.clear();
}

// What a piece of `bytes` takes of its slab. With red zones every piece starts
// on a granule of the sanitizer's shadow, so that poisoning one never leaves a
// neighbour's bytes half covered.
std::size_t Span(std::size_t bytes) { return kRedZone ? (bytes + 7) / 8 * 8 + kRedZone : bytes; }

// `bytes` carved from the current slab of a kind, followed by a red zone.
char* Carve(std::vector<char*>& slabs, char*& next, char*& end, PreparedSlabs* ahead, std::size_t bytes) {
  if (static_cast<std::size_t>(end - next) < bytes + 8 + kRedZone && !NewSlab(slabs, next, end, false, ahead))
    return nullptr;
  char* piece = next;
  next += Span(bytes);
  KOV_UNPOISON(piece, bytes);
  return piece;
}

// A record slot of the store, the header of a new chunk written first when
// the slot would begin one; null when the heap is exhausted.
char* CarveRecord(LineStore* store) {
  if (store->recordNext == store->recordEnd) {
    if (store->chunks.size() + kSlabBytes / kLineChunkBytes > kMostChunks) return nullptr;
    try {
      store->chunks.reserve(store->chunks.size() + kSlabBytes / kLineChunkBytes);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    if (!NewSlab(store->slabs, store->recordNext, store->recordEnd, true, &store->recordsAhead)) return nullptr;
  }
  if (reinterpret_cast<std::uintptr_t>(store->recordNext) % kLineChunkBytes == 0) {
    auto* header = reinterpret_cast<LineChunkHeader*>(store->recordNext);
    KOV_UNPOISON(header, sizeof(LineChunkHeader));
    *header = {store, static_cast<LineId>(store->chunks.size() << kLineChunkShift)};
    store->chunks.push_back(store->recordNext);  // room was reserved with the slab
    store->recordNext += kLineRecordStride;
  }
  char* record = store->recordNext;
  // The last slot of a chunk may be too short for a record.
  if (kLineChunkBytes - reinterpret_cast<std::uintptr_t>(record) % kLineChunkBytes < kLineRecordStride) {
    store->recordNext += kLineChunkBytes - reinterpret_cast<std::uintptr_t>(record) % kLineChunkBytes;
    return CarveRecord(store);
  }
  store->recordNext += kLineRecordStride;
  KOV_UNPOISON(record, kRecordBytes);
  return record;
}

// The rest of the newest slab, when it is a large one, goes back to the system.
void TrimSlab(const std::vector<char*>& slabs, char* next, char* end) {
  if (slabs.size() > 1 && next) OsReleaseUnused(next, end);
}

char* CarveText(TextArena* arena, PreparedSlabs* ahead, int length) {
  if (!arena || length < 1 || static_cast<std::size_t>(length) + kRedZone > kSlabBytes) return nullptr;
  return Carve(arena->chunks, arena->next, arena->end, ahead, static_cast<std::size_t>(length));
}

}  // namespace

LineStore* LineStoreCreate() { return new (std::nothrow) LineStore{}; }

char* TextArenaCarve(TextArena* arena, int length) { return CarveText(arena, nullptr, length); }

void TextArenaDrop(TextArena* arena, char* text, int length) {
  if (!text || length < 1) return;
  KOV_POISON(text, static_cast<std::size_t>(length));
  if (arena && !arena->chunks.empty() && text >= arena->chunks.back() &&
      text + Span(static_cast<std::size_t>(length)) == arena->next)
    arena->next = text;
}

void TextArenaClear(TextArena* arena) {
  if (!arena) return;
  FreeSlabs(arena->chunks);
  *arena = TextArena{};
}

std::size_t TextArenaBytes(const TextArena* arena) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; arena && i < arena->chunks.size(); ++i) bytes += SlabBytes(i);
  return bytes;
}

void LineStoreDestroy(LineStore* store) {
  if (!store) return;
  for (const auto& [line, extra] : store->extras) MemFree(extra);
  LineIndexClear(&store->index);
  DropPrepared(store->recordsAhead);
  DropPrepared(store->textsAhead);
  FreeSlabs(store->slabs);
  TextArenaClear(&store->texts);
  delete store;
}

void* LineStoreAllocRecord(LineStore* store) {
  if (!store) return nullptr;
  void* record = nullptr;
  if (!store->freeRecords.empty()) {
    record = LineStoreRecord(store, store->freeRecords.back());
    store->freeRecords.pop_back();
    KOV_UNPOISON(record, kRecordBytes);
  } else {
    record = CarveRecord(store);
    if (!record) return nullptr;
  }
  ++store->liveRecords;
  return record;
}

void LineStoreFreeRecord(LineStore* store, void* record) {
  if (!store || !record) return;
  try {
    store->freeRecords.push_back(LineStoreId(record));
  } catch (const std::bad_alloc&) {
    // Not reused, but still poisoned below: the slab goes with the store.
  }
  KOV_POISON(record, kRecordBytes);
  --store->liveRecords;
}

char* LineStoreCarveText(LineStore* store, int length) {
  return store ? CarveText(&store->texts, &store->textsAhead, length) : nullptr;
}

void LineStoreDropText(LineStore* store, char* text, int length) {
  TextArenaDrop(store ? &store->texts : nullptr, text, length);
}

void LineStoreExpect(LineStore* store, std::size_t textBytes, std::size_t records) {
  if (!store) return;
  Prepare(store->textsAhead, store->texts.chunks, store->texts.next, store->texts.end, textBytes);
  Prepare(store->recordsAhead, store->slabs, store->recordNext, store->recordEnd, records * kLineRecordStride);
}

void LineStoreTrim(LineStore* store) {
  if (!store) return;
  DropPrepared(store->recordsAhead);
  DropPrepared(store->textsAhead);
  TrimSlab(store->slabs, store->recordNext, store->recordEnd);
  TrimSlab(store->texts.chunks, store->texts.next, store->texts.end);
}
