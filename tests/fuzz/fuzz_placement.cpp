// The placement file kovlepos.txt as the program reads it: what is read is
// written and read again unchanged, and the work area clamps it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/placement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Placement p{1, 2, 80, 25, false};
  PlacementParse(std::string_view(reinterpret_cast<const char*>(data), size), p);
  Placement again{};
  PlacementParse(PlacementFormat(p), again);
  if (again.x != p.x || again.y != p.y || again.width != p.width || again.height != p.height ||
      again.maximized != p.maximized)
    __builtin_trap();
  PlacementClamp(p, 200, 60);
  if (p.width > 200 || p.height > 60) __builtin_trap();
  return 0;
}
