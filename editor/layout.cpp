#include "editor/layout.h"

#include <algorithm>

#include "core/pfkeys.h"
#include "core/session.h"
#include "core/varstore.h"
#include "document/fileload.h"
#include "document/fileprofile.h"
#include "editor/task.h"
#include "platform/combobox.h"
#include "platform/scrollbar.h"

// The pane was drawn for a pixel font; on a grid of cells every bar is one
// row: the toolbar, the command bar, the field bar and each row of the
// PF-key bar, which do not overlap. The one-pixel borders and text margins
// of the container and the edit window have no width in cells. The
// scroll bars are a cell thick (CreateTaskWindows).
//
// Inside the command bar, sizes in characters stay as they are: the label is
// 8 characters, the Enter button 7. The close button's 2 characters and the
// half character left free right of it become 3 cells, as a cell button
// needs its brackets round the "x"; the field ends where the Enter button
// begins, 18 characters short of the bar's width either way. The field's
// dropped list has room for the 16 history entries: 16 + 2 rows and the
// field's own row.
namespace {

constexpr int kBarRows = 1;  // the toolbar, the command bar, the field bar, a PF-key row
constexpr int kLabelCols = 8;
constexpr int kEnterCols = 7;
constexpr int kCloseCols = 3;
constexpr int kHistoryDropRows = 1 + 16 + 2;
constexpr int kScrollRangeMax = 100;

int PfRowsShown(Session* s) { return VarIsTrue(s, "ZPFSHOW") ? s->pfRows : 0; }

Rect PfBarRect(int editBottom, int clientCols, int pfRows, int pfRowHeight) {
  if (pfRows < 1) return {};
  return {editBottom + 1, 0, pfRows * pfRowHeight, clientCols};
}

// Places the bar and its buttons, and labels the buttons of the rows shown.
void PlacePfBar(Session* s, const Rect& bar) {
  WinMove(s->pfShowWindow, bar);
  std::array<bool, 4> shown{};
  if (!bar.Empty()) {
    shown = {VarIsTrue(s, "ZPFSHOW.BASE"), VarIsTrue(s, "ZPFSHOW.SHIFT"), VarIsTrue(s, "ZPFSHOW.CTRL"),
             VarIsTrue(s, "ZPFSHOW.ALT")};
  }
  const std::array<Rect, 48> buttons = PfBarButtonRects(bar.cols, shown);
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!s->pfButtons[i]) continue;
    if (!buttons[i].Empty()) WinSetText(s->pfButtons[i], PfShowLabel(s, static_cast<int>(i) + 1));
    WinMove(s->pfButtons[i], buttons[i]);
  }
}

StatusWidthInfo StatusInfoOf(Session* s, Task* t) {
  StatusWidthInfo info;
  info.recordLength = TaskGetMaxRecLen(t);
  info.lineCount = TaskGetLineCount(t);
  info.taskCount = SessionGetTaskCount(s);
  const TaskStatusMarks marks = TaskStatusMarksOf(t);
  info.browse = marks.browse;
  info.saveDisabled = marks.saveDisabled;
  info.terminator = marks.terminator;
  return info;
}

void ShowScrollBar(WinId bar, const Rect& r) {
  WinMove(bar, r);
  if (!r.Empty()) ScrollBarSetRange(bar, 0, kScrollRangeMax);
}

void LayoutPane(Session* s, bool clearField) {
  Task* t = SessionGetCurrentTask(s);
  if (!t) return;
  if (clearField) ComboSetText(s->commandField, "");
  PaneInput in;
  in.clientCols = s->clientWidth;
  in.clientRows = s->clientHeight;
  in.cols = s->visibleCols;
  in.rows = s->visibleRows;
  in.toolbarHeight = s->toolbarHeight;
  in.commandBarHeight = s->commandBarHeight;
  in.fieldbarHeight = s->fieldbarHeight;
  in.pfRowHeight = s->pfRowHeight;
  in.vertBarWidth = s->smallTextHeight;
  in.horizBarHeight = s->hScrollHeight;
  in.infoLineHeight = s->infoBarHeight;
  in.toolbar = VarIsTrue(s, "ZTOOLBAR");
  in.fieldBar = t->fieldBarShown;
  in.vertBar = VarIsTrue(s, "ZSCROLL.VERT.BAR");
  in.horizBar = VarIsTrue(s, "ZSCROLL.HORIZ.BAR");
  in.pfRows = PfRowsShown(s);
  in.statusChars = StatusWidthChars(StatusInfoOf(s, t));
  PaneRects r = PaneLayout(in);

  WinMove(s->clientWindow, r.container);
  WinMove(s->toolbar, r.toolbar);
  WinMove(s->commandBar, r.commandBar);
  WinMove(s->commandLabel, r.label);
  WinMove(s->enterButton, r.enter);
  WinMove(s->endButton, r.close);
  // Taller than its row, the combo box keeps the rest for its dropped list.
  Rect field = r.field;
  if (!field.Empty()) field.rows = r.fieldDropRows;
  WinMove(s->commandField, field);
  WinMove(s->fieldbarWindow, r.fieldbar);
  WinMove(s->editWindow, r.edit);
  s->editBottom = r.editBottom;
  ShowScrollBar(s->vScrollBar, r.vertBar);
  ShowScrollBar(s->hScrollBar, r.horizBar);
  WinMove(s->cornerStatic, r.corner);
  WinMove(s->messageWindow, r.message);
  WinMove(s->statusWindow, r.status);
  s->messageWidth = r.messageWidth;
  PlacePfBar(s, r.pfBar);
}

}  // namespace

TaskStatusMarks TaskStatusMarksOf(Task* t) {
  TaskStatusMarks marks;
  marks.browse = t->browse;
  marks.saveDisabled = !marks.browse && !t->saveEnabled;
  if (TaskGetRecfm(t) == 'V' && t->showEorType) {
    const TaskFile* file = TaskGetFile(t);
    const FileProfile* profile = TaskGetFileProfile(t);
    if (file && !file->terminator.empty()) {
      marks.terminator = file->terminator;
    } else if (profile) {
      marks.terminator = profile->NewFileRecordTerminator;
    }
  }
  return marks;
}

bool EditAreaCompute(const EditAreaInput& in, EditAreaSize& out) {
  int cols = in.clientCols;
  int rows = in.clientRows - kBarRows;  // the command bar
  if (in.toolbar) rows -= kBarRows;
  if (in.fieldBar) rows -= kBarRows;
  if (in.vertBar) cols -= in.vertBarCols;
  if (in.horizBar) rows -= in.horizBarRows;
  rows -= in.messageRows;
  if (in.pfRows >= 1) rows -= kBarRows * in.pfRows;
  if (cols < 1 || rows < 1) return false;
  out.cols = std::clamp(cols, kVisibleColsMin, kVisibleColsMax);
  out.rows = std::clamp(rows, kVisibleRowsMin, kVisibleRowsMax);
  out.fieldbarHeight = kBarRows;
  out.commandBarHeight = kBarRows;
  out.pfRowHeight = kBarRows;
  out.toolbarHeight = kBarRows;
  return true;
}

int StatusWidthChars(const StatusWidthInfo& info) {
  int l = info.recordLength;
  int s = l < 100 ? 18 : l < 1000 ? 20 : l < 10000 ? 22 : 24;
  int n = info.lineCount;
  s += n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : n < 100000 ? 5 : n < 1000000 ? 6 : n < 10000000 ? 7 : 8;
  s += l < 100 ? 8 : l < 1000 ? 9 : l < 10000 ? 10 : 11;
  if (info.taskCount > 1) s += info.taskCount > 9 ? 9 : 8;
  if (info.browse) {
    s += 8;
  } else if (info.saveDisabled) {
    s += 15;
  }
  if (!info.terminator.empty()) s += 6 + static_cast<int>(info.terminator.size());
  return s;
}

PaneRects PaneLayout(const PaneInput& in) {
  PaneRects r;
  const int cw = in.clientCols, ch = in.clientRows;
  r.container = {0, 0, ch, cw};
  const int toolbar = in.toolbar ? in.toolbarHeight : 0;
  if (in.toolbar) r.toolbar = {0, 0, toolbar, cw};

  // The command bar: the label, the field, then the Enter and close buttons
  // at the right end.
  r.commandBar = {toolbar, 0, in.commandBarHeight, cw};
  const int buttons = kEnterCols + kCloseCols;
  r.label = {0, 0, 1, kLabelCols};
  r.field = {0, kLabelCols, 1, std::max(0, cw - kLabelCols - buttons)};
  r.fieldDropRows = kHistoryDropRows;
  r.enter = {0, std::max(0, cw - buttons), 1, kEnterCols};
  r.close = {0, std::max(0, cw - kCloseCols), 1, kCloseCols};

  int y = toolbar + in.commandBarHeight;
  int h = ch - toolbar - in.commandBarHeight;
  if (in.fieldBar) {
    r.fieldbar = {y, 0, in.fieldbarHeight, cw};
    y += in.fieldbarHeight;
    h -= in.fieldbarHeight;
  }
  if (in.pfRows >= 1) h -= in.pfRowHeight * in.pfRows;
  h = std::max(h, 0);
  r.edit = {y, 0, h, cw};
  r.editBottom = y + h - 1;

  // Inside the edit window: the text, the bars right of it and below it, the
  // corner between them, and under all of them the message and status lines.
  const int tw = in.cols, th = in.rows;
  if (in.vertBar) r.vertBar = {0, tw, th, in.vertBarWidth};
  if (in.horizBar) r.horizBar = {th, 0, in.horizBarHeight, tw};
  if (in.vertBar && in.horizBar) r.corner = {th, tw, in.horizBarHeight, in.vertBarWidth};
  const int infoRow = th + (in.horizBar ? in.horizBarHeight : 0);
  const int total = tw + (in.vertBar ? in.vertBarWidth : 0);
  const int statusCols = std::min(in.statusChars + 2, total);
  r.messageWidth = total - statusCols;
  if (r.messageWidth > 0) r.message = {infoRow, 0, in.infoLineHeight, r.messageWidth};
  r.status = {infoRow, r.messageWidth, in.infoLineHeight, statusCols};

  r.pfBar = PfBarRect(r.editBottom, cw, in.pfRows, in.pfRowHeight);
  return r;
}

void LayoutEditArea(Session* s) {
  Task* t = SessionGetCurrentTask(s);
  EditAreaInput in;
  in.clientCols = s->clientWidth;
  in.clientRows = s->clientHeight;
  in.vertBarCols = s->smallTextHeight;
  in.horizBarRows = s->hScrollHeight;
  in.messageRows = s->infoBarHeight;
  in.toolbar = VarIsTrue(s, "ZTOOLBAR");
  in.fieldBar = t && t->fieldBarShown;
  in.vertBar = VarIsTrue(s, "ZSCROLL.VERT.BAR");
  in.horizBar = VarIsTrue(s, "ZSCROLL.HORIZ.BAR");
  in.pfRows = PfRowsShown(s);
  EditAreaSize out;
  if (!EditAreaCompute(in, out)) return;
  s->visibleCols = out.cols;
  s->visibleRows = out.rows;
  s->fieldbarHeight = out.fieldbarHeight;
  s->commandBarHeight = out.commandBarHeight;
  s->pfRowHeight = out.pfRowHeight;
  s->toolbarHeight = out.toolbarHeight;
}

void LayoutMainWindow(Session* s) { LayoutPane(s, true); }

void LayoutMainWindowResized(Session* s) { LayoutPane(s, false); }

std::array<Rect, 48> PfBarButtonRects(int barCols, const std::array<bool, 4>& rowsShown) {
  std::array<Rect, 48> rects{};
  const int width = std::max(barCols, 0) / 12;
  const int left = (std::max(barCols, 0) - 12 * width) / 2;
  int row = 0;
  for (size_t group = 0; group < rowsShown.size(); ++group) {
    if (!rowsShown[group]) continue;
    for (int k = 0; k < 12; ++k) rects[group * 12 + static_cast<size_t>(k)] = {row, left + k * width, 1, width};
    ++row;
  }
  return rects;
}

void LayoutPfBar(Session* s) {
  PlacePfBar(s, PfBarRect(s->editBottom, s->clientWidth, PfRowsShown(s), s->pfRowHeight));
}

void LayoutHideClient(Session* s) {
  if (s->clientWindow) WinMove(s->clientWindow, Rect{});
}

FontSpec FontFromSetting(std::string_view setting, bool readStyle) {
  FontSpec f;
  size_t comma = setting.find(',');
  f.face = std::string(setting.substr(0, comma));
  std::string_view rest = comma == std::string_view::npos ? std::string_view() : setting.substr(comma);
  while (rest.starts_with(',')) rest.remove_prefix(1);
  size_t next = rest.find(',');
  std::string_view size = rest.substr(0, next);
  for (char c : size) {
    if (c < '0' || c > '9') break;
    f.points = f.points * 10 + (c - '0');
    if (f.points > 1000) break;
  }
  if (readStyle && next != std::string_view::npos) {
    std::string_view style = rest.substr(next + 1);
    f.bold = style.substr(0, style.find(',')) == "Bold";
  }
  f.oem = f.face == "Terminal" || f.face == "WinPTFnt";
  return f;
}

void EditFontLoad(Session* s) {
  s->editFont = FontFromSetting(VarGetValue(s, "ZFONT.EDIT"), true);
  s->stockEditFont = s->editFont.face == "Fixedsys";
  s->infoBarHeight = 1;  // the message line is a row of cells
}
