// The line model and UNDO's journal of a document that nothing shows: any
// sequence of edits keeps the document's invariants, and taking back every
// step gives back the file's lines as they were loaded.
//
// The input is a file (up to a 0xFF byte), then operations of three bytes
// each: what to do, which data line (counted from 1, modulo the lines there
// are), and an amount.
//   0 the line's text becomes the next `amount` bytes of the input
//   1 `amount` lines are deleted from the line on
//   2 a new data line of `amount` blanks goes before the line
//   3 the line is padded to `amount` columns
//   4 the line's trailing blanks go
//   5 the step ends (as ENTER ends one): the next edits are UNDO's next step
//   6 the newest step is taken back
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "core/varstore.h"
#include "document/colorize.h"
#include "document/document.h"
#include "document/fileload.h"
#include "document/line.h"
#include "document/lineindex.h"
#include "document/undo.h"
#include "tests/fuzz/document_check.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

std::vector<std::string> DataLines(Document* doc) {
  std::vector<std::string> out;
  for (Line* l = DocFirstLine(doc); l; l = LineNext(l))
    if (l->type == LineType::Data) out.emplace_back(LineView(l));
  return out;
}

// The n-th data line (from 1, wrapping); the bottom of file when there is none.
Line* Target(Document* doc, int n) {
  const long long count = LineIndexDataOrdinal(static_cast<Line*>(doc->lines.tail));
  if (count <= 0) return static_cast<Line*>(doc->lines.tail);
  return LineIndexDataLine(doc, 1 + n % count);
}

// As ENTER closes the typing of a step: the touched marks go and the level rises.
void EndStep(Document* doc) {
  for (Line* l = DocFirstLine(doc); l; l = LineNext(l)) l->touched = 0;
  ++doc->undoLevel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = std::min(input.find('\xFF'), input.size());

  Session s;
  s.varStore = VarStoreCreate();
  VarSetValue(&s, "ZPATH.FILEPROFILES", (FuzzDir() / "profiles").string());
  VarSetValue(&s, "ZEDITVIRTUALLOAD", "FALSE");
  VarSetValue(&s, "ZPROFILE", "FUZZDOC");
  FuzzWriteFile("profiles/FUZZDOC.fp", "Recfm=Variable\nMaxRecLen=60\nTabsIn=0\nNumberType=NONE\n");
  Document doc;
  if (DocOpen(&doc, &s, FuzzWriteFile("d.txt", input.substr(0, end))) != 0) {
    DocRelease(&doc);
    return 0;
  }
  UndoPoolCreate(&doc);
  const std::vector<std::string> loaded = DataLines(&doc);
  FuzzCheckDocument(&doc);

  std::size_t at = end + 1;
  while (at + 3 <= input.size()) {
    const int op = static_cast<unsigned char>(input[at]) % 7;
    Line* line = Target(&doc, static_cast<unsigned char>(input[at + 1]));
    const int amount = static_cast<unsigned char>(input[at + 2]);
    at += 3;
    const bool data = LineIsData(line);
    switch (op) {
      case 0:
        if (data) {
          const std::string_view text = input.substr(std::min(at, input.size()), static_cast<std::size_t>(amount));
          at += text.size();
          LineJournalChange(&doc, line);
          LineReplaceText(&doc, line, text);
          ColorizeLine(&doc, line);
        }
        break;
      case 1: DocDeleteLine(&doc, line, 1 + amount % 4, DeletedLines::Free, Repaint::Now); break;
      case 2: {
        Line* added = LineNew(&doc, std::string(static_cast<std::size_t>(amount % 8), ' ').data(), amount % 8);
        if (!added) break;
        LineSetType(added, LineType::Data);
        DocInsertLineBefore(&doc, line, added);
        break;
      }
      case 3:
        if (data && amount > line->length) {
          LineJournalChange(&doc, line);
          LinePad(&doc, line, amount);
        }
        break;
      case 4:
        if (data) {
          LineJournalChange(&doc, line);
          LineTrimTrailing(&doc, line);
        }
        break;
      case 5: EndStep(&doc); break;
      case 6:
        EndStep(&doc);
        UndoTakeBackLevel(&doc);
        break;
    }
    FuzzCheckDocument(&doc);
  }

  // Every step taken back: the lines are those of the file again.
  EndStep(&doc);
  while (!UndoJournalEmpty(&doc)) {
    UndoTakeBackLevel(&doc);
    FuzzCheckDocument(&doc);
  }
  if (DataLines(&doc) != loaded) {
    std::fprintf(stderr, "taking back every step did not give back the file's lines\n");
    std::abort();
  }
  DocRelease(&doc);
  return 0;
}
