// List boxes.
#include "platform/listbox.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/controls_internal.h"
#include "platform/scrollbar.h"

namespace {

// Items scrolled per unit of wheel delta in a one-column list; a multi-column list moves by whole
// columns.
constexpr int kWheelItems = 3;

int Count(const ListBoxModel& l) { return static_cast<int>(l.items.size()); }
bool Extended(WinId win) { return (WinStyle(win) & LbsExtendedSel) != 0; }
bool MultiColumn(WinId win) { return (WinStyle(win) & LbsMultiColumn) != 0; }

// Where the items go: rows per column, the cells they may use, and for
// multi-column lists the width and number of columns shown. A hidden list
// still counts one row, so that indexes keep their meaning until it is shown.
struct Geometry {
  // Never less than 1 after Layout, because other functions divide by it.
  int rows = 1, cols = 0;
  // shownCols counts whole columns only; Paint draws one more, cut off at the right edge.
  int colWidth = 0, shownCols = 1;
  bool bar = false;
};

// Worked out anew from the client area, the style and the items on each call, so no stored layout
// can go stale. A bar costs one column in a one-column list and one row in a multi-column list.
Geometry Layout(WinId win, const ListBoxModel& l) {
  Rect r = WinClientRect(win);
  Geometry g;
  int n = Count(l);
  g.rows = std::max(1, r.rows);
  g.cols = r.cols;
  if (!MultiColumn(win)) {
    // The bar needs the style, more items than rows, and a column left for text: 11 items in 10
    // rows of 20 cells leave 19 cells for the items.
    g.bar = (WinStyle(win) & LbsVScroll) && n > r.rows && r.cols > 1;
    if (g.bar) g.cols -= 1;
    g.colWidth = g.cols;
    return g;
  }
  // Without a set width, the widest item and a blank make a column. The lower limit of 1 keeps the
  // division below valid for an empty list of empty texts.
  g.colWidth = std::max(1, l.columnWidth > 0 ? l.columnWidth : l.widest + 1);
  g.shownCols = std::max(1, r.cols / g.colWidth);
  // When not all columns fit, the last row goes to the bar. Fewer rows can only raise the number
  // of columns needed, so the decision needs no second check. A window of one row keeps it for the
  // items.
  if ((n + g.rows - 1) / g.rows > g.shownCols && r.rows > 1) {
    g.bar = true;
    g.rows = r.rows - 1;
  }
  return g;
}

// Rounds up, so that a partly filled last column counts: 25 items in 9 rows need 3 columns.
int ColumnsNeeded(const ListBoxModel& l, const Geometry& g) { return (Count(l) + g.rows - 1) / g.rows; }

int PageItems(WinId win, const ListBoxModel& l) {
  Geometry g = Layout(win, l);
  return MultiColumn(win) ? g.rows * g.shownCols : g.rows;
}

// The largest useful top. A multi-column list counts in whole columns: 25 items, 9 rows and 2
// columns shown give (3 - 2) * 9 = 9.
int LastTop(WinId win, const ListBoxModel& l) {
  Geometry g = Layout(win, l);
  if (!MultiColumn(win)) return std::max(0, Count(l) - g.rows);
  return std::max(0, ColumnsNeeded(l, g) - g.shownCols) * g.rows;
}

// Restores the rule that top lies between 0 and LastTop and, in a multi-column list, is the first
// item of a column: with 9 rows, 13 becomes 9. Other functions may set top freely and leave the
// correction to this one.
void NormalizeTop(WinId win, ListBoxModel& l) {
  if (MultiColumn(win)) {
    int rows = Layout(win, l).rows;
    l.top = l.top / rows * rows;
  }
  l.top = std::clamp(l.top, 0, LastTop(win, l));
}

// Changes top by the least that brings the item into view: with 10 rows and top 0, index 12 gives
// top 3. An index outside the list is ignored.
void EnsureVisible(WinId win, ListBoxModel& l, int index) {
  if (index < 0 || index >= Count(l)) return;
  Geometry g = Layout(win, l);
  if (!MultiColumn(win)) {
    if (index < l.top) l.top = index;
    if (index >= l.top + g.rows) l.top = index - g.rows + 1;
  } else {
    // The same comparison in columns, so that top stays at the start of a column.
    int col = index / g.rows, topCol = l.top / g.rows;
    if (col < topCol) topCol = col;
    if (col >= topCol + g.shownCols) topCol = col - g.shownCols + 1;
    l.top = topCol * g.rows;
  }
  NormalizeTop(win, l);
}

// The list's top is the source and the bar only mirrors it, so top has to be normalized before
// this runs.
void UpdateBar(WinId win, ListBoxModel& l) {
  if (!l.bar) return;
  Rect r = WinClientRect(win);
  Geometry g = Layout(win, l);
  if (!g.bar) {
    WinShow(l.bar, false);
    return;
  }
  if (MultiColumn(win)) {
    WinMove(l.bar, {r.rows - 1, 0, 1, r.cols});
    // This bar counts columns, the other one items. 25 items in 9 rows give a range of 0 to 2.
    ScrollBarSetRange(l.bar, 0, std::max(0, ColumnsNeeded(l, g) - 1));
    ScrollBarSetPage(l.bar, g.shownCols);
    ScrollBarSetPos(l.bar, l.top / g.rows);
  } else {
    WinMove(l.bar, {0, r.cols - 1, r.rows, 1});
    ScrollBarSetRange(l.bar, 0, std::max(0, Count(l) - 1));
    ScrollBarSetPage(l.bar, g.rows);
    ScrollBarSetPos(l.bar, l.top);
  }
  WinShow(l.bar, true);
}

// Where an item is drawn, relative to the window.
void Slot(const ListBoxModel& l, const Geometry& g, bool multi, int index, int& row, int& col) {
  // Items run down one column before the next begins: with top 0, 9 rows and columns 12 wide, item
  // 11 is at row 2, column 12.
  int rel = index - l.top;
  row = multi ? rel % g.rows : rel;
  col = multi ? rel / g.rows * g.colWidth : 0;
}

// Without the focus nothing is done, so a list that changes in the background does not take the
// text caret from another window.
void UpdateCaret(WinId win, const ListBoxModel& l) {
  if (WinGetFocus() != win) return;
  int row = 0, col = 0;
  // Slot would give a negative place for an item above top; the text caret then stays at the first
  // cell.
  if (l.caret >= l.top) Slot(l, Layout(win, l), MultiColumn(win), l.caret, row, col);
  CaretSet(win, row, col, CaretShape::Quarter);
  CaretShow(win, true);
}

// The common last step after items, size or top have changed. The order counts: top is corrected
// first, since the bar and the caret are placed from it.
void Refresh(WinId win, ListBoxModel& l) {
  NormalizeTop(win, l);
  UpdateBar(win, l);
  WinInvalidate(win);
  UpdateCaret(win, l);
}

// The item at a cell, -1 when none is there. With clamp, a cell beyond the
// items gives the one just past the edge, so a drag scrolls an item at a time.
int ItemAt(WinId win, ListBoxModel& l, int row, int col, bool clamp) {
  int n = Count(l);
  // An empty list has nothing to clamp to, so even a drag finds no item.
  if (n == 0) return -1;
  Geometry g = Layout(win, l);
  if (!clamp && (row < 0 || row >= g.rows || col < 0 || col >= g.cols)) return -1;
  int index;
  if (MultiColumn(win)) {
    // A cell left of the window needs its own test, because -1 / 12 rounds to 0 and a drag to the
    // left would not scroll. To the right, the column after the last whole one is the limit.
    int column = col < 0 ? -1 : std::min(col / g.colWidth, g.shownCols);
    index = l.top + column * g.rows + std::clamp(row, 0, g.rows - 1);
  } else {
    // With clamp the row reaches at most one beyond the window: with top 5 and 10 rows, a pointer
    // far below gives item 15.
    index = l.top + (clamp ? std::clamp(row, -1, g.rows) : row);
  }
  if (clamp) return std::clamp(index, 0, n - 1);
  return index < n ? index : -1;
}

// An index outside the list, such as -1, leaves nothing selected.
void SelectOnly(ListBoxModel& l, int index) {
  std::fill(l.selected.begin(), l.selected.end(), 0);
  if (index >= 0 && index < Count(l)) l.selected[index] = 1;
}

// Takes the ends in either order and includes both. They must be valid indexes, as the flags are
// written unchecked; UserSelect tests one, and ListBoxInsert and ListBoxDelete keep the anchor in
// range.
void SelectRange(ListBoxModel& l, int from, int to, bool keepOthers) {
  if (!keepOthers) std::fill(l.selected.begin(), l.selected.end(), 0);
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) l.selected[i] = 1;
}

// The user moved to an item (keys, clicks, drags): selects as the mode and the
// modifiers say, and tells the parent when the selection changed.
void UserSelect(WinId win, ListBoxModel& l, int index, unsigned mods, bool toggle) {
  if (index < 0 || index >= Count(l)) return;
  // Compared at the end, so that choosing the same items again sends no notification even if the
  // caret moved.
  std::vector<char> before = l.selected;
  bool shift = (mods & ModShift) != 0, ctrl = (mods & ModCtrl) != 0;
  if (!Extended(win)) {
    SelectOnly(l, index);
    l.anchor = index;
  } else if (shift) {
    // The anchor stays, so repeated Shift moves resize one range: from anchor 3, going to 6 and
    // then to 5 leaves 3 to 5 selected. With Ctrl the items selected before are kept.
    SelectRange(l, l.anchor, index, ctrl);
  } else if (ctrl && toggle) {
    l.selected[index] = !l.selected[index];
    l.anchor = index;
  } else if (!ctrl) {
    SelectOnly(l, index);
    l.anchor = index;
  }
  l.caret = index;
  EnsureVisible(win, l, index);
  Refresh(win, l);
  // Sent last, when the selection, the caret and top are all settled and the parent may read them.
  if (l.selected != before) ControlNotify(win, NotifySelChange);
}

void Paint(WinId win, Canvas& c, const ListBoxModel& l) {
  Geometry g = Layout(win, l);
  bool multi = MultiColumn(win);
  // A dropped list of a combo box has no focus of its own but is the active one.
  bool focused = WinGetFocus() == win;
  bool active = focused || WinParent(win) == 0;
  int fg = WinIsEnabled(win) ? kFieldFg : kDisabledFg;
  CodePage cp = LayerInputCodePage();
  // One column more than the whole ones is painted, as part of it may show: columns 10 wide in 25
  // cells leave 5 cells for a third.
  int n = Count(l), last = std::min(n, l.top + (multi ? g.rows * (g.shownCols + 1) : g.rows));
  for (int i = l.top; i < last; ++i) {
    int row, col;
    Slot(l, g, multi, i, row, col);
    int width = std::min(g.colWidth, g.cols - col);
    // Items go column by column, so once one starts beyond the right edge the later ones do too.
    if (width <= 0) break;
    bool selected = l.selected[i] != 0;
    int ifg = selected ? (active ? kSelectedFg : ClrBlack) : fg;
    int ibg = selected ? (active ? kSelectedBg : kFaceBg) : kFieldBg;
    // With the focus, the item the keyboard is on shows even when it is not selected.
    if (focused && i == l.caret && !selected) ibg = kCaretItemBg;
    c.Fill({row, col, 1, width}, ifg, ibg);
    c.Text(row, col, std::string_view(l.items[i]).substr(0, width), ifg, ibg, 0, cp);
  }
}

// A typed character: Space selects the caret's item, another goes to the next
// item that starts with it.
long Char(WinId win, ListBoxModel& l, Msg& m) {
  if (m.ch == ' ') {
    // Toggling is on, so Ctrl+Space flips the item in an extended list. In an empty list the range
    // check of UserSelect ends it.
    UserSelect(win, l, l.caret, m.mods, true);
    return 0;
  }
  // Control codes, DEL and combinations with Ctrl or Alt are no search letters and are forwarded
  // instead.
  if (m.ch > ' ' && m.ch != 127 && !(m.mods & (ModCtrl | ModAlt))) {
    int k = ControlFindPrefix(l.items, l.caret, m.ch);
    // The modifiers are dropped, so a capital typed with Shift selects the one item found and does
    // not extend a range.
    if (k >= 0) UserSelect(win, l, k, 0, false);
    return 0;
  }
  return ControlForward(win, m);
}

long KeyDown(WinId win, ListBoxModel& l, Msg& m) {
  Geometry g = Layout(win, l);
  bool multi = MultiColumn(win);
  // In one column a page is one item short of the window, so that an item of the old page stays in
  // view.
  int page = multi ? g.rows * g.shownCols : std::max(1, g.rows - 1);
  // Left and Right cross a whole column, or move by one item when there is only one column.
  int across = multi ? g.rows : 1;
  int to;
  switch (m.key) {
    case Key::Up: to = l.caret - 1; break;
    case Key::Down: to = l.caret + 1; break;
    case Key::Left: to = l.caret - across; break;
    case Key::Right: to = l.caret + across; break;
    case Key::PageUp: to = l.caret - page; break;
    case Key::PageDown: to = l.caret + page; break;
    case Key::Home: to = 0; break;
    case Key::End: to = Count(l) - 1; break;
    default: return Char(win, l, m);
  }
  // The clamp below needs at least one item; in an empty list its upper limit would be -1.
  if (Count(l) == 0) return 0;
  to = std::clamp(to, 0, Count(l) - 1);
  if (Extended(win) && (m.mods & ModCtrl) && !(m.mods & ModShift)) {
    ListBoxSetCaret(win, to);  // Ctrl moves the caret alone
  } else {
    UserSelect(win, l, to, m.mods, false);
  }
  return 0;
}

// Only moves top, not the caret or the selection. The cases may push top out of range, which
// Refresh corrects.
long Scroll(WinId win, ListBoxModel& l, const Msg& m) {
  Geometry g = Layout(win, l);
  bool multi = MultiColumn(win);
  int step = multi ? g.rows : 1;
  int page = multi ? g.rows * g.shownCols : g.rows;
  switch (ScrollMsgCode(m)) {
    case ScrollCode::LineUp: l.top -= step; break;
    case ScrollCode::LineDown: l.top += step; break;
    case ScrollCode::PageUp: l.top -= page; break;
    case ScrollCode::PageDown: l.top += page; break;
    case ScrollCode::ThumbTrack:
    // The thumb position is in the units UpdateBar gave the bar, so in a multi-column list it is a
    // column: 2 with 9 rows is item 18.
    case ScrollCode::ThumbPosition: l.top = static_cast<int>(m.param) * step; break;
    case ScrollCode::Top: l.top = 0; break;
    case ScrollCode::Bottom: l.top = LastTop(win, l); break;
    case ScrollCode::EndScroll: return 0;
  }
  Refresh(win, l);
  return 0;
}

long Mouse(WinId win, ListBoxModel& l, const Msg& m) {
  switch (m.kind) {
    case MsgKind::MouseDown:
    case MsgKind::MouseDouble: {
      if (m.button != 1 || !WinIsEnabled(win)) return 0;
      // A list without a parent leaves the focus where it is.
      if (WinParent(win)) WinSetFocus(win);
      int index = ItemAt(win, l, m.row, m.col, false);
      if (index < 0) return 0;
      UserSelect(win, l, index, m.mods, true);
      l.dragging = true;
      // The capture keeps moves and the release coming here when the pointer leaves the window,
      // which lets a drag scroll the list. MouseUp ends both the drag and the capture.
      WinSetCapture(win);
      if (m.kind == MsgKind::MouseDouble) ControlNotify(win, NotifyDoubleClick);
      return 0;
    }
    case MsgKind::MouseMove:
      if (l.dragging) {
        int index = ItemAt(win, l, m.row, m.col, true);
        // Moves within the caret's item change nothing and are skipped. In an extended list Shift
        // is added, so that the drag selects a range from the anchor.
        if (index >= 0 && index != l.caret) UserSelect(win, l, index, Extended(win) ? m.mods | ModShift : 0, false);
      }
      return 0;
    case MsgKind::MouseUp:
      if (l.dragging) {
        l.dragging = false;
        WinReleaseCapture();
      }
      return 0;
    default: {  // the wheel
      Geometry g = Layout(win, l);
      // A positive delta scrolls towards the first item; Refresh stops top at either end.
      l.top -= m.delta * (MultiColumn(win) ? g.rows : kWheelItems);
      Refresh(win, l);
      return 0;
    }
  }
}

}  // namespace

long ListBoxProc(WinId win, Msg& m) {
  auto* l = static_cast<ListBoxModel*>(WinGetModel(win));
  switch (m.kind) {
    case MsgKind::Create: {
      l = ControlCreateModel<ListBoxModel>(win);
      unsigned style = WinStyle(win);
      // A multi-column list gets its bar even without LbsVScroll, matching Layout, which does not
      // ask for that style there.
      if (style & LbsMultiColumn) {
        l->bar = WinCreate(kScrollBarClass, "", WsChild, {}, win);
      } else if (style & LbsVScroll) {
        l->bar = WinCreate(kScrollBarClass, "", WsChild | SbsVert, {}, win);
      }
      return 0;
    }
    case MsgKind::Destroy: ControlFreeModel<ListBoxModel>(win); return 0;
    default: break;
  }
  // The cases below dereference the model, so a window without one gets the default handling only.
  if (!l) return WinDefaultProc(win, m);
  switch (m.kind) {
    case MsgKind::Paint: Paint(win, *m.canvas, *l); return 0;
    case MsgKind::Size: Refresh(win, *l); return 0;
    case MsgKind::SetFocus:
      // The caret item and the selection look different with the focus, and the text caret has to
      // be placed.
      Refresh(win, *l);
      ControlNotify(win, NotifySetFocus);
      return 0;
    case MsgKind::KillFocus:
      CaretShow(win, false);
      WinInvalidate(win);
      return 0;
    case MsgKind::KeyDown: return WinIsEnabled(win) ? KeyDown(win, *l, m) : 0;
    case MsgKind::SysKeyDown:
    case MsgKind::KeyUp: return ControlForward(win, m);
    case MsgKind::Scroll: return Scroll(win, *l, m);
    case MsgKind::MouseDown:
    case MsgKind::MouseDouble:
    case MsgKind::MouseMove:
    case MsgKind::MouseUp:
    case MsgKind::MouseWheel: return Mouse(win, *l, m);
    default: return WinDefaultProc(win, m);
  }
}

ListBoxModel* ListBoxGetModel(WinId win) { return ControlModel<ListBoxModel>(win, kListBoxClass); }

void ListBoxReset(WinId win) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l) return;
  l->items.clear();
  l->selected.clear();
  // columnWidth is kept, being a setting of the caller and not derived from the items.
  l->caret = l->anchor = l->top = l->widest = 0;
  Refresh(win, *l);
}

int ListBoxAdd(WinId win, std::string_view text) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l) return -1;
  if (!(WinStyle(win) & LbsSort)) return ListBoxInsert(win, -1, text);
  // Compares case-mapped characters. The unsigned cast keeps codes above 127 from becoming
  // negative.
  auto less = [](std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return ControlCaseMap(static_cast<unsigned char>(x), true) < ControlCaseMap(static_cast<unsigned char>(y), true);
    });
  };
  // A new item goes after those equal to it. The search relies on the items being in order
  // already, which a ListBoxInsert at a chosen index can upset.
  auto at = std::upper_bound(l->items.begin(), l->items.end(), text,
                             [&](std::string_view t, const std::string& item) { return less(t, item); });
  return ListBoxInsert(win, static_cast<int>(at - l->items.begin()), text);
}

int ListBoxInsert(WinId win, int index, std::string_view text) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l) return -1;
  int n = Count(*l);
  if (index < 0 || index > n) index = n;
  l->items.insert(l->items.begin() + index, std::string(text));
  l->widest = std::max(l->widest, static_cast<int>(text.size()));
  l->selected.insert(l->selected.begin() + index, 0);
  // The caret and the anchor stay with their items when one goes in at or before them. In an empty
  // list they remain 0, which is the new item.
  if (n > 0 && index <= l->caret) ++l->caret;
  if (n > 0 && index <= l->anchor) ++l->anchor;
  Refresh(win, *l);
  return index;
}

bool ListBoxDelete(WinId win, int index) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l || index < 0 || index >= Count(*l)) return false;
  // Only losing an item of the greatest length can shrink widest, so the others need no scan.
  bool widest = static_cast<int>(l->items[index].size()) == l->widest;
  l->items.erase(l->items.begin() + index);
  if (widest) {
    l->widest = 0;
    for (const std::string& item : l->items) l->widest = std::max(l->widest, static_cast<int>(item.size()));
  }
  l->selected.erase(l->selected.begin() + index);
  int last = std::max(0, Count(*l) - 1);
  // Later items move down by one index, and the caret and anchor with them. If the caret's own
  // item goes, the caret falls on the one that followed, or on the new last item; an empty list
  // gives 0.
  if (l->caret > index) --l->caret;
  if (l->anchor > index) --l->anchor;
  l->caret = std::min(l->caret, last);
  l->anchor = std::min(l->anchor, last);
  Refresh(win, *l);
  return true;
}

int ListBoxCount(WinId win) {
  ListBoxModel* l = ListBoxGetModel(win);
  return l ? Count(*l) : 0;
}

std::string ListBoxGetText(WinId win, int index) {
  ListBoxModel* l = ListBoxGetModel(win);
  return l && index >= 0 && index < Count(*l) ? l->items[index] : std::string();
}

int ListBoxGetSel(WinId win) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l) return -1;
  auto it = std::find(l->selected.begin(), l->selected.end(), 1);
  return it == l->selected.end() ? -1 : static_cast<int>(it - l->selected.begin());
}

// Sends no notification, unlike UserSelect. An index outside the list clears the selection but
// leaves the caret.
void ListBoxSetSel(WinId win, int index) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l) return;
  SelectOnly(*l, index);
  if (index >= 0 && index < Count(*l)) {
    l->caret = l->anchor = index;
    EnsureVisible(win, *l, index);
  }
  Refresh(win, *l);
}

// Leaves the caret, the anchor and top alone, and notifies nobody.
void ListBoxSelect(WinId win, int index, bool selected) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l || index >= Count(*l)) return;
  if (index < 0) {
    // A list without extended selection holds one selected item at most, so selecting all is
    // refused there while clearing all works.
    if (selected && !Extended(win)) return;
    std::fill(l->selected.begin(), l->selected.end(), selected ? 1 : 0);
  } else {
    if (selected && !Extended(win)) SelectOnly(*l, -1);
    l->selected[index] = selected ? 1 : 0;
  }
  WinInvalidate(win);
}

bool ListBoxIsSelected(WinId win, int index) {
  ListBoxModel* l = ListBoxGetModel(win);
  return l && index >= 0 && index < Count(*l) && l->selected[index];
}

std::vector<int> ListBoxSelection(WinId win) {
  std::vector<int> out;
  if (ListBoxModel* l = ListBoxGetModel(win)) {
    for (int i = 0; i < Count(*l); ++i) {
      if (l->selected[i]) out.push_back(i);
    }
  }
  return out;
}

int ListBoxGetTop(WinId win) {
  ListBoxModel* l = ListBoxGetModel(win);
  return l ? l->top : 0;
}

void ListBoxSetTop(WinId win, int index) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l) return;
  // Any value will do, as Refresh brings it into range.
  l->top = index;
  Refresh(win, *l);
}

int ListBoxGetCaret(WinId win) {
  ListBoxModel* l = ListBoxGetModel(win);
  return l ? l->caret : 0;
}

void ListBoxSetCaret(WinId win, int index) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l || Count(*l) == 0) return;
  // The anchor is not moved, so a later Shift selection still starts from it.
  l->caret = std::clamp(index, 0, Count(*l) - 1);
  EnsureVisible(win, *l, l->caret);
  Refresh(win, *l);
}

void ListBoxSetColumnWidth(WinId win, int cols) {
  ListBoxModel* l = ListBoxGetModel(win);
  if (!l) return;
  // A negative width becomes 0, which means the width of the widest item again.
  l->columnWidth = std::max(0, cols);
  Refresh(win, *l);
}

int ListBoxPageItems(WinId win) {
  ListBoxModel* l = ListBoxGetModel(win);
  return l ? PageItems(win, *l) : 0;
}

int ListBoxItemAt(WinId win, int row, int col) {
  ListBoxModel* l = ListBoxGetModel(win);
  return l ? ItemAt(win, *l, row, col, false) : -1;
}

void ListBoxRegister() { WinRegisterClass({std::string(kListBoxClass), ListBoxProc, kFieldBg, true}); }
