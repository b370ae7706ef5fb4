// Primary commands on a small task: the text is split into its stacked
// commands, and each that works on the task alone runs; the task's
// invariants hold after each. Commands that write files, open others or leave
// the task are passed over, and so are verbs of the global interpreter.
#include "tests/fuzz/fuzz_session.h"

#include <algorithm>

#include "editor/editcmd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kEditCommandTextMax * 4) return 0;
  const std::vector<std::string> commands = EditSplitCommands(FuzzText(data, size));
  for (const std::string& c : commands) {
    if (c.empty() || c.front() == ' ' || c.front() == ';') __builtin_trap();
  }
  FuzzSession fs;
  Task* task = fs.Open(kFuzzTaskProfile, kFuzzTaskText);
  if (!task) __builtin_trap();
  for (const std::string& c : commands) {
    if (!FuzzRunsOnTheTaskAlone(fs.s, c)) continue;
    ExecuteEditCommand(fs.s, c);
    FuzzCheckTask(SessionGetCurrentTask(fs.s));
  }
  return 0;
}
