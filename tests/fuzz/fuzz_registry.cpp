// What another process of the user can hand a session: the shared registry
// block and a datagram on the session's socket. Any bytes at all are mended
// into a block whose values lie in their ranges (and mending again changes
// nothing), and a datagram is a request only when it is one exactly.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/registry.h"

namespace {

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto request = RegistryRequestParse(bytes)) {
    if (bytes.size() > 64) __builtin_trap();  // the requests are short words
  }

  auto block = std::make_unique<RegistryBlock>();
  std::memset(block.get(), 0, sizeof(RegistryBlock));
  std::memcpy(block.get(), data, std::min(size, sizeof(RegistryBlock)));
  RegistryBlockMend(*block);

  const RegistryBlock& b = *block;
  if (b.count < 0 || b.count > kRegistrySlots) __builtin_trap();
  if (b.lastNumber < 0 || b.lastNumber > kSessionNumberMax) __builtin_trap();
  for (int i = 0; i < b.count; ++i) {
    if (b.slots[i].window <= 0) __builtin_trap();
    if (b.slots[i].number < 1 || b.slots[i].number > kSessionNumberMax) __builtin_trap();
    for (int j = 0; j < i; ++j)
      if (b.slots[j].number == b.slots[i].number) __builtin_trap();
  }
  if (!Terminated(b.version, sizeof b.version) || !Terminated(b.build, sizeof b.build) ||
      !Terminated(b.installDir, sizeof b.installDir) || !Terminated(b.lastListSearch, sizeof b.lastListSearch))
    __builtin_trap();
  if (b.installDir[0] != 0 && b.installDir[0] != '/') __builtin_trap();
  for (const auto& buffer : b.historyBuffers)
    if (!Terminated(buffer, sizeof buffer)) __builtin_trap();

  auto again = std::make_unique<RegistryBlock>(b);
  RegistryBlockMend(*again);
  if (std::memcmp(again.get(), block.get(), sizeof(RegistryBlock)) != 0) __builtin_trap();
  return 0;
}
