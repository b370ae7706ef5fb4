/*
 * Exercises the allocation and freeing of text buffers on a bare Session: the size a request is
 * rounded up to, the lengths that are refused, and the place a freed buffer returns to. Each test
 * begins with a new Session and an empty list of recorded boxes. The buffer manager is reached
 * through the session and is there once a buffer has been allocated. Counts in its pools' size
 * classes, and the number of guarded blocks, show whether a free took effect.
 */
#include "core/textbuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"
#include "core/varstore.h"

namespace {

std::vector<std::string> g_boxes;

void Record(std::string_view text, int popup) {
  if (popup == 1) g_boxes.emplace_back(text);
}

class TextBufTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_boxes.clear();
    MessageSetObserver(Record);
  }
  void TearDown() override {
    // The session goes first, while the observer is set, so a box raised by its destruction would
    // still reach Record.
    delete s;
    MessageSetObserver(nullptr);
  }
  Session* s = new Session{};
};

bool AllZero(const char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

TEST_F(TextBufTest, GrantsBySizeClassAndFromTheHeapAbove128) {
  const struct {
    int length, granted;
    const char* pool;  // null: a guarded block
  } cases[] = {
      {1, 16, "TextBuf16"},    {16, 16, "TextBuf16"},   {17, 32, "TextBuf32"}, {112, 112, "TextBuf112"},
      {113, 128, "TextBuf128"}, {128, 128, "TextBuf128"}, {129, 129, nullptr},   {64000, 64000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    int granted = -1;
    char* p = TextBufAlloc(s, &granted, c.length);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(granted, c.granted);
    EXPECT_TRUE(AllZero(p, granted));
    EXPECT_EQ(MemIsGuardedBlock(p), c.pool == nullptr);
    if (c.pool) {
      // Pools stand 16 bytes apart: a grant of 16 gives index 0, and one of 112 gives (112 - 1) /
      // 16 = 6.
      FIXEDMEMPOOL* pool = s->textBufMgr->pools[(c.granted - 1) / 16];
      ASSERT_NE(pool, nullptr);
      EXPECT_STREQ(pool->name, c.pool);
      EXPECT_EQ(pool->sizeClass->elementSize, static_cast<unsigned>(c.granted));
    }
    // Dirties the whole grant. Lengths 1 and 16 share a pool, so if the second gets the first
    // one's buffer, AllZero shows that it was cleared again.
    std::memset(p, 'x', granted);
    TextBufFree(s, p, c.length);
  }
  EXPECT_TRUE(g_boxes.empty());
  EXPECT_EQ(s->textBufMgr->pools[2], nullptr);  // 48 was never asked for
}

TEST_F(TextBufTest, LengthsOutsideTheLimitsAreRefused) {
  for (int length : {0, -3, 64001}) {
    int granted = 7;
    EXPECT_EQ(TextBufAlloc(s, &granted, length), nullptr);
    EXPECT_EQ(granted, 0);
  }
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"TextBufAlloc: can not allocate buffer of length 0.",
                                               "TextBufAlloc: can not allocate buffer of length -3.",
                                               "TextBufAlloc: can not allocate buffer of length 64001."}));
}

TEST_F(TextBufTest, FreeReportsBadCallsAndFreesNothing) {
  TextBufFree(s, nullptr, 10);  // no manager yet
  char* p = TextBufAlloc(s, nullptr, 10);
  MemSizeClass* cls = s->textBufMgr->pools[0]->sizeClass;
  const int inUse = cls->inUse.count;
  TextBufFree(s, nullptr, 10);
  TextBufFree(s, p, 0);
  TextBufFree(s, p, 64001);
  EXPECT_EQ(cls->inUse.count, inUse);
  EXPECT_EQ(g_boxes, (std::vector<std::string>{"TextBufFree: can not free buffer when no TextBufMgr is present.",
                                               "TextBufFree: can not free buffer with NULL pointer.",
                                               "TextBufFree: can not free buffer of length 0.",
                                               "TextBufFree: can not free buffer of length 64001."}));
  TextBufFree(s, p, 10);
  EXPECT_EQ(cls->inUse.count, inUse - 1);
}

// Both frees pass a wrong length. The 300 byte buffer is a guarded block although 100 would fit a
// pool, and the 20 byte one belongs to the 32 byte class, index 1, although 300 would not.
TEST_F(TextBufTest, FreeGoesWhereTheBufferCameFromWhateverTheLength) {
  char* big = TextBufAlloc(s, nullptr, 300);
  char* small = TextBufAlloc(s, nullptr, 20);
  MemSizeClass* cls = s->textBufMgr->pools[1]->sizeClass;
  const int inUse = cls->inUse.count;
  const int blocks = MemBlockCount();
  TextBufFree(s, big, 100);
  EXPECT_EQ(MemBlockCount(), blocks - 1);
  TextBufFree(s, small, 300);
  EXPECT_EQ(cls->inUse.count, inUse - 1);
}

TEST_F(TextBufTest, DestroyedManagerLeavesBuffersToOtherPoolsOfTheSize) {
  FIXEDMEMPOOL* dirNames = FixedMemPoolCreate("DirName16", 16);
  std::vector<void*> waiting;  // take what already waits in the class
  while (dirNames->sizeClass->free.count > 0) waiting.push_back(FixedMemPoolAlloc(dirNames));

  char* text = TextBufAlloc(s, nullptr, 12);
  std::memcpy(text, "HELLO", 5);
  TextBufMgrDestroy(s);
  EXPECT_EQ(s->textBufMgr, nullptr);
  TextBufMgrDestroy(s);  // nothing to do

  // With the class drained above, the buffer given up by the destroyed manager is the one left to
  // hand out, and its HELLO must be gone.
  auto* reused = static_cast<char*>(FixedMemPoolAlloc(dirNames));
  EXPECT_EQ(reused, text);
  EXPECT_TRUE(AllZero(reused, 16));
  FixedMemPoolFree(reused);
  for (void* p : waiting) FixedMemPoolFree(p);
  FixedMemPoolDestroy(dirNames);
}

}  // namespace
