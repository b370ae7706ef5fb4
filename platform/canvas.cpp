// Drawing on the cell grid through a canvas, and the layer's frames and texts.
#include "platform/canvas.h"

#include <algorithm>

#include "platform/layer_internal.h"

// Draws on the layer's shared cell grid in client coordinates. Text, fills, lines, frames and
// mnemonic labels all end in Put, which adds the canvas origin, drops cells outside the clip or
// the grid, and marks a row dirty only when a cell really changes. The drawing helpers therefore
// need no bounds checks of their own.
void Canvas::Put(int row, int col, char32_t ch, int fg, int bg, std::uint8_t attr) {
  int r = originRow + row, c = originCol + col;
  if (!clip.Contains(r, c)) return;
  CellGrid& grid = LayerGrid();
  if (r < 0 || c < 0 || r >= grid.rows || c >= grid.cols) return;
  // Colours wrap to the 16 palette entries: 17 is stored as 1.
  Cell cell{ch, static_cast<std::uint8_t>(fg & 15), static_cast<std::uint8_t>(bg & 15), attr};
  Cell& at = grid.At(r, c);
  if (at == cell) return;
  at = cell;
  grid.dirty[r] = true;
}

void Canvas::Text(int row, int col, std::string_view bytes, int fg, int bg, std::uint8_t attr, CodePage cp) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    Put(row, col + static_cast<int>(i), CodePageToUnicode(cp, static_cast<unsigned char>(bytes[i])), fg, bg, attr);
  }
}

void Canvas::TextUtf8(int row, int col, std::string_view utf8, int fg, int bg, std::uint8_t attr) {
  // Utf8Next moves pos on by at least one byte even for malformed input, so the loop ends and a
  // bad byte takes one column.
  size_t pos = 0;
  while (pos < utf8.size()) Put(row, col++, Utf8Next(utf8, pos), fg, bg, attr);
}

void Canvas::Fill(const Rect& r, int fg, int bg, char32_t ch) {
  for (int i = 0; i < r.rows; ++i) {
    for (int j = 0; j < r.cols; ++j) Put(r.row + i, r.col + j, ch, fg, bg);
  }
}

void Canvas::HLine(int row, int col, int cols, int fg, int bg) {
  for (int j = 0; j < cols; ++j) Put(row, col + j, U'─', fg, bg);
}

void Canvas::VLine(int row, int col, int rows, int fg, int bg) {
  for (int i = 0; i < rows; ++i) Put(row + i, col, U'│', fg, bg);
}

void LayerDrawFrame(Canvas& c, int rows, int cols, std::string_view title, bool caption, bool active) {
  if (rows < 2 || cols < 2) return;
  int fg = ClrBlack, bg = ClrLightGrey;
  c.Put(0, 0, U'┌', fg, bg);
  c.Put(0, cols - 1, U'┐', fg, bg);
  c.Put(rows - 1, 0, U'└', fg, bg);
  c.Put(rows - 1, cols - 1, U'┘', fg, bg);
  c.HLine(0, 1, cols - 2, fg, bg);
  c.HLine(rows - 1, 1, cols - 2, fg, bg);
  c.VLine(1, 0, rows - 2, fg, bg);
  c.VLine(1, cols - 1, rows - 2, fg, bg);
  // The title needs a blank on each side and both corners left free. With cols 10 it keeps at most
  // 6 bytes, which with the blanks fill columns 1 to 8.
  if (caption && !title.empty() && cols > 4) {
    std::string t(1, ' ');
    t.append(title.substr(0, cols - 4));
    t.push_back(' ');
    c.TextUtf8(0, 1, t, active ? ClrWhite : ClrBlack, active ? ClrBlue : ClrLightGrey, active ? AttrBold : 0);
  }
}

// Counts columns by the same steps as LayerDrawMnemonicText, so the two must change together.
// "&Open" gives 4, "A&&B" gives 3, and a lone '&' at the end gives nothing.
int LayerMnemonicTextWidth(std::string_view text) {
  int n = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '&') {
      ++pos;
      if (pos >= text.size()) break;
    }
    Utf8Next(text, pos);
    ++n;
  }
  return n;
}

// The limit maxCols counts drawn characters, not the '&' markers. The character after a marker is
// underlined, except that "&&" draws one plain '&'.
void LayerDrawMnemonicText(Canvas& c, int row, int col, std::string_view text, int fg, int bg, int maxCols) {
  int n = 0;
  size_t pos = 0;
  while (pos < text.size() && n < maxCols) {
    std::uint8_t attr = 0;
    if (text[pos] == '&') {
      ++pos;
      if (pos >= text.size()) break;
      if (text[pos] != '&') attr = AttrUnderline;
    }
    c.Put(row, col + n, Utf8Next(text, pos), fg, bg, attr);
    ++n;
  }
}
