// Painting the edit area: prefix areas, line numbers, data lines, special
// lines, hex rows, the selection and the colours.
//
// A row of the edit area is composed first (its bytes and the runs of equal
// colour over them) and then written to the canvas, one text call per run.
// Nothing here walks the task's lines: a row finds its line in the task's row
// table, so a paint costs the same anywhere in any file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/colors.h"
#include "core/session.h"
#include "document/line.h"
#include "platform/codepage.h"

struct Canvas;
struct FileProfile;
struct Task;

// Paints the rows of the edit area that meet the canvas's clip region (the
// region being updated), then places the caret when the edit area has the focus.
void EditPaintRows(Session* s, Task* task, Canvas& canvas);

// The colours of a row's text by the type of its line (None for a row without
// a line): the kind colours, unless its type's colours, hits or a selection say otherwise.
void LineKindColors(Task* task, LineType type, int insertPending, int* fg, int* bg);

// The prefix texts of a data line for a prefix of `width` columns (0 to 9):
// its ordinal line number, or its own sequence number from the number field
// of the profile.
std::string PrefixNumberText(int number, int width);
std::string PrefixSeqNumberText(const Line* line, const FileProfile* profile, int width);

// Gives a HEX row (high or low nibbles) the hex digits of its data line: one
// digit per byte, in the file's own codes (EBCDIC files are translated back).
void HexRowsBuild(Task* task, const Line* data, Line* hex);

// What a paint reads once at its start.
struct PaintSettings {
  std::array<ColorPair, kColorPairCount> pairs{};
  int visibleCols = 0;
  int prefixWidth = 0;
  int leftOffset = 0;
  int margin = 0;     // columns at the right beyond the maximum record length
  char subst = 0;     // shown for bytes below 32; 0 shows them as they are
  bool showEol = false;
  bool showNumbers = false;
  bool stockFont = false;  // the prefix's last column is left blank
  bool bold = false;       // the edit font is Bold: the text is drawn bold
  bool browse = false;
  bool seqNumbers = false;  // the number field starts in column 1 and is kept
  int seqWidth = 0;         // characters of the number field
  CodePage codePage = CodePage::Iso8859;
};
PaintSettings EditPaintSettings(Session* s, Task* task);

// One composed row: `text` holds every visible column; the runs cover it from
// column 0 on, each in one pair of colours.
struct PaintRun {
  int col = 0, len = 0, fg = 0, bg = 0;
};
struct PaintRow {
  std::string text;
  std::vector<PaintRun> runs;
};
// Composes screen row `row` (1-based). Hex rows are rebuilt from their data
// line first, and a data line's number field may be checked.
void EditComposeRow(const PaintSettings& ps, Task* task, int row, PaintRow& out);
