#include "core/mempool.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/text.h"

#if defined(KOV_SANITIZE)
#include <sanitizer/asan_interface.h>
// Pool elements are kept for reuse instead of going back to the heap, which
// would hide a use after free from the sanitizer; so a waiting element is
// poisoned and unpoisoned again when it is handed out.
#define KOV_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define KOV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define KOV_POISON(p, n) ((void)(p), (void)(n))
#define KOV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr char kHeadTag[4] = {'B', 'E', 'G', '\0'};
constexpr char kTailTag[4] = {'E', 'N', 'D', '\0'};
constexpr char kElementTag[4] = {'E', 'L', 'T', '\0'};
constexpr char kVarBlockTag[4] = {'V', 'B', 'K', '\0'};
constexpr char kFixedPoolTag[] = "FIXEDMEMPOOL";
constexpr char kVarPoolTag[] = "VARMEMPOOL";

// Every header is 32 or 16 bytes, so the data behind it keeps the 16-byte
// alignment of the heap (and of the slabs). The last four bytes in front of
// the data tell the three kinds apart, so a pointer of one kind handed to the
// free of another is ignored instead of being taken apart by the wrong layout.
struct GuardedHead {
  std::uint64_t reserved;
  std::uint32_t size;  // the rounded data size
  char tag[4];         // "BEG"
};
static_assert(sizeof(GuardedHead) == 16);

// Links and owner are numbers rather than pointers: the header is paid once
// per line record and once per line text, so it is kept to 16 bytes.
struct ElementHead {
  std::uint32_t prev;   // number of the element before it in its list, 0 at the head
  std::uint32_t next;   // number of the element after it, 0 at the tail
  std::uint32_t owner;  // id of the pool holding it, 0 while it waits on the free list
  char tag[4];          // "ELT"
};
static_assert(sizeof(ElementHead) == 16);

// Slabs hold as many elements as fit in this many bytes (at least one).
constexpr std::size_t kSlabBytes = 64 * 1024;

#if defined(KOV_SANITIZE)
// Elements of a slab lie back to back, where separate heap blocks had the
// sanitizer's red zones between them; a poisoned gap behind every element
// keeps an overrun from passing unnoticed into the next one.
constexpr std::size_t kRedZone = 16;
#else
constexpr std::size_t kRedZone = 0;
#endif

struct VarBlockHead {
  ListLinks links;     // in the pool's block list
  VARMEMPOOL* owner;   // cleared when the block is freed
  std::uint32_t size;  // the rounded data size
  char tag[4];         // "VBK"
};
static_assert(sizeof(VarBlockHead) == 32);

ListHeader gVarPools;
ListHeader gFixedPools;
ListHeader gSizeClasses;
int gGuardedBlocks = 0;

// Live fixed-size pools by id (slot 0 unused); a null slot below the count is
// the id of a destroyed pool. No element names a destroyed pool (destroy
// clears the owner of each of its elements), so an id can be reused at once.
FIXEDMEMPOOL** gPoolsById = nullptr;
std::uint32_t gPoolIdCount = 1;  // slots in use, slot 0 included
std::uint32_t gPoolIdCapacity = 0;

// Makes room for `needed` entries, doubling; false when the heap is exhausted
// or the count would not fit 32 bits.
template <typename T>
bool Reserve(T*& items, std::uint32_t& capacity, std::uint64_t needed) {
  if (needed <= capacity) return true;
  if (needed > UINT32_MAX) return false;
  const std::uint64_t grown = std::max<std::uint64_t>({needed, std::uint64_t{capacity} * 2, 16});
  const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(grown, UINT32_MAX));
  void* p = std::realloc(items, sizeof(T) * n);
  if (!p) return false;
  items = static_cast<T*>(p);
  capacity = n;
  return true;
}

// The rounding for allocation sizes; false when the rounded size would not fit
// the 32-bit size word.
bool RoundSize(std::size_t n, std::size_t& rounded) {
  if (n > UINT32_MAX - 15u) return false;
  rounded = (n + 15) / 16 * 16;
  return true;
}

char* DataOf(void* head, std::size_t headSize) { return static_cast<char*>(head) + headSize; }

template <typename Head>
Head* HeadOf(void* data) {
  return reinterpret_cast<Head*>(static_cast<char*>(data) - sizeof(Head));
}

bool HasTag(const char* field, const char* tag, std::size_t tagSize) {
  return std::memcmp(field, tag, tagSize) == 0;
}

bool FixedPoolAlive(const FIXEDMEMPOOL* pool) {
  return pool && HasTag(pool->tag, kFixedPoolTag, sizeof kFixedPoolTag);
}

FIXEDMEMPOOL* PoolById(std::uint32_t id) { return id != 0 && id < gPoolIdCount ? gPoolsById[id] : nullptr; }

// An id for a new pool: the first one a destroyed pool left free, else a new
// one; 0 when the heap is exhausted. Pools are few and made rarely, so the
// table is searched rather than keeping a list of the free ids.
std::uint32_t TakePoolId() {
  for (std::uint32_t id = 1; id < gPoolIdCount; ++id) {
    if (!gPoolsById[id]) return id;
  }
  if (!Reserve(gPoolsById, gPoolIdCapacity, std::uint64_t{gPoolIdCount} + 1)) return 0;
  gPoolsById[gPoolIdCount] = nullptr;
  return gPoolIdCount++;
}

bool VarPoolAlive(const VARMEMPOOL* pool) {
  return pool && HasTag(pool->tag, kVarPoolTag, sizeof kVarPoolTag);
}

std::size_t Stride(const MemSizeClass* cls) { return sizeof(ElementHead) + cls->elementSize + kRedZone; }

// The header of element number n of the class, or null when the class has no
// such element.
ElementHead* ElementAt(const MemSizeClass* cls, std::uint32_t n) {
  if (n == 0 || n > cls->carved) return nullptr;
  const std::uint32_t i = n - 1;
  const std::uint32_t inSlab = i & ((std::uint32_t{1} << cls->slabShift) - 1);
  return reinterpret_cast<ElementHead*>(cls->slabs[i >> cls->slabShift] + inSlab * Stride(cls));
}

void Append(MemSizeClass* cls, MemElementList& list, std::uint32_t n, ElementHead* e) {
  e->prev = list.tail;
  e->next = 0;
  if (list.tail)
    ElementAt(cls, list.tail)->next = n;
  else
    list.head = n;
  list.tail = n;
  ++list.count;
}

void Remove(MemSizeClass* cls, MemElementList& list, ElementHead* e) {
  if (e->prev)
    ElementAt(cls, e->prev)->next = e->next;
  else
    list.head = e->next;
  if (e->next)
    ElementAt(cls, e->next)->prev = e->prev;
  else
    list.tail = e->prev;
  e->prev = e->next = 0;
  --list.count;
}

// The number of a fresh element carved from the class's last slab (or from a
// new slab when that one is full); 0 when the heap is exhausted.
std::uint32_t Carve(MemSizeClass* cls) {
  if (cls->carved == UINT32_MAX) return 0;
  const std::uint32_t i = cls->carved;
  if ((i >> cls->slabShift) == cls->slabCount) {
    if (!Reserve(cls->slabs, cls->slabCapacity, std::uint64_t{cls->slabCount} + 1)) return 0;
    const std::size_t bytes = Stride(cls) << cls->slabShift;
    auto* slab = static_cast<char*>(std::malloc(bytes));
    if (!slab) return 0;
    KOV_POISON(slab, bytes);  // uncarved space, like a free element, is not to be touched
    cls->slabs[cls->slabCount++] = slab;
  }
  cls->carved = i + 1;
  ElementHead* head = ElementAt(cls, i + 1);
  KOV_UNPOISON(head, sizeof(ElementHead));
  *head = ElementHead{};
  std::memcpy(head->tag, kElementTag, sizeof kElementTag);
  return i + 1;
}

// Moves an in-use element to the tail of its class's free list.
void Release(MemSizeClass* cls, std::uint32_t n, ElementHead* head) {
  Remove(cls, cls->inUse, head);
  Append(cls, cls->free, n, head);
  head->owner = 0;
  KOV_POISON(DataOf(head, sizeof(ElementHead)), cls->elementSize);
}

}  // namespace

int MemRoundUp16(int n) {
  long long r = (static_cast<long long>(n) + 15) / 16 * 16;
  return r > INT_MAX ? INT_MAX / 16 * 16 : static_cast<int>(r);
}

void* MemAlloc(std::size_t size) {
  std::size_t s;
  if (!RoundSize(size, s)) return nullptr;
  void* block = std::malloc(sizeof(GuardedHead) + s + sizeof kTailTag);
  if (!block) return nullptr;
  auto* head = static_cast<GuardedHead*>(block);
  head->reserved = 0;
  head->size = static_cast<std::uint32_t>(s);
  std::memcpy(head->tag, kHeadTag, sizeof kHeadTag);
  char* data = DataOf(block, sizeof(GuardedHead));
  std::memcpy(data + s, kTailTag, sizeof kTailTag);
  std::memset(data, 0, s);
  ++gGuardedBlocks;
  return data;
}

void MemFree(void* p) {
  if (!p) return;
  GuardedHead* head = HeadOf<GuardedHead>(p);
  if (!HasTag(head->tag, kHeadTag, sizeof kHeadTag)) return;
  if (!HasTag(static_cast<char*>(p) + head->size, kTailTag, sizeof kTailTag)) return;
  head->tag[0] = '\0';
  std::free(head);
  --gGuardedBlocks;
}

int MemBlockCount() { return gGuardedBlocks; }

bool MemIsGuardedBlock(const void* data) {
  return data && HasTag(static_cast<const char*>(data) - sizeof kHeadTag, kHeadTag, sizeof kHeadTag);
}

FIXEDMEMPOOL* FixedMemPoolCreate(std::string_view name, int elementSize) {
  if (name.empty() || name[0] == '\0' || elementSize < 1) return nullptr;
  auto* pool = MemNew<FIXEDMEMPOOL>();
  if (!pool) return nullptr;
  std::memcpy(pool->tag, kFixedPoolTag, sizeof kFixedPoolTag);
  CopyToField(pool->name, name);

  const auto r = static_cast<std::uint32_t>(MemRoundUp16(elementSize));
  MemSizeClass* cls = nullptr;
  for (void* p = ListFirst(&gSizeClasses); p; p = ListNext(p)) {
    if (static_cast<MemSizeClass*>(p)->elementSize == r) {
      cls = static_cast<MemSizeClass*>(p);
      break;
    }
  }
  if (!cls) {
    // Size classes live as long as the process: their elements are shared by
    // every pool of the size, present and future.
    cls = new (std::nothrow) MemSizeClass{};
    if (!cls) {
      MemFree(pool);
      return nullptr;
    }
    cls->elementSize = r;
    while ((Stride(cls) << (cls->slabShift + 1)) <= kSlabBytes) ++cls->slabShift;
    ListAppend(&gSizeClasses, cls);
  }
  const std::uint32_t id = TakePoolId();
  if (!id) {
    MemFree(pool);
    return nullptr;
  }
  pool->sizeClass = cls;
  pool->id = id;
  gPoolsById[id] = pool;
  ListAppend(&gFixedPools, pool);
  return pool;
}

void* FixedMemPoolAlloc(FIXEDMEMPOOL* pool) {
  if (!FixedPoolAlive(pool)) return nullptr;
  MemSizeClass* cls = pool->sizeClass;
  const std::size_t size = cls->elementSize;
  std::uint32_t n = cls->free.head;
  if (n) {
    Remove(cls, cls->free, ElementAt(cls, n));
  } else {
    n = Carve(cls);
    if (!n) return nullptr;
  }
  ElementHead* head = ElementAt(cls, n);
  head->owner = pool->id;
  Append(cls, cls->inUse, n, head);
  char* data = DataOf(head, sizeof(ElementHead));
  KOV_UNPOISON(data, size);
  std::memset(data, 0, size);
  return data;
}

void FixedMemPoolFree(void* data) {
  if (!data) return;
  ElementHead* head = HeadOf<ElementHead>(data);
  if (!HasTag(head->tag, kElementTag, sizeof kElementTag)) return;
  FIXEDMEMPOOL* owner = PoolById(head->owner);
  if (!FixedPoolAlive(owner)) return;
  MemSizeClass* cls = owner->sizeClass;
  // The header holds no number of its own: the neighbour in front (or the list
  // head) names it. Something that only looks like an element fails the check.
  const ElementHead* prev = ElementAt(cls, head->prev);
  const std::uint32_t n = head->prev ? (prev ? prev->next : 0) : cls->inUse.head;
  if (ElementAt(cls, n) != head) return;
  Release(cls, n, head);
}

void FixedMemPoolDestroy(FIXEDMEMPOOL* pool) {
  if (!FixedPoolAlive(pool)) return;
  MemSizeClass* cls = pool->sizeClass;
  for (std::uint32_t n = cls->inUse.head; n;) {
    ElementHead* head = ElementAt(cls, n);
    const std::uint32_t next = head->next;
    if (head->owner == pool->id) Release(cls, n, head);
    n = next;
  }
  gPoolsById[pool->id] = nullptr;
  ListRemove(&gFixedPools, pool);
  *pool = FIXEDMEMPOOL{};
  MemFree(pool);
}

VARMEMPOOL* VarMemPoolCreate(std::string_view name) {
  if (name.empty() || name[0] == '\0') return nullptr;
  auto* pool = MemNew<VARMEMPOOL>();
  if (!pool) return nullptr;
  std::memcpy(pool->tag, kVarPoolTag, sizeof kVarPoolTag);
  CopyToField(pool->name, name);
  ListAppend(&gVarPools, pool);
  return pool;
}

void* VarMemPoolAlloc(VARMEMPOOL* pool, std::size_t size) {
  if (!VarPoolAlive(pool)) return nullptr;
  std::size_t s;
  if (!RoundSize(size, s)) return nullptr;
  auto* head = static_cast<VarBlockHead*>(std::malloc(sizeof(VarBlockHead) + s + sizeof kTailTag));
  if (!head) return nullptr;
  head->links = ListLinks{};
  head->owner = pool;
  head->size = static_cast<std::uint32_t>(s);
  std::memcpy(head->tag, kVarBlockTag, sizeof kVarBlockTag);
  ListAppend(&pool->blocks, head);
  char* data = DataOf(head, sizeof(VarBlockHead));
  std::memcpy(data + s, kTailTag, sizeof kTailTag);
  std::memset(data, 0, s);
  return data;
}

void VarMemPoolFree(void* data) {
  if (!data) return;
  VarBlockHead* head = HeadOf<VarBlockHead>(data);
  if (!HasTag(head->tag, kVarBlockTag, sizeof kVarBlockTag) || !VarPoolAlive(head->owner)) return;
  if (!HasTag(static_cast<char*>(data) + head->size, kTailTag, sizeof kTailTag)) return;
  ListRemove(&head->owner->blocks, head);
  head->owner = nullptr;
  std::free(head);
}

void VarMemPoolDestroy(VARMEMPOOL* pool) {
  if (!VarPoolAlive(pool)) return;
  ListRemove(&gVarPools, pool);
  while (void* head = ListPopHead(&pool->blocks)) std::free(head);
  *pool = VARMEMPOOL{};
  MemFree(pool);
}
