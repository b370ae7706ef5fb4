/*
 * Serves a session's text buffers, picking a pool or a guarded block by the length asked for. The
 * manager is made by the first allocation and each pool by the first request of its size class, so
 * an unused class costs only a null pointer. A buffer has to go back while the manager still
 * exists, because without one the free is refused with a message.
 */
#include "core/textbuf.h"

#include <string>

#include "core/mempool.h"
#include "core/message.h"
#include "core/session.h"

namespace {

constexpr const char* kPoolNames[kTextBufClasses] = {
    "TextBuf16", "TextBuf32", "TextBuf48", "TextBuf64", "TextBuf80", "TextBuf96", "TextBuf112", "TextBuf128",
};

}  // namespace

void TextBufMgrCreate(Session* s) {
  if (s && !s->textBufMgr) s->textBufMgr = MemNew<TextBufMgr>();
}

void TextBufMgrDestroy(Session* s) {
  if (!s || !s->textBufMgr) return;
  for (FIXEDMEMPOOL*& pool : s->textBufMgr->pools) {
    FixedMemPoolDestroy(pool);
    pool = nullptr;
  }
  MemFree(s->textBufMgr);
  s->textBufMgr = nullptr;
}

char* TextBufAlloc(Session* s, int* granted, int length) {
  if (granted) *granted = 0;
  // Comes before the length check, so even a refused length leaves the session with a manager.
  TextBufMgrCreate(s);
  if (length < 1 || length > kTextBufMax) {
    ShowMessage(s, "TextBufAlloc: can not allocate buffer of length " + std::to_string(length) + ".", MessageIn::Box);
    return nullptr;
  }
  if (!s || !s->textBufMgr) return nullptr;
  if (length > kTextBufPoolMax) {
    auto* buffer = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length)));
    if (buffer && granted) *granted = length;
    return buffer;
  }
  const int c = (length - 1) / 16;  // 1..16 -> 0, 17..32 -> 1, ...
  FIXEDMEMPOOL*& pool = s->textBufMgr->pools[c];
  if (!pool) pool = FixedMemPoolCreate(kPoolNames[c], (c + 1) * 16);
  auto* buffer = static_cast<char*>(FixedMemPoolAlloc(pool));
  // The whole block is usable, not just the part asked for: 33 bytes give class (33 - 1) / 16 = 2,
  // and *granted becomes 48.
  if (buffer && granted) *granted = (c + 1) * 16;
  return buffer;
}

void TextBufFree(Session* s, void* buffer, int length) {
  if (!s || !s->textBufMgr) {
    ShowMessage(s, "TextBufFree: can not free buffer when no TextBufMgr is present.", MessageIn::Box);
    return;
  }
  if (!buffer) {
    ShowMessage(s, "TextBufFree: can not free buffer with NULL pointer.", MessageIn::Box);
    return;
  }
  if (length < 1 || length > kTextBufMax) {
    ShowMessage(s, "TextBufFree: can not free buffer of length " + std::to_string(length) + ".", MessageIn::Box);
    return;
  }
  // The block's own header says where it came from; a length given on the
  // wrong side of 128 must not send a guarded block to the pools or back.
  if (MemIsGuardedBlock(buffer))
    MemFree(buffer);
  else
    FixedMemPoolFree(buffer);
}
