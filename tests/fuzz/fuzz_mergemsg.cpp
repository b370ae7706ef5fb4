// Compiler message files: any bytes give messages for lines from 1 on, each
// a text without line ends and no longer than the record length, or stop
// with one of the reader's own messages.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/mergemsg.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first byte chooses the record length, the rest is the file.
  const int maxRecLen = size > 0 ? data[0] % 100 : 80;
  const MergeMsgScan scan = MergeMsgRead(bytes.substr(size > 0 ? 1 : 0), "/src/prog.err", "/src/prog.c", maxRecLen);
  for (const MergeMsgEntry& e : scan.entries) {
    Check(e.line >= 1);
    Check(e.text.size() <= static_cast<std::size_t>(maxRecLen));
    Check(e.text.find_first_of("\r\n") == std::string::npos);
  }
  Check(scan.error.empty() || scan.error.starts_with("MERGEMSG: "));
  return 0;
}
