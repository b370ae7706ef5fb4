// Line commands typed into the prefix areas of a small task. The input is
// lines: an empty one presses ENTER (the pending commands are carried out);
// any other types its text after the first byte into the line-command area
// of the line that byte chooses (the top and bottom of file included). The
// task's invariants hold after each ENTER.
#include "tests/fuzz/fuzz_session.h"

#include "document/line.h"
#include "editor/linecmd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  FuzzSession fs;
  Task* task = fs.Open("Recfm=Variable\nMaxRecLen=30\nTabsIn=0\n",
                       "one\ntwo two\nthree  three\nfour\n    five\nsix six six\nseven\neight\n");
  if (!task) __builtin_trap();
  std::string_view input = FuzzText(data, size);
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view typed = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    if (typed.empty()) {
      ProcessLineCommands(task);
      FuzzCheckTask(task);
      continue;
    }
    int n = static_cast<unsigned char>(typed[0]) % (TaskGetLineCount(task) + 1);
    Line* line = TaskGetFirstLine(task);
    while (n-- > 0 && LineNext(line)) line = LineNext(line);
    LineSetCommand(line, typed.substr(1));
    PendingLineCmdAdd(task, line);
  }
  ProcessLineCommands(task);
  FuzzCheckTask(task);
  return 0;
}
