/*
 * Creates, changes and frees the line records of a document. The text of a line lies either in the
 * line store (arenaText set) or in a buffer of the session, and whichever it is decides how it is
 * given back; rarely used data goes into a side record found through the store. Edits read the
 * bounds from the profile, journal the line, pad it if they need the columns, change the text,
 * then trim and recolour. Journalling comes first because it may give the line another text
 * buffer, so text pointers are fetched after it. Columns count from 1, number field starts from 0.
 */
#include "document/line.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "core/mempool.h"
#include "core/session.h"
#include "core/textbuf.h"
#include "document/colorize.h"
#include "document/document.h"
#include "document/fileprofile.h"
#include "document/lineindex.h"
#include "document/linestore.h"
#include "document/undo.h"

// Lines sit in the slabs of their store, which never destroys them.
static_assert(std::is_standard_layout_v<Line>);
static_assert(std::is_trivially_destructible_v<Line>);
// Paid once per record of the file: what is rarely used belongs in LineExtra.
static_assert(sizeof(Line) == 32);

namespace {

Session* SessionOf(Document* doc) { return doc ? doc->session : nullptr; }
FileProfile* ProfileOf(Document* doc) { return doc ? doc->profile : nullptr; }
LineStore* StoreOf(Document* doc) { return doc ? doc->lineStore : nullptr; }

// An inclusive range of columns counted from 1. Column c is text[c - 1], so a left bound below 1
// would index before the text; users test Valid() before they touch a line.
struct Bounds {
  int left, right;
  bool Valid() const { return left >= 1 && right >= left; }
};

// Works without a document or profile too: the accessors then answer 1 and 255.
Bounds BoundsOf(Document* doc) {
  const FileProfile* p = ProfileOf(doc);
  return {FileProfileGetBoundsLeft(p), FileProfileGetBoundsRight(p)};
}

void ShowBox(Document* doc, std::string_view text) { DocumentMessage(SessionOf(doc), text, MessageIn::Box); }

void Recolour(Document* doc, Line* line) { ColorizeLine(doc, line); }

// Does not look at the length, so callers keep the column within 1..length, by a check or by
// padding first.
bool Blank(const Line* line, int column) { return line->text[column - 1] == ' '; }

Line* NextDataLine(const Line* line) {
  Line* l = LineNext(line);
  while (l && l->type != LineType::Data) l = LineNext(l);
  return l;
}

Line* PrevDataLine(const Line* line) {
  Line* l = LinePrev(line);
  while (l && l->type != LineType::Data) l = LinePrev(l);
  return l;
}

// The line's side record; null when it has none.
LineExtra* ExtraOf(const Line* line) {
  // The bit in the record spares a map lookup for the many lines that have no side record.
  if (!line || !line->hasExtra) return nullptr;
  const auto& extras = LineStoreOf(line)->extras;
  const auto it = extras.find(line);
  return it == extras.end() ? nullptr : it->second;
}

// The line's side record, made when it has none; null when no memory could be
// had (the setter then stores nothing).
LineExtra* Extra(Line* line) {
  if (LineExtra* extra = ExtraOf(line)) return extra;
  auto* extra = MemNew<LineExtra>();
  if (!extra) return nullptr;
  std::memset(extra->command, ' ', kLineCmdWidth);
  std::memset(extra->label, ' ', kLineCmdWidth);
  // The insertion can run out of memory; the new record is then released, and hasExtra stays 0
  // because it is set only after the map holds the record.
  try {
    LineStoreOf(line)->extras.insert_or_assign(line, extra);
  } catch (const std::bad_alloc&) {
    MemFree(extra);
    return nullptr;
  }
  line->hasExtra = 1;
  return extra;
}

// Frees the record but not the hits buffer it may point to: LineFree releases the hits beforehand,
// and LineFitBuffer comes here only when there are none.
void DropExtra(Line* line) {
  if (!line->hasExtra) return;
  auto& extras = LineStoreOf(line)->extras;
  if (const auto it = extras.find(line); it != extras.end()) {
    MemFree(it->second);
    extras.erase(it);
  }
  line->hasExtra = 0;
}

// Stands in for the command and the label of a line without a side record, and is what
// LineFitBuffer compares with to find an area unused.
constexpr char kBlankArea[kLineCmdWidth + 1] = "         ";

// The area has room for kLineCmdWidth characters and a closing NUL. Longer text is cut, shorter
// text is filled with blanks, and empty text therefore clears the area.
void FillArea(char* area, std::string_view text) {
  std::size_t n = std::min<std::size_t>(text.size(), kLineCmdWidth);
  std::memcpy(area, text.data(), n);
  std::memset(area + n, ' ', kLineCmdWidth - n);
  area[kLineCmdWidth] = '\0';
}

// The first run of two or more blanks in columns from..right: its first
// column, 0 when none. `from` is left after the run (or past right).
int NextWideGap(const Line* line, int& from, int right) {
  // A single blank counts as part of the text. With "AB  CD", from 1 and right 6, the answer is 3
  // and from is left at 5, so that a second call finds the following gap. The line must be at
  // least `right` long.
  while (from <= right) {
    if (!Blank(line, from)) {
      ++from;
      continue;
    }
    int start = from;
    while (from <= right && Blank(line, from)) ++from;
    if (from - start >= 2) return start;
  }
  return 0;
}

// One pass of a left data shift: the text between the first wide gap (A) and
// the next one (B) moves left, taking blanks out of A and adding them to B.
void DataShiftLeftPass(Line* line, Bounds b, int& n) {
  int column = b.left;
  int gapA = NextWideGap(line, column, b.right);
  if (!gapA) return;
  int gapB = NextWideGap(line, column, b.right);
  if (!gapB) return;
  // In "A   BCD   E" gap A starts at 2 and gap B at 8. Two steps give "A BCD     E" and lower n by
  // 2; the loop then stops, as one blank has to remain between the words. What follows gap B never
  // moves.
  char* t = line->text;
  while (n > 0 && Blank(line, gapA) && Blank(line, gapA + 1)) {
    std::memmove(t + gapA - 1, t + gapA, static_cast<std::size_t>(gapB - 1 - gapA));
    t[gapB - 2] = ' ';
    --n;
  }
}

// One pass of a right data shift: the first word stays; the text after it up
// to the next wide gap moves right, one blank of the gap at a time. The gap
// lies within the bounds, so the shift never reaches past the right bound.
void DataShiftRightPass(Line* line, Bounds b, int& n) {
  // Blanks at the left bound mean an empty first word, and the first text found is then what
  // moves.
  int column = b.left;
  while (column <= b.right && !Blank(line, column)) ++column;
  while (column <= b.right && Blank(line, column)) ++column;
  if (column > b.right) return;
  int moving = column;
  int gap = NextWideGap(line, column, b.right);
  if (!gap) return;
  // In "A BC   D" the moving text starts at 3 and its gap at 5. Two steps give "A   BC D" and
  // lower n by 2; the test of two blanks keeps one in front of the D.
  char* t = line->text;
  while (n > 0 && gap + 1 <= b.right && Blank(line, gap) && Blank(line, gap + 1)) {
    std::memmove(t + moving, t + moving - 1, static_cast<std::size_t>(gap - moving));
    t[moving - 1] = ' ';
    ++moving;
    ++gap;
    --n;
  }
}

// Repeats passes until n columns are used up or a pass moves nothing. One pass uses up a single
// gap; the next then finds the gaps further right, so the blanks of several gaps can add up to n.
void DataShift(Document* doc, Line* line, int n, bool left) {
  if (!line || n < 1) return;
  Bounds b = BoundsOf(doc);
  if (!b.Valid()) return;
  bool padded = false;
  bool journalled = false;
  while (n > 0) {
    // No text within the bounds is not an error: n is cleared so that the line is not flagged
    // below.
    if (line->length < b.left) {
      n = 0;
      break;
    }
    if (!journalled) {
      LineJournalChange(doc, line);
      journalled = true;
    }
    // Blanks up to the right bound make the space behind the last word a gap like the others. If
    // the line could not grow, its length is unchanged and the shift ends as incomplete.
    if (line->length < b.right) {
      LinePad(doc, line, b.right);
      if (line->length < b.right) break;
      padded = true;
    }
    int before = n;
    if (left)
      DataShiftLeftPass(line, b, n);
    else
      DataShiftRightPass(line, b, n);
    // No gap had a blank to spare, so another pass would find the same and loop forever.
    if (n == before) break;
  }
  if (padded) LineTrimTrailing(doc, line);
  Recolour(doc, line);
  // Some columns could not be shifted without losing text. The line keeps what was done and is
  // flagged; the message appears once per document as long as shiftIncompleteShown stays set.
  if (n > 0) {
    line->error = 1;
    if (doc && !doc->shiftIncompleteShown) {
      doc->shiftIncompleteShown = true;
      ShowBox(doc, "Data shift incomplete.");
    }
  }
}

void ChangeCase(Document* doc, Line* line, bool upper) {
  if (!line || !line->text || line->length == 0) return;
  Bounds b = BoundsOf(doc);
  if (!b.Valid() || line->length < b.left) return;
  int end = std::min(b.right, int{line->length});
  char from = upper ? 'a' : 'A';
  char to = upper ? 'A' : 'a';
  bool journalled = false;
  for (int c = b.left; c <= end; ++c) {
    const char ch = line->text[c - 1];
    // Only the 26 unaccented letters are changed. A line without a letter to change gets neither a
    // journal entry nor a change count.
    if (ch < from || ch > from + 25) continue;
    // The journal may give the line a text of its own: write only after it.
    if (!journalled) {
      LineJournalChange(doc, line);
      journalled = true;
    }
    line->text[c - 1] = static_cast<char>(ch - from + to);
  }
}

// The digits of a sequence-number field (atoi-like: leading blanks, then
// digits up to the first other character); 0 when there are none.
long long FieldNumber(const Line* line, int start, int width) {
  // A line that ends inside the field is read up to its end. Unlike SeqNumberInField this accepts
  // a partly filled field: "  12AB" gives 12.
  int end = std::min(start + width, int{line->length});
  int i = start;
  while (i < end && line->text[i] == ' ') ++i;
  long long value = 0;
  for (; i < end && line->text[i] >= '0' && line->text[i] <= '9'; ++i) value = value * 10 + (line->text[i] - '0');
  return value;
}

// A data line whose number field holds only digits (remembered on the line).
bool HoldsNumber(Line* line, int start, int width) {
  if (!line || line->type != LineType::Data) return false;
  // Once remembered, the answer is given without looking at the text or at start and width again.
  // A failed test is not remembered and is repeated on the next call.
  if (line->numberChecked) return true;
  if (SeqNumberInField(line, start, width) < 0) return false;
  line->numberChecked = 1;
  return true;
}

// The first line from `from` on whose field holds a number; null when none.
Line* NumberedFrom(Line* from, int start, int width) {
  while (from && !HoldsNumber(from, start, width)) from = LineNext(from);
  return from;
}

// The number for a line after previous and before the numbered line `after`
// (null: none follows); -1 for a field outside the widths that are written.
long long SeqNumberValueBefore(Document* doc, Line* previous, Line* after, int start, int width) {
  // These are the widths SeqNumberText writes. A profile without a number field has NumberColStart
  // 0, which arrives here as start -1 and is refused as well.
  if (width < 4 || width > 8 || start < 0) return -1;
  const FileProfile* p = ProfileOf(doc);
  long long increment = p ? p->NumberIncrement : 0;
  // With no number to count from, numbering begins at NumberStart, even when a numbered line
  // follows.
  if (!HoldsNumber(previous, start, width)) return p ? p->NumberStart : 0;
  long long before = FieldNumber(previous, start, width);
  if (!after) return before + increment;
  long long limit = FieldNumber(after, start, width);
  // The step is chosen to leave room for later insertions: between 100 and 300 the new number is
  // 200, between 100 and 200 it is 110, between 100 and 105 it is 101. Numbers that do not rise
  // get the plain increment.
  long long gap = limit - before;
  if (gap <= 0) return before + increment;
  if (gap > 100) return before + 100;
  if (gap > 10) return before + 10;
  if (gap > 1) return before + 1;
  // A gap of exactly 1 leaves no free number, so the answer equals that of the following line.
  // LineAssignSeqNumber notices the tie and renumbers that line too.
  return limit;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

Line* LineNew(Document* doc, const char* text, int length) {
  // May return null. A failure to get the text buffer is not reported: the line then exists but is
  // empty, so callers that depend on the text check its length.
  void* mem = LineStoreAllocRecord(StoreOf(doc));
  if (!mem) return nullptr;
  // Building the record anew clears every field and flag, whatever the memory held before.
  Line* line = new (mem) Line{};
  line->visible = 1;
  if (length != 0) LineSetText(doc, line, text, length);
  return line;
}

// Puts the text into the line store rather than a session buffer. The capacity is raised to the
// length if it is smaller, and may be larger to leave room for the line to grow in place.
Line* LineNewLoaded(Document* doc, const char* text, int length, int capacity) {
  capacity = std::max(capacity, length);
  if (capacity < 1) return LineNew(doc, nullptr, 0);
  LineStore* store = StoreOf(doc);
  // The text is carved before the record is made, so either failure can be undone simply: no text
  // means no record, and a failed record gives the text back.
  char* buffer = LineStoreCarveText(store, capacity);
  if (!buffer) return nullptr;
  Line* line = LineNew(doc, nullptr, 0);
  if (!line) {
    LineStoreDropText(store, buffer, capacity);
    return nullptr;
  }
  if (length > 0) std::memcpy(buffer, text, static_cast<std::size_t>(length));
  line->text = buffer;
  line->length = length;
  line->capacity = capacity;
  line->arenaText = 1;
  return line;
}

void LineFree(Document* doc, Line* line) {
  if (!line) return;
  // The text goes first: its hits are reached through the side record, which DropExtra frees, and
  // that in turn is looked up by the record, which goes last.
  LineFreeText(doc, line);
  DropExtra(line);
  LineStoreFreeRecord(StoreOf(doc), line);
}

// Releases just the session buffers of the line. Its record, side record and store text stay, and
// the pointers are not cleared, so the line must not be used for its text afterwards.
void LineFreeHeld(Document* doc, Line* line) {
  if (!line) return;
  if (line->text && !line->arenaText) TextBufFree(SessionOf(doc), line->text, line->capacity);
  if (std::uint8_t* hits = LineGetHits(line)) TextBufFree(SessionOf(doc), hits, line->capacity);
}

// Carries over text, type, excluded count, find mark and hits. Command, label, selection and the
// journal flags are not copied, so the copy starts without them.
Line* LineCopy(Document* doc, const Line* line) {
  if (!line) return nullptr;
  Line* copy = LineNew(doc, line->text, line->length);
  if (!copy) return nullptr;
  copy->type = line->type;
  LineSetExcludedCount(copy, LineGetExcludedCount(line));
  copy->findMark = line->findMark;
  if (copy->findMark) doc->findMarks = true;
  if (const std::uint8_t* hits = LineGetHits(line); hits && copy->capacity > 0) {
    // This resets hitLen, which is why hitCol and hitLen are copied further down. The two
    // capacities can differ, since a buffer may be granted larger than asked, so the smaller one
    // limits the copy.
    LineAllocHits(doc, copy);
    if (std::uint8_t* to = LineGetHits(copy))
      std::memcpy(to, hits, static_cast<std::size_t>(std::min(int{line->capacity}, int{copy->capacity})));
  }
  copy->hitCol = line->hitCol;
  copy->hitLen = line->hitLen;
  return copy;
}

// The text must not lie in the line's own buffer, because that is released before the copy. When
// no buffer can be had the line is left empty.
void LineSetText(Document* doc, Line* line, const char* text, int length) {
  if (!line) return;
  // A line that still has a buffer gives it back first rather than leak it.
  if (line->text || LineGetHits(line)) LineFreeText(doc, line);
  if (length < 1) return;
  int granted = 0;
  char* buffer = TextBufAlloc(SessionOf(doc), &granted, length);
  if (!buffer) return;
  line->text = buffer;
  line->capacity = granted;
  // A null text just reserves the buffer: the capacity is set and the length stays 0.
  if (text) {
    std::memcpy(buffer, text, static_cast<std::size_t>(length));
    line->length = length;
  }
}

namespace {

// Gives back a text buffer of the line's, wherever it came from.
void FreeTextBuffer(Document* doc, Line* line, char* text, int capacity) {
  // arenaText must still describe the buffer being released, so callers change the flag only after
  // this call.
  if (line->arenaText)
    LineStoreDropText(StoreOf(doc), text, capacity);
  else
    TextBufFree(SessionOf(doc), text, capacity);
}

}  // namespace

void LineFreeText(Document* doc, Line* line) {
  if (!line) return;
  if (line->text) FreeTextBuffer(doc, line, line->text, line->capacity);
  line->text = nullptr;
  line->arenaText = 0;
  // The hits buffer has the size of the text buffer and is given back by that size, so the
  // capacity may be zeroed only after this.
  LineFreeHits(doc, line);
  line->capacity = 0;
  line->length = 0;
}

// Gives the line one hit byte for each byte of text capacity. An existing buffer is cleared and
// reused; without memory the line is simply left without hits.
void LineAllocHits(Document* doc, Line* line) {
  if (!line) return;
  line->hitLen = 0;
  if (line->capacity == 0) return;
  if (std::uint8_t* hits = LineGetHits(line)) {
    std::memset(hits, 0, static_cast<std::size_t>(line->capacity));
    return;
  }
  LineExtra* extra = Extra(line);
  if (!extra) return;
  int granted = 0;
  extra->hits = reinterpret_cast<std::uint8_t*>(TextBufAlloc(SessionOf(doc), &granted, line->capacity));
}

void LineFreeHits(Document* doc, Line* line) {
  if (line) line->hitLen = 0;
  std::uint8_t* hits = LineGetHits(line);
  if (!hits) return;
  // Needs the capacity the hits were allocated with, so hits are released before the capacity of
  // the line changes.
  TextBufFree(SessionOf(doc), hits, line->capacity);
  ExtraOf(line)->hits = nullptr;
}

// Makes room for at least `capacity` characters, keeping text and length; it never shrinks. 0
// means there is room, -1 that the line is unchanged. The text may move, so pointers into it are
// stale after a call.
int LineGrow(Document* doc, Line* line, int capacity) {
  if (!line) return -1;
  if (line->capacity >= capacity) return 0;
  Session* s = SessionOf(doc);
  int granted = 0;
  char* text = TextBufAlloc(s, &granted, capacity);
  if (!text) return -1;
  std::uint8_t* hits = nullptr;
  if (std::uint8_t* old = LineGetHits(line)) {
    int hitGranted = 0;
    // Asks for the size the text was granted, so that text and hits go on sharing one capacity.
    // Both buffers are obtained before the line is altered, which lets a failure leave it whole.
    hits = reinterpret_cast<std::uint8_t*>(TextBufAlloc(s, &hitGranted, granted));
    if (!hits) {
      TextBufFree(s, text, granted);
      return -1;
    }
    std::memcpy(hits, old, static_cast<std::size_t>(line->capacity));
    TextBufFree(s, old, line->capacity);
    ExtraOf(line)->hits = hits;
  }
  if (line->text) {
    std::memcpy(text, line->text, static_cast<std::size_t>(line->length));
    FreeTextBuffer(doc, line, line->text, line->capacity);
  }
  line->text = text;
  // The new text is from the session. The flag is cleared only now because FreeTextBuffer above
  // still needed it for the old buffer.
  line->arenaText = 0;
  line->capacity = granted;
  return 0;
}

// Fills the line with blanks up to the length. Nothing is returned: when memory fails the length
// stays short, and callers that need the columns test it afterwards.
void LinePad(Document* doc, Line* line, int length) {
  if (!line || line->length >= length) return;
  if (LineGrow(doc, line, length) != 0) return;
  // The first padding alone notes the original length. A line of 10 padded to 80 and later to 100
  // still remembers 10, the length LineTrimForVariable goes back to.
  if (!line->padded) {
    LineSetPadded(line, 1);
    LineSetUnpaddedLength(line, line->length);
  }
  std::memset(line->text + line->length, ' ', static_cast<std::size_t>(length - line->length));
  line->length = length;
  if (doc) doc->paddedLines = true;
}

void LineTrimForVariable(Document* doc, Line* line) {
  if (!line || line->type != LineType::Data || FileProfileGetRecfm(ProfileOf(doc)) != 'V') return;
  // Only the blanks padding added are taken off again; the record's own
  // trailing blanks are data of the file.
  int keep = line->padded ? std::min(LineGetUnpaddedLength(line), int{line->length}) : 0;
  // The padding is settled here, after keep was taken from it. Text typed into the padding
  // survives: with 10 remembered, a length of 80 and the last character in column 20, the line
  // ends at 20.
  LineSetPadded(line, 0);
  LineSetUnpaddedLength(line, 0);
  while (line->length > keep && line->text[line->length - 1] == ' ') --line->length;
}

void LineTrimTrailing(Document* doc, Line* line) {
  if (!line) return;
  // Forgetting the length before padding lets the trim below take off the trailing blanks of the
  // record too, for edits that may have moved blanks to its end. It still applies only to data
  // lines of record format V.
  LineSetUnpaddedLength(line, 0);
  LineTrimForVariable(doc, line);
}

void LineFitBuffer(Document* doc, Line* line) {
  if (!line) return;
  // A side record that holds nothing but its defaults is dropped; the getters answer the same
  // without it. Pointers obtained from LineGetCommand or LineGetLabel do not outlive this.
  if (const LineExtra* extra = ExtraOf(line); extra && !extra->hits && !extra->excludedCount && !extra->selStart &&
                                      !extra->selEnd && !extra->unpaddedLength &&
                                      std::memcmp(extra->command, kBlankArea, kLineCmdWidth) == 0 &&
                                      std::memcmp(extra->label, kBlankArea, kLineCmdWidth) == 0) {
    DropExtra(line);
  }
  // Store text is left where it is, and a line with hits is skipped because its hits buffer is
  // tied to the present capacity.
  if (!line->text || line->arenaText || line->length < 1 || LineGetHits(line)) return;
  Session* s = SessionOf(doc);
  int granted = 0;
  char* fit = TextBufAlloc(s, &granted, line->length);
  if (!fit) return;
  // Buffers are granted in sizes of the allocator's choosing, so the new one may be no smaller;
  // the old one is then kept.
  if (granted >= line->capacity) {
    TextBufFree(s, fit, granted);
    return;
  }
  std::memcpy(fit, line->text, static_cast<std::size_t>(line->length));
  TextBufFree(s, line->text, line->capacity);
  line->text = fit;
  line->capacity = granted;
}

// The new text must not be a view of this line, whose buffer may be released while growing. On -1
// the old text is still there; a null line also gives -1.
int LineReplaceText(Document* doc, Line* line, std::string_view text) {
  if (LineGrow(doc, line, static_cast<int>(text.size())) != 0) return -1;
  if (!text.empty()) std::memcpy(line->text, text.data(), text.size());
  line->length = static_cast<int>(text.size());
  return 0;
}

// Like LineReplaceText, but leaves the text in the line store with a capacity equal to its length.
// Empty text, a line with hits, or a store without room falls back to the ordinary replacement.
int LineReplaceTextExact(Document* doc, Line* line, std::string_view text) {
  if (!line) return -1;
  const int length = static_cast<int>(text.size());
  if (length == 0 || LineGetHits(line)) return LineReplaceText(doc, line, text);
  // Store text that already has exactly this size is overwritten in place.
  if (!line->arenaText || line->capacity != length) {
    char* exact = LineStoreCarveText(StoreOf(doc), length);
    if (!exact) return LineReplaceText(doc, line, text);
    if (line->text) FreeTextBuffer(doc, line, line->text, line->capacity);
    line->text = exact;
    line->capacity = static_cast<std::uint16_t>(length);
    line->arenaText = 1;
  }
  std::memcpy(line->text, text.data(), text.size());
  line->length = static_cast<std::uint16_t>(length);
  return 0;
}

// Call this before changing the text of a data line. touched limits it to one journal entry until
// the flag is cleared, so a series of edits can call it freely. It may replace line->text.
void LineJournalChange(Document* doc, Line* line) {
  if (!doc || !line || line->type != LineType::Data || line->touched) return;
  // A line of an open insertion goes whole when its insertion is undone.
  if (line->insertPending) return;
  // The document's own journal decides: UNDO OFF in another document leaves this one's on.
  if (!UndoIsEnabled(doc)) return;
  line->touched = 1;
  UndoRecordChange(doc, line);
  ++doc->changeCount;
}

// ---------------------------------------------------------------------------
// Edits within the bounds

void LineToUpper(Document* doc, Line* line) { ChangeCase(doc, line, true); }
void LineToLower(Document* doc, Line* line) { ChangeCase(doc, line, false); }

// Removes n columns at the left bound and fills with blanks at the right end of the range. With
// bounds 1 to 6 and n 2, "ABCDEF" becomes "CDEF" and two blanks; columns beyond the right bound
// stay in place.
void LineColShiftLeft(Document* doc, Line* line, int n) {
  if (!line || n < 1 || !line->text || line->length == 0) return;
  Bounds b = BoundsOf(doc);
  if (!b.Valid() || line->length < b.left) return;
  int end = std::min(b.right, int{line->length});
  // Counts only the columns the line really has within the bounds. n is cut to that, which keeps
  // the move length from going negative.
  int width = end - b.left + 1;
  n = std::min({n, width, line->length - (b.left - 1)});
  LineJournalChange(doc, line);
  char* t = line->text;
  std::memmove(t + b.left - 1, t + b.left - 1 + n, static_cast<std::size_t>(width - n));
  std::memset(t + end - n, ' ', static_cast<std::size_t>(n));
  LineTrimTrailing(doc, line);
  Recolour(doc, line);
}

void LineColShiftRight(Document* doc, Line* line, int n) {
  if (!line || n < 1 || !line->text || line->length == 0) return;
  Bounds b = BoundsOf(doc);
  if (!b.Valid() || line->length < b.left) return;
  LineJournalChange(doc, line);
  // The text needs columns to move into. With bounds 1 to 6 and n 3, "ABCD" is padded to 6 and
  // becomes three blanks and "ABC"; what passes the right bound is lost.
  LinePad(doc, line, b.right);
  if (line->length < b.right) return;
  int width = b.right - b.left + 1;
  n = std::min({n, width, line->length - (b.left - 1)});
  // Taken after the padding, which can move the text to another buffer.
  char* t = line->text;
  std::memmove(t + b.left - 1 + n, t + b.left - 1, static_cast<std::size_t>(width - n));
  std::memset(t + b.left - 1, ' ', static_cast<std::size_t>(n));
  LineTrimTrailing(doc, line);
  Recolour(doc, line);
}

void LineDataShiftLeft(Document* doc, Line* line, int n) { DataShift(doc, line, n, true); }
void LineDataShiftRight(Document* doc, Line* line, int n) { DataShift(doc, line, n, false); }

// Lays the non-blank characters of the source on blanks of the target. Overlaying "AB X" on "A  D"
// gives "AB D" and -1: a conflict keeps the target's character, but the rest is still merged. 0
// means everything fitted.
int LineOverlay(Document* doc, Line* target, const Line* source) {
  if (!target || !source) return -1;
  Bounds b = BoundsOf(doc);
  // Checked before the target is touched: a refused overlay changes nothing.
  if (!b.Valid() || source->length < b.left) {
    // Static, so the message is shown once per run, whatever the document; later refusals just
    // answer -1.
    static bool shown = false;
    if (!shown) {
      shown = true;
      ShowBox(doc, "Overlay text is not within current bounds, command ignored.");
    }
    return -1;
  }
  LineJournalChange(doc, target);
  LinePad(doc, target, source->length);
  int end = std::min({b.right, int{source->length}, int{target->length}});
  // If the target could not be padded, the tail of the source has no place to go, which counts as
  // a failure although the reachable columns are still merged.
  int result = end < std::min(b.right, int{source->length}) ? -1 : 0;
  for (int c = b.left; c <= end; ++c) {
    char s = source->text[c - 1];
    char& t = target->text[c - 1];
    if (s == ' ' || s == t) continue;
    if (t == ' ')
      t = s;
    else
      result = -1;
  }
  return result;
}

// Appends the text of the second line to the first with one blank between. The tests come before
// the first change, so a refused join leaves both lines as they were.
int LineJoin(Document* doc, Line* first, Line* second) {
  if (!first || !second) return -1;
  // The second line may be deleted below, and its pending command would go with it.
  if (LineHasCommand(second)) {
    ShowBox(doc, "Second line has pending line command, can't join.");
    return -1;
  }
  Bounds b = BoundsOf(doc);
  if (!b.Valid() || first->length < b.left || second->length < b.left) {
    ShowBox(doc, "First or second line has no text within bounds, can't join.");
    return -1;
  }
  // First part: from L to the last non-blank within the bounds.
  int firstCount = 0;
  // Counted from the left bound, so leading blanks within the bounds are part of the first text
  // and keep their place.
  for (int c = std::min(b.right, int{first->length}); c >= b.left; --c) {
    if (!Blank(first, c)) {
      firstCount = c - b.left + 1;
      break;
    }
  }
  if (firstCount == 0) {
    ShowBox(doc, "First line has no text within bounds, can't join.");
    return -1;
  }
  // Second part: from its first to its last non-blank within the bounds.
  int secondEnd = std::min(b.right, int{second->length});
  int from = b.left;
  while (from <= secondEnd && Blank(second, from)) ++from;
  if (from > secondEnd) {
    ShowBox(doc, "Second line has no text within bounds, can't join.");
    return -1;
  }
  // Needs no lower limit: column `from` is known to hold a non-blank, so the loop stops there at
  // the latest.
  int to = secondEnd;
  while (Blank(second, to)) --to;
  int secondCount = to - from + 1;
  // The sum is the last column of the joined text, the separating blank included. With bounds 1 to
  // 72, 40 and 31 characters end at column 72 and fit; 40 and 32 would end at 73.
  if (b.left + firstCount + secondCount > b.right) {
    ShowBox(doc, "Joined text would be beyond right bound, can't join.");
    return -1;
  }

  // The result is built in a string of its own, because journalling and replacing the text can
  // both release the buffer this view points into.
  std::string_view a = LineView(first);
  std::string joined(a.substr(0, static_cast<std::size_t>(b.left - 1 + firstCount)));
  joined += ' ';
  joined.append(second->text + from - 1, static_cast<std::size_t>(secondCount));
  // Columns beyond the right bound, such as a number field there, must keep their position, so the
  // joined text is first filled up to the bound.
  if (first->length > b.right) {
    joined.resize(static_cast<std::size_t>(b.right), ' ');
    joined.append(a.substr(static_cast<std::size_t>(b.right)));
  }
  LineJournalChange(doc, first);
  // Done before the second line is touched: if memory fails here, its text is not lost.
  if (LineReplaceText(doc, first, joined) != 0) return -1;
  LineTrimTrailing(doc, first);
  Recolour(doc, first);

  // What is left of the second line: nothing, or only its number field, goes;
  // otherwise its text within the bounds is blanked.
  bool remove;
  if (b.left == 1) {
    // With a left bound of 1, a line that ends within the right bound has nothing left after the
    // join.
    remove = second->length <= b.right;
  } else {
    const FileProfile* p = ProfileOf(doc);
    remove = p && p->NumberType != kNumberNone && p->NumberColStart == 1;
  }
  if (remove) {
    // The second line is freed by this and must not be used again, by the caller either once 0 is
    // returned.
    DocDeleteLine(doc, second, 1, DeletedLines::Free, Repaint::Now);
  } else {
    LineJournalChange(doc, second);
    LinePad(doc, second, b.right);
    int end = std::min(b.right, int{second->length});
    if (end >= b.left) std::memset(second->text + b.left - 1, ' ', static_cast<std::size_t>(end - b.left + 1));
    LineTrimTrailing(doc, second);
    Recolour(doc, second);
  }
  return 0;
}

// Looks past unnumbered lines from `next` on for the number to stay below. Empty when the field
// width is not 4 to 8 or the number does not fit it.
std::string SeqNumberBetween(Document* doc, Line* previous, Line* next, int start, int width) {
  return SeqNumberText(SeqNumberValueBefore(doc, previous, NumberedFrom(next, start, width), start, width), width);
}

// 42 in a width of 6 gives "000042". 1000000 has too many digits for 6 and gives an empty string
// rather than a cut number, which tells the caller to stop numbering.
std::string SeqNumberText(long long value, int width) {
  if (width < 4 || width > 8 || value < 0) return "";
  std::string text = std::to_string(value);
  if (text.size() > static_cast<std::size_t>(width)) return "";
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// Stricter than FieldNumber: the line must cover the whole field and each character must be a
// digit, so blanks or a short line give -1 and not 0.
long long SeqNumberInField(const Line* line, int start, int width) {
  if (!line || start < 0 || width < 1 || line->length < start + width) return -1;
  constexpr long long kMost = std::numeric_limits<long long>::max();
  long long value = 0;
  for (int i = start; i < start + width; ++i) {
    const char c = line->text[i];
    if (c < '0' || c > '9') return -1;
    const int digit = c - '0';
    // A field wider than any number is read as the largest one.
    value = value > (kMost - digit) / 10 ? kMost : value * 10 + digit;
  }
  return value;
}

// Numbers the line and pushes on the following ones while they are not higher. With 100, a new
// line, 101 and 200, the new line gets 101, the old 101 becomes 111, and 200 is left alone.
void LineAssignSeqNumber(Document* doc, Line* line) {
  const FileProfile* p = ProfileOf(doc);
  if (!p || p->NumberType == kNumberNone) return;
  int start = p->NumberColStart - 1;
  int width = p->NumberColEnd - p->NumberColStart + 1;
  // The numbered line the numbers rise towards is looked for again only once
  // it has been passed, so that a run of unnumbered lines is walked once.
  Line* after = nullptr;
  bool afterKnown = false;
  while (line && line->type == LineType::Data) {
    Line* previous = PrevDataLine(line);
    Line* next = NextDataLine(line);
    // `after` is the line being renumbered when its own number was the limit; that number is about
    // to change, so the next numbered line becomes the limit.
    if (!afterKnown || after == line) {
      after = NumberedFrom(next, start, width);
      afterKnown = true;
    }
    const long long value = SeqNumberValueBefore(doc, previous, after, start, width);
    const std::string text = SeqNumberText(value, width);
    // No valid field, or the numbers have outgrown it. Lines already renumbered in this run keep
    // their new numbers.
    if (text.empty()) return;
    LineJournalChange(doc, line);
    // A short line is extended so that the whole field exists before the digits are copied in.
    LinePad(doc, line, start + width);
    if (line->length < start + width) return;
    std::memcpy(line->text + start, text.data(), static_cast<std::size_t>(width));
    line->numberChecked = 1;
    Recolour(doc, line);
    if (!next) return;
    // A following line too short for the field counts as 0, so it is numbered as well, and so are
    // blank fields.
    long long following = next->length < start + width ? 0 : FieldNumber(next, start, width);
    if (following > value) return;
    line = next;  // its number is pushed on
  }
}

void ExcludedLineText(Document* doc, Line* line, int width, int count) {
  if (!line) return;
  // Matches the buffer of 256 obtained below, so that the finished text always fits.
  width = std::min(width, 256);
  LineSetExcludedCount(line, count);
  if (LineGrow(doc, line, 256) != 0) return;
  std::string text = " " + std::to_string(count) + " lines excluded ";
  int length = static_cast<int>(text.size());
  // Centres the text in dashes. " 5 lines excluded " has 18 characters, so a width of 41 puts 11
  // dashes before and 12 after. Without room for a dash on both sides the plain text is used, even
  // if wider than the width.
  if (width - length >= 2) {
    int left = (width - length) / 2;
    int right = width - length - left;
    text = std::string(static_cast<std::size_t>(left), '-') + text + std::string(static_cast<std::size_t>(right), '-');
  }
  std::memcpy(line->text, text.data(), text.size());
  line->length = static_cast<int>(text.size());
}

// ---------------------------------------------------------------------------
// Neighbours and ranges

Line* LineFirstShownAfter(const Line* line) {
  Line* l = LineNext(line);
  while (l && !LineIsShown(l)) l = LineNext(l);
  return l;
}

// The line itself counts, unlike in LineFirstShownAfter. Null when no shown line is found up to
// the top.
Line* LineShownAtOrBefore(Line* line) {
  while (line && !LineIsShown(line)) line = LinePrev(line);
  return line;
}

bool LineInRange(const Line* x, const Line* first, const Line* last) {
  if (!x || !first) return false;
  for (const Line* l = first; l; l = LineNext(l)) {
    if (l == x) return true;
    // Without a last line the range is just `first`. A last line that does not come after the
    // first never ends the walk, which then runs to the end of the document.
    if (!last || l == last) break;
  }
  return false;
}

// True when b is a itself or a line further down. The walk follows the chain from a, so its cost
// grows with the distance.
bool LineIsAtOrAfter(const Line* a, const Line* b) {
  for (const Line* l = a; l; l = LineNext(l))
    if (l == b) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Accessors

LineType LineGetType(const Line* line) { return line ? line->type : LineType::None; }
void LineSetType(Line* line, LineType type) {
  if (!line) return;
  // The index counts lines by what they are. The line leaves under its old type and enters under
  // the new one; setting the type directly would leave the counts wrong.
  LineIndexLeave(line);
  line->type = type;
  LineIndexEnter(line);
}
char* LineGetText(const Line* line) { return line ? line->text : nullptr; }
int LineGetLength(const Line* line) { return line ? line->length : 0; }
void LineSetLength(Line* line, int length) {
  // A larger length exposes whatever the buffer holds there; LinePad is the way to lengthen a line
  // with blanks.
  if (line) line->length = std::clamp(length, 0, int{line->capacity});
}
int LineGetCapacity(const Line* line) { return line ? line->capacity : 0; }
// Copies the pointers and clears nothing, so line and parts name the same buffers until one side
// lets go of them. The line must not be null.
LineTextParts LineTakeTextParts(const Line* line) {
  return {line->text,         line->length,       line->capacity, LineGetUnpaddedLength(line),
          line->arenaText != 0, LineGetHits(line), line->hitCol,   line->hitLen};
}

// Hands the loaded store text to the caller and leaves the line working on a session copy. Null,
// with the line unchanged, when the text is not store text filled to its capacity, has hits, or no
// copy can be made.
char* LineTakeLoadedText(Document* doc, Line* line) {
  if (!line || !line->arenaText || !line->text || line->length != line->capacity || LineGetHits(line)) return nullptr;
  int granted = 0;
  char* copy = TextBufAlloc(SessionOf(doc), &granted, line->length);
  if (!copy) return nullptr;
  char* loaded = line->text;
  std::memcpy(copy, loaded, static_cast<std::size_t>(line->length));
  line->text = copy;
  line->capacity = granted;
  line->arenaText = 0;
  return loaded;
}

// Overwrites the fields without freeing what they pointed to, so the buffers the line held must
// have been taken or released before.
void LinePutTextParts(Line* line, const LineTextParts& parts) {
  line->text = parts.text;
  line->length = parts.length;
  line->capacity = parts.capacity;
  line->arenaText = parts.arenaText;
  LineSetUnpaddedLength(line, parts.unpaddedLength);
  line->hitCol = parts.hitCol;
  line->hitLen = parts.hitLen;
  // A side record is made only to hold hits. One that exists is set in either case, so that old
  // hits do not stay with the new text.
  if (parts.hits || line->hasExtra)
    if (LineExtra* extra = Extra(line)) extra->hits = parts.hits;
}

// The lookup is used unchecked: Extra and DropExtra keep hasExtra and the map entry in step, and
// changing one without the other would break the getters here.
std::uint8_t* LineGetHits(const Line* line) { return line && line->hasExtra ? ExtraOf(line)->hits : nullptr; }
int LineGetNumber(const Line* line) {
  // The position among the data lines, worked out by the index and not stored, so it follows
  // insertions and deletions. Other line types answer 0.
  return line && line->type == LineType::Data ? static_cast<int>(LineIndexDataOrdinal(line)) : 0;
}
int LineGetExcludedCount(const Line* line) { return line && line->hasExtra ? ExtraOf(line)->excludedCount : 0; }
void LineSetExcludedCount(Line* line, int count) {
  // Zero is what a line without a side record answers anyway, so none is made just to store it.
  if (!line || (count == 0 && !line->hasExtra)) return;
  if (LineExtra* extra = Extra(line)) extra->excludedCount = count;
}
int LineGetUnpaddedLength(const Line* line) { return line && line->hasExtra ? ExtraOf(line)->unpaddedLength : 0; }
void LineSetUnpaddedLength(Line* line, int length) {
  if (!line || (length == 0 && !line->hasExtra)) return;
  if (LineExtra* extra = Extra(line)) extra->unpaddedLength = length;
}
int LineGetSelStart(const Line* line) { return line && line->hasExtra ? ExtraOf(line)->selStart : 0; }
int LineGetSelEnd(const Line* line) { return line && line->hasExtra ? ExtraOf(line)->selEnd : 0; }

namespace {
void SetSelection(Line* line, int start, int end) {
  if (!line || (start == 0 && end == 0 && !line->hasExtra)) return;
  if (LineExtra* extra = Extra(line)) {
    extra->selStart = start;
    extra->selEnd = end;
  }
}
}  // namespace

// A new start also drops the old end, so an end is never left from an earlier selection.
void LineSetSelStart(Line* line, int column) { SetSelection(line, column, 0); }

void LineSetSelEnd(Line* line, int column) {
  if (!line) return;
  const int start = LineGetSelStart(line);
  // An end counts only with a start at or before it. With start 10, an end of 12 is stored, while
  // an end of 5 clears both.
  if (start != 0 && column >= start)
    SetSelection(line, start, column);
  else
    SetSelection(line, 0, 0);
}

const char* LineGetCommand(const Line* line) {
  if (!line) return "";
  // The shared blank area is constant; writing goes through LineCommandArea, which makes the side
  // record.
  return line->hasExtra ? ExtraOf(line)->command : kBlankArea;
}
char* LineCommandArea(Line* line) {
  LineExtra* extra = line ? Extra(line) : nullptr;
  return extra ? extra->command : nullptr;
}
void LineSetCommand(Line* line, std::string_view text) {
  if (!line || (text.empty() && !line->hasExtra)) return;
  if (LineExtra* extra = Extra(line)) FillArea(extra->command, text);
}
int LineHasCommand(const Line* line) {
  const LineExtra* extra = ExtraOf(line);
  if (!extra) return 0;
  // A character in any position counts, whereas LineHasLabel looks only at the first position of
  // the label.
  for (int i = 0; i < kLineCmdWidth; ++i) {
    if (extra->command[i] != ' ') return 1;
  }
  return 0;
}

const char* LineGetLabel(const Line* line) {
  if (!line) return "";
  return line->hasExtra ? ExtraOf(line)->label : kBlankArea;
}
void LineSetLabel(Line* line, std::string_view text) {
  if (!line || (text.empty() && !line->hasExtra)) return;
  if (LineExtra* extra = Extra(line)) FillArea(extra->label, text);
}
int LineHasLabel(const Line* line) {
  const LineExtra* extra = ExtraOf(line);
  return extra && extra->label[0] != ' ' ? 1 : 0;
}

int LineLabelIs(const Line* line, std::string_view name) {
  const LineExtra* extra = ExtraOf(line);
  if (!extra || name.size() > kLineCmdWidth) return 0;
  const char* label = extra->label;
  if (std::string_view(label, name.size()) != name) return 0;
  // The label must end where the name does: "AB" does not match "ABC". For a name of the full
  // width this reads the closing NUL of the area.
  char after = label[name.size()];
  return after == ' ' || after == '\0' ? 1 : 0;
}

// The flags are bits of the record: each accessor names its own.
#define KOV_LINE_FLAG(Get, Set, field)                       \
  int Get(const Line* line) { return line && line->field ? 1 : 0; } \
  void Set(Line* line, int flag) {                          \
    if (line) line->field = flag ? 1 : 0;                   \
  }
// Not counted by the line index, so the bit is simply set in place.
KOV_LINE_FLAG(LineIsError, LineSetError, error)
// A flag the line index counts: its block's counts follow the change.
#define KOV_LINE_COUNTED_FLAG(Get, Set, field)                \
  int Get(const Line* line) { return line && line->field ? 1 : 0; } \
  void Set(Line* line, int flag) {                          \
    if (!line || line->field == (flag ? 1 : 0)) return;     \
    LineIndexLeave(line);                                   \
    line->field = flag ? 1 : 0;                             \
    LineIndexEnter(line);                                   \
  }
KOV_LINE_COUNTED_FLAG(LineHasFindMark, LineSetFindMark, findMark)
KOV_LINE_COUNTED_FLAG(LineIsInsertPending, LineSetInsertPending, insertPending)
KOV_LINE_COUNTED_FLAG(LineIsPadded, LineSetPadded, padded)
KOV_LINE_COUNTED_FLAG(LineIsVisible, LineSetVisible, visible)
#undef KOV_LINE_COUNTED_FLAG
KOV_LINE_FLAG(LineIsChanged, LineSetChanged, changed)
KOV_LINE_FLAG(LineIsNumberChecked, LineSetNumberChecked, numberChecked)
KOV_LINE_FLAG(LineIsTouched, LineSetTouched, touched)
KOV_LINE_FLAG(LineWasCols, LineSetWasCols, wasCols)
KOV_LINE_FLAG(LineWasNote, LineSetWasNote, wasNote)
#undef KOV_LINE_FLAG
