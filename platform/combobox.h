// Combo boxes: a field on one row with an arrow at its right end, and a list
// that drops below it (Alt+Down, Alt+Up or F4, or a click on the arrow). A
// drop-down list (the default) shows the selected item; with CbsDropDown the
// field is an edit field, a child window that parents may subclass
// (ComboGetEdit), and the keys it does not take come to the combo box.
//
// A combo box created or moved taller than one row keeps one row and takes the
// rest as the height of its dropped list (frame included), as a dialog or a
// layout gives the whole extent. Items are bytes of the display code page.
//
// Closed, Up and Down step through the items. Dropped, the keys move in the
// list; Enter or a click takes the item, Esc or a click elsewhere closes it
// unchanged. A change of the selection by the user sends NotifySelChange, a
// change of the field's text NotifyChanged; keys the combo box does not use
// go on to its parent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

inline constexpr int kComboDefaultDropRows = 10;
inline constexpr int kComboEditId = 1001;  // the control id of the field of a drop-down combo box

struct ComboBoxModel {
  std::vector<std::string> items;
  int sel = -1;                       // the selected item, -1 when none
  int dropRows = kComboDefaultDropRows;  // height of the dropped list, frame included
  WinId edit = 0;                     // the field of a drop-down combo box
  WinId drop = 0;                     // the dropped list while it is shown
};

ComboBoxModel* ComboGetModel(WinId win);  // null when win is not a combo box
void ComboReset(WinId win);  // removes every item and empties the field
int ComboAdd(WinId win, std::string_view text);  // at the end; returns the index
int ComboCount(WinId win);
std::string ComboGetItem(WinId win, int index);  // "" when there is no such item
// Selects the item (-1: none); a drop-down combo box's field takes its text.
void ComboSetSel(WinId win, int index);
int ComboGetSel(WinId win);
WinId ComboGetEdit(WinId win);  // 0 for a drop-down list
// The field's text, or the selected item's text of a drop-down list.
std::string ComboGetText(WinId win);
void ComboSetText(WinId win, std::string_view text);  // a drop-down combo box's field
void ComboShowDropDown(WinId win, bool show);
bool ComboIsDropped(WinId win);
void ComboSetDropRows(WinId win, int rows);
