// Combo boxes. The dropped list is a top-level list box holding the mouse;
// the keyboard stays with the combo box (or its field), which moves the list.
#include "platform/combobox.h"

#include <algorithm>

#include "platform/canvas.h"
#include "platform/controls_internal.h"
#include "platform/editfield.h"
#include "platform/listbox.h"
#include "platform/scrollbar.h"

namespace {

// Runs a combo box as a one-row window, with an optional edit field, and creates a separate list
// box each time it is dropped. OpenDrop copies the items into that list and gives it DropProc,
// which finds the combo box again through this data slot. While cb.drop is set, keys and mouse
// move only the list's highlight; CloseDrop with take set turns the highlight into the selection
// through Select. With no list open, keys change the selection directly. Indexes in the list and
// in cb.items must stay equal for this to work.
constexpr int kDropOwnerSlot = 0;  // data slot of the dropped list: its combo box

void Layout(WinId win, ComboBoxModel& cb) {
  // The field leaves the last column free for the arrow that Paint draws; max keeps its width from
  // going below zero in an empty window.
  if (cb.edit) WinMove(cb.edit, {0, 0, 1, std::max(0, WinClientRect(win).cols - 1)});
  WinInvalidate(win);
}

// Selects an item as the user or a caller asks; the field follows.
void Select(WinId win, ComboBoxModel& cb, int index, bool byUser) {
  // Index -1 is valid and means no selection; other indexes out of range are ignored.
  if (index < -1 || index >= static_cast<int>(cb.items.size())) return;
  // Compared before cb.sel is overwritten. The owner hears only of a real change made by the user,
  // so choosing the same item again, or calling ComboSetSel, sends nothing.
  bool changed = index != cb.sel;
  cb.sel = index;
  if (cb.edit) {
    // Done even when the index stays the same, so text typed over the item is replaced by the item
    // again.
    EditSetText(cb.edit, index >= 0 ? std::string_view(cb.items[index]) : std::string_view());
    EditSetSel(cb.edit, 0, -1);
  }
  WinInvalidate(win);
  if (byUser && changed) ControlNotify(win, NotifySelChange);
}

// Does nothing when no list is open, so callers need not check. The highlight is read before the
// list is destroyed, and cb.drop is cleared before the capture is released, so a message sent
// meanwhile finds the list closed and a nested call returns at once. Select comes last: the owner
// is notified when the list is already gone.
void CloseDrop(WinId win, ComboBoxModel& cb, bool take) {
  WinId drop = cb.drop;
  if (!drop) return;
  int chosen = ListBoxGetSel(drop);
  cb.drop = 0;
  WinReleaseCapture();
  WinDestroy(drop);
  WinInvalidate(win);
  if (take && chosen >= 0) Select(win, cb, chosen, true);
}

long DropProc(WinId list, Msg& m);

void OpenDrop(WinId win, ComboBoxModel& cb) {
  if (cb.drop || !WinIsVisible(win)) return;
  Rect sc = WinScreenClientRect(win);
  int n = static_cast<int>(cb.items.size());
  // Two of the rows are the border. With dropRows 8, 20 items give 6 + 2 = 8 rows, 3 items give 5,
  // and an empty list still gets 3. The inner max keeps the upper bound from falling below 1,
  // which std::clamp requires.
  int rows = std::clamp(n, 1, std::max(1, cb.dropRows - 2)) + 2;
  int row = sc.row + 1;
  // The list goes below the box if it fits, otherwise above. On a 25-row screen, a box at row 20
  // with an 8-row list would need rows 21 to 28, so the list starts at row 12 and ends just above
  // the box.
  if (row + rows > ScreenRows()) row = std::max(0, sc.row - rows);
  WinId drop = WinCreate(kListBoxClass, "", WsBorder | WsVisible | LbsVScroll, {row, sc.col, rows, std::max(3, sc.cols)});
  if (!drop) return;
  cb.drop = drop;
  WinSetData(drop, kDropOwnerSlot, static_cast<std::intptr_t>(win));
  for (const std::string& item : cb.items) ListBoxAdd(drop, item);
  ListBoxSetSel(drop, cb.sel);
  // Installed only after cb.drop and the owner slot are set, because DropProc checks both; filling
  // the list runs under the list box's own procedure.
  WinSetProc(drop, DropProc);
  WinSetCapture(drop);
  WinInvalidate(win);
}

// The dropped list keeps the mouse: a click in it takes an item, a click
// anywhere else closes it; its scroll bar gets the clicks on it.
long DropProc(WinId list, Msg& m) {
  WinId win = static_cast<WinId>(WinGetData(list, kDropOwnerSlot));
  ComboBoxModel* cb = ComboGetModel(win);
  // A list that is not the box's open one, such as one CloseDrop is destroying, acts as a plain
  // list box.
  if (!cb || cb->drop != list) return ListBoxProc(list, m);
  switch (m.kind) {
    case MsgKind::MouseDown:
    case MsgKind::MouseDouble: {
      if (!WinClientRect(list).Contains(m.row, m.col)) {
        CloseDrop(win, *cb, false);
        return 0;
      }
      ListBoxModel* l = ListBoxGetModel(list);
      // The list holds the capture, so presses on its scroll bar arrive here. They are passed on
      // as a copy in the bar's coordinates: a press at column 19 on a bar starting at column 19
      // becomes column 0.
      if (l && l->bar && WinIsVisible(l->bar) && WinRect(l->bar).Contains(m.row, m.col)) {
        Rect br = WinRect(l->bar);
        Msg copy = m;
        copy.row -= br.row;
        copy.col -= br.col;
        WinSend(l->bar, copy);
        return 0;
      }
      // A press only moves the highlight; the item is taken on release, so the user can still drag
      // to another one.
      int index = ListBoxItemAt(list, m.row, m.col);
      if (index >= 0) ListBoxSetSel(list, index);
      return 0;
    }
    case MsgKind::MouseMove: {
      int index = ListBoxItemAt(list, m.row, m.col);
      if (index >= 0 && index != ListBoxGetSel(list)) ListBoxSetSel(list, index);
      return 0;
    }
    case MsgKind::MouseUp: {
      int index = ListBoxItemAt(list, m.row, m.col);
      // A release that is not on an item leaves the list open, so letting go of the button after
      // the opening click does not close it.
      if (m.button == 1 && index >= 0) {
        ListBoxSetSel(list, index);
        CloseDrop(win, *cb, true);
      }
      return 0;
    }
    case MsgKind::Scroll: {
      long r = ListBoxProc(list, m);
      // The scroll bar let go of the mouse: the list takes it back.
      if (ScrollMsgCode(m) == ScrollCode::EndScroll && cb->drop == list) WinSetCapture(list);
      return r;
    }
    default: return ListBoxProc(list, m);
  }
}

// Moves the highlight of the dropped list, or (closed) the selection.
bool StepKey(WinId win, ComboBoxModel& cb, Key key) {
  int n = static_cast<int>(cb.items.size());
  int cur = cb.drop ? ListBoxGetSel(cb.drop) : cb.sel;
  // A page is one item less than the list shows, keeping one item in view: with 6 visible, Page
  // Down goes from 2 to 7. A closed box pages by single items.
  int page = cb.drop ? std::max(1, ListBoxPageItems(cb.drop) - 1) : 1;
  int to;
  switch (key) {
    // With nothing selected, Up starts at the first item; Down gets there too, as -1 + 1 is 0.
    case Key::Up: to = cur < 0 ? 0 : cur - 1; break;
    case Key::Down: to = cur + 1; break;
    case Key::PageUp: to = cur - page; break;
    case Key::PageDown: to = cur + page; break;
    case Key::Home: to = 0; break;
    case Key::End: to = n - 1; break;
    default: return false;
  }
  // An empty list uses up the key, and the return keeps std::clamp from getting an upper bound of
  // -1.
  if (n == 0) return true;
  to = std::clamp(to, 0, n - 1);
  if (cb.drop) {
    ListBoxSetSel(cb.drop, to);
  } else {
    Select(win, cb, to, true);
  }
  return true;
}

// Keys of the combo box itself and those its field passes on.
long Keys(WinId win, ComboBoxModel& cb, Msg& m) {
  bool alt = (m.mods & ModAlt) != 0;
  // Tested before the message kind, since ComboProc sends both KeyDown and SysKeyDown here. These
  // keys toggle the list, and closing it this way takes the highlighted item.
  if ((alt && (m.key == Key::Down || m.key == Key::Up)) || (m.key == Key::F4 && !(m.mods & (ModAlt | ModCtrl)))) {
    if (cb.drop) {
      CloseDrop(win, cb, true);
    } else {
      OpenDrop(win, cb);
    }
    return 0;
  }
  if (m.kind == MsgKind::KeyDown) {
    if (cb.drop) {
      switch (m.key) {
        case Key::Enter:
        case Key::KeypadEnter: CloseDrop(win, cb, true); return 0;
        case Key::Escape: CloseDrop(win, cb, false); return 0;
        // Tab takes the item but, unlike Enter and Escape, is not used up: it falls through to
        // ControlForward.
        case Key::Tab: CloseDrop(win, cb, true); break;
        default:
          if (StepKey(win, cb, m.key)) return 0;
          break;
      }
    } else {
      // Closed: Up and Down step; a drop-down list, having no edit field to
      // take them, also pages and goes to either end.
      bool paging = m.key == Key::PageUp || m.key == Key::PageDown || m.key == Key::Home || m.key == Key::End;
      if ((m.key == Key::Up || m.key == Key::Down || (!cb.edit && paging)) && StepKey(win, cb, m.key)) return 0;
    }
    // A drop-down list without a field goes to the item that starts with a typed character.
    if (!cb.edit && m.ch > ' ' && m.ch != 127 && !(m.mods & (ModCtrl | ModAlt))) {
      int from = cb.drop ? ListBoxGetSel(cb.drop) : cb.sel;
      int k = ControlFindPrefix(cb.items, from, m.ch);
      if (k >= 0 && cb.drop) ListBoxSetSel(cb.drop, k);
      if (k >= 0 && !cb.drop) Select(win, cb, k, true);
      // The character is used up even when no item starts with it.
      return 0;
    }
  }
  return ControlForward(win, m);
}

void Paint(WinId win, Canvas& c, const ComboBoxModel& cb) {
  Rect r = WinClientRect(win);
  if (r.cols < 1) return;
  bool enabled = WinIsEnabled(win);
  c.Put(0, r.cols - 1, U'▼', enabled ? ClrBlack : kDisabledFg, kFaceBg);
  // An edit field is a child window that paints itself, so only the arrow is drawn here.
  if (cb.edit) return;
  bool focused = WinGetFocus() == win;
  int fg = !enabled ? kDisabledFg : focused ? kSelectedFg : kFieldFg;
  int bg = !enabled ? kFaceBg : focused ? kSelectedBg : kFieldBg;
  c.Fill({0, 0, 1, r.cols - 1}, fg, bg);
  // Select and ComboReset keep cb.sel at -1 or at a valid index, so the item can be read without a
  // range check.
  if (cb.sel >= 0) {
    c.Text(0, 0, std::string_view(cb.items[cb.sel]).substr(0, r.cols - 1), fg, bg, 0, LayerInputCodePage());
  }
}

long ComboProc(WinId win, Msg& m) {
  auto* cb = static_cast<ComboBoxModel*>(WinGetModel(win));
  switch (m.kind) {
    case MsgKind::Create: {
      cb = ControlCreateModel<ComboBoxModel>(win);
      unsigned style = WinStyle(win);
      if (style & CbsDropDown) {
        // The field takes over only the case and scrolling styles of the combo box.
        unsigned fieldStyle = WsChild | WsVisible | (style & (EsUpperCase | EsLowerCase | EsAutoHScroll));
        cb->edit = WinCreate(kEditClass, "", fieldStyle, {0, 0, 1, std::max(0, WinClientRect(win).cols - 1)}, win,
                             kComboEditId);
      }
      return 0;
    }
    case MsgKind::Destroy:
      // The list is a top-level window, not a child, so it must be closed here, and before the
      // model that CloseDrop uses is freed.
      if (cb) CloseDrop(win, *cb, false);
      ControlFreeModel<ComboBoxModel>(win);
      return 0;
    default: break;
  }
  // The messages below need the model; any that come before Create or after Destroy get the
  // default handling.
  if (!cb) return WinDefaultProc(win, m);
  switch (m.kind) {
    case MsgKind::Move: CloseDrop(win, *cb, false); return 0;  // the list would stand where the box was
    case MsgKind::Size:
      CloseDrop(win, *cb, false);
      // A height of 9 gives dropRows 8, which OpenDrop uses for up to 6 items and the border.
      if (m.rows > 1) {
        // Taller than a row: the rest is the dropped list's; the box keeps one row.
        cb->dropRows = m.rows - 1;
        Rect r = WinRect(win);
        WinMove(win, {r.row, r.col, 1, r.cols});
        return 0;
      }
      Layout(win, *cb);
      return 0;
    case MsgKind::Paint: Paint(win, *m.canvas, *cb); return 0;
    case MsgKind::SetFocus:
      // Only the other branch notifies the owner. The field's own focus notification is passed on
      // under Command, so notifying here as well would report it twice.
      if (cb->edit && WinIsEnabled(win)) {
        WinSetFocus(cb->edit);  // the field tells when it has it
      } else {
        CaretSet(win, 0, 0, CaretShape::Block);  // on the entry shown
        CaretShow(win, true);
        WinInvalidate(win);
        ControlNotify(win, NotifySetFocus);
      }
      return 0;
    case MsgKind::KillFocus:
      // Focus passing from the box to its own field keeps the list open.
      if (WinGetFocus() != cb->edit) CloseDrop(win, *cb, false);
      CaretShow(win, false);
      WinInvalidate(win);
      return 0;
    case MsgKind::Command:
      // From the field: its notifications become the combo box's.
      if (m.id == kComboEditId && (m.param == NotifyChanged || m.param == NotifySetFocus)) ControlNotify(win, m.param);
      // The reverse case: the field losing focus to its own combo box leaves the list open, and
      // any other loss closes it without taking an item.
      if (m.id == kComboEditId && m.param == NotifyKillFocus && WinGetFocus() != win) CloseDrop(win, *cb, false);
      return 0;
    case MsgKind::KeyDown:
    case MsgKind::SysKeyDown: return WinIsEnabled(win) ? Keys(win, *cb, m) : 0;
    case MsgKind::KeyUp: return ControlForward(win, m);
    case MsgKind::MouseDown:
    case MsgKind::MouseDouble:
      if (m.button != 1 || !WinIsEnabled(win)) return 0;
      // Focus is moved before the list opens, because the focus handling above can close an open
      // list.
      WinSetFocus(cb->edit ? cb->edit : win);
      OpenDrop(win, *cb);
      return 0;
    default: return WinDefaultProc(win, m);
  }
}

}  // namespace

// Gives null for a window without a combo box model. DropProc relies on this, and the functions
// below answer it with -1, 0, false, an empty text or no action.
ComboBoxModel* ComboGetModel(WinId win) { return ControlModel<ComboBoxModel>(win, kComboBoxClass); }

void ComboReset(WinId win) {
  ComboBoxModel* cb = ComboGetModel(win);
  if (!cb) return;
  // Closed without taking the highlight, and before the items go, so no index into the old items
  // is used later. The owner is not notified.
  CloseDrop(win, *cb, false);
  cb->items.clear();
  cb->sel = -1;
  if (cb->edit) EditSetText(cb->edit, {});
  WinInvalidate(win);
}

int ComboAdd(WinId win, std::string_view text) {
  ComboBoxModel* cb = ComboGetModel(win);
  if (!cb) return -1;
  cb->items.emplace_back(text);
  // An open list gets the item too, because CloseDrop uses the list's index as an index into
  // cb->items. The list's height stays as OpenDrop set it.
  if (cb->drop) ListBoxAdd(cb->drop, text);
  return static_cast<int>(cb->items.size()) - 1;
}

int ComboCount(WinId win) {
  ComboBoxModel* cb = ComboGetModel(win);
  return cb ? static_cast<int>(cb->items.size()) : 0;
}

std::string ComboGetItem(WinId win, int index) {
  ComboBoxModel* cb = ComboGetModel(win);
  // An index out of range gives the same empty text as an empty item.
  return cb && index >= 0 && index < static_cast<int>(cb->items.size()) ? cb->items[index] : std::string();
}

void ComboSetSel(WinId win, int index) {
  if (ComboBoxModel* cb = ComboGetModel(win)) Select(win, *cb, index, false);
}

int ComboGetSel(WinId win) {
  ComboBoxModel* cb = ComboGetModel(win);
  return cb ? cb->sel : -1;
}

WinId ComboGetEdit(WinId win) {
  ComboBoxModel* cb = ComboGetModel(win);
  return cb ? cb->edit : 0;
}

std::string ComboGetText(WinId win) {
  ComboBoxModel* cb = ComboGetModel(win);
  if (!cb) return {};
  // With a field this is whatever it holds now, which need not match any item or cb->sel.
  if (cb->edit) return WinGetText(cb->edit);
  return cb->sel >= 0 ? cb->items[cb->sel] : std::string();
}

// Changes only the field's text and leaves cb->sel alone; a combo box without a field ignores the
// call.
void ComboSetText(WinId win, std::string_view text) {
  if (ComboBoxModel* cb = ComboGetModel(win); cb && cb->edit) EditSetText(cb->edit, text);
}

void ComboShowDropDown(WinId win, bool show) {
  ComboBoxModel* cb = ComboGetModel(win);
  if (!cb) return;
  if (show) {
    OpenDrop(win, *cb);
  } else {
    // Hiding the list this way drops the highlight and keeps the old selection.
    CloseDrop(win, *cb, false);
  }
}

bool ComboIsDropped(WinId win) {
  ComboBoxModel* cb = ComboGetModel(win);
  return cb && cb->drop;
}

void ComboSetDropRows(WinId win, int rows) {
  // Three rows are the least that hold one item and the border. A list already open keeps its
  // height; the new value counts from the next opening.
  if (ComboBoxModel* cb = ComboGetModel(win)) cb->dropRows = std::max(3, rows);
}

void ComboBoxRegister() { WinRegisterClass({std::string(kComboBoxClass), ComboProc, kFieldBg, false}); }
