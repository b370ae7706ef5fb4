// Lines: every row the edit area can show is a Line on its document's line list,
// and the operations on one line that typing, the line commands and the other
// edit commands share.
//
// Columns are 1-based. The bounds L and R are the document's profile bounds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/linestore.h"

struct Document;

// The kind of a line (one byte).
enum class LineType : std::uint8_t {
  None = 0,
  TopOfFile = 1,     // "*** Top of File ***"
  BottomOfFile = 2,  // "*** Bottom of File ***"
  Bnds = 3,
  Cols = 4,
  Excluded = 5,  // the placeholder of a run of excluded lines
  HexHigh = 6,   // HEX row: high nibbles of the line above
  HexLow = 7,    // HEX row: low nibbles
  HexSep = 8,    // HEX separator row
  Mask = 9,
  Note = 10,
  Tabs = 11,
  Data = 12,  // a record of the file
};

inline constexpr int kLineCmdWidth = 9;  // characters of the line-command area and of the label

// What few lines carry: made on demand by the first setter that stores
// something other than the default, and freed with the line.
struct LineExtra {
  std::uint8_t* hits = nullptr;  // FIND hits: a byte per text position, not 0 on a hit; capacity bytes
  int excludedCount = 0;          // placeholder: how many lines it stands for
  int selStart = 0, selEnd = 0;   // selection columns on this line, 0 when none
  int unpaddedLength = 0;         // while padded: the length before the first LinePad
  char command[kLineCmdWidth + 1] = {};  // line-command area, blank-filled
  char label[kLineCmdWidth + 1] = {};    // '.' and up to 8 letters, blank-filled
};

// A line: a record of the document's line store holding only what every line
// needs; the rest lives in its LineExtra, kept by the store. The text of a
// loaded line is carved at its exact length from the store's text arena
// (arenaText); any other text comes from the session's text buffers. Both go
// with the line. Lengths are at most 64,000.
struct Line {
  LineId next = 0, prev = 0;  // on the document's line list, ids in its store
  char* text = nullptr;       // not NUL-terminated
  std::uint32_t block = 0;    // the id of its block of the document's line index, 0 while off the list
  std::uint16_t length = 0;   // characters in use
  std::uint16_t capacity = 0;  // usable bytes of the text buffer
  // A hit of FIND or CHANGE: hitLen characters from column hitCol show in
  // the find colour. Hits that do not touch go to the line's hit bytes
  // instead; whatever makes or frees them clears this range.
  std::uint16_t hitCol = 0, hitLen = 0;
  LineType type = LineType::None;
  std::uint8_t error : 1 = 0;          // shown as ==ERR>
  std::uint8_t findMark : 1 = 0;
  std::uint8_t insertPending : 1 = 0;  // inserted by I or TE, not yet confirmed by ENTER
  std::uint8_t changed : 1 = 0;        // changed by CHANGE, shown as ==CHG>
  std::uint8_t numberChecked : 1 = 0;  // the sequence-number field holds only digits (cache)
  std::uint8_t padded : 1 = 0;         // blanks were appended by LinePad
  std::uint8_t touched : 1 = 0;        // typed on (journalled) since the last ENTER
  std::uint8_t visible : 1 = 0;
  std::uint8_t wasCols : 1 = 0, wasNote : 1 = 0;  // made a data line by MD
  std::uint8_t clrOpen : 1 = 0;                   // a colorization comment is still open after this line
  std::uint8_t arenaText : 1 = 0;                 // the text lies in the store's arena
  std::uint8_t hasExtra : 1 = 0;                  // the store keeps a LineExtra for it
};

// Neighbours on the document's line list: null at either end and for no line.
inline Line* LineNext(const Line* line) {
  return line && line->next ? static_cast<Line*>(LineStoreRecord(LineStoreOf(line), line->next)) : nullptr;
}
inline Line* LinePrev(const Line* line) {
  return line && line->prev ? static_cast<Line*>(LineStoreRecord(LineStoreOf(line), line->prev)) : nullptr;
}
// The three HEX rows that follow a line while HEX display is on.
inline bool LineIsHexRow(const Line* line) {
  return line && (line->type == LineType::HexHigh || line->type == LineType::HexLow || line->type == LineType::HexSep);
}
// The line a HEX row belongs to (the line itself when it is no HEX row).
inline Line* LineOfHexRow(Line* line) {
  while (LineIsHexRow(line)) line = LinePrev(line);
  return line;
}
inline bool LineIsData(const Line* line) { return line && line->type == LineType::Data; }
// The line that stands for a run of excluded lines.
inline bool LineIsPlaceholder(const Line* line) { return line && line->type == LineType::Excluded; }
// A line the screen can show by itself (HEX rows go with the line above them).
inline bool LineIsShown(const Line* line) { return line && line->visible && !LineIsHexRow(line); }
// The next shown line after the line; null when none follows.
Line* LineFirstShownAfter(const Line* line);
// The line itself when it is shown, else the nearest shown line before it.
Line* LineShownAtOrBefore(Line* line);
// x is first, or lies between first and last along the links (last null:
// first only).
bool LineInRange(const Line* x, const Line* first, const Line* last);
// b is a, or is reached from a along the links.
bool LineIsAtOrAfter(const Line* a, const Line* b);

// ---------------------------------------------------------------------------
// Life cycle

// A new visible line from the document's line store with a blank command area and
// label and, when length is not 0, a copy of the text. The caller sets the
// type. Null when no memory could be had.
Line* LineNew(Document* doc, const char* text, int length);
// The same for a line read from the file: its text is carved from the store's
// arena with room for `capacity` bytes (at least the length).
Line* LineNewLoaded(Document* doc, const char* text, int length, int capacity);
// Frees the text, the hit bytes and the record; null is ignored.
void LineFree(Document* doc, Line* line);
// At the end of its document: gives back what the line holds outside its store (a
// text buffer of the session's, hit bytes). The record, a loaded text
// and the side record go with the store.
void LineFreeHeld(Document* doc, Line* line);
// A new line with the text, length, type, hits, excluded count and find mark
// of the line; everything else as in a new line.
Line* LineCopy(Document* doc, const Line* line);
// Gives the line a buffer of at least length bytes holding the text (length 0
// when text is null). A length below 1 leaves the line without text.
void LineSetText(Document* doc, Line* line, const char* text, int length);
void LineFreeText(Document* doc, Line* line);
// Zeroed hit bytes as many as the capacity (none when it is 0). Both clear
// the hit range.
void LineAllocHits(Document* doc, Line* line);
void LineFreeHits(Document* doc, Line* line);

// What a line's text is made of (its buffer, hits and unpadded length), so
// that texts can trade lines within one document without being copied.
struct LineTextParts {
  char* text = nullptr;
  int length = 0, capacity = 0, unpaddedLength = 0;
  bool arenaText = false;
  std::uint8_t* hits = nullptr;
  std::uint16_t hitCol = 0, hitLen = 0;
};
LineTextParts LineTakeTextParts(const Line* line);
void LinePutTextParts(Line* line, const LineTextParts& parts);
// For the journal: when the line's text is a loaded one (in the store's arena,
// exactly as long as its buffer) and it has no hit bytes, the line gets a
// buffer of its own with a copy, and the arena text is handed over (its new
// owner gives it back to the line with LinePutTextParts or drops it with
// LineStoreDropText). Null, the line unchanged, otherwise.
char* LineTakeLoadedText(Document* doc, Line* line);
// Makes the capacity at least `capacity`, keeping text and hits.
// 0, or -1 when the buffer could not be had (the text-buffer manager said why).
int LineGrow(Document* doc, Line* line, int capacity);
// Appends blanks up to length, marking the line (and its document) padded.
void LinePad(Document* doc, Line* line, int length);
// For a data line of a RECFM V document: takes the trailing blanks off and clears
// the padded mark. Blanks the line had before it was padded are kept.
void LineTrimForVariable(Document* doc, Line* line);
// The same after an edit that moved the text around: the blanks at its end are
// no longer the record's own, so all of them go.
void LineTrimTrailing(Document* doc, Line* line);
// After a command that padded its lines: a line whose own buffer is larger
// than its text now needs moves to a buffer that fits, and a side record that
// holds nothing goes, so that a CHANGE of many lines keeps no padding room.
void LineFitBuffer(Document* doc, Line* line);
// Makes the text the line's, growing its buffer when needed (the hit bytes
// stay). 0, or -1 when the buffer could not be had (the line is unchanged).
int LineReplaceText(Document* doc, Line* line, std::string_view text);
// The same for a command that rewrites many lines at once: the text is carved
// at its exact length from the store's arena (the buffer the line had goes),
// so that a line keeps neither a buffer header nor room it does not use. A
// line with hit bytes keeps LineReplaceText's way.
int LineReplaceTextExact(Document* doc, Line* line, std::string_view text);

// Before the first change of a data line since its touched mark was cleared:
// with UNDO enabled, marks it touched, journals it and counts the change.
void LineJournalChange(Document* doc, Line* line);

// ---------------------------------------------------------------------------
// Edits within the bounds; each journals the line before it changes it.

void LineToUpper(Document* doc, Line* line);
void LineToLower(Document* doc, Line* line);
// Column shifts: characters pushed past a bound are lost.
void LineColShiftLeft(Document* doc, Line* line, int n);
void LineColShiftRight(Document* doc, Line* line, int n);
// Data shifts: text moves only through gaps of two or more blanks, so no
// non-blank character is lost. A shift that could not be done whole marks the
// line in error and says "Data shift incomplete." once per block.
void LineDataShiftLeft(Document* doc, Line* line, int n);
void LineDataShiftRight(Document* doc, Line* line, int n);
// Copies the source's non-blanks into the target's blanks: 0, or -1 when some
// character met a different non-blank (or the source does not reach L).
int LineOverlay(Document* doc, Line* target, const Line* source);
// TJ: appends the second line's text within the bounds to the first's, after
// one blank. 0, or -1 when refused (the reason was shown; nothing changed).
int LineJoin(Document* doc, Line* first, Line* second);
// Gives a data line the sequence number between its neighbours, renumbering
// the lines after it while they are not above it.
void LineAssignSeqNumber(Document* doc, Line* line);
// The number text (w digits, leading zeros) for a line between previous and
// next; "" for a width outside 4 to 8 or a number too wide for the field.
// start is the 0-based first column of the field.
std::string SeqNumberBetween(Document* doc, Line* previous, Line* next, int start, int width);
// The number as a sequence-number field of width digits with leading zeros;
// "" for a width outside 4 to 8 or a number that does not fit (cutting its
// digits would give a wrong number).
std::string SeqNumberText(long long value, int width);
// The number in the field of width columns from the 0-based column start;
// -1 when the line is shorter than the field or the field holds anything but
// digits.
long long SeqNumberInField(const Line* line, int start, int width);
// Makes the line the placeholder text of count excluded lines, centred in
// dashes over width columns (at most 256).
void ExcludedLineText(Document* doc, Line* line, int width, int count);

// ---------------------------------------------------------------------------
// Accessors. Getters answer 0 (or null) for a null line; setters ignore one.

LineType LineGetType(const Line* line);
void LineSetType(Line* line, LineType type);
char* LineGetText(const Line* line);
int LineGetLength(const Line* line);
// Kept within 0 and the capacity.
void LineSetLength(Line* line, int length);
int LineGetCapacity(const Line* line);
std::uint8_t* LineGetHits(const Line* line);
// The ordinal shown in messages and the status line: the data line's place
// among the data lines of its document (0 for other lines and lines off the list).
int LineGetNumber(const Line* line);
int LineGetExcludedCount(const Line* line);
void LineSetExcludedCount(Line* line, int count);
// While padded: the length before the first LinePad.
int LineGetUnpaddedLength(const Line* line);
void LineSetUnpaddedLength(Line* line, int length);
int LineGetSelStart(const Line* line);
int LineGetSelEnd(const Line* line);
// Sets the start column and clears the end column.
void LineSetSelStart(Line* line, int column);
// Sets the end column when a start is set and the end is not before it;
// otherwise clears both.
void LineSetSelEnd(Line* line, int column);

// The line-command area: nine characters, NUL-terminated.
const char* LineGetCommand(const Line* line);
// The same area to type into (made when the line has none yet).
char* LineCommandArea(Line* line);
// An empty text blanks the area; otherwise up to nine characters, blank-filled.
void LineSetCommand(Line* line, std::string_view text);
int LineHasCommand(const Line* line);
const char* LineGetLabel(const Line* line);
// An empty text blanks the label; otherwise up to nine characters, blank-filled.
void LineSetLabel(Line* line, std::string_view text);
int LineHasLabel(const Line* line);
// 1 when the label is the name followed by a blank or the end of the area.
int LineLabelIs(const Line* line, std::string_view name);

int LineIsError(const Line* line);
void LineSetError(Line* line, int flag);
int LineHasFindMark(const Line* line);
void LineSetFindMark(Line* line, int flag);
int LineIsInsertPending(const Line* line);
void LineSetInsertPending(Line* line, int flag);
int LineIsChanged(const Line* line);
void LineSetChanged(Line* line, int flag);
int LineIsNumberChecked(const Line* line);
void LineSetNumberChecked(Line* line, int flag);
int LineIsPadded(const Line* line);
void LineSetPadded(Line* line, int flag);
int LineIsTouched(const Line* line);
void LineSetTouched(Line* line, int flag);
int LineIsVisible(const Line* line);
void LineSetVisible(Line* line, int flag);
int LineWasCols(const Line* line);
void LineSetWasCols(Line* line, int flag);
int LineWasNote(const Line* line);
void LineSetWasNote(Line* line, int flag);

// The line's text as a view (empty without text).
inline std::string_view LineView(const Line* line) {
  return line && line->text ? std::string_view(line->text, static_cast<std::size_t>(line->length))
                            : std::string_view();
}
