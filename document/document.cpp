/*
 * Keeps a document's lines as a doubly linked list and takes the document from opening to release.
 * The list header holds pointers to the first and last line, while the lines name their neighbours
 * by store id, with 0 for none. Linking and unlinking change the list and the line index together;
 * inserting and deleting build on them and also keep the UNDO journal, the view and the colouring
 * state in step. The order of those steps matters, because some need the line while it is still
 * linked.
 */
#include "document/document.h"

#include <string>

#include "core/varstore.h"
#include "document/colorize.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "document/lineindex.h"
#include "document/linestore.h"
#include "document/undo.h"

namespace {

// One function serves all documents; while it is null, DocumentMessage returns 0.
DocumentMessageFn messages = nullptr;

std::string At(const Line* line, int index) {
  return " (line " + std::to_string(index) + " of the list, type " +
         std::to_string(static_cast<int>(line->type)) + ")";
}

}  // namespace

void DocumentSetMessages(DocumentMessageFn fn) { messages = fn; }

int DocumentMessage(Session* s, std::string_view text, MessageIn in) { return messages ? messages(s, text, in) : 0; }

void DocSetPath(Document* doc, std::string_view path) {
  if (!doc) return;
  doc->path = std::string(path);
  // For "/a/b.txt" the last slash is at 2, so the name starts at 3: directory "/a/", display name
  // "b.txt". Without a slash the directory is empty.
  const std::size_t slash = doc->path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  doc->directory = doc->path.substr(0, name);
  doc->displayName = doc->path.substr(name);
}

// The line is appended, so the list must still be empty for it to come first.
Line* DocAddTopLine(Document* doc) {
  static constexpr std::string_view kTop = "*** Top of File ***";
  Line* top = LineNew(doc, kTop.data(), static_cast<int>(kTop.size()));
  if (!top) return nullptr;
  LineSetType(top, LineType::TopOfFile);
  DocLinkLine(doc, nullptr, top);
  return top;
}

void DocSetSession(Document* doc, Session* s) {
  doc->session = s;
  doc->showEorType = VarIsTrue(s, "ZSHOWEORTYPE");
  doc->writeLock = VarIsTrue(s, "ZEDITWRITELOCK");
}

// The path is set before the profile is resolved from it, and the store is made before the first
// line. A missing profile is not tested here but makes DocOpenFile return -1.
int DocOpen(Document* doc, Session* s, std::string_view path) {
  if (!doc || !s) return -1;
  DocSetSession(doc, s);
  DocSetPath(doc, path);
  doc->lineStore = LineStoreCreate();
  doc->profile = ReadFileProfile(s, ResolveProfileName(s, doc->path));
  if (!doc->lineStore || !DocAddTopLine(doc)) return -1;
  return DocOpenFile(doc);
}

void DocRelease(Document* doc) {
  if (!doc) return;
  FileProfileFree(doc->session, doc->profile);
  doc->profile = nullptr;
  UndoJournalClear(doc);  // frees the deleted lines the journal keeps
  // The records and loaded texts go with the store's slabs; only what the
  // lines hold elsewhere is given back one by one.
  for (Line* line = DocFirstLine(doc); line; line = LineNext(line)) LineFreeHeld(doc, line);
  // The header points at records inside the store, so it is emptied before they go; DocFirstLine
  // then gives null.
  doc->lines = ListHeader{};
  LineStoreDestroy(doc->lineStore);
  doc->lineStore = nullptr;
  TaskFileFree(doc);
}

std::string DocCheckInvariants(Document* doc, std::unordered_set<const Line*>* live) {
  if (!doc) return "no document";
  auto* first = static_cast<Line*>(doc->lines.head);
  auto* last = static_cast<Line*>(doc->lines.tail);
  if (!first || !last) return "the line list is empty";
  if (first->type != LineType::TopOfFile) return "the first line is not the top of file";
  if (first->prev) return "the first line has a line before it";
  if (last->next) return "the last line has a line after it";

  // The check of the special lines needs the set even when the caller passes none.
  std::unordered_set<const Line*> own;
  if (!live) live = &own;
  std::unordered_set<std::string> labels;
  int count = 0;
  int hexExpected = 0;  // which HEX row comes next: 0 none, 1 high, 2 low, 3 separator
  for (Line* l = first, *prev = nullptr; l; prev = l, l = LineNext(l), ++count) {
    // This bound ends the walk when the links form a loop. As count starts at 0, a single line too
    // many gets past it and is caught by the comparison after the walk.
    if (count > doc->lines.count) return "the line list holds more lines than it counts";
    if (LinePrev(l) != prev) return "a line's back link is not its predecessor" + At(l, count);
    if (LineStoreOf(l) != doc->lineStore) return "a line of another store" + At(l, count);
    if (l != first && l->type == LineType::TopOfFile) return "a second top of file" + At(l, count);
    if (l->type == LineType::BottomOfFile && l != last) return "lines follow the bottom of file" + At(l, count);
    if (l->length > l->capacity) return "a line's length lies outside its buffer" + At(l, count);
    if (l->length > 0 && !l->text) return "a line has a length but no text" + At(l, count);

    const LineType hexTypes[] = {LineType::HexHigh, LineType::HexLow, LineType::HexSep};
    // hexExpected steps 1, 2, 3 and back to 0 through a group. A group can start only after a line
    // that is no HEX row, so a second high row right after a separator is reported.
    if (LineIsHexRow(l)) {
      if (hexExpected == 0 && l->type == LineType::HexHigh && prev && !LineIsHexRow(prev)) hexExpected = 1;
      if (hexExpected == 0 || l->type != hexTypes[hexExpected - 1])
        return "a HEX row out of its place after its line" + At(l, count);
      hexExpected = hexExpected == 3 ? 0 : hexExpected + 1;
    } else if (hexExpected != 0) {
      return "a line's HEX rows are incomplete" + At(l, count);
    }
    // Labels that do not begin with '.' may repeat.
    if (const char* label = LineGetLabel(l); label[0] == '.' && !labels.insert(label).second)
      return std::string("two lines carry the label ") + label + At(l, count);
    live->insert(l);
  }
  if (hexExpected != 0) return "the last line's HEX rows are incomplete";
  if (std::string wrong = LineIndexCheck(doc); !wrong.empty()) return "line index: " + wrong;
  if (count != doc->lines.count)
    return "the line list counts " + std::to_string(doc->lines.count) + " lines but holds " + std::to_string(count);
  const struct {
    const Line* line;
    const char* what;
  } refs[] = {{doc->bndsLine, "BNDS line"}, {doc->maskLine, "MASK line"}, {doc->tabsLine, "TABS line"}};
  for (const auto& r : refs) {
    // The pointer is looked up by address and not followed, so one left over from a freed line is
    // reported without being read.
    if (r.line && !live->count(r.line)) return std::string("the ") + r.what + " is no line of the document";
  }
  return {};
}

Line* DocFirstLine(const Document* doc) { return doc ? static_cast<Line*>(doc->lines.head) : nullptr; }

// `before` must be a line of this same list. With it null, or with an empty list, the line goes to
// the end.
void DocLinkLine(Document* doc, Line* before, Line* line) {
  if (!doc || !line) return;
  ListHeader& list = doc->lines;
  const LineId id = LineStoreId(line);
  if (before && list.head) {
    // The predecessor is fetched before before->prev is overwritten; afterwards the same call
    // would lead to the new line.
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
  // The line leaves the index while its links to its neighbours are still intact.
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
  // From here on the line leads nowhere, so a caller walking the list must fetch the next line
  // before unlinking.
  line->next = line->prev = 0;
  --list.count;
}

void DocInsertLineBefore(Document* doc, Line* before, Line* line) {
  if (!doc || !line) return;
  // Nothing goes above the top-of-file line: a line asked for there goes below it.
  if (before && before->type == LineType::TopOfFile) {
    // Skipping the HEX rows keeps them directly below the top line: with top, high, low,
    // separator, data, the new line goes before data. If nothing follows, before becomes null and
    // the line is appended.
    before = LineNext(before);
    while (before && LineIsHexRow(before)) before = LineNext(before);
  }
  DocLinkLine(doc, before, line);
  // An inserted line of any type sets this, whereas DocDeleteLine sets it for data lines only.
  doc->modified = true;
  if (line->type == LineType::Data) {
    doc->renumberPending = true;
    if (doc->undoPool) UndoRecordInsert(doc, line);
  }
  if (doc->view && doc->view->inserted) doc->view->inserted(doc, before, line);
  // The line has to be linked by now, because its starting state is read from the data line before
  // it.
  ColorizeLine(doc, line);
}

void DocDeleteLine(Document* doc, Line* line, int count, DeletedLines lines, Repaint repaint) {
  if (!doc) return;
  bool deleted = false;
  for (; line && count > 0; --count) {
    Line* next = LineNext(line);
    // The top line is passed over but still uses up one of count: a count of 3 starting there
    // deletes at most two lines.
    if (line->type == LineType::TopOfFile) {
      line = next;
      continue;
    }
    if (line->type == LineType::BottomOfFile) break;
    // The view is told while the line is still in the list, so it can move whatever points at the
    // line over to next.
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
        // The journal notes the next data line, or the bottom line, as the place to return to;
        // other lines in between, such as HEX rows, are skipped. It is null when the list ends
        // first, as it can while the file is only partly loaded.
        Line* comesBackBefore = next;
        while (comesBackBefore && comesBackBefore->type != LineType::Data &&
               comesBackBefore->type != LineType::BottomOfFile)
          comesBackBefore = LineNext(comesBackBefore);
        UndoRecordDelete(doc, line, comesBackBefore);
      }
    }
    DocUnlinkLine(doc, line);
    // A journalled line stays allocated because its UNDO entry still refers to it.
    if (lines == DeletedLines::Free && !journalled) LineFree(doc, line);
    deleted = true;
    line = next;
  }
  // One call after the loop is enough: line is now the first one left after the gap, and its
  // starting state may have changed with the lines taken out.
  if (deleted) ColorizeAfterRemoval(doc, line);
  if (deleted && repaint == Repaint::Now && doc->view && doc->view->removed) doc->view->removed(doc);
}
