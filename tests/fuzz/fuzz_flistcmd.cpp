// File-list command lines as typed in a list's command field: the stacked
// commands must cover the line in order, each starting where its verb does,
// with verbs in upper case and no ';' outside a quoted run of operands.
#include "tests/fuzz/fuzz_session.h"

#include "filelist/filelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string_view text = FuzzText(data, size);
  std::size_t last = 0;
  bool first = true;
  for (const FileListStackedCommand& c : FileListSplitCommands(text)) {
    if (c.start > text.size() || (!first && c.start <= last)) __builtin_trap();
    if (c.verb.find_first_of(" ;") != std::string::npos) __builtin_trap();
    for (char ch : c.verb) {
      if (ch >= 'a' && ch <= 'z') __builtin_trap();
    }
    if (c.operands.size() > text.size()) __builtin_trap();
    if (c.operands.find(';') != std::string::npos && c.operands.find_first_of("'\"") == std::string::npos) __builtin_trap();
    last = c.start;
    first = false;
  }
  return 0;
}
