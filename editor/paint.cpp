// Painting the edit area. Each row that meets the region being painted is
// composed from its line (prefix area, text, end-of-line fill and the margin
// beyond the record length) and written in runs of equal colour.
#include "editor/paint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/charset.h"
#include "core/session.h"
#include "core/varstore.h"
#include "document/colorize.h"
#include "editor/colorizeline.h"
#include "editor/editwnd.h"
#include "document/fileprofile.h"
#include "editor/task.h"
#include "platform/canvas.h"

namespace {

constexpr int kPrefixMax = kLineCmdWidth;  // the prefix shows at most the nine characters of the area
constexpr int kHexSepLength = 255;
constexpr std::string_view kBlanks = "         ";


bool IsHexRow(LineType t) { return t == LineType::HexHigh || t == LineType::HexLow || t == LineType::HexSep; }

// Rows drawn from their first character whatever the left offset: they are
// labels of the screen, not text of the file.
bool IsFixedRow(LineType t) {
  return t == LineType::TopOfFile || t == LineType::BottomOfFile || t == LineType::Excluded ||
         t == LineType::HexSep || t == LineType::Note;
}

std::string_view FontFace(Session* s) {
  std::string_view font = VarGetValue(s, "ZFONT.EDIT");
  return font.substr(0, font.find(','));
}

// The Terminal font draws control characters itself, with the IBM-PC glyphs.
bool IsTerminalFace(std::string_view face) { return face.starts_with("Terminal"); }

// Counts n columns from col, just appended to the row, in one pair of
// colours, joining the run before them when that has the same colours.
void AddRun(PaintRow& out, int col, int n, int fg, int bg) {
  if (!out.runs.empty()) {
    PaintRun& last = out.runs.back();
    if (last.fg == fg && last.bg == bg && last.col + last.len == col) {
      last.len += n;
      return;
    }
  }
  out.runs.push_back({col, n, fg, bg});
}

void EmitBlanks(PaintRow& out, int n, int fg, int bg) {
  if (n <= 0) return;
  int col = static_cast<int>(out.text.size());
  out.text.append(static_cast<std::size_t>(n), ' ');
  AddRun(out, col, n, fg, bg);
}

void Emit(PaintRow& out, std::string_view bytes, int fg, int bg) {
  if (bytes.empty()) return;
  int col = static_cast<int>(out.text.size());
  out.text.append(bytes);
  AddRun(out, col, static_cast<int>(bytes.size()), fg, bg);
}

// Text of a line: the bytes below 32 show as the substitution character
// when there is one (the line itself keeps them).
void EmitText(const PaintSettings& ps, PaintRow& out, const char* text, int n, int fg, int bg) {
  if (n <= 0) return;
  std::size_t at = out.text.size();
  Emit(out, std::string_view(text, static_cast<std::size_t>(n)), fg, bg);
  if (ps.subst == 0) return;
  for (std::size_t i = at; i < out.text.size(); ++i) {
    if (static_cast<unsigned char>(out.text[i]) < 32) out.text[i] = ps.subst;
  }
}

ColorPair Pair(const PaintSettings& ps, int kind) { return ps.pairs[static_cast<std::size_t>(kind)]; }

int KindOfLine(bool browse, LineType type, int insertPending) {
  switch (type) {
    case LineType::TopOfFile:
    case LineType::BottomOfFile: return kColorTof;
    case LineType::Bnds: return kColorBnds;
    case LineType::Cols: return kColorCols;
    case LineType::Excluded: return kColorExclude;
    case LineType::HexHigh:
    case LineType::HexLow:
    case LineType::HexSep: return kColorHex;
    case LineType::Mask: return kColorMask;
    case LineType::Note: return kColorNote;
    case LineType::Tabs: return kColorTabs;
    case LineType::Data:
      if (insertPending) return kColorInsert;
      break;
    case LineType::None: break;
  }
  return browse ? kColorBrowse : kColorEdit;
}

// The nine characters of a blank-filled area of the line (a NUL reads as a blank).
std::string Area(const char* area) {
  std::string text(kBlanks);
  for (int i = 0; i < kLineCmdWidth && area[i] != '\0'; ++i) text[static_cast<std::size_t>(i)] = area[i];
  return text;
}

bool AllDigits(const Line* line, int n) {
  for (int i = 0; i < n; ++i) {
    if (line->text[i] < '0' || line->text[i] > '9') return false;
  }
  return true;
}

// The number a data line shows: its own sequence number once its number field
// was seen to hold only digits, else its ordinal.
std::string NumberText(const PaintSettings& ps, Task* task, Line* line) {
  if (ps.seqNumbers && line->length >= ps.seqWidth) {
    if (!line->numberChecked && AllDigits(line, ps.seqWidth)) line->numberChecked = 1;
    if (line->numberChecked) return PrefixSeqNumberText(line, TaskGetFileProfile(task), ps.prefixWidth);
  }
  return PrefixNumberText(LineGetNumber(line), ps.prefixWidth);
}

// The prefix area's text (nine characters or more, of which the first
// prefix-width show) and its colour kind; the first rule that applies wins.
std::string PrefixText(const PaintSettings& ps, Task* task, Line* line, int* kind) {
  *kind = kColorOther;
  if (!line) {
    *kind = kColorNumbers;
    return std::string(kBlanks);
  }
  switch (line->type) {
    case LineType::HexSep: *kind = kColorLcmds; return "---------";
    case LineType::HexHigh:
    case LineType::HexLow: *kind = kColorLcmds; return std::string(kBlanks);
    default: break;
  }
  if (LineHasCommand(line)) {
    *kind = kColorLcmds;
    return Area(LineGetCommand(line));
  }
  if (LineHasLabel(line)) return Area(LineGetLabel(line));
  if (line->changed) return "==CHG>   ";
  switch (line->type) {
    case LineType::Bnds: return "<BNDS>   ";
    case LineType::Cols: return "<COLS>   ";
    case LineType::Mask: return "<MASK>   ";
    case LineType::Note: return "<NOTE>   ";
    case LineType::Tabs: return "<TABS>   ";
    default: break;
  }
  if (line->error) return "==ERR>   ";
  *kind = kColorNumbers;
  if (ps.showNumbers && line->type == LineType::Data && !line->insertPending) {
    std::string number = NumberText(ps, task, line);
    number.resize(kLineCmdWidth, ' ');
    return number;
  }
  return std::string(kBlanks);
}

void ComposePrefix(const PaintSettings& ps, Task* task, Line* line, PaintRow& out) {
  if (ps.prefixWidth <= 0) return;
  int kind = kColorNumbers;
  std::string text = PrefixText(ps, task, line, &kind);
  text.resize(static_cast<std::size_t>(ps.prefixWidth), ' ');
  // With the stock font the last column of the prefix shows only its background.
  if (ps.stockFont) text.back() = ' ';
  ColorPair c = Pair(ps, kind);
  Emit(out, text, c.fg, c.bg);
}

bool Selected(const Line* line, int column) {
  const int start = LineGetSelStart(line);
  return start > 0 && column >= start && column <= LineGetSelEnd(line);
}

// The k characters of the text from position `from` (0-based), each in the
// colours the selection, its hit range, its attribute bytes (none: the line
// shows no colours of its own) or its kind give it.
void ComposeShifted(const PaintSettings& ps, const Line* line, const std::uint8_t* attrs, int from, int k,
                    ColorPair kindColors, PaintRow& out) {
  const bool selection = LineGetSelStart(line) > 0;
  const int hitFrom = line->hitCol - 1, hitTo = line->hitCol - 1 + line->hitLen;
  if (!selection && !attrs && !line->hitLen) {
    EmitText(ps, out, line->text + from, k, kindColors.fg, kindColors.bg);
    return;
  }
  const ColorPair select = Pair(ps, kColorSelect);
  const ColorPair hit = Pair(ps, kColorFind);
  auto colorsAt = [&](int pos) {
    if (selection && Selected(line, pos + 1)) return select;
    if (pos >= hitFrom && pos < hitTo) return hit;
    if (attrs) return ColorPair{attrs[pos] >> 4, attrs[pos] & 15};
    return kindColors;
  };
  int i = from;
  const int end = from + k;
  while (i < end) {
    // A run: the characters from i on that take the same colours.
    ColorPair c = colorsAt(i);
    int j = i + 1;
    while (j < end) {
      ColorPair d = colorsAt(j);
      if (d.fg != c.fg || d.bg != c.bg) break;
      ++j;
    }
    EmitText(ps, out, line->text + i, j - i, c.fg, c.bg);
    i = j;
  }
}

// Brings a HEX row up to date with the line it shows the codes of.
void RefreshHexRow(Task* task, Line* row) {
  if (row->type == LineType::HexSep) {
    if (row->length == kHexSepLength) return;
    if (LineGrow(task, row, kHexSepLength) != 0) return;
    std::memset(row->text, '-', kHexSepLength);
    LineSetLength(row, kHexSepLength);
    return;
  }
  const Line* data = LinePrev(row);
  if (row->type == LineType::HexLow) data = LinePrev(data);
  HexRowsBuild(task, data, row);
}

}  // namespace

void LineKindColors(Task* task, LineType type, int insertPending, int* fg, int* bg) {
  Session* s = TaskGetSession(task);
  int f = 0, b = 0;
  if (s) SessionGetColorPair(s, KindOfLine(task->browse, type, insertPending), &f, &b);
  if (fg) *fg = f;
  if (bg) *bg = b;
}

std::string PrefixNumberText(int number, int width) {
  width = std::clamp(width, 0, kPrefixMax);
  if (width < 4) return std::string(static_cast<std::size_t>(width), ' ');
  char text[24];
  int n = std::snprintf(text, sizeof text, "%08d ", number);
  return std::string(text + n - width, static_cast<std::size_t>(width));
}

std::string PrefixSeqNumberText(const Line* line, const FileProfile* profile, int width) {
  width = std::clamp(width, 0, kPrefixMax);
  if (width < 4) return std::string(static_cast<std::size_t>(width), ' ');
  int n = profile ? profile->NumberColEnd - profile->NumberColStart + 1 : 0;
  // A field of another width (only a hand-edited profile has one), or a line
  // too short to hold it, shows the ordinal instead.
  if (n < 4 || n > 8 || !line || line->length < n) return PrefixNumberText(LineGetNumber(line), width);
  char field[9] = {'0', '0', '0', '0', '0', '0', '0', '0', ' '};
  std::memcpy(field + 8 - n, line->text, static_cast<std::size_t>(n));
  return std::string(field + 9 - width, static_cast<std::size_t>(width));
}

void HexRowsBuild(Task* task, const Line* data, Line* hex) {
  if (!hex) return;
  LineSetLength(hex, 0);
  if (!data || data->type != LineType::Data || data->length < 1) return;
  const int length = data->length;
  if (LineGrow(task, hex, length) != 0) return;
  std::memcpy(hex->text, data->text, static_cast<std::size_t>(length));
  // An EBCDIC file shows the codes it holds, not those of the display set.
  if (TaskGetCharsetFile(task) == static_cast<int>(Charset::Ebcdic)) {
    CharsetTranslate(TaskGetSession(task), static_cast<Charset>(TaskGetCharsetDisplay(task)), Charset::Ebcdic,
                     hex->text, hex->text, length, TaskGetRecfm(task));
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const bool high = hex->type == LineType::HexHigh;
  for (int i = 0; i < length; ++i) {
    auto byte = static_cast<unsigned char>(hex->text[i]);
    hex->text[i] = kDigits[high ? byte >> 4 : byte & 15];
  }
  LineSetLength(hex, length);
}

PaintSettings EditPaintSettings(Session* s, Task* task) {
  PaintSettings ps;
  for (int k = 0; k < kColorPairCount; ++k) {
    SessionGetColorPair(s, k, &ps.pairs[static_cast<std::size_t>(k)].fg, &ps.pairs[static_cast<std::size_t>(k)].bg);
  }
  ps.visibleCols = std::max(s->visibleCols, 0);
  ps.prefixWidth = std::clamp(task->prefixWidth, 0, std::min(kPrefixMax, ps.visibleCols));
  ps.leftOffset = std::max(task->leftOffset, 0);
  long long beyond = static_cast<long long>(ps.visibleCols) -
                     (static_cast<long long>(TaskGetMaxRecLen(task)) + ps.prefixWidth - ps.leftOffset);
  ps.margin = static_cast<int>(std::clamp(beyond, 0LL, static_cast<long long>(ps.visibleCols - ps.prefixWidth)));
  std::string_view face = FontFace(s);
  std::string_view subst = VarGetValue(s, "ZNONDISPLAYCHAR");
  ps.subst = subst.empty() || IsTerminalFace(face) ? 0 : subst[0];
  ps.showEol = task->showEol != 0;
  ps.showNumbers = s->showLineNumbers;
  ps.stockFont = s->stockEditFont;
  ps.bold = s->editFont.bold;
  ps.browse = task->browse;
  if (const FileProfile* p = TaskGetFileProfile(task)) {
    ps.seqNumbers = p->NumberType != kNumberNone && p->NumberAuto != kNumberAutoNone && p->NumberColStart == 1;
    ps.seqWidth = p->NumberColEnd - p->NumberColStart + 1;
    if (ps.seqWidth < 1) ps.seqNumbers = false;
  }
  const bool ibmPc = TaskGetCharsetDisplay(task) == static_cast<int>(Charset::IbmPc);
  ps.codePage = ibmPc || IsTerminalFace(face) ? CodePage::Cp437 : CodePage::Iso8859;
  return ps;
}

void EditComposeRow(const PaintSettings& ps, Task* task, int row, PaintRow& out) {
  out.text.clear();
  out.runs.clear();
  Line* line = TaskGetRowLine(task, row);
  const LineType type = line ? line->type : LineType::None;
  if (line && IsHexRow(type)) RefreshHexRow(task, line);

  ComposePrefix(ps, task, line, out);

  ColorPair kind = Pair(ps, KindOfLine(ps.browse, type, line ? line->insertPending : 0));
  int n = ps.visibleCols - ps.margin - ps.prefixWidth;
  const int len = line && line->text ? line->length : 0;
  if (len > 0 && IsFixedRow(type)) {
    int k = std::min(len, n);
    EmitText(ps, out, line->text, k, kind.fg, kind.bg);
    n -= k;
  } else if (len > 0 && ps.leftOffset < len) {
    int k = std::min(len - ps.leftOffset, n);
    std::vector<std::uint8_t> attrs;
    const bool own = ColorizeLineAttrs(task, line, attrs);
    ComposeShifted(ps, line, own ? attrs.data() : nullptr, ps.leftOffset, k, kind, out);
    n -= k;
  }
  ColorPair fill = ps.showEol ? Pair(ps, kColorNumbers) : kind;
  EmitBlanks(out, n, fill.fg, fill.bg);
  ColorPair numbers = Pair(ps, kColorNumbers);
  EmitBlanks(out, ps.margin, numbers.fg, numbers.bg);
}

void EditPaintRows(Session* s, Task* task, Canvas& canvas) {
  if (!s || !task || s->quiet) return;
  // The region being painted, in client rows.
  const int top = canvas.clip.row - canvas.originRow;
  const int bottom = top + canvas.clip.rows;
  if (canvas.clip.Empty()) return;
  const int visible = std::min(s->visibleRows, kTaskRows);
  const int first = std::max(top + 1, 1);
  const int last = std::min(bottom, visible);
  if (first <= last) {
    PaintSettings ps = EditPaintSettings(s, task);
    PaintRow composed;  // reused by every row of this paint
    composed.text.reserve(static_cast<std::size_t>(ps.visibleCols));
    for (int r = first; r <= last; ++r) {
      EditComposeRow(ps, task, r, composed);
      const int y = r - 1;
      for (const PaintRun& run : composed.runs) {
        canvas.Text(y, run.col, std::string_view(composed.text).substr(static_cast<std::size_t>(run.col),
                                                                         static_cast<std::size_t>(run.len)),
                    run.fg, run.bg, ps.bold ? AttrBold : 0, ps.codePage);
      }
    }
  }
  // The caret belongs to the edit area only while it has the focus (the
  // command field keeps its own). The scroll-bar thumbs and the status line
  // are left to CaretUpdate, which the command dispatcher calls after every
  // command: it counts the lines above the top one, and a paint reads only
  // the rows of the screen.
  if (s->editWindow && WinGetFocus() == s->editWindow) {
    int row = task->cursorRow;
    if (row >= 1 && row <= visible && task->cursorCol >= 1) {
      CaretCreate(s->editWindow, s);
    } else {
      CaretShow(s->editWindow, false);
    }
  }
}
