/*
 * Puts typed characters, DATA and HEXIN operands and deletions into the task's lines. EditTypeChar
 * is the centre: it looks at where the cursor stands and passes the character to the line command
 * area, a hex row, the word wrap or, for plain text, the line primitives; DataCommand,
 * HexInCommand and WrapWord feed their characters back through it. The primitives check first,
 * then put the change between BeginChange, which needs the old text for UNDO, and EndChange, which
 * applies CAPS, the modified flag and the colours. Typing returns 0 when done and -1 when refused,
 * and a refused character does not advance the cursor.
 */
#include "editor/typing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/message.h"
#include "core/session.h"
#include "core/text.h"
#include "document/colorize.h"
#include "editor/commandids.h"
#include "editor/ctrlkeys.h"
#include "editor/cursor.h"
#include "editor/editcmd.h"
#include "editor/editwnd.h"
#include "editor/entercycle.h"
#include "document/fileprofile.h"
#include "document/line.h"
#include "editor/linecmd.h"
#include "editor/selection.h"
#include "editor/task.h"
#include "platform/combobox.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void Box(Task* t, std::string_view text) { ShowMessage(TaskGetSession(t), text, MessageIn::Box); }

bool IsModifiable(const Line* line) {
  switch (line->type) {
    case LineType::Data:
    case LineType::Bnds:
    case LineType::Mask:
    case LineType::Tabs: return true;
    default: return false;
  }
}

bool CheckModifiable(Task* t, const Line* line) {
  if (line && IsModifiable(line)) return true;
  Box(t, "This line is not modifiable.");
  return false;
}

// Before a line changes: a data line is journalled for UNDO (the first time
// since the last ENTER) and a fixed-length record filled to its length; an
// edited BNDS, MASK or TABS line becomes the task's, to be applied at ENTER.
void BeginChange(Task* t, Line* line) {
  switch (line->type) {
    case LineType::Bnds:
      t->bndsLine = line;
      t->bndsEdited = true;
      break;
    case LineType::Mask:
      t->maskLine = line;
      t->maskEdited = true;
      break;
    case LineType::Tabs:
      t->tabsLine = line;
      t->tabsEdited = true;
      break;
    default:
      // Only data lines reach this branch, since the callers pass CheckModifiable first. The
      // journal comes before the padding, so that UNDO has the record as it was.
      LineJournalChange(t, line);
      if (TaskGetRecfm(t) == 'F') LinePad(t, line, TaskGetMaxRecLen(t));
      break;
  }
}

// After a change: CAPS upper-cases the whole line (an insertion only on a
// data line) and a data line marks the task modified.
void EndChange(Task* t, Line* line, bool insertion) {
  const FileProfile* p = TaskGetFileProfile(t);
  const bool data = line->type == LineType::Data;
  if (p && p->caps && (data || !insertion)) {
    for (int i = 0; i < line->length; ++i) line->text[i] = TextUpperChar(line->text[i]);
  }
  if (data) t->modified = true;
  ColorizeLine(t, line);
}

// Makes room only; line->length is still the old one afterwards and the caller sets it.
bool Grow(Task* t, Line* line, int length) { return LineGrow(t, line, length) == 0; }

void RepaintCursorRows(Task* t) {
  int row = t->cursorRow;
  if (row < 1) return;
  EditInvalidateRows(t, row, row + (t->hexMode ? 2 : 0), 0);
}

void ForgetPending(Task* t, Line* line) {
  for (auto* e = TaskGetFirstPendingLineCmd(t); e; e = static_cast<PendingLineCommand*>(e->links.next)) {
    if (e->line == line) {
      PendingLineCmdRemove(t, e);
      // The entry is gone, so its links can not be followed any further.
      break;
    }
  }
  TaskForgetBlockEnd(t, line);
}

// DELEOL in a line-command area: the label goes, the area is blanked from the
// column on, and a blank area is no pending command any more.
void ClearCommandArea(Task* t, Line* line, int col) {
  LineSetLabel(line, "");
  int end = std::min(t->prefixWidth, kLineCmdWidth);
  if (char* area = LineHasCommand(line) ? LineCommandArea(line) : nullptr) {
    for (int i = std::max(col, 1) - 1; i < end; ++i) area[i] = ' ';
  }
  // Whether the area still holds a command is asked again after the blanking: in "CC3" a blank
  // typed at column 2 leaves "C" and the pending entry, one at column 1 removes both.
  if (!LineHasCommand(line)) ForgetPending(t, line);
}

void CountKeystroke(Task* t) {
  const FileProfile* p = TaskGetFileProfile(t);
  if (!p || p->PromptKeystrokeLimit == 0) return;
  // A limit of 100 prompts at the 101st keystroke. Characters the line primitives refuse count
  // too, as EditTypeChar calls this whatever their result.
  if (++t->keystrokes <= p->PromptKeystrokeLimit) return;
  char text[320];
  std::snprintf(text, sizeof text,
                "You requested to be prompted for a possible SAVE after %d keystrokes were entered.\n"
                "The keystroke counter is reset to 0 at this time.\n"
                "The precise time you enter the SAVE command is left up to you.\n",
                t->keystrokes);
  Box(t, text);
  t->keystrokes = 0;
}

int TypeInLineCommandArea(Task* t, Line* line, int ch) {
  if (LineIsHexRow(line)) {
    ShowMessage(TaskGetSession(t), "Line command or label not allowed on hex line", MessageIn::Line);
    return -1;
  }
  if (ch == ' ') {
    // A blank does not overtype one position: it clears from the cursor to the end of the area,
    // label included, and the cursor stays.
    ClearCommandArea(t, line, t->cursorCol);
  } else {
    int i = t->cursorCol - 1;
    char* area = LineCommandArea(line);
    if (area && i >= 0 && i < kLineCmdWidth) area[i] = static_cast<char>(ch);
    PendingLineCmdAdd(t, line);
  }
  RepaintCursorRows(t);
  if (ch != ' ') CursorRight(t, kSelectModeNone);
  return 0;
}

// The hex digit of the other nibble of the byte at data column d, as the hex
// rows show it ('0' beyond the line's end).
char OtherNibble(Task* t, const Line* data, int d, bool high) {
  if (d < 1 || d > data->length) return '0';
  char c = data->text[d - 1];
  // Lines of an EBCDIC file are held in the display set, so the character is translated back to
  // get the byte the file has.
  if (TaskGetCharsetFile(t) == static_cast<int>(Charset::Ebcdic)) {
    char e = c;
    CharsetTranslate(TaskGetSession(t), static_cast<Charset>(TaskGetCharsetDisplay(t)), Charset::Ebcdic, &c, &e, 1,
                     TaskGetRecfm(t));
    c = e;
  }
  auto byte = static_cast<unsigned char>(c);
  return kHexDigits[high ? byte >> 4 : byte & 15];
}

// A digit typed on a hex row makes one byte of the data line above it.
int TypeOnHexRow(Task* t, Line* line, int ch) {
  if (line->type == LineType::HexSep) {
    Box(t, "Not allowed to enter data on hex separator line.");
    return -1;
  }
  const bool high = line->type == LineType::HexHigh;
  const int up = high ? 1 : 2;
  Line* data = high ? LinePrev(line) : LinePrev(LinePrev(line));
  // HexInCommand types at the cursor, so the data line has to be on the screen right above its hex
  // rows for the cursor to be moved there.
  if (!data || t->cursorRow - up < 1 || TaskGetRowLine(t, t->cursorRow - up) != data) {
    Box(t, "HEXIN cursor must on text line.");
    return -1;
  }
  const int d = TaskGetCursorColumn(t);
  // Over a byte x'C1' an F on the high row makes the pair F1, and on the low row CF.
  char pair[2] = {static_cast<char>(ch), OtherNibble(t, data, d, false)};
  if (!high) {
    pair[0] = OtherNibble(t, data, d, true);
    pair[1] = static_cast<char>(ch);
  }
  t->cursorRow -= up;
  int rc = HexInCommand(t, std::string_view(pair, 2));
  // Typing may have left the cursor without a row; only a valid one is moved back to the hex row.
  if (t->cursorRow >= 1) t->cursorRow += up;
  return rc;
}

// Typing past the TE bound carries the last word over to a new line.
int WrapWord(Task* t, Line* line, int ch) {
  std::string word;
  // A blank carries no word over: it only asks for the new line and is itself dropped at the end.
  if (ch != ' ') {
    const int bound = std::min(t->textEntryBound, int{line->length});
    int blank = bound - 1;
    while (blank >= 0 && line->text[blank] != ' ') --blank;
    if (blank < 0) {
      Box(t, "Current line full, has no blanks, can not wrap word.");
      return -1;
    }
    // With the bound at 10 and the text "AB CD EFGH", blank is 5, word is "EFGH" and the line
    // keeps "AB CD"; the blank between them goes away. After the ENTER the word is typed on the
    // new line, followed by ch.
    word.assign(line->text + blank + 1, static_cast<std::size_t>(line->length - blank - 1));
    if (!CheckModifiable(t, line)) return -1;
    BeginChange(t, line);
    line->length = blank;
    EndChange(t, line, false);
  }
  const std::string before = word.empty() ? std::string() : std::string(LineView(line)) + ' ' + word;
  int type = TaskGetNumberType(t);
  if (type != kNumberCobol && type != kNumberCobStd && t->leftOffset != 0) {
    t->leftOffset = 0;
    FieldbarRefresh(t);
  }
  t->repaintPending = true;
  // ENTER is what makes the new line; whether it did is told below by the cursor having left this
  // line.
  ProcessEnter(t);
  if (TaskGetCursorLine(t) == line || t->cursorRow < 1) {
    // No new line took the word: it goes back where it was.
    if (!before.empty() && Grow(t, line, static_cast<int>(before.size()))) {
      std::memcpy(line->text, before.data(), before.size());
      line->length = static_cast<int>(before.size());
    }
    return -1;
  }
  for (char c : word) {
    if (EditTypeChar(t, static_cast<unsigned char>(c)) != 0) return -1;
  }
  return ch == ' ' ? 0 : EditTypeChar(t, ch);
}

// The next two hex digits of a HEXIN operand as a byte; false at a bad digit
// or a lone one (the message has been shown).
bool HexValue(char c, int* value) {
  // Reads a single digit in either case: 'c' gives 12.
  c = TextUpperChar(c);
  const char* at = std::strchr(kHexDigits, c);
  // strchr also finds the terminating zero, which would otherwise pass as the value 16.
  if (c == '\0' || !at) return false;
  *value = static_cast<int>(at - kHexDigits);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Fields and primitives

bool TypingFieldOf(Task* task, int d, TypingField* field) {
  // Chooses the columns an insertion or deletion at d may shift, so that text does not move into
  // or out of the line number. When d lies in number columns that NUMAUTO keeps, the field chosen
  // does not contain d, and TypingEditField refuses on that sign. False means that the line has no
  // fields and is limited by the record length alone.
  const FileProfile* p = TaskGetFileProfile(task);
  const int maxRecLen = TaskGetMaxRecLen(task);
  const int type = TaskGetNumberType(task);
  const bool autoNone = !p || p->NumberAuto == kNumberAutoNone;
  const int s = p ? p->NumberColStart : 0;
  const int e = p ? p->NumberColEnd : 0;
  TypingField f;
  if (type == kNumberCobStd) {
    // With automatic numbering column 3 is given 7 to 72, which does not hold it; without, it gets
    // 1 to 6.
    f = d < 7 && autoNone ? TypingField{1, 6} : d < 73 ? TypingField{7, 72} : TypingField{73, 80};
  } else if ((type == kNumberCobol || type == kNumberStandard || type == kNumberOther) && s >= 1 && e >= s) {
    // Number columns 73 to 80 leave 1 to 72 for the text, and 1 to 6 leave 7 to the record length.
    f = s <= d && d <= e && autoNone ? TypingField{s, e} : s != 1 ? TypingField{1, s - 1} : TypingField{e + 1, maxRecLen};
  } else if (TaskGetRecfm(task) == 'F') {
    f = {1, maxRecLen};
  } else {
    return false;
  }
  // A profile whose number field lies past its record length keeps edits within the record.
  f.end = std::min(f.end, maxRecLen);
  if (field) *field = f;
  return true;
}

// Returns 1 when d may be edited within the field, 0 when the line has no fields, and -1 when the
// edit is refused and the message has been shown. After 0 the field must not be used.
int TypingEditField(Task* task, const Line* line, int d, bool insert, TypingField* field) {
  if (line->type != LineType::Data || !TypingFieldOf(task, d, field)) return 0;
  if (d >= field->start && d <= field->end) return 1;
  Box(task, insert ? "Not allowed to insert chars in line number field, use overtype."
                   : "Not allowed to delete chars in the line number field, use overtype.");
  return -1;
}

bool TypingOvertypeAllowed(Task* task, int d, int count) {
  const FileProfile* p = TaskGetFileProfile(task);
  const int last = d + count - 1;
  // An overlap test: with number columns 73 to 80, three characters at 70 end at 72 and pass, four
  // reach 73 and are refused.
  if (p && p->NumberType != kNumberNone && p->NumberAuto != kNumberAutoNone && p->NumberColStart >= 1 &&
      d <= p->NumberColEnd && last >= p->NumberColStart) {
    Box(task, "Not allowed to overtype line number field when NUMAUTO is on.");
    return false;
  }
  if (last > TaskGetMaxRecLen(task)) {
    Box(task, "Overtype string would exceed maximum record length.");
    return false;
  }
  return true;
}

int TypingTrailingBlanks(std::string_view text) {
  // "AB  " gives 4 - 1 - 1 = 2; a text of blanks only gives its whole length.
  const std::size_t last = text.find_last_not_of(' ');
  return static_cast<int>(last == std::string_view::npos ? text.size() : text.size() - 1 - last);
}

int TypingInsertExcess(Task* task, std::string_view text, int count) {
  // Record length 80, a text of 79 and 3 characters to insert give 2: the caller has to drop that
  // many trailing blanks, and with fewer blanks than that the insertion is refused.
  const int excess = static_cast<int>(text.size()) + count - TaskGetMaxRecLen(task);
  if (excess <= 0) return 0;
  if (text.empty() || TypingTrailingBlanks(text) < excess) {
    Box(task, "Insert would exceed maximum record length.");
    return -1;
  }
  return excess;
}

void TypingFieldFull(Task* task) {
  Box(task, "Insert would exceed maximum record length or overrun line number field.");
}

int LineOvertypeChars(Task* task, Line* line, const char* chars, int d, int count) {
  if (!task || !line || d < 1 || !CheckModifiable(task, line)) return -1;
  if (count <= 0) return 0;
  if (!TypingOvertypeAllowed(task, d, count)) return -1;
  const int last = d + count - 1;
  BeginChange(task, line);
  // The gap is filled with blanks: a character at column 10 of a 5-character line leaves 6 to 9
  // blank.
  if (line->length < last) LinePad(task, line, last);
  if (line->length < last) return -1;  // no memory for the longer text
  std::memcpy(line->text + d - 1, chars, static_cast<std::size_t>(count));
  EndChange(task, line, false);
  return 0;
}

int LineInsertChars(Task* task, Line* line, const char* chars, int d, int count) {
  if (!task || !line || d < 1 || !CheckModifiable(task, line)) return -1;
  if (count <= 0) return 0;
  TypingField f;
  if (int inField = TypingEditField(task, line, d, true, &f)) {
    if (inField < 0) return -1;
    BeginChange(task, line);
    LinePad(task, line, f.end);
    if (line->length < f.end) return -1;
    // Only blanks from the cursor on count as room. Each character shifts the rest of the field
    // right by one and pushes out its last blank, so columns past f.end do not move. With room for
    // 2 of 3 characters, two stay inserted and the result is -1.
    int room = TypingTrailingBlanks(std::string_view(line->text + d - 1, static_cast<std::size_t>(f.end - d + 1)));
    int col = d, inserted = 0;
    for (; inserted < count && room > 0; ++inserted, ++col, --room) {
      std::memmove(line->text + col, line->text + col - 1, static_cast<std::size_t>(f.end - col));
      line->text[col - 1] = chars[inserted];
    }
    if (inserted > 0) EndChange(task, line, true);
    if (inserted < count) {
      TypingFieldFull(task);
      return -1;
    }
    return 0;
  }
  // Past the end nothing has to shift, so inserting is the same as overtyping, gap included.
  if (d > line->length) return LineOvertypeChars(task, line, chars, d, count);
  const int excess = TypingInsertExcess(task, LineView(line), count);
  if (excess < 0) return -1;
  BeginChange(task, line);
  line->length -= excess;
  if (!Grow(task, line, line->length + count)) return -1;
  std::memmove(line->text + d - 1 + count, line->text + d - 1, static_cast<std::size_t>(line->length - d + 1));
  std::memcpy(line->text + d - 1, chars, static_cast<std::size_t>(count));
  line->length += count;
  EndChange(task, line, true);
  return 0;
}

int LineDeleteChars(Task* task, Line* line, int d, int count) {
  if (!task || !line || d < 1 || !CheckModifiable(task, line)) return -1;
  if (count <= 0) return 0;
  TypingField f;
  if (int inField = TypingEditField(task, line, d, false, &f)) {
    if (inField < 0) return -1;
    const int n = std::min(count, f.end - d + 1);
    BeginChange(task, line);
    LinePad(task, line, f.end);
    if (line->length < f.end) return -1;
    // Deleting column 10 in the field 1 to 72 moves 11 to 72 left by one and blanks 72; a number
    // field behind it stays in place.
    std::memmove(line->text + d - 1, line->text + d - 1 + n, static_cast<std::size_t>(f.end - (d + n - 1)));
    std::memset(line->text + f.end - n, ' ', static_cast<std::size_t>(n));
    EndChange(task, line, false);
    return 0;
  }
  if (d > line->length) return 0;
  BeginChange(task, line);
  // A deletion that reaches the end only shortens: 5 characters at column 8 of a line of 10 leave
  // 7.
  if (d + count - 1 >= line->length) {
    line->length = d - 1;
  } else {
    std::memmove(line->text + d - 1, line->text + d - 1 + count, static_cast<std::size_t>(line->length - d - count + 1));
    line->length -= count;
  }
  EndChange(task, line, false);
  return 0;
}

// ---------------------------------------------------------------------------
// Typing

int EditTypeChar(Task* task, int ch) {
  if (!task) return -1;
  Line* line = TaskGetCursorLine(task);
  if (!line) {
    Box(task, "CHARIN cursor must be on a line.");
    return -1;
  }
  // Line commands may be typed in BROWSE too.
  if (task->cursorCol <= task->prefixWidth) return TypeInLineCommandArea(task, line, ch);
  if (task->browse) {
    Box(task, "In BROWSE, no modify allowed");
    return -1;
  }
  if (LineIsHexRow(line)) return TypeOnHexRow(task, line, ch);
  if (TaskHasSelection(task)) {
    // Typing replaces the selection.
    SelDelete(task);
    // SelDelete may leave the cursor in the command columns and may have removed the line, so the
    // column is put back in the data and the line is fetched anew.
    if (task->cursorCol <= task->prefixWidth) task->cursorCol = task->prefixWidth + 1;
    line = TaskGetCursorLine(task);
    if (!line) return -1;
  }
  const int d = TaskGetCursorColumn(task);
  // 0 switches the bound off. The column at the bound can still be typed in; the first one after
  // it wraps.
  if (task->textEntryBound != 0 && d > task->textEntryBound) return WrapWord(task, line, ch);
  const char c = static_cast<char>(ch);
  Session* s = TaskGetSession(task);
  int rc = s && s->insertMode ? LineInsertChars(task, line, &c, d, 1) : LineOvertypeChars(task, line, &c, d, 1);
  if (rc == 0) {
    RepaintCursorRows(task);
    CursorRight(task, kSelectModeNone);
  }
  CountKeystroke(task);
  return rc;
}

int DataCommand(Task* task, std::string_view operand) {
  if (!task) return -1;
  if (task->cursorRow < 1 || task->cursorCol <= task->prefixWidth) {
    Box(task, "DATA command only valid in data area, command ignored.");
    return -1;
  }
  std::size_t start = operand.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    Box(task, "DATA command requires one parameter: P1=data");
    return -1;
  }
  std::string_view text = operand.substr(start);
  // The quotes are dropped and what follows the closing one is ignored: 'A B' X types A B. Without
  // a closing quote the text runs to the end of the operand.
  if (text.front() == '"' || text.front() == '\'') {
    std::size_t close = text.find(text.front(), 1);
    text = text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  }
  for (char c : text) {
    if (EditTypeChar(task, static_cast<unsigned char>(c)) != 0) return -1;
  }
  return 0;
}

int HexInCommand(Task* task, std::string_view operand) {
  if (!task) return -1;
  if (operand.find_first_not_of(' ') == std::string_view::npos) {
    Box(task, "HEXIN requires hex codes in parameter string.");
    return -1;
  }
  Line* line = TaskGetCursorLine(task);
  if (!line || task->cursorCol <= task->prefixWidth) {
    Box(task, "HEXIN cursor must in data portion of text line.");
    return -1;
  }
  if (line->type != LineType::Data) {
    Box(task, "HEXIN cursor must on text line.");
    return -1;
  }
  // The whole operand is read before anything is typed.
  std::vector<char> bytes;
  // Two digits for each byte, in upper case, so that digits[2 * k] belongs to bytes[k] in the
  // message below.
  std::string digits;
  // Blanks may stand between pairs but not inside one: "C1 F0" is two bytes, "C 1" is a bad digit
  // and "C1F" ends in half a pair.
  for (std::size_t i = 0; i < operand.size();) {
    if (operand[i] == ' ') {
      ++i;
      continue;
    }
    int high = 0, low = 0;
    if (!HexValue(operand[i], &high)) {
      Box(task, "HEXIN digit must be in range 0..9  A..F");
      return -1;
    }
    if (i + 1 >= operand.size()) {
      Box(task, "HEXIN input must be in pairs.");
      return -1;
    }
    if (!HexValue(operand[i + 1], &low)) {
      Box(task, "HEXIN digit must be in range 0..9  A..F");
      return -1;
    }
    bytes.push_back(static_cast<char>(high * 16 + low));
    digits += kHexDigits[high];
    digits += kHexDigits[low];
    i += 2;
  }
  Session* s = TaskGetSession(task);
  const bool ebcdic = TaskGetCharsetFile(task) == static_cast<int>(Charset::Ebcdic);
  const auto display = static_cast<Charset>(TaskGetCharsetDisplay(task));
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    char c = bytes[k];
    if (ebcdic) {
      char out = c;
      if (CharsetTranslate(s, Charset::Ebcdic, display, &c, &out, 1, TaskGetRecfm(task)) != 0) {
        // The code is kept (a save gives it back); the message names the
        // character that stands for it.
        char shown = out;
        EbcdicToIso8859(s, &c, &shown, 1);
        char text[160];
        std::snprintf(text, sizeof text, "EBCDIC character code x'%c%c' can not be translated to %s, '%c' character substituted.",
                      digits[2 * k], digits[2 * k + 1], std::string(CharsetName(display)).c_str(), shown);
        Box(task, text);
      }
      c = out;
    }
    // Goes the way of a typed key, so insert mode, CAPS and the bounds apply; a refusal stops the
    // rest, and the bytes already typed stay.
    if (EditTypeChar(task, static_cast<unsigned char>(c)) != 0) return -1;
  }
  return 0;
}

void DeleteAtCursor(Task* task) {
  if (!task) return;
  if (TaskHasSelection(task)) {
    if (task->browse) {
      Box(task, "In BROWSE, no modify allowed");
    } else {
      SelDelete(task);
    }
    return;
  }
  Line* line = TaskGetCursorLine(task);
  if (!line) return;
  const int col = task->cursorCol;
  if (col <= task->prefixWidth) {
    LineSetLabel(line, "");
    // The pending entry is dropped before the area changes and added again below only when a
    // command is left.
    ForgetPending(task, line);
    const int end = std::min(task->prefixWidth, kLineCmdWidth);
    if (char* area = LineHasCommand(line) ? LineCommandArea(line) : nullptr) {
      // Closes up by one from the cursor and blanks the last position: "CC3" at column 1 becomes
      // "C3".
      for (int i = std::max(col, 1) - 1; i < end; ++i) area[i] = i + 1 < end ? area[i + 1] : ' ';
    }
    if (LineHasCommand(line)) PendingLineCmdAdd(task, line);
  } else if (task->browse) {
    Box(task, "In BROWSE, no modify allowed");
    return;
  } else {
    LineDeleteChars(task, line, TaskGetCursorColumn(task), 1);
  }
  RepaintCursorRows(task);
}

void DelEolCommand(Task* task) {
  if (!task) return;
  Line* line = TaskGetCursorLine(task);
  if (!line) {
    Box(task, "The cursor must be on a data line to do DELEOL.");
    return;
  }
  if (task->cursorCol <= task->prefixWidth) {
    ClearCommandArea(task, line, task->cursorCol);
  } else if (task->browse) {
    Box(task, "In BROWSE, no modify allowed");
    return;
  } else {
    const int d = TaskGetCursorColumn(task);
    // At column 15 of a line of 20 this asks for 6 characters. Within fields LineDeleteChars stops
    // at the field's end, which spares a number field behind the text.
    if (d <= line->length) LineDeleteChars(task, line, d, line->length - d + 1);
  }
  RepaintCursorRows(task);
}

// ---------------------------------------------------------------------------
// Ctrl keys and the code page of typed characters

void CtrlKeyCommand(Session* s, int code) {
  if (!s) return;
  std::string command = CtrlKeyMap(s, code, s->commandField ? ComboGetEdit(s->commandField) : 0);
  if (command.empty()) return;
  // Line commands already typed are carried out before the key's own command runs.
  if (Task* t = SessionGetCurrentTask(s); t && TaskGetFirstPendingLineCmd(t)) ProcessLineCommands(t);
  ExecuteEditCommand(s, command);
  EditServePending(s);
}

void TypingFollowTask(Session* s) {
  // Without a current task the flag keeps its last value.
  Task* t = s ? SessionGetCurrentTask(s) : nullptr;
  if (!t) return;
  // Lines hold ASCII files as they are and EBCDIC files in the display set.
  int file = TaskGetCharsetFile(t);
  int lines = file == static_cast<int>(Charset::Ebcdic) ? TaskGetCharsetDisplay(t) : file;
  s->ibmPcDisplay = lines == static_cast<int>(Charset::IbmPc);
}
