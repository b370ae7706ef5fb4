// Single-line edit fields.
#include "platform/editfield.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/controls_internal.h"

namespace {

// Turns key, mouse and focus messages into edits of a text that the window itself keeps, with an
// EditModel beside it for caret, anchor and scroll. EditProc finds the model, clamps it to the
// present text and passes the message on. Typing and erasing end in Replace, caret moves in
// MoveCaret, and both finish with Refresh, which scrolls, asks for a repaint and places the caret.
// One byte of text takes one cell, so offsets and columns convert by adding or subtracting scroll
// and indent.
int Size(WinId win) { return static_cast<int>(WinGetText(win).size()); }

// An outside WinSetText may have made the text shorter than the offsets.
void Clamp(WinId win, EditModel& e) {
  int n = Size(win);
  e.caret = std::clamp(e.caret, 0, n);
  e.anchor = std::clamp(e.anchor, 0, n);
  e.scroll = std::clamp(e.scroll, 0, n);
}

int FieldCols(WinId win) { return std::max(1, WinClientRect(win).cols); }

// Cells left blank before the text: a centred or right-aligned text that fits.
int Indent(WinId win) {
  unsigned style = WinStyle(win);
  // Ten columns and 4 bytes leave room 5: right-aligned text starts at column 5, centred text at
  // 2.
  int room = FieldCols(win) - 1 - Size(win);  // one cell stays for the caret after the text
  if (room <= 0) return 0;
  if (style & EsRight) return room;
  if (style & EsCenter) return room / 2;
  return 0;
}

void EnsureVisible(WinId win, EditModel& e) {
  int cols = FieldCols(win);
  if (e.caret < e.scroll) e.scroll = e.caret;
  // The caret may stand in the last cell: with 10 columns and the caret at 15, scroll becomes 6
  // and the caret shows in column 9.
  if (e.caret - e.scroll > cols - 1) e.scroll = e.caret - (cols - 1);
  // Pulls the text back after it has shrunk: 12 bytes in 10 columns scroll by 3 at most. Text that
  // leaves room for an indent gets scroll 0, so the two never add up.
  e.scroll = std::clamp(e.scroll, 0, std::max(0, Size(win) - (cols - 1)));
}

void UpdateCaret(WinId win, const EditModel& e) {
  // A field may be refreshed while another window has the focus, as by EditSetText; the caret is
  // then not its to move.
  if (WinGetFocus() != win) return;
  CaretSet(win, 0, Indent(win) + e.caret - e.scroll, e.overtype ? CaretShape::Block : CaretShape::Quarter);
  CaretShow(win, true);
}

void Refresh(WinId win, EditModel& e) {
  EnsureVisible(win, e);
  WinInvalidate(win);
  UpdateCaret(win, e);
}

// The most text the field takes: its limit, and without EsAutoHScroll its width.
std::size_t Capacity(WinId win, const EditModel& e) {
  std::size_t cap = e.maxLength;
  int cols = WinClientRect(win).cols;
  // A field one cell wide or less would have no capacity at all, so there only maxLength counts.
  if (!(WinStyle(win) & EsAutoHScroll) && cols > 1) cap = std::min(cap, static_cast<std::size_t>(cols - 1));
  return cap;
}

void Selection(const EditModel& e, int& a, int& b) {
  a = std::min(e.caret, e.anchor);
  b = std::max(e.caret, e.anchor);
}

// Replaces the selection (or, in overtype mode, the characters under the
// caret) with the bytes; false when the result would not fit.
bool Replace(WinId win, EditModel& e, std::string_view bytes) {
  std::string t = WinGetText(win);
  int a, b;
  Selection(e, a, b);
  // Overtyping X at offset 1 of "abc" gives "aXc"; at the end of the text nothing is left to cover
  // and the byte is appended.
  if (e.overtype && a == b) b = std::min(static_cast<int>(t.size()), a + static_cast<int>(bytes.size()));
  std::size_t length = t.size() - (b - a) + bytes.size();
  // Deleting is exempt, so text already over the capacity can still be shortened.
  if (!bytes.empty() && length > Capacity(win, e)) {
    Beep(BeepKind::Default);
    return false;
  }
  t.replace(a, b - a, bytes);
  e.caret = e.anchor = a + static_cast<int>(bytes.size());
  WinSetText(win, t);
  Refresh(win, e);
  // Sent last, so a handler that reads the text or selection finds the new state. EditSetText does
  // not come through here and sends nothing.
  ControlNotify(win, NotifyChanged);
  return true;
}

void MoveCaret(WinId win, EditModel& e, int to, bool extend) {
  e.caret = std::clamp(to, 0, Size(win));
  // Without extend a selection collapses to the new caret, not to its edge: with 2 to 5 selected
  // and the caret at 5, Left goes to 4.
  if (!extend) e.anchor = e.caret;
  Refresh(win, e);
}

// Deletes the selection, or one character after (forward) or before the caret.
void Erase(WinId win, EditModel& e, bool forward) {
  int a, b;
  Selection(e, a, b);
  if (a == b) {
    if (forward && b < Size(win)) ++b;
    if (!forward && a > 0) --a;
    if (a == b) return;
  }
  // A single character is erased by selecting it first; Replace then removes the range and leaves
  // the caret at its start.
  e.caret = b;
  e.anchor = a;
  Replace(win, e, {});
}

int OffsetAt(WinId win, const EditModel& e, int col) {
  // The reverse of the column UpdateCaret computes. A column outside the field gives an offset out
  // of view, and MoveCaret then scrolls there.
  return std::clamp(e.scroll + col - Indent(win), 0, Size(win));
}

void Paint(WinId win, Canvas& c, const EditModel& e) {
  Rect r = WinClientRect(win);
  bool enabled = WinIsEnabled(win);
  int fg = enabled ? kFieldFg : kDisabledFg;
  int bg = enabled ? kFieldBg : kFaceBg;
  if (!enabled) c.Fill({0, 0, r.rows, r.cols}, fg, bg);
  const std::string& text = WinGetText(win);
  bool password = (WinStyle(win) & EsPassword) != 0;
  bool focused = WinGetFocus() == win;
  int a, b;
  Selection(e, a, b);
  CodePage cp = LayerInputCodePage();
  int indent = Indent(win);
  for (int col = indent; col < r.cols; ++col) {
    int k = e.scroll + col - indent;
    if (k >= static_cast<int>(text.size())) break;
    // The selection shows only with the focus, which is why gaining and losing the focus both
    // invalidate the window.
    bool selected = focused && k >= a && k < b;
    char32_t ch = password ? U'*' : CodePageToUnicode(cp, static_cast<unsigned char>(text[k]));
    c.Put(0, col, ch, selected ? kSelectedFg : fg, selected ? kSelectedBg : bg);
  }
}

// The character a key types: Backspace (8) erases, the other control codes
// and Alt go to the parent.
long Char(WinId win, EditModel& e, Msg& m) {
  if (m.ch == 8) {
    Erase(win, e, false);
    return 0;
  }
  if (m.ch < 32 || m.ch == 127 || (m.mods & ModAlt)) return ControlForward(win, m);
  unsigned char ch = m.ch;
  unsigned style = WinStyle(win);
  if (style & EsUpperCase) ch = ControlCaseMap(ch, true);
  if (style & EsLowerCase) ch = ControlCaseMap(ch, false);
  Replace(win, e, std::string(1, static_cast<char>(ch)));
  return 0;
}

long KeyDown(WinId win, EditModel& e, Msg& m) {
  bool shift = (m.mods & ModShift) != 0;
  bool plain = !(m.mods & (ModShift | ModCtrl | ModAlt));
  switch (m.key) {
    case Key::Left: MoveCaret(win, e, e.caret - 1, shift); return 0;
    case Key::Right: MoveCaret(win, e, e.caret + 1, shift); return 0;
    case Key::Home: MoveCaret(win, e, 0, shift); return 0;
    case Key::End: MoveCaret(win, e, Size(win), shift); return 0;
    case Key::Delete:
      // With a modifier the key falls through to Char, which forwards it unless it carries a
      // character to type.
      if (!plain) break;
      Erase(win, e, true);
      return 0;
    case Key::Insert:
      if (!plain) break;
      e.overtype = !e.overtype;
      UpdateCaret(win, e);
      return 0;
    default: break;
  }
  return Char(win, e, m);
}

long EditProc(WinId win, Msg& m) {
  auto* e = static_cast<EditModel*>(WinGetModel(win));
  switch (m.kind) {
    case MsgKind::Create: ControlCreateModel<EditModel>(win); return 0;
    case MsgKind::Destroy: ControlFreeModel<EditModel>(win); return 0;
    default: break;
  }
  // There is no model before Create has been handled or once Destroy has freed it.
  if (!e) return WinDefaultProc(win, m);
  Clamp(win, *e);
  switch (m.kind) {
    case MsgKind::Paint: Paint(win, *m.canvas, *e); return 0;
    case MsgKind::Size: Refresh(win, *e); return 0;
    case MsgKind::SetFocus:
      Refresh(win, *e);
      ControlNotify(win, NotifySetFocus);
      return 0;
    case MsgKind::KillFocus:
      e->dragging = false;
      CaretShow(win, false);
      WinInvalidate(win);
      ControlNotify(win, NotifyKillFocus);
      return 0;
    case MsgKind::KeyDown:
      // A disabled field swallows the key instead of forwarding it.
      if (!WinIsEnabled(win)) return 0;
      return KeyDown(win, *e, m);
    case MsgKind::SysKeyDown:
    case MsgKind::KeyUp: return ControlForward(win, m);
    case MsgKind::MouseDown:
      if (m.button != 1 || !WinIsEnabled(win)) return 0;
      // The focus comes first, since UpdateCaret does nothing without it.
      WinSetFocus(win);
      MoveCaret(win, *e, OffsetAt(win, *e, m.col), (m.mods & ModShift) != 0);
      e->dragging = true;
      WinSetCapture(win);
      return 0;
    case MsgKind::MouseMove:
      // The anchor stays where the press put it, or with Shift where it was before.
      if (e->dragging) MoveCaret(win, *e, OffsetAt(win, *e, m.col), true);
      return 0;
    case MsgKind::MouseUp:
      if (e->dragging) {
        e->dragging = false;
        WinReleaseCapture();
      }
      return 0;
    default: return WinDefaultProc(win, m);
  }
}

}  // namespace

EditModel* EditGetModel(WinId win) { return ControlModel<EditModel>(win, kEditClass); }

void EditSetText(WinId win, std::string_view text) {
  EditModel* e = EditGetModel(win);
  if (!e) return;
  WinSetText(win, text);
  e->caret = e->anchor = e->scroll = 0;
  Refresh(win, *e);
}

const std::string& EditGetText(WinId win) { return WinGetText(win); }

void EditSetSel(WinId win, int start, int end) {
  EditModel* e = EditGetModel(win);
  if (!e) return;
  int n = Size(win);
  // With 5 bytes, start 0 and end -1 give anchor 0 and caret 5: everything selected.
  e->anchor = start < 0 ? n : std::min(start, n);
  e->caret = end < 0 ? n : std::min(end, n);
  Refresh(win, *e);
}

void EditGetSel(WinId win, int& start, int& end) {
  start = end = 0;
  if (EditModel* e = EditGetModel(win)) {
    // The text may have been shortened since the last message, so the offsets are clamped here
    // too.
    Clamp(win, *e);
    Selection(*e, start, end);
  }
}

void EditSetMaxLength(WinId win, std::size_t maxLength) {
  if (EditModel* e = EditGetModel(win)) e->maxLength = maxLength;
}

void EditSetOvertype(WinId win, bool overtype) {
  EditModel* e = EditGetModel(win);
  if (!e) return;
  e->overtype = overtype;
  UpdateCaret(win, *e);
}

void EditRegister() { WinRegisterClass({std::string(kEditClass), EditProc, kFieldBg, false}); }
