// The layer's controls: static text, push buttons and the status line.
#include "platform/controls.h"

#include "platform/canvas.h"
#include "platform/layer_internal.h"

namespace {

long StaticProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Paint) {
    Rect r = WinClientRect(win);
    LayerDrawMnemonicText(*m.canvas, 0, 0, WinGetText(win), ClrBlack, ClrLightGrey, r.cols);
    return 0;
  }
  return WinDefaultProc(win, m);
}

void Click(WinId win) {
  WinId parent = WinParent(win);
  if (!parent || !WinIsEnabled(win)) return;
  Msg c;
  c.kind = MsgKind::Command;
  c.id = WinGetId(win);
  c.param = NotifyClicked;
  WinSend(parent, c);
}

long ButtonProc(WinId win, Msg& m) {
  switch (m.kind) {
    case MsgKind::Paint: {
      Rect r = WinClientRect(win);
      bool focused = WinGetFocus() == win;
      bool def = (WinStyle(win) & WsDefault) != 0;
      int fg = !WinIsEnabled(win) ? ClrDarkGrey : focused ? ClrWhite : ClrBlack;
      int bg = focused ? ClrBlue : ClrLightGrey;
      const std::string& text = WinGetText(win);
      int width = LayerMnemonicTextWidth(text);
      int col = (r.cols - width) / 2;
      m.canvas->Fill({0, 0, 1, r.cols}, fg, bg);
      m.canvas->Put(0, 0, def ? U'<' : U'[', fg, bg);
      m.canvas->Put(0, r.cols - 1, def ? U'>' : U']', fg, bg);
      LayerDrawMnemonicText(*m.canvas, 0, col < 1 ? 1 : col, text, fg, bg, r.cols - 2);
      return 0;
    }
    case MsgKind::SetFocus:
    case MsgKind::KillFocus: WinInvalidate(win); return 0;
    case MsgKind::Char:
      if (m.ch == ' ' || m.ch == 13) {
        Click(win);
        return 0;
      }
      if (WinParent(win)) return WinSend(WinParent(win), m);
      break;
    case MsgKind::MouseDown:
      WinSetFocus(win);
      return 0;
    case MsgKind::KeyDown:
      // Keys a button has no use for belong to the dialog around it.
      if (WinParent(win)) return WinSend(WinParent(win), m);
      break;
    case MsgKind::MouseUp:
      if (WinClientRect(win).Contains(m.row, m.col)) Click(win);
      return 0;
    default: break;
  }
  return WinDefaultProc(win, m);
}

long StatusProc(WinId win, Msg& m) {
  if (m.kind == MsgKind::Paint) {
    Rect r = WinClientRect(win);
    m.canvas->Text(0, 0, WinGetText(win).substr(0, r.cols), ClrBlack, ClrLightGrey);
    return 0;
  }
  return WinDefaultProc(win, m);
}

}  // namespace

void ControlsRegister() {
  WinRegisterClass({std::string(kStaticClass), StaticProc, ClrLightGrey, false});
  WinRegisterClass({std::string(kButtonClass), ButtonProc, ClrLightGrey, false});
  WinRegisterClass({std::string(kStatusClass), StatusProc, ClrLightGrey, false});
}

void LayerRegisterBuiltinClasses() {
  ControlsRegister();
  LayerRegisterMenuClass();
  LayerRegisterMsgBoxClass();
}
