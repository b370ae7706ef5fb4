// The colouring state of a document's lines: the state each data line starts
// in, kept up to date through edits. The colours themselves are worked out
// when a line is shown or printed.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/session.h"
#include "document/clr.h"
#include "document/colorize.h"
#include "document/document.h"
#include "document/fileprofile.h"
#include "document/line.h"

namespace {

Line* NextData(Line* line) {
  Line* l = LineNext(line);
  while (l && l->type != LineType::Data) l = LineNext(l);
  return l;
}

// The type, when a line's colours can depend on the lines before it.
const ClrDef* StatefulType(Document* doc) {
  const ClrDef* def = ColorizeShownType(doc);
  return def && ColorizeCarriesState(*def) ? def : nullptr;
}

bool StateAfter(const ClrDef& def, const Line* line, bool open) {
  return line->length > 0 ? ColorizeState(def, LineView(line), open) : open;
}

// The first line with X'00' in what the type examines is named once per document.
void NoteNul(Document* doc, const ClrDef& def, const Line* line) {
  if (doc->ClrNulWarned || line->type != LineType::Data || line->length <= 0) return;
  const std::size_t examined = def.caseSense ? line->length : std::min(int{line->length}, kColorizeCaseFoldMax);
  if (!std::memchr(line->text, 0, examined)) return;
  doc->ClrNulWarned = 1;
  DocumentMessage(doc->session,
                  "File '" + doc->path + "', lines with X'00' character will not be colorized.", MessageIn::Line);
}

}  // namespace

const ClrDef* ColorizeShownType(Document* doc) {
  Session* s = doc ? doc->session : nullptr;
  return s && !s->quiet ? FileProfileGetColorization(doc->profile) : nullptr;
}

bool ColorizeOpenBefore(const Line* line) {
  for (const Line* l = LinePrev(line); l; l = LinePrev(l)) {
    if (l->type == LineType::Data) return l->clrOpen != 0;
  }
  return false;
}

void ColorizeLine(Document* doc, Line* line) {
  if (!doc || !line) return;
  LineFreeHits(doc, line);
  if (line->type != LineType::Data) return;
  const ClrDef* def = ColorizeShownType(doc);
  if (!def) return;
  NoteNul(doc, *def, line);
  if (!ColorizeCarriesState(*def)) return;
  bool open = ColorizeOpenBefore(line);
  for (Line* l = line;;) {
    const bool was = l->clrOpen != 0;
    open = StateAfter(*def, l, open);
    l->clrOpen = open;
    if (open == was) break;
    // The line after starts in another state: its colours change, and with
    // them go the hits marked on it.
    l = NextData(l);
    if (!l) break;
    LineFreeHits(doc, l);
  }
}

void ColorizeAfterRemoval(Document* doc, Line* next) {
  while (next && next->type != LineType::Data) next = LineNext(next);
  if (next && doc && FileProfileGetColorization(doc->profile)) ColorizeLine(doc, next);
}

void ColorizeAllLines(Document* doc) {
  if (!doc) return;
  const ClrDef* def = ColorizeShownType(doc);
  const ClrDef* stateful = StatefulType(doc);
  bool open = false;
  for (Line* l = DocFirstLine(doc); l; l = LineNext(l)) {
    if (l->hitLen || l->hasExtra) LineFreeHits(doc, l);
    if (l->type != LineType::Data) continue;
    if (def) NoteNul(doc, *def, l);
    open = stateful && StateAfter(*stateful, l, open);
    l->clrOpen = open;
  }
}
