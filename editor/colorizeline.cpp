// Colouring the lines of a task: the state each data line starts in, kept
// up to date through edits, and the colours of a line worked out when it is
// shown or printed.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

std::uint8_t PairAttr(Task* task, int kind) {
  int fg = 0, bg = 0;
  SessionGetColorPair(TaskGetSession(task), kind, &fg, &bg);
  return static_cast<std::uint8_t>((fg & 15) * 16 + (bg & 15));
}

Line* NextData(Line* line) {
  Line* l = LineNext(line);
  while (l && l->type != LineType::Data) l = LineNext(l);
  return l;
}

// The type the task's lines are coloured by; none in a quiet session.
const ClrDef* ShownType(Task* task) {
  Session* s = TaskGetSession(task);
  return s && !s->quiet ? TaskGetColorization(task) : nullptr;
}

// The type, when a line's colours can depend on the lines before it.
const ClrDef* StatefulType(Task* task) {
  const ClrDef* def = ShownType(task);
  return def && ColorizeCarriesState(*def) ? def : nullptr;
}

// The comment state a line starts in: the state after the data line before it.
bool OpenBefore(const Line* line) {
  for (const Line* l = LinePrev(line); l; l = LinePrev(l)) {
    if (l->type == LineType::Data) return l->clrOpen != 0;
  }
  return false;
}

bool StateAfter(const ClrDef& def, const Line* line, bool open) {
  return line->length > 0 ? ColorizeState(def, LineView(line), open) : open;
}

// The first line with X'00' in what the type examines is named once per task.
void NoteNul(Task* task, const ClrDef& def, const Line* line) {
  if (task->ClrNulWarned || line->type != LineType::Data || line->length <= 0) return;
  const std::size_t examined = def.caseSense ? line->length : std::min(int{line->length}, kColorizeCaseFoldMax);
  if (!std::memchr(line->text, 0, examined)) return;
  task->ClrNulWarned = 1;
  TaskMessage(task, "File '" + std::string(TaskGetPath(task)) + "', lines with X'00' character will not be colorized.",
              MessageIn::Line, 0);
}

}  // namespace

void ColorizeLine(Task* task, Line* line) {
  if (!task || !line) return;
  LineFreeHits(task, line);
  if (line->type != LineType::Data) return;
  const ClrDef* def = ShownType(task);
  if (!def) return;
  NoteNul(task, *def, line);
  if (!ColorizeCarriesState(*def)) return;
  bool open = OpenBefore(line);
  for (Line* l = line;;) {
    const bool was = l->clrOpen != 0;
    open = StateAfter(*def, l, open);
    l->clrOpen = open;
    if (open == was) break;
    // The line after starts in another state: its colours change, and with
    // them go the hits marked on it.
    l = NextData(l);
    if (!l) break;
    LineFreeHits(task, l);
  }
}

void ColorizeAfterRemoval(Task* task, Line* next) {
  while (next && next->type != LineType::Data) next = LineNext(next);
  if (next && TaskGetColorization(task)) ColorizeLine(task, next);
}

void ColorizeAllLines(Task* task) {
  if (!task) return;
  const ClrDef* def = ShownType(task);
  const ClrDef* stateful = StatefulType(task);
  bool open = false;
  for (Line* l = TaskGetFirstLine(task); l; l = LineNext(l)) {
    if (l->hitLen || l->hasExtra) LineFreeHits(task, l);
    if (l->type != LineType::Data) continue;
    if (def) NoteNul(task, *def, l);
    open = stateful && StateAfter(*stateful, l, open);
    l->clrOpen = open;
  }
}

bool ColorizeLineAttrs(Task* task, const Line* line, std::vector<std::uint8_t>& attrs) {
  if (!task || !line) return false;
  const ClrDef* def = ShownType(task);
  const std::uint8_t* hits = LineGetHits(line);
  const bool coloured = def && line->type == LineType::Data && line->length > 0;
  if (!coloured && !hits) return false;
  const std::uint8_t dflt = PairAttr(task, task->browse ? kColorBrowse : kColorEdit);
  // As wide as the buffer: a field type colours the fields that lie within it.
  attrs.assign(std::max(line->length, line->capacity), dflt);
  if (coloured)
    ColorizeText(*def, LineView(line), attrs, dflt, ColorizeCarriesState(*def) && OpenBefore(line));
  const std::uint8_t find = PairAttr(task, kColorFind);
  if (hits) {
    for (int i = 0; i < line->capacity; ++i)
      if (hits[i]) attrs[static_cast<std::size_t>(i)] = find;
  }
  const int hitTo = std::min(line->hitCol - 1 + line->hitLen, static_cast<int>(attrs.size()));
  for (int i = line->hitCol - 1; i >= 0 && i < hitTo; ++i) attrs[static_cast<std::size_t>(i)] = find;
  return true;
}

void RecolorCommand(Task* task) {
  if (!task || !TaskLoadAll(task)) return;
  ColorizeAllLines(task);
  TaskSetRepaintPending(task, true);
}
