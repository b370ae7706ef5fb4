#include "core/mempool.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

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

// Every header is 32 or 16 bytes, so the data behind it keeps the heap's
// 16-byte alignment. The last four bytes in front of the data tell the three
// kinds apart, so a pointer of one kind handed to the free of another is
// ignored instead of being taken apart by the wrong layout.
struct GuardedHead {
  std::uint64_t reserved;
  std::uint32_t size;  // the rounded data size
  char tag[4];         // "BEG"
};
static_assert(sizeof(GuardedHead) == 16);

struct ElementHead {
  ListLinks links;        // in the size class's in-use or free list
  FIXEDMEMPOOL* owner;    // null while the element waits on the free list
  std::uint32_t reserved;
  char tag[4];            // "ELT"
};
static_assert(sizeof(ElementHead) == 32);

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

bool VarPoolAlive(const VARMEMPOOL* pool) {
  return pool && HasTag(pool->tag, kVarPoolTag, sizeof kVarPoolTag);
}

void CopyName(char (&field)[32], std::string_view name) {
  name = name.substr(0, std::min(name.find('\0'), sizeof field - 1));
  std::memcpy(field, name.data(), name.size());
  field[name.size()] = '\0';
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
  CopyName(pool->name, name);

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
    ListAppend(&gSizeClasses, cls);
  }
  pool->sizeClass = cls;
  ListAppend(&gFixedPools, pool);
  return pool;
}

void* FixedMemPoolAlloc(FIXEDMEMPOOL* pool) {
  if (!FixedPoolAlive(pool)) return nullptr;
  MemSizeClass* cls = pool->sizeClass;
  const std::size_t size = cls->elementSize;
  auto* head = static_cast<ElementHead*>(ListPopHead(&cls->free));
  if (!head) {
    head = static_cast<ElementHead*>(std::malloc(sizeof(ElementHead) + size));
    if (!head) return nullptr;
    head->links = ListLinks{};
    head->reserved = 0;
    std::memcpy(head->tag, kElementTag, sizeof kElementTag);
  }
  head->owner = pool;
  ListAppend(&cls->inUse, head);
  char* data = DataOf(head, sizeof(ElementHead));
  KOV_UNPOISON(data, size);
  std::memset(data, 0, size);
  return data;
}

void FixedMemPoolFree(void* data) {
  if (!data) return;
  ElementHead* head = HeadOf<ElementHead>(data);
  if (!HasTag(head->tag, kElementTag, sizeof kElementTag) || !FixedPoolAlive(head->owner)) return;
  MemSizeClass* cls = head->owner->sizeClass;
  ListRemove(&cls->inUse, head);
  ListAppend(&cls->free, head);
  head->owner = nullptr;
  KOV_POISON(data, cls->elementSize);
}

void FixedMemPoolDestroy(FIXEDMEMPOOL* pool) {
  if (!FixedPoolAlive(pool)) return;
  MemSizeClass* cls = pool->sizeClass;
  for (void* p = ListFirst(&cls->inUse); p;) {
    auto* head = static_cast<ElementHead*>(p);
    p = ListNext(p);
    if (head->owner != pool) continue;
    ListRemove(&cls->inUse, head);
    ListAppend(&cls->free, head);
    head->owner = nullptr;
    KOV_POISON(DataOf(head, sizeof(ElementHead)), cls->elementSize);
  }
  ListRemove(&gFixedPools, pool);
  *pool = FIXEDMEMPOOL{};
  MemFree(pool);
}

VARMEMPOOL* VarMemPoolCreate(std::string_view name) {
  if (name.empty() || name[0] == '\0') return nullptr;
  auto* pool = MemNew<VARMEMPOOL>();
  if (!pool) return nullptr;
  std::memcpy(pool->tag, kVarPoolTag, sizeof kVarPoolTag);
  CopyName(pool->name, name);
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
