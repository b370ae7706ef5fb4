// The colours of a task's line worked out when it is shown or printed, from
// the state the document keeps for it.
#include "editor/colorizeline.h"

#include <algorithm>
#include <vector>

#include "core/colors.h"
#include "core/session.h"
#include "document/clr.h"
#include "document/colorize.h"
#include "document/fileload.h"
#include "editor/taskload.h"
#include "document/line.h"
#include "editor/task.h"

namespace {

std::uint8_t PairAttr(Task* task, int kind) {
  int fg = 0, bg = 0;
  SessionGetColorPair(TaskGetSession(task), kind, &fg, &bg);
  return static_cast<std::uint8_t>((fg & 15) * 16 + (bg & 15));
}

}  // namespace

bool ColorizeLineAttrs(Task* task, const Line* line, std::vector<std::uint8_t>& attrs) {
  if (!task || !line) return false;
  const ClrDef* def = ColorizeShownType(task);
  const std::uint8_t* hits = LineGetHits(line);
  const bool coloured = def && line->type == LineType::Data && line->length > 0;
  if (!coloured && !hits) return false;
  const std::uint8_t dflt = PairAttr(task, task->browse ? kColorBrowse : kColorEdit);
  // As wide as the buffer: a field type colours the fields that lie within it.
  attrs.assign(std::max(line->length, line->capacity), dflt);
  if (coloured)
    ColorizeText(*def, LineView(line), attrs, dflt, ColorizeCarriesState(*def) && ColorizeOpenBefore(line));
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
