// Clipboard text from outside pasted into a small task. The first byte picks
// the paste (PASTE or COLSPASTE), the cursor line and column and whether an A
// line command waits; the rest is the clipboard's UTF-8, turned into the
// display code page as the clipboard does. The task's invariants hold after.
#include "tests/fuzz/fuzz_session.h"

#include "editor/clipboard.h"
#include "document/line.h"
#include "editor/linecmd.h"
#include "platform/clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 8192) return 0;
  FuzzSession fs;
  Task* task = fs.Open("Recfm=Variable\nMaxRecLen=30\nTabsIn=4\n", "one\ntwo two\n\nfour\n    five\n");
  if (!task) __builtin_trap();
  const unsigned choice = data[0];
  const std::string_view outside = FuzzText(data + 1, size - 1);
  ClipboardSetText(ClipboardFromUtf8(outside, (choice & 1) ? CodePage::Cp437 : CodePage::Iso8859),
                   CodePage::Iso8859);
  task->focusPane = kFocusPaneEdit;
  task->cursorRow = static_cast<int>(choice >> 1 & 7);
  task->cursorCol = static_cast<int>(choice >> 4 & 7) * 5;
  if (choice & 0x80) {
    Line* a = TaskGetDataLine(task, 2);
    LineSetCommand(a, "A");
    PendingLineCmdAdd(task, a);
    ProcessLineCommands(task);
  }
  if (choice & 0x40) {
    ColsPasteCommand(task, (choice & 0x20) ? "3" : "");
  } else {
    PasteCommand(task);
  }
  FuzzCheckTask(task);
  return 0;
}
