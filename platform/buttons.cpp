// Push buttons, check boxes and radio buttons: one model, three looks.
#include <algorithm>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/controls_internal.h"
#include "platform/layer_internal.h"

namespace {

// One window procedure serves three window classes, and the class name, looked up as each message
// comes, decides how a button looks and acts. The model keeps only the changing state, checked and
// pressed; the label and the style bits are read from the window. Space, Enter on a push button
// and a mouse release inside the window all end in ButtonClick, which changes the check first and
// then notifies. Painting changes nothing, so code that alters the state must invalidate the
// window itself.
enum class Kind { Push, Check, Radio };

Kind KindOf(WinId win) {
  std::string_view cls = WinClassName(win);
  return cls == kCheckBoxClass ? Kind::Check : cls == kRadioClass ? Kind::Radio : Kind::Push;
}

// The radio buttons of the group that win belongs to.
std::vector<WinId> RadioGroup(WinId win) {
  std::vector<WinId> group = ControlGroup(win);
  // ButtonGetModel accepts check boxes too, so without this filter SetCheck would clear a check
  // box that shares the group.
  std::erase_if(group, [](WinId c) { return WinClassName(c) != kRadioClass; });
  return group;
}

// Checking a radio button first clears the others of its group; unchecking one leaves the group
// with none checked. Only windows whose state changes are repainted, and no notification is sent
// from here.
void SetCheck(WinId win, ButtonModel* b, bool checked) {
  if (KindOf(win) == Kind::Radio && checked) {
    for (WinId other : RadioGroup(win)) {
      ButtonModel* o = ButtonGetModel(other);
      if (other != win && o && o->checked) {
        o->checked = false;
        WinInvalidate(other);
      }
    }
  }
  if (b->checked != checked) {
    b->checked = checked;
    WinInvalidate(win);
  }
}

int PushLabelCol(WinId win) {
  // Centres the label: 20 columns and a label of 2 give column 9. A label too wide for the window
  // starts at column 1, just after the left bracket.
  return std::max(1, (WinClientRect(win).cols - LayerMnemonicTextWidth(WinGetText(win))) / 2);
}

bool LeftText(WinId win, Kind kind) { return kind == Kind::Check && (WinStyle(win) & BsLeftText); }
// The box is three columns wide, so with the text on the left in 20 columns it starts at 17, and
// PlaceCaret puts the caret between its brackets at 18.
int CheckBoxCol(WinId win, Kind kind) { return LeftText(win, kind) ? std::max(0, WinClientRect(win).cols - 3) : 0; }

// The caret of a focused button stands where a terminal user looks: on its
// label, or in its box.
void PlaceCaret(WinId win, Kind kind) {
  // The painters use the same formula, which keeps the caret on the drawn row: row 1 of 3, row 0
  // of 2.
  const int row = (WinClientRect(win).rows - 1) / 2;
  CaretSet(win, row, kind == Kind::Push ? PushLabelCol(win) : CheckBoxCol(win, kind) + 1, CaretShape::Block);
  CaretShow(win, true);
}

void PaintPush(WinId win, Canvas& c, const ButtonModel& b) {
  Rect r = WinClientRect(win);
  bool focused = WinGetFocus() == win;
  bool def = (WinStyle(win) & WsDefault) != 0;
  int fg = !WinIsEnabled(win) ? kDisabledFg : focused ? ClrWhite : ClrBlack;
  int bg = focused ? ClrBlue : kFaceBg;
  int row = (r.rows - 1) / 2;
  const std::string& text = WinGetText(win);
  int col = PushLabelCol(win);
  // Only the brackets are reversed while the mouse holds the button down; the label is drawn
  // without this attribute.
  std::uint8_t attr = b.pressed ? AttrReverse : 0;
  c.Fill({row, 0, 1, r.cols}, fg, bg);
  c.Put(row, 0, def ? U'<' : U'[', fg, bg, attr);
  c.Put(row, r.cols - 1, def ? U'>' : U']', fg, bg, attr);
  LayerDrawMnemonicText(c, row, col, text, fg, bg, r.cols - 2);
}

void PaintCheck(WinId win, Canvas& c, const ButtonModel& b, Kind kind) {
  Rect r = WinClientRect(win);
  bool focused = WinGetFocus() == win;
  int fg = WinIsEnabled(win) ? ClrBlack : kDisabledFg;
  int row = (r.rows - 1) / 2;
  const std::string& text = WinGetText(win);
  bool left = LeftText(win, kind);
  int boxCol = CheckBoxCol(win, kind);
  int textCol = left ? 0 : 4;
  // Three columns of box and one blank leave 16 of 20 for the text, on either side.
  int textCols = left ? std::max(0, r.cols - 4) : r.cols - 4;
  bool radio = kind == Kind::Radio;
  c.Put(row, boxCol, radio ? U'(' : U'[', fg, kFaceBg);
  c.Put(row, boxCol + 1, b.checked ? (radio ? U'•' : U'X') : U' ', fg, kFaceBg);
  c.Put(row, boxCol + 2, radio ? U')' : U']', fg, kFaceBg);
  int width = std::min(LayerMnemonicTextWidth(text), textCols);
  LayerDrawMnemonicText(c, row, textCol, text, focused ? ClrWhite : fg, focused ? ClrBlue : kFaceBg, width);
}

long ButtonProc(WinId win, Msg& m) {
  auto* b = static_cast<ButtonModel*>(WinGetModel(win));
  switch (m.kind) {
    case MsgKind::Create: ControlCreateModel<ButtonModel>(win); return 0;
    case MsgKind::Destroy: ControlFreeModel<ButtonModel>(win); return 0;
    default: break;
  }
  // The model exists only from Create on, so messages that come earlier get the default handling.
  if (!b) return WinDefaultProc(win, m);
  Kind kind = KindOf(win);
  switch (m.kind) {
    case MsgKind::Paint:
      if (kind == Kind::Push) {
        PaintPush(win, *m.canvas, *b);
      } else {
        PaintCheck(win, *m.canvas, *b, kind);
      }
      return 0;
    case MsgKind::SetFocus:
      PlaceCaret(win, kind);
      WinInvalidate(win);
      ControlNotify(win, NotifySetFocus);
      return 0;
    case MsgKind::KillFocus:
      CaretShow(win, false);
      WinInvalidate(win);
      return 0;
    case MsgKind::KeyDown:
      // Enter presses the push button that has the focus; on a check box it
      // belongs to the dialog (its default button).
      if (kind == Kind::Push && (m.key == Key::Enter || m.key == Key::KeypadEnter)) {
        ButtonClick(win);
        return 0;
      }
      if (m.ch == ' ') {
        ButtonClick(win);
        return 0;
      }
      return ControlForward(win, m);
    case MsgKind::SysKeyDown:
    case MsgKind::KeyUp: return ControlForward(win, m);
    case MsgKind::MouseDown:
      if (m.button != 1 || !WinIsEnabled(win)) return 0;
      WinSetFocus(win);
      b->pressed = true;
      // With the capture, a release outside the window still arrives here and clears pressed.
      WinSetCapture(win);
      WinInvalidate(win);
      return 0;
    case MsgKind::MouseUp: {
      if (!b->pressed) return 0;
      b->pressed = false;
      WinReleaseCapture();
      WinInvalidate(win);
      // Letting go outside the window cancels the click.
      if (WinClientRect(win).Contains(m.row, m.col)) ButtonClick(win);
      return 0;
    }
    default: break;
  }
  return WinDefaultProc(win, m);
}

}  // namespace

ButtonModel* ButtonGetModel(WinId win) {
  std::string_view cls = WinClassName(win);
  // The class check guards the cast, since windows of other classes may keep a different type of
  // model.
  if (cls != kButtonClass && cls != kCheckBoxClass && cls != kRadioClass) return nullptr;
  return static_cast<ButtonModel*>(WinGetModel(win));
}

void ButtonSetCheck(WinId win, bool checked) {
  if (ButtonModel* b = ButtonGetModel(win)) SetCheck(win, b, checked);
}

bool ButtonGetCheck(WinId win) {
  ButtonModel* b = ButtonGetModel(win);
  return b && b->checked;
}

void ButtonClick(WinId win) {
  ButtonModel* b = ButtonGetModel(win);
  if (!b || !WinIsEnabled(win)) return;
  switch (KindOf(win)) {
    case Kind::Check: SetCheck(win, b, !b->checked); break;
    case Kind::Radio: SetCheck(win, b, true); break;
    case Kind::Push: break;
  }
  // Sent last, so the receiver already reads the new state from ButtonGetCheck. A radio button
  // that was already checked notifies too.
  ControlNotify(win, NotifyClicked);
}

void ButtonsRegister() {
  WinRegisterClass({std::string(kButtonClass), ButtonProc, kFaceBg, false});
  WinRegisterClass({std::string(kCheckBoxClass), ButtonProc, kFaceBg, false});
  WinRegisterClass({std::string(kRadioClass), ButtonProc, kFaceBg, false});
}
