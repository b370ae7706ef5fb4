// Message boxes: a dialog of text lines and a row of buttons, run in the
// nested loop of every modal dialog.
#include "platform/msgbox.h"

#include <algorithm>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/dialog.h"

namespace {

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

// A Yes/No box has no answer for Esc (a close of the box): it ignores the close.
// The others end as the dialog does on a close, with the answer that changes nothing.
long MsgBoxProc(WinId dlg, Msg& m) {
  return m.kind == MsgKind::Close && !*static_cast<const bool*>(DialogData(dlg));
}

// Texts of the box are bytes of the display code page; the controls draw UTF-8.
std::string ToUtf8(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) Utf8Append(out, CodePageToUnicode(LayerInputCodePage(), c));
  return out;
}

}  // namespace

MsgBoxResult MessageBoxRun(WinId owner, std::string_view text, std::string_view caption, MsgBoxButtons buttons,
                           MsgBoxIcon) {
  std::vector<std::pair<MsgBoxResult, std::string>> specs;
  switch (buttons) {
    case MsgBoxButtons::Ok: specs = {{MsgBoxResult::Ok, "&OK"}}; break;
    case MsgBoxButtons::OkCancel: specs = {{MsgBoxResult::Ok, "&OK"}, {MsgBoxResult::Cancel, "&Cancel"}}; break;
    case MsgBoxButtons::YesNo: specs = {{MsgBoxResult::Yes, "&Yes"}, {MsgBoxResult::No, "&No"}}; break;
    case MsgBoxButtons::YesNoCancel:
      specs = {{MsgBoxResult::Yes, "&Yes"}, {MsgBoxResult::No, "&No"}, {MsgBoxResult::Cancel, "&Cancel"}};
      break;
  }
  // Without a screen nobody can answer, and a closed box did not: take the answer
  // that changes nothing (the Cancel button's id is DialogCancel: it answers the same).
  static_assert(static_cast<int>(MsgBoxResult::Cancel) == DialogCancel);
  MsgBoxResult unanswered = buttons == MsgBoxButtons::Ok ? MsgBoxResult::Ok
                            : buttons == MsgBoxButtons::YesNo ? MsgBoxResult::No
                                                               : MsgBoxResult::Cancel;
  if (!LayerBackend() || ScreenRows() < 5 || ScreenCols() < 20) return unanswered;

  std::vector<std::string> lines = WrapText(text, std::min(70, ScreenCols() - 6));
  lines.resize(std::min<size_t>(lines.size(), std::max(1, ScreenRows() - 6)));
  int textWidth = 0;
  for (const std::string& l : lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
  int buttonsWidth = static_cast<int>(specs.size()) * 12;
  int cols = std::min(std::max({textWidth + 4, buttonsWidth + 2, static_cast<int>(caption.size()) + 4}),
                      ScreenCols() - 2);
  int rows = static_cast<int>(lines.size()) + 3;

  DialogTemplate t;
  t.caption = ToUtf8(caption);
  t.rows = rows;
  t.cols = cols;
  for (size_t i = 0; i < lines.size(); ++i) {
    t.items.push_back({std::string(kStaticClass), ToUtf8(lines[i]), WsVisible,
                       {1 + static_cast<int>(i), 2, 1, cols - 4}, 0});
  }
  int col = (cols - buttonsWidth) / 2;
  for (size_t i = 0; i < specs.size(); ++i) {
    unsigned style = WsVisible | WsTabStop | (i == 0 ? unsigned{WsDefault} : 0u);
    t.items.push_back({std::string(kButtonClass), specs[i].second, style,
                       {rows - 1, col + static_cast<int>(i) * 12 + 1, 1, 10}, static_cast<int>(specs[i].first)});
  }
  bool closable = buttons != MsgBoxButtons::YesNo;
  int r = DialogRun(owner, t, MsgBoxProc, &closable);
  if (r < 0 || r == DialogCancel) return unanswered;
  return static_cast<MsgBoxResult>(r);
}
