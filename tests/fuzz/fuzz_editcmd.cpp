// Primary commands on a small task: the text is split into its stacked
// commands, and each that works on the task alone runs; the task's
// invariants hold after each. Commands that write files, open others or leave
// the task are passed over, and so are verbs of the global interpreter.
#include "tests/fuzz/fuzz_session.h"

#include <algorithm>

#include "core/cmdtable.h"
#include "editor/editcmd.h"
#include "editor/edittable.h"

namespace {

bool RunsOnTheTaskAlone(Session* s, const std::string& command) {
  if (command.front() == ':' || command.front() == '.') return true;
  const int row = LookupCommand(s, EditCommandTable, EditParseCommand(command).verb);
  if (row < 0) return false;
  switch (static_cast<EditCmd>(EditCommandTable[row].id)) {
    case EditCmd::Cancel:
    case EditCmd::Charset:
    case EditCmd::Colormap:
    case EditCmd::CopyL:
    case EditCmd::Create:
    case EditCmd::Import:
    case EditCmd::Profile:
    case EditCmd::Replace:
    case EditCmd::Save:
    case EditCmd::SaveAs:
    case EditCmd::XKeyboard: return false;
    default: return true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kEditCommandTextMax * 4) return 0;
  const std::vector<std::string> commands = EditSplitCommands(FuzzText(data, size));
  for (const std::string& c : commands) {
    if (c.empty() || c.front() == ' ' || c.front() == ';') __builtin_trap();
  }
  FuzzSession fs;
  Task* task = fs.Open("Recfm=Variable\nMaxRecLen=40\nTabsIn=0\nNumberType=STD\n",
                       "alpha beta 00000100\nBETA gamma 00000200\n\n  delta   00000300\nepsilon\nzeta eta\n");
  if (!task) __builtin_trap();
  for (const std::string& c : commands) {
    if (!RunsOnTheTaskAlone(fs.s, c)) continue;
    ExecuteEditCommand(fs.s, c);
    FuzzCheckTask(SessionGetCurrentTask(fs.s));
  }
  return 0;
}
