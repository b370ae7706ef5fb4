// The small controls that only paint (static text, the status line, group
// boxes, the progress bar), what all controls share, and the registration.
#include "platform/controls.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/controls_internal.h"
#include "platform/layer_internal.h"

namespace {

// Paints only the first row, cut at the client width; every message but Paint takes the default
// path.
long StaticProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Paint) {
    Rect r = WinClientRect(win);
    LayerDrawMnemonicText(*m.canvas, 0, 0, WinGetText(win), ClrBlack, kFaceBg, r.cols);
    return 0;
  }
  return WinDefaultProc(win, m);
}

long StatusProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Paint) {
    Rect r = WinClientRect(win);
    m.canvas->Text(0, 0, WinGetText(win).substr(0, r.cols), ClrBlack, kFaceBg);
    return 0;
  }
  return WinDefaultProc(win, m);
}

long GroupBoxProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Paint) {
    Rect r = WinClientRect(win);
    LayerDrawFrame(*m.canvas, r.rows, r.cols, {}, false, false);
    const std::string& text = WinGetText(win);
    // The text needs more than six columns: a corner, a border cell and a blank on each side. In a
    // box 20 wide the text gets at most 14 columns, 3 to 16, with blanks at 2 and 17.
    if (!text.empty() && r.cols > 6) {
      m.canvas->Put(0, 2, U' ', ClrBlack, kFaceBg);
      int width = std::min(LayerMnemonicTextWidth(text), r.cols - 6);
      LayerDrawMnemonicText(*m.canvas, 0, 3, text, ClrBlack, kFaceBg, width);
      m.canvas->Put(0, 3 + width, U' ', ClrBlack, kFaceBg);
    }
    return 0;
  }
  return WinDefaultProc(win, m);
}

long ProgressProc(WinId win, Msg& m) {
  switch (m.kind) {
    case MsgKind::Create: ControlCreateModel<ProgressModel>(win); return 0;
    case MsgKind::Destroy: ControlFreeModel<ProgressModel>(win); return 0;
    case MsgKind::Paint: {
      auto* p = static_cast<ProgressModel*>(WinGetModel(win));
      if (!p) return 0;
      Rect r = WinClientRect(win);
      long span = p->max - p->min;
      // Widened before the multiplication so that a large position times the width does not
      // overflow. Position 50 of 0 to 100 in 30 columns fills 15; the division rounds down, and an
      // empty range fills none.
      int filled = span > 0 ? static_cast<int>(static_cast<long long>(p->pos - p->min) * r.cols / span) : 0;
      m.canvas->Fill({0, 0, r.rows, filled}, ClrWhite, ClrBlue);
      m.canvas->Fill({0, filled, r.rows, r.cols - filled}, ClrBlack, kFieldBg);
      return 0;
    }
    default: return WinDefaultProc(win, m);
  }
}

}  // namespace

long ControlForward(WinId win, Msg& m) {
  WinId parent = WinParent(win);
  if (!parent) return WinDefaultProc(win, m);
  // The parent works on a copy, so what it changes in the message does not reach the caller's.
  Msg copy = m;
  return WinSend(parent, copy);
}

// With siblings A (WsGroup), B, C (WsGroup), D, asking for B gives A and B, asking for D gives C
// and D. Without a WsGroup at or before win the group starts at the first sibling.
std::vector<WinId> ControlGroup(WinId win) {
  std::vector<WinId> siblings = WinChildren(WinParent(win));
  auto at = std::find(siblings.begin(), siblings.end(), win);
  if (at == siblings.end()) return {};
  auto first = at;
  while (first != siblings.begin() && !(WinStyle(*first) & WsGroup)) --first;
  // Starts after win, whose own WsGroup would otherwise end the group at once.
  auto last = at + 1;
  while (last != siblings.end() && !(WinStyle(*last) & WsGroup)) ++last;
  return {first, last};
}

// The parent's procedure runs before this returns and may end a dialog, so callers should not
// count on unchanged state afterwards.
void ControlNotify(WinId win, long code) {
  WinId parent = WinParent(win);
  if (!parent) return;
  Msg c;
  c.kind = MsgKind::Command;
  c.id = WinGetId(win);
  c.param = code;
  WinSend(parent, c);
}

unsigned char ControlCaseMap(unsigned char byte, bool upper) {
  CodePage cp = LayerInputCodePage();
  char32_t ch = CodePageToUnicode(cp, byte);
  char32_t to = ch;
  // Case pairs lie 0x20 apart, as 0xE9 and 0xC9; the division sign 0xF7 and the multiplication
  // sign 0xD7 sit in these ranges but are no letters.
  bool small = (ch >= U'a' && ch <= U'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7);
  bool capital = (ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7);
  if (upper && small) to = ch - 0x20;
  if (!upper && capital) to = ch + 0x20;
  if (to == ch) return byte;
  int mapped = CodePageFromUnicode(cp, to);
  // A letter whose counterpart the code page lacks stays as it is.
  return mapped < 0 ? byte : static_cast<unsigned char>(mapped);
}

int ControlFindPrefix(const std::vector<std::string>& items, int from, unsigned char ch) {
  int n = static_cast<int>(items.size());
  unsigned char want = ControlCaseMap(ch, true);
  for (int i = 1; i <= n; ++i) {
    // From -1 the search starts at item 0. The last step comes back to `from` itself, so a sole
    // match is found again.
    int k = ((from + i) % n + n) % n;
    const std::string& t = items[k];
    if (!t.empty() && ControlCaseMap(static_cast<unsigned char>(t[0]), true) == want) return k;
  }
  return -1;
}

ProgressModel* ProgressGetModel(WinId win) { return ControlModel<ProgressModel>(win, kProgressClass); }

void ProgressSetRange(WinId win, int min, int max) {
  ProgressModel* p = ProgressGetModel(win);
  if (!p) return;
  p->min = min;
  // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds, here and
  // in ProgressSetPos.
  p->max = std::max(min, max);
  p->pos = std::clamp(p->pos, p->min, p->max);
  WinInvalidate(win);
}

void ProgressSetPos(WinId win, int pos) {
  ProgressModel* p = ProgressGetModel(win);
  if (!p) return;
  pos = std::clamp(pos, p->min, p->max);
  // An unchanged position causes no repaint.
  if (pos == p->pos) return;
  p->pos = pos;
  WinInvalidate(win);
}

int ProgressGetPos(WinId win) {
  ProgressModel* p = ProgressGetModel(win);
  return p ? p->pos : 0;
}

// WinCreate finds classes by name, so a new control's registration belongs here, before any window
// uses it.
void ControlsRegister() {
  WinRegisterClass({std::string(kStaticClass), StaticProc, kFaceBg, false});
  WinRegisterClass({std::string(kStatusClass), StatusProc, kFaceBg, false});
  WinRegisterClass({std::string(kGroupBoxClass), GroupBoxProc, kFaceBg, false});
  WinRegisterClass({std::string(kProgressClass), ProgressProc, kFieldBg, false});
  ButtonsRegister();
  EditRegister();
  ListBoxRegister();
  ComboBoxRegister();
  ScrollBarRegister();
  ToolbarRegister();
  DialogRegister();
}

void LayerRegisterBuiltinClasses() {
  ControlsRegister();
  LayerRegisterMenuClass();
}
