// Modal dialogs: the dialog window, its keyboard, and the nested loop.
#include "platform/dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/combobox.h"
#include "platform/controls_internal.h"
#include "platform/editfield.h"
#include "platform/layer_internal.h"
#include "platform/menu.h"

namespace {

constexpr std::string_view kDialogClass = "#Dialog";

struct DialogModel {
  DialogProc proc = nullptr;
  void* data = nullptr;
  int result = DialogCancel;
  bool done = false;
};

DialogModel* ModelOf(WinId dlg) { return ControlModel<DialogModel>(dlg, kDialogClass); }

bool IsClass(WinId win, std::string_view cls) { return WinClassName(win) == cls; }

bool IsButtonLike(WinId win) { return ButtonGetModel(win) != nullptr; }

bool CanFocus(WinId win) {
  return WinIsVisible(win) && WinIsEnabled(win) && !IsClass(win, kStaticClass) && !IsClass(win, kGroupBoxClass) &&
         !IsClass(win, kStatusClass) && !IsClass(win, kProgressClass);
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

void PressDefault(WinId dlg) {
  for (WinId c : WinChildren(dlg)) {
    if (IsClass(c, kButtonClass) && (WinStyle(c) & WsDefault) && WinIsVisible(c) && WinIsEnabled(c)) {
      ButtonClick(c);
      return;
    }
  }
}

// Acts on the control whose text has the mnemonic, searching on from the
// focused one so that several controls may share a letter; false when none has it.
bool Mnemonic(WinId dlg, unsigned char letter) {
  std::vector<WinId> controls = WinChildren(dlg);
  int n = static_cast<int>(controls.size());
  auto it = std::find(controls.begin(), controls.end(), DialogFocusControl(dlg));
  int at = it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
  int want = std::toupper(letter);
  for (int i = 1; i <= n; ++i) {
    int k = ((at + i) % n + n) % n;
    WinId c = controls[k];
    bool label = IsClass(c, kStaticClass) || IsClass(c, kGroupBoxClass);
    if (!(label || IsButtonLike(c)) || !WinIsVisible(c) || !WinIsEnabled(c)) continue;
    if (std::toupper(static_cast<unsigned char>(MenuMnemonic(WinGetText(c)))) != want) continue;
    if (label) {
      // A label names the control that follows it.
      for (int j = k + 1; j < n; ++j) {
        if (CanFocus(controls[j])) {
          FocusControl(controls[j]);
          break;
        }
      }
    } else if (IsClass(c, kButtonClass)) {
      ButtonClick(c);
    } else {
      FocusControl(c);
      ButtonClick(c);
    }
    return true;
  }
  return false;
}

long Keys(WinId dlg, Msg& m) {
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
    case Key::Tab:
      LayerDropKeyChar(9);
      Tab(dlg, shift);
      return 0;
    case Key::Enter:
    case Key::KeypadEnter:
      LayerDropKeyChar(m.mods & ModCtrl ? 10 : 13);
      PressDefault(dlg);
      return 0;
    case Key::Escape: {
      LayerDropKeyChar(27);
      Msg close;
      close.kind = MsgKind::Close;
      WinSend(dlg, close);
      return 0;
    }
    case Key::Up:
    case Key::Left:
    case Key::Down:
    case Key::Right:
      // Fields and lists use the arrows themselves; what reaches here from them is not for moving.
      if (IsButtonLike(DialogFocusControl(dlg))) Arrow(dlg, m.key == Key::Up || m.key == Key::Left);
      return 0;
    default: return 0;
  }
}

long DialogHostProc(WinId dlg, Msg& m) {
  DialogModel* d = ModelOf(dlg);
  if (!d) return m.kind == MsgKind::Close ? 0 : WinDefaultProc(dlg, m);
  if (m.kind == MsgKind::Destroy) d->done = true;  // destroyed from outside: the loop must end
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
    case MsgKind::SysKeyDown: return Keys(dlg, m);
    case MsgKind::Char:
      if (m.ch > ' ' && m.ch < 127 && !(m.mods & ModCtrl)) Mnemonic(dlg, m.ch);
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

}  // namespace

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

int DialogRun(WinId owner, const DialogTemplate& t, DialogProc proc, void* data) {
  if (!LayerBackend() || MsgLoopQuitting()) return DialogFailed;
  DialogModel model;
  model.proc = proc;
  model.data = data;
  int rows = std::min(DialogUnitsToRows(t.cy) + 2, ScreenRows());
  int cols = std::min(DialogUnitsToCols(t.cx) + 2, ScreenCols());
  Rect area{0, 0, ScreenRows(), ScreenCols()};
  if (WinExists(owner)) area = RectIntersect(WinRect(WinTopLevel(owner)), area);
  Rect r{area.row + (area.rows - rows) / 2, area.col + (area.cols - cols) / 2, rows, cols};
  r.row = std::clamp(r.row, 0, std::max(0, ScreenRows() - rows));
  r.col = std::clamp(r.col, 0, std::max(0, ScreenCols() - cols));
  WinId focusBefore = WinGetFocus();
  WinId dlg = WinCreate(kDialogClass, t.caption, WsBorder | WsCaption | WsVisible, r);
  if (!dlg) return DialogFailed;
  WinSetModel(dlg, &model);
  for (const DialogItem& item : t.items) {
    Rect ir{DialogUnitsToRows(item.y), DialogUnitsToCols(item.x), DialogUnitsToRows(item.cy),
            DialogUnitsToCols(item.cx)};
    if (!WinCreate(item.cls, item.text, item.style | WsChild, ir, dlg, item.id)) {
      WinSetModel(dlg, nullptr);
      WinDestroy(dlg);
      return DialogFailed;
    }
  }
  LayerPushModal(dlg);
  Msg init;
  init.kind = MsgKind::Create;
  WinSend(dlg, init);
  if (!model.done && !IsInside(WinGetFocus(), dlg)) Tab(dlg, false);
  if (!model.done) MsgLoopModal(&model.done);
  LayerPopModal(dlg);
  WinSetModel(dlg, nullptr);
  WinDestroy(dlg);
  if (WinExists(focusBefore)) WinSetFocus(focusBefore);
  return model.result;
}

void DialogRegister() { WinRegisterClass({std::string(kDialogClass), DialogHostProc, kFaceBg, false}); }
