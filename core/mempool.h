// The program's allocators, all process-wide and single-threaded:
//  - guarded heap blocks (MemAlloc/MemFree): zeroed blocks framed by tag words,
//    so that a free of something that is not such a block, or of a block whose
//    trailer was overwritten, is refused instead of corrupting the heap;
//  - fixed-size pools: named pools of equal-sized elements; pools whose element
//    size rounds to the same multiple of 16 share one size class, and a freed
//    element waits there (oldest first) for the next allocation of any of them.
//    The class carves its elements from slabs of about 64 KiB that it keeps for
//    the life of the process, so an element costs a 16-byte header and no heap
//    block of its own;
//  - variable-size pools: named pools of blocks released together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>

#include "core/lists.h"

// n rounded up to a multiple of 16 (0 stays 0, 1 to 16 give 16, 17 gives 32).
// Negative values round toward zero; values too large for an int saturate at
// the largest multiple of 16 an int holds.
int MemRoundUp16(int n);

// Zeroed data of MemRoundUp16(size) bytes, aligned for any type; null when the
// heap is exhausted or the size is too large.
void* MemAlloc(std::size_t size);
// Releases a MemAlloc block. Null, and blocks whose head or tail tag is not
// intact, are ignored (the block then stays allocated).
void MemFree(void* p);
// The number of MemAlloc blocks not yet released.
int MemBlockCount();

// A zeroed record of type T in a guarded block. Such records are released with
// MemFree, which runs no destructor.
template <typename T>
T* MemNew() {
  static_assert(std::is_trivially_destructible_v<T>);
  void* p = MemAlloc(sizeof(T));
  return p ? new (p) T{} : nullptr;
}

// A list of the elements of one size class. Elements are linked by their
// number in the class (1 for the first element carved, 0 for none) rather than
// by address, which keeps their header at 16 bytes; only the pool functions
// walk these lists.
struct MemElementList {
  std::uint32_t head = 0;
  std::uint32_t tail = 0;
  int count = 0;
};

struct MemSizeClass {
  ListLinks links;        // on the list of all size classes
  MemElementList inUse;   // elements handed out, by any pool of this class
  MemElementList free;    // freed elements waiting for reuse, oldest first
  std::uint32_t elementSize = 0;  // a multiple of 16
  // The slabs the elements are carved from, each of 2^slabShift elements, in
  // order; element n lives in slab (n - 1) >> slabShift. Never given back.
  char** slabs = nullptr;
  std::uint32_t slabCount = 0;
  std::uint32_t slabCapacity = 0;  // entries allocated for the slab table
  std::uint32_t slabShift = 0;
  std::uint32_t carved = 0;  // elements carved so far (the highest number)
};

struct FIXEDMEMPOOL {
  ListLinks links;  // on the list of all fixed-size pools
  MemSizeClass* sizeClass = nullptr;
  char tag[16] = {};   // "FIXEDMEMPOOL" while the pool is alive
  char name[32] = {};  // at most 31 characters
  std::uint32_t id = 0;  // the number its elements' headers name it by
};

struct VARMEMPOOL {
  ListLinks links;    // on the list of all variable-size pools
  ListHeader blocks;  // live blocks, in order of allocation
  char tag[16] = {};  // "VARMEMPOOL" while the pool is alive
  char name[32] = {};
};

// Null for a null or empty name, an element size below 1 or an exhausted heap.
// Names longer than 31 characters are cut.
FIXEDMEMPOOL* FixedMemPoolCreate(std::string_view name, int elementSize);
// A zeroed element; null for a null or dead pool or an exhausted heap.
void* FixedMemPoolAlloc(FIXEDMEMPOOL* pool);
// Returns an element to its size class; an element already free is ignored.
void FixedMemPoolFree(void* data);
// Returns the pool's live elements to the size class and releases the pool.
void FixedMemPoolDestroy(FIXEDMEMPOOL* pool);

VARMEMPOOL* VarMemPoolCreate(std::string_view name);
// Zeroed data of MemRoundUp16(size) bytes; null for a null or dead pool or an
// exhausted heap.
void* VarMemPoolAlloc(VARMEMPOOL* pool, std::size_t size);
void VarMemPoolFree(void* data);
// Releases every block of the pool and the pool.
void VarMemPoolDestroy(VARMEMPOOL* pool);

// Whether the four bytes in front of the data hold the head tag of a guarded
// block (as opposed to the header of a pool element).
bool MemIsGuardedBlock(const void* data);
