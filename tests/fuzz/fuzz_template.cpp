// Template files inserted into a task. The first byte picks the file profile
// (variable or fixed records, a short record length, numbered 80-column
// COBOL, HEX rows shown) and the cursor's row and column; the rest is the
// template file. The template's lines all come in, none longer than a
// record, the task's invariants hold, and UNDO takes them out again.
#include "tests/fuzz/fuzz_session.h"

#include "editor/editcmd.h"
#include "document/line.h"
#include "editor/template.h"

namespace {

constexpr std::string_view kProfiles[] = {
    "Recfm=Variable\nMaxRecLen=40\nTemplate=FZ\n",
    "Recfm=Fixed\nMaxRecLen=12\nTemplate=FZ\n",
    "Recfm=Fixed\nMaxRecLen=80\nNumberType=COBOL\nNumberAuto=Incr\nTemplate=FZ\n",
    "Recfm=Variable\nMaxRecLen=300\nNumberType=STD\nTemplate=FZ\n",
};

int DataLines(Task* task) {
  int n = 0;
  while (TaskGetDataLine(task, n + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 16384) return 0;
  const unsigned choice = data[0];
  const std::string_view bytes = FuzzText(data + 1, size - 1);
  std::filesystem::create_directories(FuzzDir() / "templates" / "FZ");
  FuzzWriteFile("templates/FZ/FUZZ.tpl", bytes);

  FuzzSession fs;
  VarSetValue(fs.s, "ZPATH.TEMPLATES", (FuzzDir() / "templates").string());
  fs.s->undoEnabled = true;
  Task* task = fs.Open(kProfiles[choice & 3], "one\ntwo two\n\nfour\n    five\n");
  if (!task) __builtin_trap();
  if (choice & 4) ExecuteEditCommand(fs.s, "hex on");
  task->focusPane = kFocusPaneEdit;
  task->cursorRow = 1 + static_cast<int>(choice >> 3 & 3);
  task->cursorCol = task->prefixWidth + 1 + static_cast<int>(choice >> 5) * 7;
  const int before = DataLines(task);
  TemplateInsert(task, "fuzz");
  FuzzCheckTask(task);

  const int added = DataLines(task) - before;
  if (added != 0 && added != static_cast<int>(TemplateParse(bytes).lines.size())) std::abort();
  const int maxRecLen = TaskGetMaxRecLen(task);
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    if (LineGetType(l) == LineType::Data && l->length > maxRecLen) std::abort();
  }
  if (added > 0) {
    ExecuteEditCommand(fs.s, "undo");
    FuzzCheckTask(task);
    if (DataLines(task) != before) std::abort();
  }
  return 0;
}
