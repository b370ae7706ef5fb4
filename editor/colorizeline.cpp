// Colouring the lines of a task: the default colours of the task, the
// comment state each line starts in, and the lines after an edit.
#include <string>

#include "core/colors.h"
#include "core/message.h"
#include "core/session.h"
#include "editor/clr.h"
#include "editor/colorize.h"
#include "editor/fileload.h"
#include "editor/fileprofile.h"
#include "editor/line.h"
#include "editor/statusline.h"
#include "editor/task.h"

namespace {

std::uint8_t Attr(int fg, int bg) { return static_cast<std::uint8_t>((fg & 15) * 16 + (bg & 15)); }

std::uint8_t DefaultAttr(Task* task) {
  int fg = 0, bg = 0;
  SessionGetColorPair(TaskGetSession(task), task->browse ? kColorBrowse : kColorEdit, &fg, &bg);
  return Attr(fg, bg);
}

Line* NextData(Line* line) {
  Line* l = LineNext(line);
  while (l && l->type != LineType::Data) l = LineNext(l);
  return l;
}

// The comment state a line starts in: the state after the data line before it.
bool OpenBefore(const Line* line) {
  for (const Line* l = LinePrev(line); l; l = LinePrev(l)) {
    if (l->type == LineType::Data) return l->clrOpen != 0;
  }
  return false;
}

bool Colourable(Task* task) {
  Session* s = TaskGetSession(task);
  return s && !s->quiet && TaskGetColorization(task);
}

// Colours one line from the state before it; true when the state after it changed.
bool ColourOne(Task* task, Line* line, bool open) {
  const ClrDef* def = TaskGetColorization(task);
  const bool was = line->clrOpen != 0;
  if (!def || line->type != LineType::Data || line->length <= 0 || !Colourable(task)) {
    LineFreeAttrs(task, line);
    if (line->type == LineType::Data) line->clrOpen = open;
    return line->type == LineType::Data && open != was;
  }
  if (!LineGetAttrs(line)) LineAllocAttrs(task, line);
  std::uint8_t* attrs = LineGetAttrs(line);
  if (!attrs) return false;
  const ColorizeOutcome out =
      ColorizeText(*def, LineView(line), {attrs, static_cast<std::size_t>(line->capacity)}, DefaultAttr(task), open);
  if (out.hadNul && !task->ClrNulWarned) {
    task->ClrNulWarned = 1;
    TaskMessage(task, "File '" + std::string(TaskGetPath(task)) + "', lines with X'00' character will not be colorized.",
                MessageIn::Line, 0);
  }
  line->clrOpen = out.commentOpen;
  return out.commentOpen != was;
}

}  // namespace

void ColorizeLine(Task* task, Line* line) {
  if (!task || !line) return;
  if (!ColourOne(task, line, OpenBefore(line))) return;
  for (Line* l = NextData(line), *prev = line; l; prev = l, l = NextData(l)) {
    if (!ColourOne(task, l, prev->clrOpen != 0)) break;
  }
}

void ColorizeAfterRemoval(Task* task, Line* next) {
  while (next && next->type != LineType::Data) next = LineNext(next);
  if (next && TaskGetColorization(task)) ColorizeLine(task, next);
}

void ColorizeAllLines(Task* task) {
  if (!task) return;
  bool open = false;
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    ColourOne(task, l, open);
    if (l->type == LineType::Data) open = l->clrOpen != 0;
  }
}

void RecolorCommand(Task* task) {
  if (!task || !TaskLoadAll(task)) return;
  ColorizeAllLines(task);
  TaskSetRepaintPending(task, true);
}
