// Text buffers of a session: texts of 1 to 128 bytes come from eight fixed
// pools by size class (16, 32, ... 128 bytes), longer ones up to 64,000 bytes
// from guarded blocks.
#pragma once

struct Session;
struct FIXEDMEMPOOL;

inline constexpr int kTextBufClasses = 8;
inline constexpr int kTextBufPoolMax = 128;     // longest text served by a pool
inline constexpr int kTextBufMax = 64000;

struct TextBufMgr {
  FIXEDMEMPOOL* pools[kTextBufClasses] = {};  // 16, 32, ... 128; null until first used
};

// Makes the session's manager (an existing one is kept).
void TextBufMgrCreate(Session* s);
// Destroys the pools that were made and the manager. Live buffers go back to
// the shared size classes.
void TextBufMgrDestroy(Session* s);
// A zeroed buffer of at least `length` bytes; *granted (when given) receives
// the usable size, 0 on failure.
char* TextBufAlloc(Session* s, int* granted, int length);
// Returns a buffer; `length` is the length asked at allocation.
void TextBufFree(Session* s, void* buffer, int length);
