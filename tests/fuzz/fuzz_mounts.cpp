// The mount table as the drive list reads it: every entry has its three
// fields, none holds the blanks, tabs or line ends that separate them unless
// an escape gave it, and a table written back with escapes reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/mounts.h"

namespace {

std::string Escaped(const std::string& field) {
  std::string out;
  for (unsigned char c : field) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\\') {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<MountEntry> entries = MountTableParse(text);
  std::string again;
  for (const MountEntry& e : entries) {
    if (e.device.empty() || e.mountPoint.empty() || e.type.empty()) __builtin_trap();
    again += Escaped(e.device) + " " + Escaped(e.mountPoint) + " " + Escaped(e.type) + " rw 0 0\n";
    MountIsPseudo(e.type);
    MountIsNetwork(e.type);
  }
  const std::vector<MountEntry> reread = MountTableParse(again);
  if (reread.size() != entries.size()) __builtin_trap();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (reread[i].device != entries[i].device || reread[i].mountPoint != entries[i].mountPoint ||
        reread[i].type != entries[i].type)
      __builtin_trap();
  }
  return 0;
}
