// Message boxes: a bordered window over the others, with the text and a row of
// buttons, run in a nested loop until a button ends it.
#include "platform/msgbox.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/controls.h"
#include "platform/layer_internal.h"

namespace {

constexpr std::string_view kMsgBoxClass = "#MsgBox";

struct MsgBoxModel {
  std::vector<std::string> lines;
  std::vector<std::pair<MsgBoxResult, WinId>> buttons;
  MsgBoxResult cancel = MsgBoxResult::Cancel;
  bool hasCancel = false;
  MsgBoxResult result = MsgBoxResult::Cancel;
  bool done = false;
};

std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    while (static_cast<int>(para.size()) > width) {
      size_t cut = para.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
      lines.emplace_back(para.substr(0, cut));
      para = para.substr(cut);
      if (!para.empty() && para.front() == ' ') para.remove_prefix(1);
    }
    lines.emplace_back(para);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

void End(WinId win, MsgBoxModel* m, MsgBoxResult r) {
  (void)win;
  m->result = r;
  m->done = true;
}

void CycleFocus(MsgBoxModel* m, int step) {
  WinId f = WinGetFocus();
  int n = static_cast<int>(m->buttons.size());
  int at = 0;
  for (int i = 0; i < n; ++i) {
    if (m->buttons[i].second == f) at = i;
  }
  WinSetFocus(m->buttons[((at + step) % n + n) % n].second);
}

long MsgBoxProc(WinId win, Msg& msg) {
  auto* m = static_cast<MsgBoxModel*>(WinGetModel(win));
  if (!m) return WinDefaultProc(win, msg);
  switch (msg.kind) {
    case MsgKind::Paint:
      for (size_t i = 0; i < m->lines.size(); ++i) {
        msg.canvas->Text(1 + static_cast<int>(i), 2, m->lines[i], ClrBlack, ClrLightGrey, 0, LayerInputCodePage());
      }
      return 0;
    case MsgKind::Command:
      for (auto& [r, b] : m->buttons) {
        if (msg.id == static_cast<int>(r)) End(win, m, r);
      }
      return 0;
    case MsgKind::KeyDown:
      if (msg.key == Key::Tab || msg.key == Key::Right) CycleFocus(m, (msg.mods & ModShift) ? -1 : 1);
      if (msg.key == Key::Left) CycleFocus(m, -1);
      return 0;
    case MsgKind::Char: {
      if (msg.ch == 27) {
        if (m->hasCancel) End(win, m, m->cancel);
        return 0;
      }
      int letter = std::toupper(msg.ch);
      for (auto& [r, b] : m->buttons) {
        if (std::toupper(static_cast<unsigned char>(MenuMnemonic(WinGetText(b)))) == letter) End(win, m, r);
      }
      return 0;
    }
    case MsgKind::Close:
      if (m->hasCancel) End(win, m, m->cancel);
      return 0;
    default: return WinDefaultProc(win, msg);
  }
}

}  // namespace

void LayerRegisterMsgBoxClass() {
  WinRegisterClass({std::string(kMsgBoxClass), MsgBoxProc, ClrLightGrey, false});
}

MsgBoxResult MessageBoxRun(WinId owner, std::string_view text, std::string_view caption, MsgBoxButtons buttons,
                           MsgBoxIcon icon) {
  (void)owner;
  (void)icon;
  MsgBoxModel model;
  std::vector<std::pair<MsgBoxResult, std::string>> specs;
  switch (buttons) {
    case MsgBoxButtons::Ok:
      specs = {{MsgBoxResult::Ok, "&OK"}};
      model.cancel = MsgBoxResult::Ok;
      break;
    case MsgBoxButtons::OkCancel: specs = {{MsgBoxResult::Ok, "&OK"}, {MsgBoxResult::Cancel, "&Cancel"}}; break;
    case MsgBoxButtons::YesNo:
      specs = {{MsgBoxResult::Yes, "&Yes"}, {MsgBoxResult::No, "&No"}};
      model.cancel = MsgBoxResult::No;
      break;
    case MsgBoxButtons::YesNoCancel:
      specs = {{MsgBoxResult::Yes, "&Yes"}, {MsgBoxResult::No, "&No"}, {MsgBoxResult::Cancel, "&Cancel"}};
      break;
  }
  // Esc answers boxes that have a Cancel button, and a lone OK.
  model.hasCancel = buttons != MsgBoxButtons::YesNo;
  // Without a screen nobody can answer: take the answer that changes nothing.
  if (!LayerBackend() || ScreenRows() < 5 || ScreenCols() < 20) return model.cancel;

  int maxText = std::min(70, ScreenCols() - 6);
  model.lines = WrapText(text, maxText);
  int rows = std::min(static_cast<int>(model.lines.size()) + 5, ScreenRows());
  model.lines.resize(std::max(0, rows - 5));
  int textWidth = 0;
  for (auto& l : model.lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
  int buttonsWidth = static_cast<int>(specs.size()) * 12;
  int cols = std::min(std::max({textWidth + 4, buttonsWidth + 2, static_cast<int>(caption.size()) + 6}), ScreenCols());
  Rect r{(ScreenRows() - rows) / 2, (ScreenCols() - cols) / 2, rows, cols};
  WinId focusBefore = WinGetFocus();
  WinId box = WinCreate(kMsgBoxClass, caption, WsBorder | WsCaption | WsVisible, r);
  if (!box) return model.cancel;
  WinSetModel(box, &model);
  int col = (cols - 2 - buttonsWidth) / 2;
  for (size_t i = 0; i < specs.size(); ++i) {
    unsigned style = WsChild | WsVisible | WsTabStop | (i == 0 ? unsigned{WsDefault} : 0u);
    WinId b = WinCreate(kButtonClass, specs[i].second, style, {rows - 3, col + static_cast<int>(i) * 12, 1, 10}, box,
                        static_cast<int>(specs[i].first));
    model.buttons.emplace_back(specs[i].first, b);
  }
  LayerPushModal(box);
  WinSetFocus(model.buttons.front().second);
  MsgLoopModal(&model.done);
  LayerPopModal(box);
  WinSetModel(box, nullptr);
  WinDestroy(box);
  if (WinExists(focusBefore)) WinSetFocus(focusBefore);
  return model.result;
}
