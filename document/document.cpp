#include "document/document.h"

#include "document/colorize.h"
#include "document/line.h"
#include "document/lineindex.h"
#include "document/linestore.h"
#include "document/undo.h"

namespace {

DocumentMessageFn messages = nullptr;

}  // namespace

void DocumentSetMessages(DocumentMessageFn fn) { messages = fn; }

int DocumentMessage(Session* s, std::string_view text, MessageIn in) { return messages ? messages(s, text, in) : 0; }

Line* DocFirstLine(const Document* doc) { return doc ? static_cast<Line*>(doc->lines.head) : nullptr; }

void DocLinkLine(Document* doc, Line* before, Line* line) {
  if (!doc || !line) return;
  ListHeader& list = doc->lines;
  const LineId id = LineStoreId(line);
  if (before && list.head) {
    Line* prev = LinePrev(before);
    line->prev = before->prev;
    line->next = LineStoreId(before);
    before->prev = id;
    if (prev)
      prev->next = id;
    else
      list.head = line;
  } else {
    auto* tail = static_cast<Line*>(list.tail);
    line->prev = tail ? LineStoreId(tail) : 0;
    line->next = 0;
    if (tail)
      tail->next = id;
    else
      list.head = line;
    list.tail = line;
  }
  ++list.count;
  LineIndexInsert(doc, line);
}

void DocUnlinkLine(Document* doc, Line* line) {
  if (!doc || !line) return;
  LineIndexRemove(line);
  ListHeader& list = doc->lines;
  Line* prev = LinePrev(line);
  Line* next = LineNext(line);
  if (prev)
    prev->next = line->next;
  else
    list.head = next;
  if (next)
    next->prev = line->prev;
  else
    list.tail = prev;
  line->next = line->prev = 0;
  --list.count;
}

void DocInsertLineBefore(Document* doc, Line* before, Line* line) {
  if (!doc || !line) return;
  // Nothing goes above the top-of-file line: a line asked for there goes below it.
  if (before && before->type == LineType::TopOfFile) {
    before = LineNext(before);
    while (before && LineIsHexRow(before)) before = LineNext(before);
  }
  DocLinkLine(doc, before, line);
  doc->modified = true;
  if (line->type == LineType::Data) {
    doc->renumberPending = true;
    if (doc->undoPool) UndoRecordInsert(doc, line);
  }
  if (doc->view && doc->view->inserted) doc->view->inserted(doc, before, line);
  ColorizeLine(doc, line);
}

void DocDeleteLine(Document* doc, Line* line, int count, DeletedLines lines, Repaint repaint) {
  if (!doc) return;
  bool deleted = false;
  for (; line && count > 0; --count) {
    Line* next = LineNext(line);
    if (line->type == LineType::TopOfFile) {
      line = next;
      continue;
    }
    if (line->type == LineType::BottomOfFile) break;
    if (doc->view && doc->view->leaving) doc->view->leaving(doc, line, next);
    for (Line** ref : {&doc->bndsLine, &doc->maskLine, &doc->tabsLine}) {
      if (*ref == line) *ref = nullptr;
    }
    const bool data = line->type == LineType::Data;
    const bool journalled = data && doc->undoPool;
    if (data) {
      doc->modified = true;
      doc->renumberPending = true;
      if (journalled) {
        Line* comesBackBefore = next;
        while (comesBackBefore && comesBackBefore->type != LineType::Data &&
               comesBackBefore->type != LineType::BottomOfFile)
          comesBackBefore = LineNext(comesBackBefore);
        UndoRecordDelete(doc, line, comesBackBefore);
      }
    }
    DocUnlinkLine(doc, line);
    if (lines == DeletedLines::Free && !journalled) LineFree(doc, line);
    deleted = true;
    line = next;
  }
  if (deleted) ColorizeAfterRemoval(doc, line);
  if (deleted && repaint == Repaint::Now && doc->view && doc->view->removed) doc->view->removed(doc);
}
