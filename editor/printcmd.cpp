// PRINT: the lines of a task handed to the print engine.
#include "editor/printcmd.h"

#include <string>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "editor/fileload.h"
#include "editor/line.h"
#include "editor/linecmd.h"
#include "editor/selection.h"
#include "editor/task.h"
#include "editor/taskframe.h"
#include "filelist/print.h"

namespace {

enum class Which { All, OnlyExcluded, OnlyShown };

std::vector<PrintLine> LinesToPrint(Line* first, Line* last, Which which) {
  std::vector<PrintLine> out;
  for (Line* line = first; line; line = LineNext(line)) {
    const bool wanted = which == Which::All || (which == Which::OnlyShown) == static_cast<bool>(line->visible);
    if (LineIsData(line) && wanted) {
      PrintLine& p = out.emplace_back();
      p.text.assign(line->text ? line->text : "", static_cast<std::size_t>(line->length));
      if (const std::uint8_t* attrs = LineGetAttrs(line))
        p.attrs.assign(reinterpret_cast<const char*>(attrs), static_cast<std::size_t>(line->length));
    }
    if (line == last) break;
  }
  return out;
}

}  // namespace

void PrintPartCommand(Task* task, std::string_view operand) {
  Session* s = task->session;
  const std::string op = TextUpper(operand);
  if (op == "PART") {
    ShowMessage(s,
                "To print part of file, use mouse or ZZ line command to select lines to be printed, then invoke "
                "PRINT command.",
                MessageIn::Box);
    return;
  }
  const Which which = op == "X" ? Which::OnlyExcluded : op == "NX" ? Which::OnlyShown : Which::All;
  Line* first = nullptr;
  Line* last = nullptr;
  if (TaskHasSelection(task) && !SelIsEmpty(task)) {
    first = task->selStartLine;
    last = LinePrev(task->selEndLine);
  } else {
    TaskLoadAll(task);
    first = TaskGetFirstLine(task);
    last = TaskGetLastLine(task);
  }
  std::string ruler;
  ColsRulerBuild(s, &ruler, kPrintRulerMax);
  PrintLines(s, LinesToPrint(first, last, which), task->path, ruler);
  SessionRefreshTitle(s);
  SelClear(task);
}
