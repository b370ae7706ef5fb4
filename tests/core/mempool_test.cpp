#include "core/mempool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool AllZero(const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

// Size classes are shared by the whole process, so a test that watches the
// order of reuse first takes every element already waiting in the class.
class Drained {
 public:
  explicit Drained(FIXEDMEMPOOL* pool) {
    while (pool->sizeClass->free.count > 0) taken_.push_back(FixedMemPoolAlloc(pool));
  }
  ~Drained() {
    for (void* p : taken_) FixedMemPoolFree(p);
  }

 private:
  std::vector<void*> taken_;
};

TEST(MemPoolTest, RoundUp16) {
  const struct {
    int n, rounded;
  } cases[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {-1, 0}, {64000, 64000}, {INT32_MAX, INT32_MAX / 16 * 16}};
  for (const auto& c : cases) EXPECT_EQ(MemRoundUp16(c.n), c.rounded) << c.n;
}

TEST(MemPoolTest, GuardedBlocksAreZeroedAlignedAndCounted) {
  const int before = MemBlockCount();
  auto* p = static_cast<unsigned char*>(MemAlloc(17));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AllZero(p, 32));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
  EXPECT_TRUE(MemIsGuardedBlock(p));
  EXPECT_EQ(MemBlockCount(), before + 1);
  std::memset(p, 0xAB, 32);  // the whole rounded size is usable
  MemFree(p);
  MemFree(nullptr);
  EXPECT_EQ(MemBlockCount(), before);
  EXPECT_EQ(MemAlloc(SIZE_MAX - 4), nullptr);
}

TEST(MemPoolTest, DamagedTagsKeepTheBlock) {
  const int before = MemBlockCount();
  auto* p = static_cast<char*>(MemAlloc(20));  // 32 data bytes
  ASSERT_NE(p, nullptr);
  const char end = p[32];
  p[32] = 'X';  // an overrun into the trailer
  MemFree(p);
  EXPECT_EQ(MemBlockCount(), before + 1);
  p[32] = end;
  const char beg = p[-4];
  p[-4] = 'X';  // an underrun into the head tag
  MemFree(p);
  EXPECT_EQ(MemBlockCount(), before + 1);
  p[-4] = beg;
  MemFree(p);
  EXPECT_EQ(MemBlockCount(), before);
}

TEST(MemPoolTest, PoolsOfOneRoundedSizeShareAClass) {
  FIXEDMEMPOOL* a = FixedMemPoolCreate("SHARE20", 20);
  FIXEDMEMPOOL* b = FixedMemPoolCreate("SHARE30", 30);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->sizeClass, b->sizeClass);
  EXPECT_EQ(a->sizeClass->elementSize, 32u);
  FIXEDMEMPOOL* c = FixedMemPoolCreate("SHARE33", 33);
  EXPECT_NE(c->sizeClass, a->sizeClass);
  {
    Drained drained(a);
    auto* x = static_cast<unsigned char*>(FixedMemPoolAlloc(a));
    std::memset(x, 0x5A, 32);
    FixedMemPoolFree(x);
    auto* y = static_cast<unsigned char*>(FixedMemPoolAlloc(b));
    EXPECT_EQ(y, x);
    EXPECT_TRUE(AllZero(y, 32));
    FixedMemPoolFree(y);
  }
  FixedMemPoolDestroy(a);
  FixedMemPoolDestroy(b);
  FixedMemPoolDestroy(c);
}

TEST(MemPoolTest, FreedElementsAreReusedOldestFirst) {
  FIXEDMEMPOOL* pool = FixedMemPoolCreate("FIFO", 48);
  Drained drained(pool);
  void* a = FixedMemPoolAlloc(pool);
  void* b = FixedMemPoolAlloc(pool);
  ASSERT_NE(a, b);
  FixedMemPoolFree(a);
  FixedMemPoolFree(b);
  EXPECT_EQ(FixedMemPoolAlloc(pool), a);
  EXPECT_EQ(FixedMemPoolAlloc(pool), b);
  FixedMemPoolFree(a);
  FixedMemPoolFree(b);
  FixedMemPoolDestroy(pool);
}

TEST(MemPoolTest, SecondFreeOfAnElementIsIgnored) {
  FIXEDMEMPOOL* pool = FixedMemPoolCreate("TWICE", 64);
  MemSizeClass* cls = pool->sizeClass;
  void* e = FixedMemPoolAlloc(pool);
  const int inUse = cls->inUse.count, free = cls->free.count;
  FixedMemPoolFree(e);
  FixedMemPoolFree(e);
  EXPECT_EQ(cls->inUse.count, inUse - 1);
  EXPECT_EQ(cls->free.count, free + 1);
  FixedMemPoolDestroy(pool);
}

TEST(MemPoolTest, DestroyReturnsOnlyItsOwnElements) {
  FIXEDMEMPOOL* a = FixedMemPoolCreate("DESTROYA", 80);
  FIXEDMEMPOOL* b = FixedMemPoolCreate("DESTROYB", 75);
  MemSizeClass* cls = a->sizeClass;
  ASSERT_EQ(cls, b->sizeClass);
  void* a1 = FixedMemPoolAlloc(a);
  void* a2 = FixedMemPoolAlloc(a);
  void* b1 = FixedMemPoolAlloc(b);
  ASSERT_TRUE(a1 && a2 && b1);
  const int inUse = cls->inUse.count, free = cls->free.count;
  const int blocks = MemBlockCount();
  FixedMemPoolDestroy(a);
  EXPECT_EQ(cls->inUse.count, inUse - 2);
  EXPECT_EQ(cls->free.count, free + 2);
  EXPECT_EQ(MemBlockCount(), blocks - 1);  // the pool record
  FixedMemPoolFree(b1);                    // still b's, so it frees
  EXPECT_EQ(cls->free.count, free + 3);
  FixedMemPoolDestroy(b);
}

TEST(MemPoolTest, ElementsSpanningSlabsStayApartAndKeepTheirOrder) {
  // Enough elements of one class for several slabs, taken by two pools in turn.
  FIXEDMEMPOOL* a = FixedMemPoolCreate("SLABA", 16);
  FIXEDMEMPOOL* b = FixedMemPoolCreate("SLABB", 10);
  MemSizeClass* cls = a->sizeClass;
  Drained drained(a);
  constexpr int kCount = 10000;
  std::vector<std::uint64_t*> elements;
  for (int i = 0; i < kCount; ++i) {
    auto* e = static_cast<std::uint64_t*>(FixedMemPoolAlloc(i % 2 ? b : a));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(e) % 16, 0u);
    ASSERT_TRUE(AllZero(e, 16));
    e[0] = e[1] = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15u;
    elements.push_back(e);
  }
  for (int i = 0; i < kCount; ++i) {  // no element overlaps another or a header
    const std::uint64_t mark = static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15u;
    ASSERT_TRUE(elements[i][0] == mark && elements[i][1] == mark) << i;
  }

  // Freed in an order unlike the order of carving, from either pool...
  std::vector<void*> freed;
  for (int i = kCount - 1; i >= 0; i -= 3) freed.push_back(elements[i]);
  for (int i = 0; i < kCount; ++i)
    if ((kCount - 1 - i) % 3 != 0) freed.push_back(elements[i]);
  for (void* e : freed) FixedMemPoolFree(e);
  EXPECT_EQ(cls->free.count, kCount);
  // ...they come back to either pool in the order they were freed.
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(FixedMemPoolAlloc(i % 3 ? a : b), freed[i]) << i;

  // Destroying b hands its elements on in the order b took them.
  std::vector<void*> ofB;
  for (int i = 0; i < kCount; ++i)
    if (i % 3 == 0) ofB.push_back(freed[i]);
  FixedMemPoolDestroy(b);
  EXPECT_EQ(cls->free.count, static_cast<int>(ofB.size()));
  // A new pool may take b's place; an element b held is not its to free.
  FIXEDMEMPOOL* c = FixedMemPoolCreate("SLABC", 16);
  FixedMemPoolFree(ofB[1]);
  EXPECT_EQ(cls->free.count, static_cast<int>(ofB.size()));
  for (void* e : ofB) ASSERT_EQ(FixedMemPoolAlloc(c), e);

  FixedMemPoolDestroy(c);
  FixedMemPoolDestroy(a);
}

TEST(MemPoolTest, CreateRefusesBadNamesAndSizesAndCutsLongNames) {
  EXPECT_EQ(FixedMemPoolCreate("", 16), nullptr);
  EXPECT_EQ(FixedMemPoolCreate({}, 16), nullptr);
  EXPECT_EQ(FixedMemPoolCreate("ZERO", 0), nullptr);
  EXPECT_EQ(FixedMemPoolCreate("NEG", -5), nullptr);
  EXPECT_EQ(VarMemPoolCreate(""), nullptr);
  EXPECT_EQ(FixedMemPoolAlloc(nullptr), nullptr);
  EXPECT_EQ(VarMemPoolAlloc(nullptr, 10), nullptr);

  FIXEDMEMPOOL* pool = FixedMemPoolCreate("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 1);
  ASSERT_NE(pool, nullptr);
  EXPECT_STREQ(pool->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
  EXPECT_EQ(pool->sizeClass->elementSize, 16u);
  FixedMemPoolDestroy(pool);
}

TEST(MemPoolTest, HandlesOfAnotherKindAreIgnored) {
  // Each free looks at its own header first, so a pointer of another kind is
  // left alone rather than taken apart with the wrong layout.
  const int blocks = MemBlockCount();
  FIXEDMEMPOOL* fixed = FixedMemPoolCreate("KINDS", 16);
  VARMEMPOOL* var = VarMemPoolCreate("KINDS");
  void* element = FixedMemPoolAlloc(fixed);
  void* guarded = MemAlloc(16);
  void* block = VarMemPoolAlloc(var, 16);
  const int inUse = fixed->sizeClass->inUse.count;
  MemFree(element);
  MemFree(block);
  FixedMemPoolFree(guarded);
  FixedMemPoolFree(block);
  VarMemPoolFree(guarded);
  VarMemPoolFree(element);
  EXPECT_EQ(fixed->sizeClass->inUse.count, inUse);
  EXPECT_EQ(var->blocks.count, 1);
  EXPECT_EQ(MemBlockCount(), blocks + 3);
  EXPECT_FALSE(MemIsGuardedBlock(element));
  EXPECT_FALSE(MemIsGuardedBlock(block));
  MemFree(guarded);
  FixedMemPoolDestroy(fixed);
  VarMemPoolDestroy(var);
  EXPECT_EQ(MemBlockCount(), blocks);
}

TEST(MemPoolTest, VariableSizePoolKeepsBlocksUntilDestroyed) {
  const int blocks = MemBlockCount();
  VARMEMPOOL* pool = VarMemPoolCreate("CTERPTEXT");
  ASSERT_NE(pool, nullptr);
  EXPECT_STREQ(pool->name, "CTERPTEXT");
  auto* a = static_cast<char*>(VarMemPoolAlloc(pool, 5));
  auto* b = static_cast<char*>(VarMemPoolAlloc(pool, 100));
  auto* c = static_cast<char*>(VarMemPoolAlloc(pool, 0));
  ASSERT_TRUE(a && b && c);
  EXPECT_TRUE(AllZero(b, 112));
  EXPECT_EQ(pool->blocks.count, 3);
  VarMemPoolFree(a);
  EXPECT_EQ(pool->blocks.count, 2);
  const char end = b[112];
  b[112] = 'X';  // overrun: the free is refused
  VarMemPoolFree(b);
  EXPECT_EQ(pool->blocks.count, 2);
  b[112] = end;
  VarMemPoolDestroy(pool);  // releases b and c; the leak checker sees any left
  EXPECT_EQ(MemBlockCount(), blocks);
}

#if defined(KOV_SANITIZE)
TEST(MemPoolDeathTest, UseOfAFreedElementIsCaught) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FIXEDMEMPOOL* pool = FixedMemPoolCreate("POISON", 96);
  {
    Drained drained(pool);
    auto* e = static_cast<volatile char*>(FixedMemPoolAlloc(pool));
    e[0] = 1;
    FixedMemPoolFree(const_cast<char*>(e));
    EXPECT_DEATH(e[5] = 2, "use-after-poison");
    // Handed out again it is usable.
    auto* again = static_cast<volatile char*>(FixedMemPoolAlloc(pool));
    ASSERT_EQ(again, e);
    again[95] = 3;
    EXPECT_EQ(again[5], 0);
    FixedMemPoolFree(const_cast<char*>(again));
  }
  FixedMemPoolDestroy(pool);
}

TEST(MemPoolDeathTest, OverrunIntoTheNextElementIsCaught) {
  // Elements of a slab lie back to back, with no heap block boundary between.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FIXEDMEMPOOL* pool = FixedMemPoolCreate("OVERRUN", 32);
  {
    Drained drained(pool);
    auto* e = static_cast<volatile char*>(FixedMemPoolAlloc(pool));
    auto* next = FixedMemPoolAlloc(pool);
    e[31] = 1;
    EXPECT_DEATH(e[32] = 2, "use-after-poison");
    FixedMemPoolFree(next);
    FixedMemPoolFree(const_cast<char*>(e));
  }
  FixedMemPoolDestroy(pool);
}
#endif

}  // namespace
