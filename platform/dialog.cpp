// Modal dialogs: the dialog window, its keyboard, and the nested loop.
#include "platform/dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/combobox.h"
#include "platform/controls_internal.h"
#include "platform/editfield.h"
#include "platform/layer_internal.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/scrollbar.h"

namespace {

constexpr std::string_view kDialogClass = "#Dialog";
constexpr int kBarId = -1;     // the id of the dialog's own scroll bars
constexpr int kWheelRows = 3;  // rows a turn of the wheel scrolls

struct DialogModel {
  DialogProc proc = nullptr;
  void* data = nullptr;
  int result = DialogCancel;
  bool done = false;
  int contentRows = 0, contentCols = 0;  // the cells the controls need
  int scrollRow = 0, scrollCol = 0;      // the first row and column of them shown
  WinId vbar = 0, hbar = 0;
  WinId focus = 0;  // the control that took the focus last: it takes it again when the dialog does
};

DialogModel* ModelOf(WinId dlg) { return ControlModel<DialogModel>(dlg, kDialogClass); }

bool IsClass(WinId win, std::string_view cls) { return WinClassName(win) == cls; }

bool IsButtonLike(WinId win) { return ButtonGetModel(win) != nullptr; }

// Classes whose controls never take the focus.
bool FocusableClass(std::string_view cls) {
  return cls != kStaticClass && cls != kGroupBoxClass && cls != kStatusClass && cls != kProgressClass;
}

bool CanFocus(WinId win) {
  return WinIsVisible(win) && WinIsEnabled(win) && FocusableClass(WinClassName(win)) && WinGetId(win) != kBarId;
}

// ---- contents larger than the screen ----

// How much of the contents a client area shows, and the scroll bars that takes.
struct View {
  int rows = 0, cols = 0;
  bool vbar = false, hbar = false;
};

View Fit(int contentRows, int contentCols, int clientRows, int clientCols) {
  View v;
  // A bar takes a row or a column, which may make the other one needed too.
  for (int pass = 0; pass < 2; ++pass) {
    v.vbar = contentRows > clientRows - (v.hbar ? 1 : 0);
    v.hbar = contentCols > clientCols - (v.vbar ? 1 : 0);
  }
  v.rows = clientRows - (v.hbar ? 1 : 0);
  v.cols = clientCols - (v.vbar ? 1 : 0);
  return v;
}

View ViewOf(WinId dlg, const DialogModel& d) {
  Rect r = WinClientRect(dlg);
  return Fit(d.contentRows, d.contentCols, r.rows, r.cols);
}

// Moves the controls so that the contents show from (row, col), as far as they reach.
void ScrollTo(WinId dlg, DialogModel& d, int row, int col) {
  View v = ViewOf(dlg, d);
  row = std::clamp(row, 0, std::max(0, d.contentRows - v.rows));
  col = std::clamp(col, 0, std::max(0, d.contentCols - v.cols));
  int down = row - d.scrollRow, right = col - d.scrollCol;
  d.scrollRow = row;
  d.scrollCol = col;
  if (down != 0 || right != 0) {
    for (WinId c : WinChildren(dlg)) {
      if (WinGetId(c) == kBarId) continue;
      Rect r = WinRect(c);
      WinMove(c, {r.row - down, r.col - right, r.rows, r.cols});
    }
  }
  if (d.vbar) ScrollBarSetPos(d.vbar, row);
  if (d.hbar) ScrollBarSetPos(d.hbar, col);
}

// Shows the bars the client area needs, sized to it.
void LayoutBars(WinId dlg, DialogModel& d) {
  Rect r = WinClientRect(dlg);
  View v = ViewOf(dlg, d);
  WinShow(d.vbar, v.vbar);
  WinShow(d.hbar, v.hbar);
  if (v.vbar) {
    WinMove(d.vbar, {0, r.cols - 1, v.rows, 1});
    ScrollBarSetRange(d.vbar, 0, std::max(0, d.contentRows - 1));
    ScrollBarSetPage(d.vbar, v.rows);
  }
  if (v.hbar) {
    WinMove(d.hbar, {r.rows - 1, 0, 1, v.cols});
    ScrollBarSetRange(d.hbar, 0, std::max(0, d.contentCols - 1));
    ScrollBarSetPage(d.hbar, v.cols);
  }
  ScrollTo(dlg, d, d.scrollRow, d.scrollCol);
}

// Scrolls as little as shows the whole control (its top left corner when it is larger).
void KeepInView(WinId dlg, DialogModel& d, WinId control) {
  if (!control) return;
  View v = ViewOf(dlg, d);
  Rect r = WinRect(control);
  int top = r.row + d.scrollRow, left = r.col + d.scrollCol;
  int row = d.scrollRow, col = d.scrollCol;
  if (top + r.rows > row + v.rows) row = top + r.rows - v.rows;
  if (top < row) row = top;
  if (left + r.cols > col + v.cols) col = left + r.cols - v.cols;
  if (left < col) col = left;
  ScrollTo(dlg, d, row, col);
}

long ScrollMsg(WinId dlg, DialogModel& d, const Msg& m) {
  View v = ViewOf(dlg, d);
  bool vertical = ScrollMsgVertical(m);
  int at = vertical ? d.scrollRow : d.scrollCol;
  int page = std::max(1, vertical ? v.rows : v.cols);
  switch (ScrollMsgCode(m)) {
    case ScrollCode::LineUp: at -= 1; break;
    case ScrollCode::LineDown: at += 1; break;
    case ScrollCode::PageUp: at -= page; break;
    case ScrollCode::PageDown: at += page; break;
    case ScrollCode::ThumbTrack:
    case ScrollCode::ThumbPosition: at = static_cast<int>(m.param); break;
    case ScrollCode::Top: at = 0; break;
    case ScrollCode::Bottom: at = vertical ? d.contentRows : d.contentCols; break;
    case ScrollCode::EndScroll: return 0;
  }
  if (vertical) {
    ScrollTo(dlg, d, at, d.scrollCol);
  } else {
    ScrollTo(dlg, d, d.scrollRow, at);
  }
  return 0;
}

bool IsTabStop(WinId win) { return (WinStyle(win) & WsTabStop) && CanFocus(win); }

// Gives a control the focus as the keyboard does: a field reached so has its text selected.
void FocusControl(WinId win) {
  WinSetFocus(win);
  WinId edit = IsClass(win, kComboBoxClass) ? ComboGetEdit(win) : IsClass(win, kEditClass) ? win : 0;
  if (edit) EditSetSel(edit, 0, -1);
}

// In a group of radio buttons the checked one is where the keyboard stops.
WinId CheckedRadioOf(WinId win) {
  if (!IsClass(win, kRadioClass)) return win;
  for (WinId c : ControlGroup(win)) {
    if (IsClass(c, kRadioClass) && ButtonGetCheck(c) && CanFocus(c)) return c;
  }
  return win;
}

void Tab(WinId dlg, bool back) {
  std::vector<WinId> controls = WinChildren(dlg);
  int n = static_cast<int>(controls.size());
  if (n == 0) return;
  WinId current = DialogFocusControl(dlg);
  auto it = std::find(controls.begin(), controls.end(), current);
  int at = it == controls.end() ? (back ? 0 : n - 1) : static_cast<int>(it - controls.begin());
  for (int i = 1; i <= n; ++i) {
    WinId c = controls[((at + (back ? -i : i)) % n + n) % n];
    if (!IsTabStop(c)) continue;
    // Within one radio group Tab leaves the group rather than visiting its other buttons.
    if (IsClass(c, kRadioClass) && IsClass(current, kRadioClass)) {
      std::vector<WinId> group = ControlGroup(current);
      if (std::find(group.begin(), group.end(), c) != group.end()) continue;
    }
    FocusControl(CheckedRadioOf(c));
    return;
  }
}

// Up and Left, Down and Right between the buttons of a group.
void Arrow(WinId dlg, bool back) {
  WinId current = DialogFocusControl(dlg);
  std::vector<WinId> group = ControlGroup(current);
  int n = static_cast<int>(group.size());
  int at = static_cast<int>(std::find(group.begin(), group.end(), current) - group.begin());
  for (int i = 1; i < n; ++i) {
    WinId c = group[((at + (back ? -i : i)) % n + n) % n];
    if (!CanFocus(c)) continue;
    FocusControl(c);
    if (IsClass(c, kRadioClass)) ButtonClick(c);
    return;
  }
}

// Presses the first push button with the style (WsDefault, BsCancel); false when there is none.
bool PressButtonWith(WinId dlg, unsigned style) {
  for (WinId c : WinChildren(dlg)) {
    if (IsClass(c, kButtonClass) && (WinStyle(c) & style) && WinIsVisible(c) && WinIsEnabled(c)) {
      ButtonClick(c);
      return true;
    }
  }
  return false;
}

// The control a mnemonic reaches: a label names the control that follows it.
WinId MnemonicTarget(const std::vector<WinId>& controls, std::size_t k) {
  WinId c = controls[k];
  if (!IsClass(c, kStaticClass) && !IsClass(c, kGroupBoxClass)) return c;
  for (std::size_t j = k + 1; j < controls.size(); ++j)
    if (CanFocus(controls[j])) return controls[j];
  return 0;
}

// Acts on the control whose text has the mnemonic: a button is pressed, a
// check box or radio button clicked, a label sends the focus to its control.
// Where several controls share the letter it only moves the focus to the
// next of them, so that a shared letter never pushes a button the user did
// not mean. False when no control has it.
bool Mnemonic(WinId dlg, unsigned char letter) {
  std::vector<WinId> controls = WinChildren(dlg);
  int n = static_cast<int>(controls.size());
  auto it = std::find(controls.begin(), controls.end(), DialogFocusControl(dlg));
  int at = it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
  int want = std::toupper(letter);
  std::vector<WinId> targets;  // from the focused control on
  for (int i = 1; i <= n; ++i) {
    std::size_t k = static_cast<std::size_t>(((at + i) % n + n) % n);
    WinId c = controls[k];
    bool label = IsClass(c, kStaticClass) || IsClass(c, kGroupBoxClass);
    if (!(label || IsButtonLike(c)) || !WinIsVisible(c) || !WinIsEnabled(c)) continue;
    if (std::toupper(static_cast<unsigned char>(MenuMnemonic(WinGetText(c)))) != want) continue;
    WinId target = MnemonicTarget(controls, k);
    if (target && std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
  }
  if (targets.empty()) return false;
  WinId c = targets.front();
  if (targets.size() > 1 || !IsButtonLike(c)) {
    FocusControl(c);
  } else if (IsClass(c, kButtonClass)) {
    ButtonClick(c);
  } else {
    FocusControl(c);
    ButtonClick(c);
  }
  return true;
}

long Keys(WinId dlg, DialogModel& d, Msg& m) {
  if (m.kind == MsgKind::SysKeyDown) {
    int k = static_cast<int>(m.key);
    if ((m.mods & ModAlt) && ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9'))) {
      Mnemonic(dlg, static_cast<unsigned char>(k));
      return 0;
    }
    return WinDefaultProc(dlg, m);
  }
  bool shift = (m.mods & ModShift) != 0;
  switch (m.key) {
    case Key::Tab: Tab(dlg, shift); return 0;
    case Key::Enter:
    case Key::KeypadEnter: PressButtonWith(dlg, WsDefault); return 0;
    case Key::Escape: {
      if (PressButtonWith(dlg, BsCancel)) return 0;
      Msg close;
      close.kind = MsgKind::Close;
      WinSend(dlg, close);
      return 0;
    }
    case Key::PageUp:
    case Key::PageDown: {
      // What the controls leave of them pages through contents larger than the screen.
      Msg page;
      page.kind = MsgKind::Scroll;
      page.id = static_cast<int>(m.key == Key::PageUp ? ScrollCode::PageUp : ScrollCode::PageDown);
      page.delta = 1;
      return ScrollMsg(dlg, d, page);
    }
    case Key::Up:
    case Key::Left:
    case Key::Down:
    case Key::Right:
      // Fields and lists use the arrows themselves; what reaches here from them is not for moving.
      if (IsButtonLike(DialogFocusControl(dlg))) Arrow(dlg, m.key == Key::Up || m.key == Key::Left);
      return 0;
    default:
      // A character no control took: the mnemonic of a control.
      if (m.ch > ' ' && m.ch < 127 && !(m.mods & ModCtrl)) Mnemonic(dlg, m.ch);
      return 0;
  }
}

long DialogHostProc(WinId dlg, Msg& m) {
  DialogModel* d = ModelOf(dlg);
  if (!d) return m.kind == MsgKind::Close ? 0 : WinDefaultProc(dlg, m);
  if (m.kind == MsgKind::Destroy) d->done = true;  // destroyed from outside: the loop must end
  if (m.kind == MsgKind::Command && m.param == NotifySetFocus) {
    d->focus = DialogFocusControl(dlg);
    KeepInView(dlg, *d, d->focus);
  }
  if (d->proc && d->proc(dlg, m)) return 0;
  d = ModelOf(dlg);  // the procedure may have ended or destroyed the dialog
  if (!d) return 0;
  switch (m.kind) {
    case MsgKind::Close: DialogEnd(dlg, DialogCancel); return 0;
    case MsgKind::Command: {
      WinId c = WinChildById(dlg, m.id);
      if (m.param == NotifyClicked && c && IsClass(c, kButtonClass)) DialogEnd(dlg, m.id);
      return 0;
    }
    case MsgKind::KeyDown:
    case MsgKind::SysKeyDown: return Keys(dlg, *d, m);
    case MsgKind::Scroll: return ScrollMsg(dlg, *d, m);
    case MsgKind::MouseWheel: ScrollTo(dlg, *d, d->scrollRow - m.delta * kWheelRows, d->scrollCol); return 0;
    case MsgKind::Size:
      // The screen became smaller: the view follows, and so does the focused control.
      LayoutBars(dlg, *d);
      KeepInView(dlg, *d, DialogFocusControl(dlg));
      return 0;
    case MsgKind::SetFocus:
      // The dialog itself given the focus (one over it has ended): its
      // control that had the focus last takes it again, else its first.
      if (WinExists(d->focus) && WinParent(d->focus) == dlg && CanFocus(d->focus)) {
        WinSetFocus(d->focus);
      } else {
        Tab(dlg, false);
      }
      return 0;
    default: return WinDefaultProc(dlg, m);
  }
}

bool IsInside(WinId win, WinId ancestor) {
  for (; win; win = WinParent(win)) {
    if (win == ancestor) return true;
  }
  return false;
}

// The keyboard goes back to the window the dialog was over: the innermost
// dialog still running, else the owner's top-level window. Given the focus,
// that window puts it where its own state says (a dialog on the control that
// had it last, the program's main window where its task or list wants it),
// never on a window remembered from before the dialog, which may no longer
// be where the user is (a file opened while the dialog showed).
void FocusWindowBelow(WinId owner) {
  const std::vector<WinId> modal = LayerModalWindows();
  const WinId below = !modal.empty() ? modal.back() : WinTopLevel(owner);
  // Left by the dialog, the focus fell to that window, which has placed it.
  if (!WinExists(below) || IsInside(WinGetFocus(), below)) return;
  WinSetFocus(below);
}

}  // namespace

void DialogFocus(WinId control) { FocusControl(control); }

bool DialogRunning() {
  std::vector<WinId> modal = LayerModalWindows();
  return std::any_of(modal.begin(), modal.end(), [](WinId w) { return WinExists(w) && IsClass(w, kDialogClass); });
}

WinId DialogFocusControl(WinId dlg) {
  WinId f = WinGetFocus();
  while (f && WinParent(f) != dlg) f = WinParent(f);
  return f;
}

void DialogEnd(WinId dlg, int result) {
  if (DialogModel* d = ModelOf(dlg)) {
    d->result = result;
    d->done = true;
  }
}

void* DialogData(WinId dlg) {
  DialogModel* d = ModelOf(dlg);
  return d ? d->data : nullptr;
}

namespace {

// The cells a template's controls take (a combo box keeps one row; the rest
// is its list's), and the largest extent of one that takes the focus.
void Extent(const DialogTemplate& t, int& rows, int& cols, int& focusRows, int& focusCols) {
  rows = std::max(0, t.rows);
  cols = std::max(0, t.cols);
  focusRows = focusCols = 0;
  for (const DialogItem& item : t.items) {
    int height = item.cls == kComboBoxClass ? std::min(1, item.rect.rows) : item.rect.rows;
    rows = std::max(rows, item.rect.row + height);
    cols = std::max(cols, item.rect.col + item.rect.cols);
    if ((item.style & WsVisible) && !(item.style & WsDisabled) && FocusableClass(item.cls)) {
      focusRows = std::max(focusRows, height);
      focusCols = std::max(focusCols, item.rect.cols);
    }
  }
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

}  // namespace

int DialogRun(WinId owner, const DialogTemplate& t, DialogProc proc, void* data) {
  if (!LayerBackend() || MsgLoopQuitting()) return DialogFailed;
  DialogModel model;
  model.proc = proc;
  model.data = data;
  int focusRows, focusCols;
  Extent(t, model.contentRows, model.contentCols, focusRows, focusCols);
  // The client area shows all of the contents, or as much as the screen
  // holds inside the frame, with the bars that then takes.
  int availRows = ScreenRows() - 2, availCols = ScreenCols() - 2;
  View most = Fit(model.contentRows, model.contentCols, availRows, availCols);
  if (most.rows < std::max(1, focusRows) || most.cols < std::max(1, focusCols)) {
    std::string text = "The terminal is too small for this dialog: it needs " +
                       std::to_string(model.contentRows + 2) + " rows and " + std::to_string(model.contentCols + 2) +
                       " columns.";
    if (ScreenRows() < 5 || ScreenCols() < 20) {
      Beep(BeepKind::Hand);  // not even a message box fits
    } else {
      MessageBoxRun(owner, text, IsAscii(t.caption) ? t.caption : std::string(), MsgBoxButtons::Ok,
                    MsgBoxIcon::Error);
    }
    return DialogTooSmall;
  }
  int rows = std::min(model.contentRows + (most.hbar ? 1 : 0), availRows) + 2;
  int cols = std::min(model.contentCols + (most.vbar ? 1 : 0), availCols) + 2;
  Rect area{0, 0, ScreenRows(), ScreenCols()};
  if (WinExists(owner)) area = RectIntersect(WinRect(WinTopLevel(owner)), area);
  Rect r{area.row + (area.rows - rows) / 2, area.col + (area.cols - cols) / 2, rows, cols};
  r.row = std::clamp(r.row, 0, std::max(0, ScreenRows() - rows));
  r.col = std::clamp(r.col, 0, std::max(0, ScreenCols() - cols));
  WinId dlg = WinCreate(kDialogClass, t.caption, WsBorder | WsCaption | WsCentred | WsVisible, r);
  if (!dlg) return DialogFailed;
  WinSetModel(dlg, &model);
  for (const DialogItem& item : t.items) {
    if (!WinCreate(item.cls, item.text, item.style | WsChild, item.rect, dlg, item.id)) {
      WinSetModel(dlg, nullptr);
      WinDestroy(dlg);
      return DialogFailed;
    }
  }
  // Last, so that they stand above any control that reaches under them.
  model.vbar = WinCreate(kScrollBarClass, "", WsChild | SbsVert, {}, dlg, kBarId);
  model.hbar = WinCreate(kScrollBarClass, "", WsChild, {}, dlg, kBarId);
  LayoutBars(dlg, model);
  LayerPushModal(dlg);
  Msg init;
  init.kind = MsgKind::Create;
  WinSend(dlg, init);
  if (!model.done && !IsInside(WinGetFocus(), dlg)) Tab(dlg, false);
  if (!model.done) WinUpdate(dlg);  // on the screen before it takes a key
  if (!model.done) MsgLoopModal(&model.done);
  LayerPopModal(dlg);
  WinSetModel(dlg, nullptr);
  WinDestroy(dlg);
  FocusWindowBelow(owner);
  return model.result;
}

void DialogCloseAll() {
  std::vector<WinId> modal = LayerModalWindows();
  for (auto it = modal.rbegin(); it != modal.rend(); ++it) {
    if (!WinExists(*it) || !IsClass(*it, kDialogClass)) continue;
    Msg close;
    close.kind = MsgKind::Close;
    WinSend(*it, close);
  }
}

void DialogRegister() { WinRegisterClass({std::string(kDialogClass), DialogHostProc, kFaceBg, false}); }
