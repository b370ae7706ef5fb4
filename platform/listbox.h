// List boxes: items of text in bytes of the display code page, one per row (or
// flowing down columns with LbsMultiColumn), single or extended selection
// (LbsExtendedSel), a top index, a caret item, and a scroll bar when the items
// do not fit (LbsVScroll; multi-column lists scroll sideways). Keys: Up, Down,
// PgUp, PgDn, Home, End (Left and Right by columns), Space, letters jump to the
// next item beginning with them; with extended selection Shift extends and Ctrl
// moves the caret alone (Ctrl+Space toggles). The mouse selects, drags and
// wheels. The user's changes of the selection send NotifySelChange, a double
// click NotifyDoubleClick; other keys go on to the parent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

struct ListBoxModel {
  std::vector<std::string> items;
  std::vector<char> selected;  // one flag per item
  int caret = 0;               // the item the keyboard is on
  int anchor = 0;              // where a Shift selection starts
  int top = 0;                 // the first item shown
  int columnWidth = 0;         // cells per column of a multi-column list; 0: the widest item and a blank
  int widest = 0;              // the length of the longest item
  bool dragging = false;       // the left button selects
  WinId bar = 0;               // the scroll bar, created when the style asks for one
};

ListBoxModel* ListBoxGetModel(WinId win);  // null when win is not a list box
void ListBoxReset(WinId win);
// Adds an item at its place in order (LbsSort, without regard to case) or at the end; returns its index.
int ListBoxAdd(WinId win, std::string_view text);
// Inserts an item before index (-1 or past the end: at the end); returns its index.
int ListBoxInsert(WinId win, int index, std::string_view text);
bool ListBoxDelete(WinId win, int index);
int ListBoxCount(WinId win);
std::string ListBoxGetText(WinId win, int index);  // "" when there is no such item
// The selected item (the first one with extended selection), -1 when none.
int ListBoxGetSel(WinId win);
// Selects that item alone (-1: none), moves the caret to it and scrolls it into view.
void ListBoxSetSel(WinId win, int index);
// Extended selection: selects or clears one item, or every item with index -1.
void ListBoxSelect(WinId win, int index, bool selected);
bool ListBoxIsSelected(WinId win, int index);
std::vector<int> ListBoxSelection(WinId win);  // the selected items in order
int ListBoxGetTop(WinId win);
// Scrolls so that the item is the first shown, as far as the items reach.
void ListBoxSetTop(WinId win, int index);
int ListBoxGetCaret(WinId win);
void ListBoxSetCaret(WinId win, int index);  // moves the caret without selecting; scrolls it into view
void ListBoxSetColumnWidth(WinId win, int cols);
int ListBoxPageItems(WinId win);  // how many items fit in the window
int ListBoxItemAt(WinId win, int row, int col);  // the item shown at a cell of the window, -1 when none
