// Toolbars: a row of buttons, each with a command id, a glyph of a few cells of
// text (UTF-8) and a tooltip, with separators between groups. A click posts
// Command(id) to the parent, as a menu choice does. While the mouse rests on a
// button, or the toolbar has the keyboard focus (Left and Right move between
// the buttons, Enter and Space press one), the button's tooltip is shown below
// the toolbar. A button without a tooltip text asks its parent for one with a
// Notify message: id NotifyTooltipNeedText, param the button's id; the parent
// puts the text into the message's text and returns nonzero.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

inline constexpr int NotifyTooltipNeedText = -520;
inline constexpr int kTooltipDelayMs = 500;   // the mouse rests this long before the tooltip shows
inline constexpr int kTooltipShowMs = 5000;  // and it goes after this long

struct ToolbarButton {
  int id = 0;
  std::string glyph;
  std::string tooltip;
  bool separator = false;
};

struct ToolbarModel {
  std::vector<ToolbarButton> buttons;
  int hot = -1;      // the button under the mouse, or the keyboard's button
  int pressed = -1;  // the left button went down on it
  WinId tip = 0;     // the tooltip window while one is shown
  std::string tipText;
};

ToolbarModel* ToolbarGetModel(WinId win);  // null when win is not a toolbar
void ToolbarAddButton(WinId win, int id, std::string_view glyph, std::string_view tooltip = {});
void ToolbarAddSeparator(WinId win);
// Inserts before position (buttons and separators counted; past the end: at the end).
void ToolbarInsertButton(WinId win, int position, int id, std::string_view glyph, std::string_view tooltip = {});
void ToolbarInsertSeparator(WinId win, int position);
int ToolbarButtonCount(WinId win);  // separators included
int ToolbarButtonAt(WinId win, int col);  // the button (not a separator) at a column, -1 when none
int ToolbarButtonCol(WinId win, int index);  // where a button or separator begins
