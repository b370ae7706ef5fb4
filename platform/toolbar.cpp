// Toolbars and their tooltips.
#include "platform/toolbar.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/controls_internal.h"

namespace {

constexpr std::string_view kTooltipClass = "#Tooltip";
// Timers are matched by window and id together, so these two ids need only differ from each other
// within one toolbar.
constexpr int kShowTimer = 1;
constexpr int kHideTimer = 2;

// A button is its glyph with a blank cell on either side, so a two-character glyph takes 4
// columns. Painting, hit testing and tooltip placement all measure with this, which keeps them in
// step.
int Width(const ToolbarButton& b) { return b.separator ? 1 : Utf8Length(b.glyph) + 2; }

// Sums the widths before index; a negative index gives 0 and one past the end gives the whole
// width.
int ColOf(const ToolbarModel& tb, int index) {
  int col = 0;
  for (int i = 0; i < index && i < static_cast<int>(tb.buttons.size()); ++i) col += Width(tb.buttons[i]);
  return col;
}

// Walks half-open column ranges. With widths 3, 1, 3, column 2 is button 0, column 3 is the
// separator and gives -1, and column 4 is button 2.
int ButtonAt(const ToolbarModel& tb, int col) {
  int start = 0;
  for (int i = 0; i < static_cast<int>(tb.buttons.size()); ++i) {
    int w = Width(tb.buttons[i]);
    if (col >= start && col < start + w) return tb.buttons[i].separator ? -1 : i;
    start += w;
  }
  return -1;
}

void HideTip(WinId win, ToolbarModel& tb) {
  WinKillTimer(win, kHideTimer);
  if (!tb.tip) return;
  WinId tip = tb.tip;
  // Forgotten before the window is destroyed, because WinDestroy sends messages at once and a
  // nested call must not find the old id.
  tb.tip = 0;
  tb.tipText.clear();
  WinDestroy(tip);
}

// The tooltip of a button: its own text, or what the parent answers.
std::string TipText(WinId win, const ToolbarButton& b) {
  if (!b.tooltip.empty()) return b.tooltip;
  WinId parent = WinParent(win);
  if (!parent) return {};
  Msg ask;
  ask.kind = MsgKind::Notify;
  ask.id = NotifyTooltipNeedText;
  ask.param = b.id;
  return WinSend(parent, ask) ? ask.text : std::string();
}

// Shows the tooltip of a button below the toolbar (above it at the bottom of the screen).
void ShowTip(WinId win, ToolbarModel& tb, int index) {
  if (index < 0 || index >= static_cast<int>(tb.buttons.size())) return;
  std::string text = TipText(win, tb.buttons[index]);
  // The parent was asked synchronously and may have destroyed the toolbar, in which case tb must
  // not be touched.
  if (!WinExists(win)) return;
  if (text.empty()) {
    HideTip(win, tb);
    return;
  }
  if (tb.tip && tb.tipText == text) return;
  HideTip(win, tb);
  Rect sc = WinScreenClientRect(win);
  int row = sc.row + sc.rows;
  // On a 25-row screen a one-row toolbar at row 24 would put the tooltip at row 25, so it goes to
  // row 23.
  if (row >= ScreenRows()) row = std::max(0, sc.row - 1);
  int cols = std::min(Utf8Length(text) + 2, ScreenCols());
  // Shifted left where it would run off the screen: at 80 columns, a 20-cell tooltip for a button
  // at column 70 starts at 60.
  int col = std::clamp(sc.col + ColOf(tb, index), 0, std::max(0, ScreenCols() - cols));
  tb.tip = WinCreate(kTooltipClass, text, WsVisible, {row, col, 1, cols});
  tb.tipText = tb.tip ? text : std::string();
}

void SetHot(WinId win, ToolbarModel& tb, int index) {
  if (index == tb.hot) return;
  tb.hot = index;
  WinInvalidate(win);
}

// The command is posted, not sent, so the parent handles it after the toolbar's procedure has
// returned. An index of -1, when no button is hot, does nothing.
void Press(WinId win, const ToolbarModel& tb, int index) {
  if (index < 0 || index >= static_cast<int>(tb.buttons.size()) || tb.buttons[index].separator) return;
  if (WinIsEnabled(win) && WinParent(win)) WinPostCommand(WinParent(win), tb.buttons[index].id);
}

// The next button (not a separator) from index in a direction; index when none.
int Step(const ToolbarModel& tb, int index, int step) {
  // From -1 with step 1 this finds the first button, which is how focus picks one. There is no
  // wrapping at the ends.
  for (int i = index + step; i >= 0 && i < static_cast<int>(tb.buttons.size()); i += step) {
    if (!tb.buttons[i].separator) return i;
  }
  return index;
}

void Paint(WinId win, Canvas& c, const ToolbarModel& tb) {
  Rect r = WinClientRect(win);
  int row = (r.rows - 1) / 2;
  bool enabled = WinIsEnabled(win);
  int col = 0;
  for (int i = 0; i < static_cast<int>(tb.buttons.size()); ++i) {
    const ToolbarButton& b = tb.buttons[i];
    if (b.separator) {
      c.Put(row, col, U'│', ClrDarkGrey, kFaceBg);
    } else {
      bool hot = i == tb.hot && enabled;
      int fg = !enabled ? kDisabledFg : hot ? kSelectedFg : ClrBlack;
      int bg = hot ? kSelectedBg : kFaceBg;
      std::uint8_t attr = i == tb.pressed ? AttrReverse : 0;
      c.Put(row, col, U' ', fg, bg, attr);
      c.TextUtf8(row, col + 1, b.glyph, fg, bg, attr);
      c.Put(row, col + Width(b) - 1, U' ', fg, bg, attr);
    }
    col += Width(b);
  }
}

long Mouse(WinId win, ToolbarModel& tb, const Msg& m) {
  bool inside = WinClientRect(win).Contains(m.row, m.col);
  int index = inside ? ButtonAt(tb, m.col) : -1;
  switch (m.kind) {
    case MsgKind::MouseMove:
      // Movement within one button does not restart the delay, and while a button is held the hot
      // one stays as it is.
      if (tb.pressed >= 0 || index == tb.hot) return 0;
      SetHot(win, tb, index);
      HideTip(win, tb);
      if (index >= 0) {
        WinSetTimer(win, kShowTimer, kTooltipDelayMs);
      } else {
        WinKillTimer(win, kShowTimer);
      }
      return 0;
    case MsgKind::MouseDown:
    case MsgKind::MouseDouble:
      WinKillTimer(win, kShowTimer);
      HideTip(win, tb);
      if (m.button != 1 || index < 0 || !WinIsEnabled(win)) return 0;
      tb.pressed = index;
      // Capture brings the release here even when the mouse has left the toolbar; without it the
      // button would stay pressed.
      WinSetCapture(win);
      WinInvalidate(win);
      return 0;
    case MsgKind::MouseUp: {
      if (tb.pressed < 0) return 0;
      int pressed = tb.pressed;
      tb.pressed = -1;
      WinReleaseCapture();
      WinInvalidate(win);
      // Releasing anywhere but on the button that went down cancels the click.
      if (index == pressed) Press(win, tb, pressed);
      return 0;
    }
    default: return 0;
  }
}

long KeyDown(WinId win, ToolbarModel& tb, Msg& m) {
  switch (m.key) {
    case Key::Left:
    case Key::Right:
      SetHot(win, tb, Step(tb, tb.hot, m.key == Key::Left ? -1 : 1));
      ShowTip(win, tb, tb.hot);
      return 0;
    case Key::Enter:
    case Key::KeypadEnter: Press(win, tb, tb.hot); return 0;
    default:
      if (m.ch == ' ') {
        Press(win, tb, tb.hot);
        return 0;
      }
      return ControlForward(win, m);
  }
}

long ToolbarProc(WinId win, Msg& m) {
  auto* tb = static_cast<ToolbarModel*>(WinGetModel(win));
  switch (m.kind) {
    case MsgKind::Create: ControlCreateModel<ToolbarModel>(win); return 0;
    case MsgKind::Destroy:
      // The tooltip is not among the toolbar's children, so destroying the toolbar would leave it
      // on the screen.
      if (tb) HideTip(win, *tb);
      ControlFreeModel<ToolbarModel>(win);
      return 0;
    default: break;
  }
  // There is no model before Create has been handled or once Destroy has freed it.
  if (!tb) return WinDefaultProc(win, m);
  switch (m.kind) {
    case MsgKind::Paint: Paint(win, *m.canvas, *tb); return 0;
    case MsgKind::MouseMove:
    case MsgKind::MouseDown:
    case MsgKind::MouseDouble:
    case MsgKind::MouseUp: return Mouse(win, *tb, m);
    case MsgKind::Timer:
      // Layer timers repeat until killed; this makes both of them fire once.
      WinKillTimer(win, m.id);
      if (m.id == kShowTimer && tb->hot >= 0 && tb->pressed < 0) {
        ShowTip(win, *tb, tb->hot);
        if (WinExists(win)) WinSetTimer(win, kHideTimer, kTooltipShowMs);
      }
      // With the keyboard focus the tooltip stays until the focus or the button changes.
      if (m.id == kHideTimer && WinGetFocus() != win) HideTip(win, *tb);
      return 0;
    case MsgKind::SetFocus:
      // A button already under the mouse keeps its place; otherwise the first one becomes hot.
      SetHot(win, *tb, tb->hot >= 0 ? tb->hot : Step(*tb, -1, 1));
      ShowTip(win, *tb, tb->hot);
      return 0;
    case MsgKind::KillFocus:
      HideTip(win, *tb);
      SetHot(win, *tb, -1);
      return 0;
    case MsgKind::KeyDown: return KeyDown(win, *tb, m);
    case MsgKind::SysKeyDown: return ControlForward(win, m);
    default: return WinDefaultProc(win, m);
  }
}

void Insert(WinId win, int position, ToolbarButton b) {
  ToolbarModel* tb = ToolbarGetModel(win);
  if (!tb) return;
  int n = static_cast<int>(tb->buttons.size());
  if (position < 0 || position > n) position = n;
  tb->buttons.insert(tb->buttons.begin() + position, std::move(b));
  // Keeps the same button hot: with hot 2, inserting at 1 makes it 3. A hot of -1 is below any
  // position and stays.
  if (tb->hot >= position) ++tb->hot;
  WinInvalidate(win);
}

long TooltipProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Paint) {
    // Column 1 leaves a blank on each side, matching the two extra cells ShowTip adds to the
    // width.
    m.canvas->TextUtf8(0, 1, WinGetText(win), ClrBlack, ClrYellow);
    return 0;
  }
  return WinDefaultProc(win, m);
}

}  // namespace

ToolbarModel* ToolbarGetModel(WinId win) { return ControlModel<ToolbarModel>(win, kToolbarClass); }

void ToolbarInsertButton(WinId win, int position, int id, std::string_view glyph, std::string_view tooltip) {
  Insert(win, position, {id, std::string(glyph), std::string(tooltip), false});
}

void ToolbarInsertSeparator(WinId win, int position) { Insert(win, position, {0, {}, {}, true}); }

void ToolbarAddButton(WinId win, int id, std::string_view glyph, std::string_view tooltip) {
  ToolbarInsertButton(win, -1, id, glyph, tooltip);
}

void ToolbarAddSeparator(WinId win) { ToolbarInsertSeparator(win, -1); }

int ToolbarButtonCount(WinId win) {
  ToolbarModel* tb = ToolbarGetModel(win);
  return tb ? static_cast<int>(tb->buttons.size()) : 0;
}

int ToolbarButtonAt(WinId win, int col) {
  ToolbarModel* tb = ToolbarGetModel(win);
  return tb ? ButtonAt(*tb, col) : -1;
}

int ToolbarButtonCol(WinId win, int index) {
  ToolbarModel* tb = ToolbarGetModel(win);
  return tb ? ColOf(*tb, index) : 0;
}

// Must run before a toolbar is created, since WinCreate returns 0 for an unknown class. Calling it
// again changes nothing: a name already registered is refused.
void ToolbarRegister() {
  WinRegisterClass({std::string(kToolbarClass), ToolbarProc, kFaceBg, false});
  WinRegisterClass({std::string(kTooltipClass), TooltipProc, ClrYellow, false});
}
